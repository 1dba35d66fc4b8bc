// Splitting closed meshes by a plane, beside CGAL's clip of the same mesh by the same plane.
#include <benchmark/benchmark.h>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/clip.h>
#include <CGAL/Surface_mesh.h>

#include <cmath>
#include <map>
#include <memory>
#include <tuple>

#include "runtime/geometry/MeshSplit.h"
#include "runtime/render/Primitives.h"
#include "tests/runtime/geometry/GeometryFixture.h"

using namespace rt;

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using SurfaceMesh = CGAL::Surface_mesh<Kernel::Point_3>;

// About 10,000 triangles each: a sphere, and a tube whose cut face has a hole.
std::unique_ptr<Mesh> Subject(int which) {
    if (which == 0) return Primitives::Sphere(0.5f, 100, 51);
    return geometry_test::Tube(0.5f, 0.3f, 1.0f, 1250);
}

const SplitPlane kPlane{{0.02f, 0.01f, 0}, {0.2f, 1, 0.1f}};

void BM_SplitMesh(benchmark::State& state) {
    auto mesh = Subject(static_cast<int>(state.range(0)));
    Mesh above, below;
    for (auto _ : state) {
        SplitResult r = SplitMesh(*mesh, kPlane, CapUvRect{}, above, below);
        benchmark::DoNotOptimize(r);
        if (!r.ok()) state.SkipWithError(SplitStatusName(r.status));
    }
    state.counters["triangles"] = mesh->triangleCount();
}
BENCHMARK(BM_SplitMesh)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same mesh as a CGAL surface mesh (seam vertices welded, collapsed triangles dropped).
SurfaceMesh ToSurfaceMesh(const Mesh& m) {
    SurfaceMesh sm;
    std::map<std::tuple<long, long, long>, SurfaceMesh::Vertex_index> index;
    std::vector<SurfaceMesh::Vertex_index> of(m.vertices().size());
    for (size_t i = 0; i < m.vertices().size(); ++i) {
        const Vec3& p = m.vertices()[i];
        auto key = std::make_tuple(std::lround(p.x * 1e5), std::lround(p.y * 1e5), std::lround(p.z * 1e5));
        auto it = index.find(key);
        if (it == index.end()) it = index.emplace(key, sm.add_vertex(Kernel::Point_3(p.x, p.y, p.z))).first;
        of[i] = it->second;
    }
    for (int s = 0; s < m.subMeshCount(); ++s) {
        const auto& t = m.GetTriangles(s);
        for (size_t k = 0; k + 2 < t.size(); k += 3) {
            auto a = of[static_cast<size_t>(t[k])], b = of[static_cast<size_t>(t[k + 1])], c = of[static_cast<size_t>(t[k + 2])];
            if (a == b || b == c || c == a) continue;
            // Our front faces wind clockwise in a left-handed frame: the same index order is
            // counter-clockwise from outside in CGAL's right-handed one.
            sm.add_face(a, b, c);
        }
    }
    return sm;
}

void BM_SplitMesh_CgalClipPeer(benchmark::State& state) {
    auto mesh = Subject(static_cast<int>(state.range(0)));
    const SurfaceMesh source = ToSurfaceMesh(*mesh);
    const Vec3 n = glm::normalize(kPlane.normal);
    const Kernel::Plane_3 plane(n.x, n.y, n.z, -glm::dot(n, kPlane.point));
    for (auto _ : state) {
        state.PauseTiming();
        SurfaceMesh work = source;
        state.ResumeTiming();
        bool ok = CGAL::Polygon_mesh_processing::clip(work, plane, CGAL::parameters::clip_volume(true));
        benchmark::DoNotOptimize(ok);
    }
    state.counters["triangles"] = static_cast<double>(source.number_of_faces());
}
BENCHMARK(BM_SplitMesh_CgalClipPeer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
