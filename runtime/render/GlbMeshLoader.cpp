/*
 * Turns the first mesh of a .glb held in memory into an engine Mesh, and registers that as the
 * loader for Mesh assets with this extension. tinygltf parses the container; each triangle
 * primitive's accessors then pass through View, which checks ranges before a byte is read, and
 * ReadFloats or ReadIndices copies them into plain arrays. LoadGlbMesh joins those arrays into one
 * vertex list with a triangle list per primitive. A failed check puts its reason in the error
 * string and gives up on the whole mesh, not just the primitive.
 */
#include "runtime/render/GlbMeshLoader.h"

#include <tiny_gltf.h>

#include <cstring>

#include "runtime/core/Log.h"
#include "runtime/scenefile/AssetDatabase.h"
#include "runtime/scenefile/AssetSource.h"

namespace rt {
namespace {

// 64 MiB. Checked before parsing, which also keeps the size within the unsigned int handed to
// tinygltf.
constexpr size_t kMaxFileBytes = 64u << 20;
// Caps the joined mesh at 4194304 vertices over its primitives, which keeps vertex numbers well
// inside int, the type of the triangle lists.
constexpr size_t kMaxVertices = 4u << 20;

// Returns false so a check can report and fail in one statement; `error` may be null when the
// caller wants no reason.
bool Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

// The bytes of an accessor's elements, after checking they lie inside their buffer.
bool View(const tinygltf::Model& m, int index, int type, int componentType, const unsigned char*& data,
          size_t& count, size_t& stride, std::string* error) {
    // A primitive without POSITION arrives here as -1 and is refused too.
    if (index < 0 || index >= static_cast<int>(m.accessors.size())) return Fail(error, "an accessor is missing");
    const auto& a = m.accessors[static_cast<size_t>(index)];
    // The match must be exact, since the callers copy raw bytes without converting. Sparse
    // accessors keep their replacement values outside the plain array read here.
    if (a.type != type || a.componentType != componentType || a.sparse.isSparse)
        return Fail(error, "accessor " + std::to_string(index) + " has an unexpected type");
    if (a.bufferView < 0 || a.bufferView >= static_cast<int>(m.bufferViews.size()))
        return Fail(error, "accessor " + std::to_string(index) + " has no buffer view");
    const auto& v = m.bufferViews[static_cast<size_t>(a.bufferView)];
    if (v.buffer < 0 || v.buffer >= static_cast<int>(m.buffers.size())) return Fail(error, "a buffer is missing");
    const auto& buf = m.buffers[static_cast<size_t>(v.buffer)].data;
    size_t elem = static_cast<size_t>(tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(componentType)) *
                                      tinygltf::GetNumComponentsInType(static_cast<uint32_t>(type)));
    // A zero stride means tightly packed elements, so a VEC3 of floats steps by 12 bytes.
    stride = v.byteStride ? v.byteStride : elem;
    count = a.count;
    // Three times the vertex cap, because index accessors pass through here too and a triangle
    // takes three.
    if (count > kMaxVertices * 3) return Fail(error, "accessor " + std::to_string(index) + " is too large");
    // Offsets come from the file and may be near 2^64: compare against what remains, never add.
    const size_t viewOffset = v.byteOffset, viewLength = v.byteLength;
    bool inside = elem > 0 && stride >= elem && viewOffset <= buf.size() && viewLength <= buf.size() - viewOffset &&
                  a.byteOffset <= viewLength;
    if (inside && count > 0) {
        const size_t remaining = viewLength - a.byteOffset;
        // The last element needs only its own size, not a full stride. With 12-byte elements, a
        // 32-byte stride and 84 bytes remaining, (84 - 12) / 32 is 2, so up to three elements fit.
        // Dividing avoids the overflow that count * stride could reach.
        inside = elem <= remaining && count - 1 <= (remaining - elem) / stride;
    }
    if (!inside) return Fail(error, "accessor " + std::to_string(index) + " reaches past its buffer");
    data = buf.data() + viewOffset + a.byteOffset;
    return true;
}

// N must agree with `type`: View sizes the elements from `type`, while the copy takes N floats.
template <typename T, int N>
bool ReadFloats(const tinygltf::Model& m, int index, int type, std::vector<T>& out, std::string* error) {
    const unsigned char* data = nullptr;
    size_t count = 0, stride = 0;
    if (!View(m, index, type, TINYGLTF_COMPONENT_TYPE_FLOAT, data, count, stride, error)) return false;
    out.resize(count);
    for (size_t i = 0; i < count; ++i) {
        float f[N];
        // memcpy, because nothing has checked that the offset or stride is a multiple of four.
        std::memcpy(f, data + i * stride, sizeof(f));
        for (int k = 0; k < N; ++k) out[i][k] = f[k];
    }
    return true;
}

// Widens 8-, 16- or 32-bit indices to 32 bits. The component type is looked up first because View
// accepts one exact type, so the accessor number has to be checked here as well.
bool ReadIndices(const tinygltf::Model& m, int index, std::vector<uint32_t>& out, std::string* error) {
    if (index < 0 || index >= static_cast<int>(m.accessors.size())) return Fail(error, "a primitive has no indices");
    int ct = m.accessors[static_cast<size_t>(index)].componentType;
    if (ct != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT && ct != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
        ct != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE)
        return Fail(error, "indices of an unexpected type");
    const unsigned char* data = nullptr;
    size_t count = 0, stride = 0;
    if (!View(m, index, TINYGLTF_TYPE_SCALAR, ct, data, count, stride, error)) return false;
    out.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* p = data + i * stride;
        if (ct == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT) {
            uint32_t v;
            std::memcpy(&v, p, 4);
            out[i] = v;
        } else if (ct == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
            uint16_t v;
            std::memcpy(&v, p, 2);
            out[i] = v;
        } else {
            out[i] = *p;
        }
    }
    return true;
}

}  // namespace

// Each primitive's vertices are appended to shared arrays. An optional attribute is kept only if
// every triangle primitive supplies it, since a shorter array would no longer line up with the
// positions.
std::unique_ptr<Mesh> LoadGlbMesh(std::string_view bytes, const std::string& name, std::string* error) {
    if (bytes.size() < 20 || bytes.substr(0, 4) != "glTF") {
        Fail(error, "not a glTF binary file");
        return nullptr;
    }
    if (bytes.size() > kMaxFileBytes) {
        Fail(error, "larger than " + std::to_string(kMaxFileBytes) + " bytes");
        return nullptr;
    }
    tinygltf::TinyGLTF gltf;
    tinygltf::Model model;
    std::string err, warn;
    // Only what lies inside the file: no external buffers or images are fetched.
    gltf.SetImageLoader([](tinygltf::Image*, int, std::string*, std::string*, int, int, const unsigned char*, int,
                           void*) { return true; },
                        nullptr);
    if (!gltf.LoadBinaryFromMemory(&model, &err, &warn, reinterpret_cast<const unsigned char*>(bytes.data()),
                                   static_cast<unsigned int>(bytes.size()), "")) {
        Fail(error, err.empty() ? "not a glTF binary file" : err);
        return nullptr;
    }
    if (model.meshes.empty()) {
        Fail(error, "holds no mesh");
        return nullptr;
    }

    std::vector<Vec3> positions, normals;
    std::vector<Vec2> uv0, uv1;
    std::vector<std::vector<int>> subMeshes;
    bool allNormals = true, allUv0 = true, allUv1 = true;
    for (const auto& prim : model.meshes[0].primitives) {
        // Lines, points, strips and fans are skipped without an error; a mesh with nothing else is
        // refused below.
        if (prim.mode != TINYGLTF_MODE_TRIANGLES) continue;
        auto attr = [&](const char* n) {
            auto it = prim.attributes.find(n);
            return it == prim.attributes.end() ? -1 : it->second;
        };
        std::vector<Vec3> p, n;
        std::vector<Vec2> t0, t1;
        std::vector<uint32_t> idx;
        if (!ReadFloats<Vec3, 3>(model, attr("POSITION"), TINYGLTF_TYPE_VEC3, p, error)) return nullptr;
        if (attr("NORMAL") >= 0 && !ReadFloats<Vec3, 3>(model, attr("NORMAL"), TINYGLTF_TYPE_VEC3, n, error)) return nullptr;
        if (attr("TEXCOORD_0") >= 0 && !ReadFloats<Vec2, 2>(model, attr("TEXCOORD_0"), TINYGLTF_TYPE_VEC2, t0, error))
            return nullptr;
        if (attr("TEXCOORD_1") >= 0 && !ReadFloats<Vec2, 2>(model, attr("TEXCOORD_1"), TINYGLTF_TYPE_VEC2, t1, error))
            return nullptr;
        if (!ReadIndices(model, prim.indices, idx, error)) return nullptr;
        // An empty array means the attribute is absent, which is allowed; one that is present
        // needs an entry for every position.
        if ((!n.empty() && n.size() != p.size()) || (!t0.empty() && t0.size() != p.size()) ||
            (!t1.empty() && t1.size() != p.size()) || idx.size() % 3 != 0) {
            Fail(error, "a primitive's arrays do not match");
            return nullptr;
        }
        if (positions.size() + p.size() > kMaxVertices) {
            Fail(error, "too many vertices");
            return nullptr;
        }
        // Taken before this primitive's positions are appended. With base 100, the triangle 0, 1,
        // 2 is stored as 100, 102, 101.
        const int base = static_cast<int>(positions.size());
        std::vector<int> tris;
        tris.reserve(idx.size());
        for (size_t k = 0; k < idx.size(); k += 3) {
            for (size_t j : {k, k + 2, k + 1}) {  // mirrored frame: rewind
                // Checked before the shift; afterwards a bad index could land on another
                // primitive's vertices unnoticed.
                if (idx[j] >= p.size()) {
                    Fail(error, "an index is past the vertices");
                    return nullptr;
                }
                tris.push_back(base + static_cast<int>(idx[j]));
            }
        }
        allNormals &= !n.empty();
        allUv0 &= !t0.empty();
        allUv1 &= !t1.empty();
        for (auto& v : p) positions.push_back({-v.x, v.y, v.z});
        for (auto& v : n) normals.push_back({-v.x, v.y, v.z});
        uv0.insert(uv0.end(), t0.begin(), t0.end());
        uv1.insert(uv1.end(), t1.begin(), t1.end());
        subMeshes.push_back(std::move(tris));
    }
    if (subMeshes.empty()) {
        Fail(error, "holds no triangles");
        return nullptr;
    }
    auto mesh = std::make_unique<Mesh>();
    mesh->set_name(name);
    mesh->set_vertices(std::move(positions));
    if (allNormals) mesh->set_normals(std::move(normals));
    if (allUv0) mesh->set_uv(std::move(uv0));
    if (allUv1) mesh->set_uv2(std::move(uv1));
    mesh->set_subMeshCount(static_cast<int>(subMeshes.size()));
    for (size_t i = 0; i < subMeshes.size(); ++i) mesh->SetTriangles(std::move(subMeshes[i]), static_cast<int>(i), false);
    mesh->RecalculateBounds();
    // Comes last, since face normals follow from the positions and the final winding.
    if (!allNormals) mesh->RecalculateNormals();
    return mesh;
}

namespace {

// "models/ship.glb" names the mesh "ship". Without a slash, npos + 1 wraps to 0 and the whole path
// is used.
std::unique_ptr<Object> LoadGlbAsset(const AssetLoadRequest& r) {
    std::string error;
    std::string name = r.path.substr(r.path.find_last_of('/') + 1);
    auto mesh = LoadGlbMesh(r.bytes, name.substr(0, name.find_last_of('.')), &error);
    if (!mesh) Log::Error("{}/{}: {}", r.source.name(), r.path, error);
    return mesh;
}

RT_REGISTER_ASSET_LOADER(Mesh, ".glb", LoadGlbAsset);

}  // namespace
}  // namespace rt
