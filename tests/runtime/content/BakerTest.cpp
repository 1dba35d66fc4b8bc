/*
 * Runs the baker as a separate program on a folder of sources and judges it by its exit status and
 * the files it leaves. Good output is opened again with the runtime's own Archive, Manifest and
 * image loading, and with tinygltf and SQLite, so the tests hold the baker to what its readers
 * need. Some tests bake the project's real assets, others write a tiny source folder whose
 * geometry and pixels can be worked out by hand. Bad sources have to end in a failed run without a
 * manifest.
 */
#include <gtest/gtest.h>

#include <set>
#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include <tiny_gltf.h>

#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <span>

#include "runtime/content/Archive.h"
#include "runtime/content/Manifest.h"
#include "runtime/content/Sha256.h"
#include "runtime/platform/DataDirectory.h"
#include "runtime/render/ImageConversion.h"
#include "runtime/render/Texture2D.h"
#include "tests/support/World.h"

namespace fs = std::filesystem;

namespace {
// The result is the status from std::system, which is 0 for success; otherwise its layout depends
// on the platform, so callers only compare it with 0. The single quotes keep a path with spaces
// together as one argument. All output is thrown away, which is why the test that reads messages
// builds its own command.
int RunBake(const fs::path& assets, const fs::path& out) {
    std::string cmd = std::string("'") + SUSHI_BAKE_EXE + "' '" + assets.string() + "' '" + out.string() + "' >/dev/null 2>&1";
    return std::system(cmd.c_str());
}

// Maps each relative path to the file's bytes. Comparing two such maps finds files that are
// missing, added or changed, whatever order the folders were walked in.
std::map<std::string, std::string> AllFiles(const fs::path& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) out[fs::relative(e.path(), dir).generic_string()] = rt::ReadFile(e.path()).value_or("");
    return out;
}

// Relative to the output folder. The manifest archive inside it is again called Linux, so a path
// that ends in Linux twice means that file and not a folder.
const fs::path kPlatform = fs::path("content-server") / "quillamber" / "assets" / "v6" / "Linux";
}  // namespace

TEST(Baker, TheSameSourcesGiveTheSameBytes) {
    rt::testing::World world;
    ASSERT_EQ(RunBake(SUSHI_ASSETS_DIR, world.dataDir() / "one"), 0);
    ASSERT_EQ(RunBake(SUSHI_ASSETS_DIR, world.dataDir() / "two"), 0);
    auto one = AllFiles(world.dataDir() / "one"), two = AllFiles(world.dataDir() / "two");
    // Two empty maps are equal as well, so a baker that wrote nothing would otherwise pass.
    ASSERT_FALSE(one.empty());
    // Whole archives are compared, so a time stamp or an unstable entry order inside a zip is
    // enough to fail here.
    EXPECT_EQ(one, two);
}

TEST(Baker, WritesEveryArchiveOfTheTableWithAVerifiableManifest) {
    rt::testing::World world;
    const fs::path out = world.dataDir() / "out";
    ASSERT_EQ(RunBake(SUSHI_ASSETS_DIR, out), 0);
    auto manifestArchive = rt::Archive::OpenFile(out / kPlatform / "Linux", "Linux");
    ASSERT_TRUE(manifestArchive);
    auto manifest = rt::Manifest::FromArchive(*manifestArchive);
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->platform(), "Linux");

    // Scenes that come in variants are looked up by one of them, here .sd; the others go by their
    // plain archive name.
    const std::pair<const char*, const char*> scenes[] = {
        {"counter_scene.sd", "Counter"}, {"aquarium_scene", "Aquarium"},       {"nigiri_scene.sd", "Nigiri"},
        {"transition_scene", "Transition_kappa"}, {"gunkan_scene", "Gunkan"}, {"maki_scene", "Maki"},
        {"completion_scene", "Completion"}, {"collections_scene", "Collections"}, {"themeshop_scene", "ThemeShop"},
        {"customersyncopecut_scene", "CustomerSyncopeCut"}};
    for (const auto& [archive, scene] : scenes) {
        SCOPED_TRACE(archive);
        ASSERT_TRUE(manifest->Find(archive));
        auto a = rt::Archive::OpenFile(out / kPlatform / archive, archive);
        ASSERT_TRUE(a);
        auto entry = a->SceneEntry(scene);
        // The scene is found by its name, and the document inside has to carry that name too.
        ASSERT_TRUE(entry);
        auto doc = nlohmann::json::parse(a->Read(*entry).value_or(""), nullptr, false);
        EXPECT_EQ(doc.value("name", ""), scene);
    }
    // The order matters: archives follow one another as listed, and variants run ld, sd, hd, which
    // is not alphabetical.
    EXPECT_EQ(manifest->GetAllAssetBundlesWithVariant(),
              (std::vector<std::string>{"counter_scene.ld", "counter_scene.sd", "counter_scene.hd", "nigiri_scene.ld",
                                        "nigiri_scene.sd", "nigiri_scene.hd"}));
    // An archive with variants exists only under its full names; the bare name is not an entry.
    EXPECT_FALSE(manifest->Find("nigiri_scene"));
    // The rendered icons: one atlas per variant, every icon in each, cells sized by the variant.
    std::set<std::string> names;
    // The cell size doubles from one variant to the next, and the third number of every sprite's
    // rectangle has to match it.
    for (const auto& [variant, cell] : {std::pair{"ld", 40}, std::pair{"sd", 80}, std::pair{"hd", 160}}) {
        SCOPED_TRACE(variant);
        auto counter = rt::Archive::OpenFile(out / kPlatform / ("counter_scene." + std::string(variant)), "counter");
        ASSERT_TRUE(counter);
        auto atlas = nlohmann::json::parse(counter->Read("icons/neta_icons.json").value_or(""), nullptr, false);
        // With exceptions turned off, bad JSON parses to a discarded value, which is not an
        // object, so the test stops here before looking anything up in it.
        ASSERT_TRUE(atlas.is_object());
        EXPECT_TRUE(counter->Read("icons/" + atlas.value("texture", std::string())));
        std::set<std::string> here;
        for (const auto& [name, rect] : atlas["sprites"].items()) {
            here.insert(name);
            EXPECT_EQ(rect[2].get<int>(), cell) << name;
        }
        EXPECT_TRUE(here.contains("kitchen_1") && here.contains("neta_1004") && here.contains("neta_2002"));
        // The first variant sets the list of names and the later ones are held to it, so an icon
        // missing from one size shows up.
        if (names.empty()) names = here;
        EXPECT_EQ(here, names);
    }
    auto data = rt::Archive::OpenFile(out / kPlatform / "data", "data");
    ASSERT_TRUE(data);
    // "master" is the database, and nothing else answers to that name.
    EXPECT_EQ(data->FindEntry("master").value_or(""), "master.sqlite");
    const std::string master = data->Read("master.sqlite").value_or("");
    // The header is 15 letters and a zero byte. The explicit length of 16 keeps that zero, at
    // which a string built from the plain literal would stop.
    EXPECT_EQ(master.substr(0, 16), std::string("SQLite format 3\0", 16));
    const fs::path copy = world.dataDir() / "master.bytes";
    // sqlite3_open_v2 takes a path, so the bytes from the archive have to become a file first.
    ASSERT_TRUE(rt::WriteFileAtomic(copy, master));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM Neta", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_GT(sqlite3_column_int(st, 0), 100);
    // The statement goes before the connection, since sqlite3_close refuses to close while one is
    // still open.
    sqlite3_finalize(st);
    sqlite3_close(db);
    // The tables are also written as plain CSV, outside the archives and the platform folder.
    EXPECT_TRUE(fs::exists(out / "resources" / "MasterData" / "Neta.csv"));

    // The manifest describes the archive files as they lie on the disk, so size and digest are
    // taken over the whole file and not over its entries.
    for (const auto& e : manifest->entries()) {
        SCOPED_TRACE(e.name);
        auto bytes = rt::ReadFile(out / kPlatform / e.name);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(bytes->size(), e.size);
        EXPECT_EQ(rt::Sha256::HexOf(*bytes), e.sha256);
        EXPECT_TRUE(rt::Archive::Verify(*bytes));
    }
    // Variants differ where their sources do.
    EXPECT_NE(manifest->GetAssetBundleHash("nigiri_scene.hd"), manifest->GetAssetBundleHash("nigiri_scene.ld"));
}

TEST(Baker, GeneratedMeshesLoadAsGltf) {
    rt::testing::World world;
    const fs::path out = world.dataDir() / "out";
    ASSERT_EQ(RunBake(SUSHI_ASSETS_DIR, out), 0);
    int meshes = 0;
    // Everything in the platform folder has to open as an archive, the manifest's own included.
    for (const auto& e : fs::directory_iterator(out / kPlatform)) {
        auto a = rt::Archive::OpenFile(e.path());
        ASSERT_TRUE(a);
        for (const auto& name : a->EntriesWithExtension(".glb")) {
            SCOPED_TRACE(e.path().filename().string() + "/" + name);
            auto bytes = a->Read(name);
            ASSERT_TRUE(bytes);
            tinygltf::TinyGLTF loader;
            tinygltf::Model model;
            std::string err, warn;
            ASSERT_TRUE(loader.LoadBinaryFromMemory(&model, &err, &warn,
                                                    reinterpret_cast<const unsigned char*>(bytes->data()),
                                                    static_cast<unsigned>(bytes->size())))
                << err;
            ASSERT_EQ(model.meshes.size(), 1u);
            const auto& prim = model.meshes[0].primitives.at(0);
            for (const char* attr : {"POSITION", "NORMAL", "TEXCOORD_0", "TEXCOORD_1"}) EXPECT_TRUE(prim.attributes.contains(attr)) << attr;
            const auto& pos = model.accessors.at(static_cast<size_t>(prim.attributes.at("POSITION")));
            // The loops and the comparison below read three components, so the bounds must have
            // three.
            ASSERT_EQ(pos.minValues.size(), 3u);
            for (size_t i = 0; i < 3; ++i) EXPECT_LE(pos.minValues[i], pos.maxValues[i]);
            const auto& idx = model.accessors.at(static_cast<size_t>(prim.indices));
            EXPECT_GT(idx.count, 0u);
            // The indices form a plain list of triangles, three to each.
            EXPECT_EQ(idx.count % 3, 0u);
            // Every index names a vertex.
            const auto& view = model.bufferViews.at(static_cast<size_t>(idx.bufferView));
            // The cast takes the indices as 32-bit values lying at the start of their view in
            // buffer 0. If the baker wrote another layout, this line would have to change with it.
            const auto* data = reinterpret_cast<const uint32_t*>(model.buffers[0].data.data() + view.byteOffset);
            for (size_t i = 0; i < idx.count; ++i) ASSERT_LT(data[i], pos.count);
            ++meshes;
        }
    }
    // Without a lower bound, archives holding no meshes at all would pass the loop untested.
    EXPECT_GE(meshes, 12);
}

// A creature of parts is one mesh whose parts keep their own colour cell; a palette texture has
// its cells and striped flesh where the description puts them, v up as meshes sample it.
TEST(Baker, CompoundMeshesAndPaletteTexturesComeOutAsDescribed) {
    rt::testing::World world;
    const fs::path src = world.dataDir() / "src", out = world.dataDir() / "out";
    ASSERT_TRUE(rt::WriteFileAtomic(src / "archives" / "index.json", R"({"archives": [{"name": "a"}]})"));
    // Two unit boxes: one moved up and mirrored, one squashed and turned; all sampling one texel.
    ASSERT_TRUE(rt::WriteFileAtomic(src / "archives" / "a" / "meshes" / "two.mesh.json", R"({"shape": "compound",
        "parts": [{"shape": "box", "position": [0, 2, 0], "scale": [-1, 1, 1]},
                  {"shape": "box", "rotation": [0, 90, 0], "scale": [2, 0.5, 1]}],
        "uvRect": [0.25, 0.75, 0, 0]})"));
    // Rectangles are x, y, width and height as fractions of the picture, with y counted upwards.
    // On 8 pixels, [0, 0.5, 0.5, 0.5] covers columns 0 to 3 and rows 4 to 7.
    ASSERT_TRUE(rt::WriteFileAtomic(src / "archives" / "a" / "textures" / "skin.texture.json", R"({"size": [8, 8],
        "fill": "#000000",
        "rects": [{"rect": [0, 0.5, 0.5, 0.5], "color": "#FF0000"},
                  {"rect": [0, 0, 1, 0.5], "color": "#FFFFFF", "stripes": {"color": "#0000FF", "period": 0.5, "width": 0.25}}]})"));
    ASSERT_EQ(RunBake(src, out), 0);
    auto a = rt::Archive::OpenFile(out / kPlatform / "a");
    ASSERT_TRUE(a);

    auto glb = a->Read("meshes/two.glb");
    ASSERT_TRUE(glb);
    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string err, warn;
    ASSERT_TRUE(loader.LoadBinaryFromMemory(&model, &err, &warn, reinterpret_cast<const unsigned char*>(glb->data()),
                                            static_cast<unsigned>(glb->size())))
        << err;
    const auto& prim = model.meshes.at(0).primitives.at(0);
    // Copies an attribute out as plain floats, two for each vertex for a VEC2 and three otherwise.
    // It expects the values to be packed from the start of their view in buffer 0.
    auto floats = [&](const char* attr) {
        const auto& acc = model.accessors.at(static_cast<size_t>(prim.attributes.at(attr)));
        const auto& view = model.bufferViews.at(static_cast<size_t>(acc.bufferView));
        const auto* f = reinterpret_cast<const float*>(model.buffers[0].data.data() + view.byteOffset);
        const size_t n = acc.count * (acc.type == TINYGLTF_TYPE_VEC2 ? 2 : 3);
        return std::vector<float>(f, f + n);
    };
    const auto pos = floats("POSITION"), uv = floats("TEXCOORD_0");
    // Each box has 6 faces of 4 corners. Corners are not shared between faces, since every face
    // needs its own normal, so two boxes give 48 vertices and 144 floats.
    ASSERT_EQ(pos.size(), 2u * 24 * 3) << "two boxes of 24 corners";
    for (size_t i = 0; i < uv.size(); i += 2) {
        ASSERT_FLOAT_EQ(uv[i], 0.25f);
        ASSERT_FLOAT_EQ(uv[i + 1], 0.75f);
    }
    // Starting from values far outside any vertex lets the first one set both bounds.
    float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
    for (size_t i = 0; i < pos.size(); i += 3)
        for (size_t k = 0; k < 3; ++k) lo[k] = std::min(lo[k], pos[i + k]), hi[k] = std::max(hi[k], pos[i + k]);
    // The turned box is 2 long along z, half a unit high; the moved one tops out at 2.5.
    EXPECT_NEAR(lo[2], -1, 1e-5);
    EXPECT_NEAR(hi[2], 1, 1e-5);
    EXPECT_NEAR(lo[1], -0.25f, 1e-5);
    EXPECT_NEAR(hi[1], 2.5f, 1e-5);
    // Both boxes still face outwards (the mirrored one too): the enclosed volume is 1 + 1.
    const auto& idxAcc = model.accessors.at(static_cast<size_t>(prim.indices));
    const auto& idxView = model.bufferViews.at(static_cast<size_t>(idxAcc.bufferView));
    const auto* idx = reinterpret_cast<const uint32_t*>(model.buffers[0].data.data() + idxView.byteOffset);
    // Adds up the signed volumes of the tetrahedra between the origin and each triangle, a sixth
    // of a determinant apiece; for a closed surface the parts outside it cancel. Mirroring
    // reverses the winding of the triangles, so if the baker did not turn them back, the first box
    // would count as -1 and the total would be 0 instead of 2.
    double volume = 0;
    for (size_t t = 0; t + 2 < idxAcc.count; t += 3) {
        const float* p0 = &pos[idx[t] * 3];
        const float* p1 = &pos[idx[t + 1] * 3];
        const float* p2 = &pos[idx[t + 2] * 3];
        volume += (p0[0] * (p1[1] * p2[2] - p1[2] * p2[1]) - p0[1] * (p1[0] * p2[2] - p1[2] * p2[0]) +
                   p0[2] * (p1[0] * p2[1] - p1[1] * p2[0])) / 6.0;
    }
    EXPECT_NEAR(volume, 2.0, 1e-4);

    auto png = a->Read("textures/skin.png");
    ASSERT_TRUE(png);
    rt::Texture2D texture;
    ASSERT_TRUE(rt::ImageConversion::LoadImage(
        texture, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(png->data()), png->size())));
    ASSERT_EQ(texture.width(), 8);
    // Pixel rows count from the bottom, as v does.
    EXPECT_EQ(texture.GetPixel(1, 6), (rt::Color{1, 0, 0, 1})) << "the cell, top left";
    EXPECT_EQ(texture.GetPixel(6, 6), (rt::Color{0, 0, 0, 1})) << "the fill beside it";
    // Measured at its middle, pixel 0 lies at 0.5/8 = 0.0625, inside the stripe width of 0.25.
    // Pixel 2 lies at 0.3125, past it. Pixel 4 lies at 0.5625, which is 0.0625 into the next
    // period of 0.5.
    EXPECT_EQ(texture.GetPixel(0, 1), (rt::Color{0, 0, 1, 1})) << "a stripe";
    EXPECT_EQ(texture.GetPixel(2, 1), (rt::Color{1, 1, 1, 1})) << "between stripes";
    EXPECT_EQ(texture.GetPixel(4, 1), (rt::Color{0, 0, 1, 1})) << "the next stripe, a period on";
}

// Rice: grains scattered over a fill, their domes as a normal map (flat between grains), and a
// slice bent so its ends hang lower than its middle.
TEST(Baker, GrainsTheirNormalMapAndBentShapesComeOutAsDescribed) {
    rt::testing::World world;
    const fs::path src = world.dataDir() / "src", out = world.dataDir() / "out";
    ASSERT_TRUE(rt::WriteFileAtomic(src / "archives" / "index.json", R"({"archives": [{"name": "a"}]})"));
    // Both textures use this one text, seed included, so the grains lie in the same places and the
    // two pictures can be compared pixel by pixel.
    const std::string grains = R"("grains": {"color": "#FFFFFF", "rim": "#808080", "count": 6, "length": 0.3, "width": 0.15, "seed": 3})";
    ASSERT_TRUE(rt::WriteFileAtomic(src / "archives" / "a" / "textures" / "rice.texture.json",
                                    R"({"size": [32, 32], "fill": "#000000", )" + grains + "}"));
    ASSERT_TRUE(rt::WriteFileAtomic(src / "archives" / "a" / "textures" / "rice_n.texture.json",
                                    R"({"size": [32, 32], "fill": "#000000", "output": "normal", )" + grains + "}"));
    ASSERT_TRUE(rt::WriteFileAtomic(src / "archives" / "a" / "meshes" / "slice.mesh.json",
                                    R"({"shape": "roundedBox", "size": [2, 0.2, 1], "radius": 0.05, "segments": 4, "arch": 0.3})"));
    ASSERT_EQ(RunBake(src, out), 0);
    auto a = rt::Archive::OpenFile(out / kPlatform / "a");
    ASSERT_TRUE(a);
    // Gives false for a missing entry before touching its bytes, so the assertions below cover
    // both a missing picture and an undecodable one.
    auto load = [&](const char* path, rt::Texture2D& t) {
        auto png = a->Read(path);
        return png && rt::ImageConversion::LoadImage(t, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(png->data()), png->size()));
    };
    rt::Texture2D color, normal;
    ASSERT_TRUE(load("textures/rice.png", color));
    ASSERT_TRUE(load("textures/rice_n.png", normal));
    int grain = 0, flat = 0, tilted = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const rt::Color c = color.GetPixel(x, y);
            if (c.r > 0.4f) ++grain;  // between the rim's grey and white
            const rt::Color n = normal.GetPixel(x, y);
            // A normal map stores -1 to 1 as 0 to 1. Above 0.5 in blue therefore means a positive
            // z, and a flat spot has red and green at about 0.5.
            EXPECT_GT(n.b, 0.5f) << "every normal faces out of the surface";
            // Eight bits cannot hold 0.5 exactly: 128/255 is about 0.502, hence the tolerance. In
            // the count that follows, the condition picks which of the two counters gets the
            // increment, so a pixel is flat only if it is both level and outside a grain.
            const bool level = std::abs(n.r - 0.5f) < 0.01f && std::abs(n.g - 0.5f) < 0.01f;
            (c.r > 0.4f || !level ? tilted : flat) += 1;
            // A slope can reach one pixel past a grain, so the eight neighbours are looked at too.
            // Adding 32 before the remainder keeps it from going negative: x = 0 with dx = -1
            // gives 31, the opposite edge.
            bool grainNear = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) grainNear = grainNear || color.GetPixel((x + dx + 32) % 32, (y + dy + 32) % 32).r > 0.1f;
            if (!grainNear) {
                EXPECT_TRUE(level) << "flat where no grain is near (" << x << ", " << y << ")";
            }
        }
    EXPECT_GT(grain, 20) << "grains drawn";
    // Grains over the whole picture would leave no fill, and the checks for flat spots would have
    // nothing to look at.
    EXPECT_LT(grain, 32 * 32) << "and the fill between them";
    EXPECT_GT(flat, 0);
    EXPECT_GT(tilted, 0);

    auto glb = a->Read("meshes/slice.glb");
    ASSERT_TRUE(glb);
    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string err, warn;
    ASSERT_TRUE(loader.LoadBinaryFromMemory(&model, &err, &warn, reinterpret_cast<const unsigned char*>(glb->data()),
                                            static_cast<unsigned>(glb->size())));
    const auto& prim = model.meshes.at(0).primitives.at(0);
    // Always takes three floats for each vertex, which suits the two attributes read here,
    // positions and normals.
    auto floats = [&](const char* attr) {
        const auto& acc = model.accessors.at(static_cast<size_t>(prim.attributes.at(attr)));
        const auto& view = model.bufferViews.at(static_cast<size_t>(acc.bufferView));
        const auto* f = reinterpret_cast<const float*>(model.buffers[0].data.data() + view.byteOffset);
        return std::vector<float>(f, f + acc.count * 3);
    };
    const auto pos = floats("POSITION"), nrm = floats("NORMAL");
    // If no vertex lay at the middle or the end, these would stay at -1e9. For the middle, the
    // comparison with 0.1 below would then fail.
    float middleTop = -1e9f, endTop = -1e9f;
    for (size_t i = 0; i < pos.size(); i += 3) {
        // Finds the highest vertex on the centre line and, on the next line, the highest at the +x
        // end. The slice is 2 long, so its end lies at x = 1.
        if (std::abs(pos[i]) < 1e-4f) middleTop = std::max(middleTop, pos[i + 1]);
        if (pos[i] > 0.999f) endTop = std::max(endTop, pos[i + 1]);
        // On the top, towards the +x end, the surface turns to face that end.
        if (pos[i] > 0.5f && nrm[i + 1] > 0.5f) {
            // An untouched flat top would have a normal of x = 0, so this fails if only the
            // positions are bent and the normals are left as they were.
            EXPECT_GT(nrm[i], 0.05f);
        }
        // Bent normals have to be brought back to length 1.
        EXPECT_NEAR(nrm[i] * nrm[i] + nrm[i + 1] * nrm[i + 1] + nrm[i + 2] * nrm[i + 2], 1, 1e-3f);
    }
    // Half the thickness of 0.2: the bend leaves the middle at its old height.
    EXPECT_NEAR(middleTop, 0.1f, 1e-4f);
    // With the middle at 0.1, the end has to stay below -0.15. The rounded edge lowers it by a
    // little as well, but its radius of 0.05 could not account for that much without the arch of
    // 0.3.
    EXPECT_LT(endTop, middleTop - 0.25f) << "the ends hang by about the arch";
}

TEST(Baker, RefusesBadSourcesWithoutWritingAnything) {
    rt::testing::World world;
    struct Case {
        const char* what;
        const char* file;
        const char* text;
    };
    // Each case adds one file to an otherwise small source folder. A.png is a matter of names, not
    // of content: it shares its stem with the scene A, and a lookup by the bare name could not
    // choose between the two.
    const Case cases[] = {
        {"unknown shape", "archives/a/meshes/x.mesh.json", R"({"shape": "teapot"})"},
        {"bad size", "archives/a/meshes/x.mesh.json", R"({"shape": "box", "size": [1, -1, 1]})"},
        {"too many segments", "archives/a/meshes/x.mesh.json", R"({"shape": "sphere", "segments": 100000})"},
        {"short profile", "archives/a/meshes/x.mesh.json", R"({"shape": "lathe", "profile": [[1, 0]]})"},
        {"unknown dependency", "archives/a/_archive.json", R"({"dependencies": ["nowhere"]})"},
        {"two entries of one name", "archives/a/textures/A.png", "beside the scene A.json"},
        {"compound of compounds", "archives/a/meshes/x.mesh.json",
         R"({"shape": "compound", "parts": [{"shape": "compound", "parts": [{"shape": "box"}]}]})"},
        {"compound part with a flat scale", "archives/a/meshes/x.mesh.json",
         R"({"shape": "compound", "parts": [{"shape": "box", "scale": [1, 0, 1]}]})"},
        {"compound part with a short matrix", "archives/a/meshes/x.mesh.json",
         R"({"shape": "compound", "parts": [{"shape": "box", "matrix": [1, 0, 0]}]})"},
        {"bad uvRect", "archives/a/meshes/x.mesh.json", R"({"shape": "box", "uvRect": [0, 0, 1]})"},
        {"texture too large", "archives/a/textures/x.texture.json", R"({"size": [5000, 4]})"},
        {"texture colour", "archives/a/textures/x.texture.json", R"({"fill": "red"})"},
        {"arch that is no number", "archives/a/meshes/x.mesh.json", R"({"shape": "box", "arch": "up"})"},
        {"grains without a count", "archives/a/textures/x.texture.json",
         R"({"grains": {"color": "#FFFFFF", "length": 0.1, "width": 0.1}})"},
        {"stripes without a period", "archives/a/textures/x.texture.json",
         R"({"rects": [{"rect": [0, 0, 1, 1], "color": "#FFFFFF", "stripes": {"color": "#000000", "width": 0.1}}]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path src = world.dataDir() / "src", out = world.dataDir() / "bad-out";
        // A bad file left from the case before would make the bake fail for the wrong reason. On
        // the first round there is nothing to remove, which remove_all accepts.
        fs::remove_all(src);
        fs::remove_all(out);
        ASSERT_TRUE(rt::WriteFileAtomic(src / "archives" / "index.json", R"({"archives": [{"name": "a", "scene": "A"}]})"));
        ASSERT_TRUE(rt::WriteFileAtomic(src / c.file, c.text));
        EXPECT_NE(RunBake(src, out), 0);
        // The manifest is what ties the archives together, so a refused bake must not leave one
        // for a reader to find.
        EXPECT_FALSE(fs::exists(out / kPlatform / "Linux"));
    }
}

TEST(Baker, RefusesABrokenMasterTableNamingFileAndLine) {
    rt::testing::World world;
    struct Case { const char* what; const char* table; std::string from, to; const char* expect; };
    // The leading newline ties the match to the start of a row, and the replacement keeps the
    // number of lines. The line numbers in the expected messages are those of the real tables, so
    // a row added above one of these moves them. Cutting ",500" leaves the cells 1 and Sushi, the
    // two the message counts.
    const Case cases[] = {
        {"a topping in a pack that does not exist", "Neta.csv", "\n1003,1,Hamachi", "\n1003,77,Hamachi",
         "assets/MasterData/Neta.csv:4: topping 1003 names pack 77"},
        {"a malformed row", "Theme.csv", "\n1,Sushi,500", "\n1,Sushi", "assets/MasterData/Theme.csv:3: has 2 cells"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path src = world.dataDir() / "src", out = world.dataDir() / "out", log = world.dataDir() / "bake.log";
        fs::remove_all(src);
        fs::create_directories(src / "MasterData");
        // The tables refer to one another, as toppings do to packs, so the whole set is copied and
        // then one of them is broken.
        for (const char* t : {"Character.csv", "Neta.csv", "Pack.csv", "Collection.csv", "Theme.csv"})
            fs::copy_file(fs::path(SUSHI_ASSETS_DIR) / "MasterData" / t, src / "MasterData" / t);
        std::string text = *rt::ReadFile(src / "MasterData" / c.table);
        auto at = text.find(c.from);
        // If the real table changes and the row is no longer found, the test stops here instead of
        // baking an undamaged copy.
        ASSERT_NE(at, std::string::npos);
        text.replace(at, c.from.size(), c.to);
        ASSERT_TRUE(rt::WriteFileAtomic(src / "MasterData" / c.table, text));
        ASSERT_TRUE(rt::WriteFileAtomic(src / "archives" / "index.json", R"({"archives": [{"name": "data"}]})"));
        // Standard output goes to the log first and standard error follows it there; in the
        // opposite order the errors would miss the file.
        std::string cmd = std::string("'") + SUSHI_BAKE_EXE + "' '" + src.string() + "' '" + out.string() + "' >'" +
                          log.string() + "' 2>&1";
        EXPECT_NE(std::system(cmd.c_str()), 0);
        // The message names the table under assets/MasterData, although the copy that was baked
        // lies in the src folder.
        EXPECT_NE(rt::ReadFile(log).value_or("").find(c.expect), std::string::npos) << *rt::ReadFile(log);
        EXPECT_FALSE(fs::exists(out / kPlatform / "Linux"));
    }
}
