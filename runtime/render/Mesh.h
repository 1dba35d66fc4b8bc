#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "runtime/core/Object.h"
#include "runtime/core/Bounds.h"

namespace rt {

// Up to four bones that move one vertex.
struct BoneWeight {
    std::array<int, 4> boneIndex{0, 0, 0, 0};
    std::array<float, 4> weight{0, 0, 0, 0};
};

// Vertex arrays, triangle lists per sub-mesh, bounds, and the skin data a skinned renderer needs.
// Arrays other than positions are either empty or one entry per vertex.
class Mesh : public Object {
public:
    Mesh() { set_name("Mesh"); }

    int vertexCount() const { return static_cast<int>(_positions.size()); }

    const std::vector<Vec3>& vertices() const { return _positions; }
    void set_vertices(std::vector<Vec3> v);
    const std::vector<Vec3>& normals() const { return _normals; }
    void set_normals(std::vector<Vec3> v);
    const std::vector<Vec4>& tangents() const { return _tangents; }
    void set_tangents(std::vector<Vec4> v);
    const std::vector<Vec2>& uv() const { return _uv; }
    void set_uv(std::vector<Vec2> v);
    const std::vector<Vec2>& uv2() const { return _uv2; }
    void set_uv2(std::vector<Vec2> v);
    const std::vector<Color>& colors() const { return _colors; }
    void set_colors(std::vector<Color> v);

    int subMeshCount() const { return static_cast<int>(_subMeshes.size()); }
    void set_subMeshCount(int n);
    // Indices of one sub-mesh; an index outside the vertex arrays is refused (false, a warning).
    bool SetTriangles(std::vector<int> indices, int subMesh = 0, bool calculateBounds = true);
    const std::vector<int>& GetTriangles(int subMesh) const;
    // Every sub-mesh's indices, in order.
    std::vector<int> triangles() const;
    void set_triangles(std::vector<int> indices) { set_subMeshCount(1), SetTriangles(std::move(indices), 0); }
    int triangleCount() const;

    const std::vector<BoneWeight>& boneWeights() const { return _boneWeights; }
    void set_boneWeights(std::vector<BoneWeight> w);
    const std::vector<Mat4>& bindposes() const { return _bindposes; }
    void set_bindposes(std::vector<Mat4> m) { _bindposes = std::move(m); Touch(); }

    const Bounds& bounds() const { return _bounds; }
    void set_bounds(const Bounds& b) { _bounds = b; }
    void RecalculateBounds();
    // Smooth normals: area-weighted face normals summed per vertex (left-handed winding: clockwise
    // seen from the front).
    void RecalculateNormals();
    void Clear();

    // False after the data went to the GPU only; then the arrays read as empty to callers that ask.
    bool isReadable() const { return _readable; }
    void UploadMeshData(bool markNoLongerReadable) { _readable = !markNoLongerReadable; }

    // Bumped on every change, so back ends re-upload.
    uint64_t version() const { return _version; }

private:
    bool CheckSize(size_t n, const char* what) const;
    void Touch() { ++_version; }

    std::vector<Vec3> _positions, _normals;
    std::vector<Vec4> _tangents;
    std::vector<Vec2> _uv, _uv2;
    std::vector<Color> _colors;
    std::vector<std::vector<int>> _subMeshes{1};
    std::vector<BoneWeight> _boneWeights;
    std::vector<Mat4> _bindposes;
    Bounds _bounds;
    bool _readable = true;
    uint64_t _version = 1;
};

}  // namespace rt
