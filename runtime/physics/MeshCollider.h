#pragma once
#include <memory>

#include "runtime/physics/Collider.h"
#include "runtime/physics/PhysicsMesh.h"

class btTriangleIndexVertexArray;

namespace rt {

// A collider of triangles. Concave meshes stand still or ride kinematic bodies; on a moving body
// (and when `convex` is set) the mesh's convex hull is used instead.
class MeshCollider : public Collider {
public:
    MeshCollider();
    ~MeshCollider() override;

    const std::shared_ptr<const PhysicsMesh>& sharedMesh() const { return _mesh; }
    void set_sharedMesh(std::shared_ptr<const PhysicsMesh> mesh);
    bool convex() const { return _convex; }
    void set_convex(bool value);

    static void Describe(Fields<MeshCollider>& f) {
        auto base = f.template As<Collider>();
        Collider::Describe(base);
        f.Field("convex", &MeshCollider::_convex);
    }

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale, bool onMovingBody) override;
    void FillHitDetail(RaycastHit& hit, int bulletTriangle, const Vec3& rayOrigin, const Vec3& rayDir) const override;
    bool IsClosedConvex() const override { return _usingHull; }
    bool DependsOnMotion() const override { return !_convex; }

private:
    std::shared_ptr<const PhysicsMesh> _mesh;
    bool _convex = false;
    bool _usingHull = false;
    Vec3 _meshScale{1, 1, 1};
    // What the Bullet triangle shape reads from; lives as long as the shape.
    std::vector<float> _vertexData;
    std::vector<int> _indexData;
    std::unique_ptr<btTriangleIndexVertexArray> _triangles;
};

}  // namespace rt
