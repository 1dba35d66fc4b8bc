/*
 * Cuts meshes with a plane and checks the two pieces and the caps that close them. A split either
 * succeeds and fills both output meshes, or returns a status and leaves them alone. The cap is the
 * last submesh of a piece, so the tests find it by index to measure its area, normals and texture
 * coordinates. Volume and closedness are checked over a table of shapes, refusals over a table of
 * bad inputs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runtime/geometry/MeshSplit.h"
#include "runtime/render/Primitives.h"
#include "tests/runtime/geometry/GeometryFixture.h"

using namespace rt;
using geometry_test::Tube;

namespace {

// Adds up half the cross product's length for each triangle of the last submesh, where the cap is.
float CapArea(const Mesh& m) {
    const auto& t = m.GetTriangles(m.subMeshCount() - 1);
    const auto& p = m.vertices();
    double a = 0;
    for (size_t k = 0; k + 2 < t.size(); k += 3)
        a += glm::length(glm::cross(p[static_cast<size_t>(t[k + 1])] - p[static_cast<size_t>(t[k])],
                                    p[static_cast<size_t>(t[k + 2])] - p[static_cast<size_t>(t[k])])) * 0.5;
    return static_cast<float>(a);
}

}  // namespace

TEST(SplitMesh, CutsClosedMeshesIntoTwoWatertightPiecesThatKeepTheVolume) {
    struct Case {
        const char* what;
        std::unique_ptr<Mesh> mesh;
        SplitPlane plane;
    };
    // A plane is a point and a normal, which need not have unit length. The tube gives two kinds
    // of cap: across it, a ring with a hole; along it at x = 0.1, inside the 0.3 core, two
    // separate strips.
    Case cases[] = {
        {"box through the middle", Primitives::Box({1, 1, 1}), {{0, 0.1f, 0}, {0, 1, 0}}},
        {"box on a slant", Primitives::Box({2, 1, 1}), {{0.2f, 0, 0}, {1, 0.3f, 0.2f}}},
        {"box along existing vertices", Primitives::Box({1, 1, 1}), {{0, 0, 0}, {1, 0, 0}}},
        {"sphere", Primitives::Sphere(0.5f, 48, 32), {{0.05f, 0, 0}, {0.3f, 1, 0.1f}}},
        {"rounded box", Primitives::RoundedBox({1, 0.6f, 0.4f}, 0.1f), {{0, 0, 0.05f}, {0, 0, 1}}},
        {"cylinder across", Primitives::Cylinder(0.3f, 1.0f), {{0, 0.2f, 0}, {0, 1, 0}}},
        {"tube across its hole", Tube(0.5f, 0.3f, 1.0f), {{0, 0.1f, 0}, {0, 1, 0}}},
        {"tube along its axis", Tube(0.5f, 0.3f, 1.0f), {{0.1f, 0, 0}, {1, 0, 0}}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SplitMesh turns down open meshes, so a bad input shows up here and not as a failed
        // split.
        ASSERT_TRUE(IsClosedMesh(*c.mesh));
        Mesh above, below;
        SplitResult r = SplitMesh(*c.mesh, c.plane, CapUvRect{}, above, below);
        ASSERT_EQ(r.status, SplitStatus::Split) << SplitStatusName(r.status);
        EXPECT_TRUE(IsClosedMesh(above));
        EXPECT_TRUE(IsClosedMesh(below));
        float whole = MeshVolume(*c.mesh);
        // The sum below would also match if one piece were empty and the other whole, so both are
        // checked by themselves.
        EXPECT_GT(MeshVolume(above), 0);
        EXPECT_GT(MeshVolume(below), 0);
        EXPECT_NEAR(MeshVolume(above) + MeshVolume(below), whole, 1e-4f);
        // Every vertex lies on its own side.
        Vec3 n = glm::normalize(c.plane.normal);
        // n points to the above side, so distances there are at least zero; 1e-5 leaves room for
        // cut points rounded off the plane.
        for (auto& v : above.vertices()) EXPECT_GE(glm::dot(v - c.plane.point, n), -1e-5f);
        for (auto& v : below.vertices()) EXPECT_LE(glm::dot(v - c.plane.point, n), 1e-5f);
    }
}

TEST(SplitMesh, CapsHaveTheirOwnSubMeshHolesNormalsAndMappedUvs) {
    auto tube = Tube(0.5f, 0.3f, 1.0f, 48);
    // 0.9 lies outside the cap rectangle, so side and cap vertices can be told apart by their
    // coordinates.
    tube->set_uv(std::vector<Vec2>(static_cast<size_t>(tube->vertexCount()), Vec2(0.9f)));
    tube->set_uv2(std::vector<Vec2>(static_cast<size_t>(tube->vertexCount()), Vec2(0.9f)));
    Mesh above, below;
    // Covers 0.25 to 0.75 in x and 0.5 to 0.75 in y. The largest square is 0.25 wide, which leaves
    // 0.125 free on either side in x.
    CapUvRect rect{{0.25f, 0.5f}, {0.5f, 0.25f}, true, true};
    SplitResult r = SplitMesh(*tube, {{0, 0, 0}, {0, 1, 0}}, rect, above, below);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.capLoops, 2) << "the outer rim and the hole";
    ASSERT_EQ(below.subMeshCount(), 2);
    ASSERT_EQ(above.subMeshCount(), 2);
    // The ring's area, not the disc's: the hole stays open.
    const float ring = 3.14159265f * (0.5f * 0.5f - 0.3f * 0.3f);
    // The ring is about 0.503, a full disc would be 0.785. The 2 percent covers the 48-sided
    // outline, which falls about 0.3 percent short of a circle.
    EXPECT_NEAR(CapArea(below), ring, ring * 0.02f);
    EXPECT_NEAR(CapArea(above), ring, ring * 0.02f);
    const auto& capTris = below.GetTriangles(1);
    ASSERT_FALSE(capTris.empty());
    Vec2 lo(1e9f), hi(-1e9f);
    for (int i : capTris) {
        size_t u = static_cast<size_t>(i);
        // Straight up, so the cap cannot share vertices with the wall, whose normals point
        // sideways.
        EXPECT_NEAR(below.normals()[u].y, 1.0f, 1e-5f) << "the lower piece's cap faces up";
        lo = glm::min(lo, below.uv()[u]), hi = glm::max(hi, below.uv()[u]);
        EXPECT_EQ(below.uv()[u], below.uv2()[u]);
    }
    for (int i : above.GetTriangles(1)) EXPECT_NEAR(above.normals()[static_cast<size_t>(i)].y, -1.0f, 1e-5f);
    // A round cap fills the rectangle's square part, centred: 0.25 wide, centred in 0.5.
    EXPECT_NEAR(lo.x, 0.375f, 1e-3f);
    EXPECT_NEAR(hi.x, 0.625f, 1e-3f);
    EXPECT_NEAR(lo.y, 0.5f, 1e-3f);
    EXPECT_NEAR(hi.y, 0.75f, 1e-3f);
    // The side keeps its own texture coordinates.
    for (int i : below.GetTriangles(0)) EXPECT_NEAR(below.uv()[static_cast<size_t>(i)].x, 0.9f, 1e-5f);
}

TEST(SplitMesh, NonSquareCapStretchesUnlessSquare) {
    auto box = Primitives::Box({2, 1, 1});  // cut across x: a 1 x 1 face; along z: a 2 x 1 face
    struct Case {
        bool square, centering;
        float spanA, spanB, minA, minB;
    };
    // The cut at z = 0 is 2 x 1. Stretched, it fills the unit square; kept square, its short side
    // spans 0.5 and starts at 0, or at (1 - 0.5) / 2 = 0.25 when centred.
    for (const Case& c : {Case{false, false, 1, 1, 0, 0}, Case{true, false, 1, 0.5f, 0, 0}, Case{true, true, 1, 0.5f, 0, 0.25f}}) {
        Mesh above, below;
        ASSERT_TRUE(SplitMesh(*box, {{0, 0, 0}, {0, 0, 1}}, CapUvRect{{0, 0}, {1, 1}, c.square, c.centering}, above, below).ok());
        Vec2 lo(1e9f), hi(-1e9f);
        for (int i : below.GetTriangles(below.subMeshCount() - 1)) {
            lo = glm::min(lo, below.uv()[static_cast<size_t>(i)]);
            hi = glm::max(hi, below.uv()[static_cast<size_t>(i)]);
        }
        Vec2 span = hi - lo;
        // Sorted by length, so the test does not depend on which texture axis the long side lands
        // on.
        float longSpan = std::max(span.x, span.y), shortSpan = std::min(span.x, span.y);
        float shortMin = span.x < span.y ? lo.x : lo.y;
        EXPECT_NEAR(longSpan, c.spanA, 1e-4f);
        EXPECT_NEAR(shortSpan, c.spanB, 1e-4f);
        EXPECT_NEAR(shortMin, c.minB, 1e-4f);
        (void)c.minA;
    }
}

TEST(SplitMesh, RefusesBadInputCleanly) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto box = Primitives::Box({1, 1, 1});
    auto open = Primitives::Plane(1, 1);
    auto broken = Primitives::Box({1, 1, 1});
    auto v = broken->vertices();
    v[0].x = nan;
    broken->set_vertices(v);
    Mesh empty;
    struct Case {
        const char* what;
        const Mesh* mesh;
        SplitPlane plane;
        SplitStatus want;
    };
    // A plane that just touches a face counts as missed, since it leaves nothing on one side.
    const Case cases[] = {
        {"plane beside the mesh", box.get(), {{0, 2, 0}, {0, 1, 0}}, SplitStatus::Missed},
        {"plane on a face", box.get(), {{0, 0.5f, 0}, {0, 1, 0}}, SplitStatus::Missed},
        {"zero normal", box.get(), {{0, 0, 0}, {0, 0, 0}}, SplitStatus::BadPlane},
        {"NaN normal", box.get(), {{0, 0, 0}, {nan, 1, 0}}, SplitStatus::BadPlane},
        {"NaN point", box.get(), {{0, nan, 0}, {0, 1, 0}}, SplitStatus::BadPlane},
        {"open mesh", open.get(), {{0, 0, 0}, {1, 0, 0}}, SplitStatus::OpenMesh},
        {"NaN vertex", broken.get(), {{0, 0, 0}, {0, 1, 0}}, SplitStatus::BadMesh},
        {"empty mesh", &empty, {{0, 0, 0}, {0, 1, 0}}, SplitStatus::BadMesh},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mesh above, below;
        // One vertex as a mark: a refusal that cleared the output would change the count.
        above.set_vertices({{9, 9, 9}});
        SplitResult r = SplitMesh(*c.mesh, c.plane, CapUvRect{}, above, below);
        EXPECT_EQ(r.status, c.want) << SplitStatusName(r.status);
        EXPECT_EQ(above.vertexCount(), 1) << "outputs untouched";
    }
}

TEST(SplitMesh, KeepsSubMeshesInOrderWithTheCapLast) {
    auto box = Primitives::Box({1, 1, 1});
    // A copy, because the calls below replace the mesh's own list.
    auto tris = box->GetTriangles(0);
    // Rounds down to whole triangles: 33 indices would give 16, then 5 triangles, so 15.
    size_t half = tris.size() / 2 / 3 * 3;
    box->set_subMeshCount(2);
    box->SetTriangles(std::vector<int>(tris.begin(), tris.begin() + static_cast<long>(half)), 0);
    box->SetTriangles(std::vector<int>(tris.begin() + static_cast<long>(half), tris.end()), 1);
    Mesh above, below;
    ASSERT_TRUE(SplitMesh(*box, {{0, 0.1f, 0.1f}, {0, 1, 1}}, CapUvRect{}, above, below).ok());
    EXPECT_EQ(above.subMeshCount(), 3);
    EXPECT_EQ(below.subMeshCount(), 3);
    EXPECT_GT(above.GetTriangles(2).size(), 0u);
    EXPECT_TRUE(IsClosedMesh(above) && IsClosedMesh(below));
}
