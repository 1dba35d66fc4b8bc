/*
 * Checks the loader of binary glTF meshes against a plate taken from the baked content, which
 * therefore has to be built first. The sound file must give complete geometry with its faces
 * outwards, and damaged ones must be refused with an error text. Most of the damage is done by
 * rewriting the file's JSON while keeping its chunk and file lengths right, so that the loader
 * gets as far as the bad value. The last test goes through an asset source instead, where a
 * failure shows up in the log.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstring>

#include "runtime/content/Archive.h"
#include "runtime/content/ContentPaths.h"
#include "runtime/render/GlbMeshLoader.h"
#include "runtime/render/Mesh.h"
#include "runtime/scenefile/AssetSource.h"
#include "tests/support/World.h"

namespace {

// A baked mesh from the counter's archive.
std::string BakedGlb(const char* entry) {
    // An archive that can't be opened and an entry that isn't in it both give an empty string,
    // which the first two tests assert against before going on.
    auto archive = rt::Archive::OpenFile(rt::ContentPaths::BakedContentDir() / rt::ContentPaths::kPlatformFolder / "counter_scene.sd", "counter_scene.sd");
    if (!archive) return {};
    return archive->Read(entry).value_or("");
}

// The same file with its JSON chunk edited by `edit`.
std::string EditGlbJson(const std::string& glb, const std::function<void(nlohmann::json&)>& edit) {
    // A GLB file starts with a 12-byte header, then the first chunk's length at byte 12, its type
    // at 16 and its JSON from 20 on. Nothing is checked here, so the input must be a sound file.
    uint32_t jsonLength = 0;
    std::memcpy(&jsonLength, glb.data() + 12, 4);
    auto doc = nlohmann::json::parse(glb.substr(20, jsonLength));
    edit(doc);
    // The edited text may have another length, and GLB chunks must end on a multiple of 4, so it
    // is padded with spaces: 101 bytes become 104.
    std::string json = doc.dump();
    while (json.size() % 4) json += ' ';
    // The binary chunk follows unchanged, so views that weren't edited still point at the right
    // bytes.
    std::string rest = glb.substr(20 + jsonLength);
    std::string out = glb.substr(0, 12);
    uint32_t n = static_cast<uint32_t>(json.size());
    out.append(reinterpret_cast<const char*>(&n), 4);
    out += "JSON" + json + rest;
    // The header's length at byte 8 counts the whole file, so it can only be written once
    // everything is appended. Left stale, it could get the file refused for its length and hide
    // the edit under test.
    uint32_t total = static_cast<uint32_t>(out.size());
    std::memcpy(out.data() + 8, &total, 4);
    return out;
}

}  // namespace

TEST(GlbMeshLoader, ReadsABakedMeshWithItsFacesOutwardsInOurFrame) {
    rt::testing::World world;
    std::string bytes = BakedGlb("meshes/plate.glb");
    ASSERT_FALSE(bytes.empty()) << "the build bakes the content first";
    std::string error;
    auto mesh = rt::LoadGlbMesh(bytes, "plate", &error);
    ASSERT_NE(mesh, nullptr) << error;
    EXPECT_GT(mesh->vertexCount(), 0);
    EXPECT_EQ(mesh->normals().size(), mesh->vertices().size());
    EXPECT_EQ(mesh->uv().size(), mesh->vertices().size());
    EXPECT_EQ(mesh->uv2().size(), mesh->vertices().size());
    EXPECT_EQ(mesh->subMeshCount(), 1);
    // Rewound with the mirror, each face's cross(b - a, c - a) still agrees with its normals.
    const auto& p = mesh->vertices();
    const auto& n = mesh->normals();
    auto tris = mesh->GetTriangles(0);
    int outward = 0;
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        auto a = p[static_cast<size_t>(tris[i])], b = p[static_cast<size_t>(tris[i + 1])], c = p[static_cast<size_t>(tris[i + 2])];
        // Only the sign of the dot product matters, so the three vertex normals are summed without
        // being normalised.
        rt::Vec3 normal = n[static_cast<size_t>(tris[i])] + n[static_cast<size_t>(tris[i + 1])] + n[static_cast<size_t>(tris[i + 2])];
        if (glm::dot(glm::cross(b - a, c - a), normal) > 0) ++outward;
    }
    // Every triangle has to agree; one of zero area would give a dot product of 0 and fail as
    // well.
    EXPECT_EQ(outward, static_cast<int>(tris.size() / 3));
    EXPECT_GT(mesh->bounds().size().x, 0.0f);
}

TEST(GlbMeshLoader, RefusesFilesThatAreNotSoundGlb) {
    rt::testing::World world;
    const std::string good = BakedGlb("meshes/plate.glb");
    ASSERT_FALSE(good.empty());
    struct Case { const char* what; std::string bytes; };
    const Case cases[] = {
        {"empty", ""},
        {"not glTF", "PK\x03\x04 a zip, not a mesh"},
        {"truncated", good.substr(0, good.size() / 2)},
        {"header only", good.substr(0, 20)},
        // offset + length wraps to 0, which once passed and pointed before the buffer
        {"a view offset near 2^64", EditGlbJson(good, [](nlohmann::json& d) {
             auto& v = d["bufferViews"][0];
             // Unsigned arithmetic makes this 2^64 - byteLength, so a length of 100 gives an
             // offset 100 short of the wrap.
             v["byteOffset"] = uint64_t(0) - v["byteLength"].get<uint64_t>();
         })},
        {"an accessor offset near 2^64", EditGlbJson(good, [](nlohmann::json& d) {
             // This is 2^64 - 4, so adding 4 bytes or more goes past the 64-bit range.
             d["accessors"][0]["byteOffset"] = ~uint64_t(0) - 3;
         })},
        {"a count that wraps the stride", EditGlbJson(good, [](nlohmann::json& d) {
             // A stride of 2^30 times a count of 4 is 2^32, which is 0 in 32 bits. The view is
             // looked up through the accessor, which need not use view 0.
             d["bufferViews"][d["accessors"][0]["bufferView"].get<size_t>()]["byteStride"] = 1u << 30;
         })},
        {"a view past the buffer", EditGlbJson(good, [](nlohmann::json& d) {
             // Four bytes longer than the whole buffer, so the view overruns it even from offset
             // 0.
             d["bufferViews"][0]["byteLength"] = d["buffers"][0]["byteLength"].get<uint64_t>() + 4;
         })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_EQ(rt::LoadGlbMesh(c.bytes, "x", &error), nullptr);
        EXPECT_FALSE(error.empty());
    }
}

TEST(GlbMeshLoader, MeshesLoadAsAssetsByContentPath) {
    rt::testing::World world;
    rt::MemoryAssetSource assets("archive test");
    assets.Add("meshes/plate.glb", BakedGlb("meshes/plate.glb"));
    // Asked for without its extension, the asset is still found, and the mesh is named after the
    // last part of the path.
    auto* mesh = assets.Load<rt::Mesh>("meshes/plate");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->name(), "plate");
    assets.Add("meshes/broken.glb", "glTF but nothing else");
    EXPECT_EQ(assets.Load<rt::Mesh>("meshes/broken.glb"), nullptr);
    EXPECT_TRUE(world.log().Contains(rt::LogLevel::Error, "meshes/broken.glb"));
}
