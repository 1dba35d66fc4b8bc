/*
 * Keeps vertex arrays and triangle lists consistent as they are replaced. Positions set the vertex
 * count, and the other setters and SetTriangles check against it, so set positions first, then the
 * rest. Accepted changes raise the version, while refused ones log a warning and leave the old
 * data in place.
 */
#include "runtime/render/Mesh.h"

#include "runtime/core/Log.h"

namespace rt {

bool Mesh::CheckSize(size_t n, const char* what) const {
    // An empty array is accepted at any vertex count; that is how a caller removes one.
    if (n == 0 || n == _positions.size()) return true;
    Log::Warning("Mesh {}: {} has {} entries for {} vertices; refused", name(), what, n, _positions.size());
    return false;
}

void Mesh::set_vertices(std::vector<Vec3> v) {
    _positions = std::move(v);
    // Arrays that no longer match the vertex count would be read past their end.
    auto fit = [&](auto& a) { if (!a.empty() && a.size() != _positions.size()) a.clear(); };
    // Runs after the new positions are in place, since it compares with their count. Going from 4
    // vertices to 3 drops 4 normals; another set of 4 keeps them.
    fit(_normals), fit(_tangents), fit(_uv), fit(_uv2), fit(_colors), fit(_boneWeights);
    RecalculateBounds();
    Touch();
}
void Mesh::set_normals(std::vector<Vec3> v) { if (CheckSize(v.size(), "normals")) _normals = std::move(v), Touch(); }
void Mesh::set_tangents(std::vector<Vec4> v) { if (CheckSize(v.size(), "tangents")) _tangents = std::move(v), Touch(); }
void Mesh::set_uv(std::vector<Vec2> v) { if (CheckSize(v.size(), "uv")) _uv = std::move(v), Touch(); }
void Mesh::set_uv2(std::vector<Vec2> v) { if (CheckSize(v.size(), "uv2")) _uv2 = std::move(v), Touch(); }
void Mesh::set_colors(std::vector<Color> v) { if (CheckSize(v.size(), "colors")) _colors = std::move(v), Touch(); }
void Mesh::set_boneWeights(std::vector<BoneWeight> w) {
    if (CheckSize(w.size(), "boneWeights")) _boneWeights = std::move(w), Touch();
}

void Mesh::set_subMeshCount(int n) {
    // Lists below the new count survive, those above are lost, and added ones start empty.
    _subMeshes.resize(static_cast<size_t>(std::max(n, 0)));
    Touch();
}

bool Mesh::SetTriangles(std::vector<int> indices, int subMesh, bool calculateBounds) {
    if (subMesh < 0 || subMesh >= subMeshCount()) {
        Log::Warning("Mesh {}: no sub-mesh {} (of {})", name(), subMesh, subMeshCount());
        return false;
    }
    if (indices.size() % 3 != 0) {
        Log::Warning("Mesh {}: {} indices is not a whole number of triangles", name(), indices.size());
        return false;
    }
    // All indices are checked before the list is stored, so one bad index leaves the previous
    // triangles whole.
    for (int i : indices) {
        if (i < 0 || i >= vertexCount()) {
            Log::Warning("Mesh {}: index {} is outside the {} vertices", name(), i, vertexCount());
            return false;
        }
    }
    _subMeshes[static_cast<size_t>(subMesh)] = std::move(indices);
    if (calculateBounds) RecalculateBounds();
    Touch();
    return true;
}

const std::vector<int>& Mesh::GetTriangles(int subMesh) const {
    // Static, so the returned reference stays valid after the call.
    static const std::vector<int> empty;
    if (subMesh < 0 || subMesh >= subMeshCount()) return empty;
    return _subMeshes[static_cast<size_t>(subMesh)];
}

std::vector<int> Mesh::triangles() const {
    std::vector<int> all;
    for (auto& s : _subMeshes) all.insert(all.end(), s.begin(), s.end());
    return all;
}

int Mesh::triangleCount() const {
    size_t n = 0;
    for (auto& s : _subMeshes) n += s.size() / 3;
    return static_cast<int>(n);
}

void Mesh::RecalculateBounds() {
    if (_positions.empty()) {
        _bounds = Bounds();
        return;
    }
    // Starts from a real vertex; starting from zero would stretch the box to the origin.
    Vec3 lo = _positions[0], hi = _positions[0];
    for (const Vec3& p : _positions) lo = glm::min(lo, p), hi = glm::max(hi, p);
    _bounds.SetMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    std::vector<Vec3> n(_positions.size(), Vec3(0));
    for (auto& s : _subMeshes) {
        for (size_t i = 0; i + 2 < s.size(); i += 3) {
            const Vec3 &a = _positions[s[i]], &b = _positions[s[i + 1]], &c = _positions[s[i + 2]];
            // Clockwise front faces in a left-handed frame: (b-a) x (c-a) points out of the front.
            Vec3 f = glm::cross(b - a, c - a);
            // The cross product's length is twice the triangle's area, so adding it unnormalised
            // lets larger faces weigh more. For a (0,0,0), b (0,1,0), c (1,0,0) it is (0,0,-1).
            n[s[i]] += f, n[s[i + 1]] += f, n[s[i + 2]] += f;
        }
    }
    for (Vec3& v : n) {
        float len = glm::length(v);
        // Vertices that no triangle uses, or whose faces cancel out, have no direction; they get
        // up instead of a division by zero.
        v = len > 1e-12f ? v / len : Vec3(0, 1, 0);
    }
    _normals = std::move(n);
    Touch();
}

void Mesh::Clear() {
    _positions.clear(), _normals.clear(), _tangents.clear(), _uv.clear(), _uv2.clear(), _colors.clear();
    _boneWeights.clear();
    // Empties the lists but keeps the sub-mesh count, so the same slots can be filled again.
    for (auto& s : _subMeshes) s.clear();
    _bounds = Bounds();
    Touch();
}

}  // namespace rt
