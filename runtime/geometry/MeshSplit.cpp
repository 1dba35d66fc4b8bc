/*
 * Cuts a closed triangle mesh by a plane and closes both halves with the same cap. SplitMesh
 * measures signed distances, sorts whole triangles into two Piece builders and divides the
 * crossing ones, while Weld's position ids let neighbours across a seam agree on one cut point.
 * Links between cut points become loops, which TriangulateLoops fills in plane coordinates.
 * Distances must be snapped off zero before an edge is divided, and the output meshes are written
 * last, so a failed split leaves them untouched.
 */
#include "runtime/geometry/MeshSplit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>
#include <unordered_map>

#include "runtime/geometry/CapTriangulator.h"

namespace rt {

const char* SplitStatusName(SplitStatus s) {
    switch (s) {
        case SplitStatus::Split: return "Split";
        case SplitStatus::Missed: return "Missed";
        case SplitStatus::BadPlane: return "BadPlane";
        case SplitStatus::OpenMesh: return "OpenMesh";
        case SplitStatus::BadMesh: return "BadMesh";
        case SplitStatus::CapFailed: return "CapFailed";
    }
    return "Unknown";
}

namespace {

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Least-significant-digit radix sort, 11 bits a pass (small count tables suit a few thousand
// keys), from `firstBit` up and only as many passes as the keys need. Stable, so keys equal in the
// sorted bits keep their order.
void RadixSort(std::vector<uint64_t>& keys, int firstBit = 0) {
    uint64_t top = 0;
    for (uint64_t k : keys) top |= k;
    std::vector<uint64_t> tmp(keys.size());
    uint32_t count[2049];
    for (int shift = firstBit; shift < 64 && (top >> shift) != 0; shift += 11) {
        std::fill(std::begin(count), std::end(count), 0u);
        // Counts sit one slot up, so the running sum turns count[d] into the first output slot for
        // digit d: digits 0, 0, 1 make digit 1 start at slot 2.
        for (uint64_t k : keys) ++count[((k >> shift) & 0x7ff) + 1];
        for (size_t i = 1; i < 2049; ++i) count[i] += count[i - 1];
        for (uint64_t k : keys) tmp[count[(k >> shift) & 0x7ff]++] = k;
        keys.swap(tmp);
    }
}

// Vertex ids by position: vertices closer than a millionth of the mesh's size (UV seams, hard
// edges, a sphere's seam and poles) share one id.
std::vector<int> Weld(const std::vector<Vec3>& pos) {
    std::vector<int> order(pos.size());
    std::iota(order.begin(), order.end(), 0);
    Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const Vec3& p : pos) lo = glm::min(lo, p), hi = glm::max(hi, p);
    // Scales with the bounding box diagonal: 2 units across welds within 2e-6. The floor keeps the
    // tolerance above zero when all points coincide.
    const float eps = std::max(glm::length(hi - lo), 1e-6f) * 1e-6f;
    // Sorted by x (then index): the float's bits made orderable, radix-sorted with the index.
    std::vector<uint64_t> keys(pos.size());
    for (size_t i = 0; i < pos.size(); ++i) {
        uint32_t u;
        std::memcpy(&u, &pos[i].x, sizeof u);
        // Negative floats get all bits flipped, the others only the sign bit, so unsigned order
        // matches numeric order: 1.0 (0x3f800000) becomes 0xbf800000 and -1.0 (0xbf800000) becomes
        // 0x407fffff, the smaller of the two.
        u ^= (u >> 31) ? 0xffffffffu : 0x80000000u;
        keys[i] = static_cast<uint64_t>(u) << 32 | static_cast<uint32_t>(i);
    }
    RadixSort(keys, 32);  // by x only: the indices are in order already
    for (size_t k = 0; k < keys.size(); ++k) order[k] = static_cast<int>(keys[k] & 0xffffffffu);
    std::vector<int> id(pos.size());
    for (size_t k = 0; k < order.size(); ++k) {
        const int i = order[k];
        const Vec3& p = pos[static_cast<size_t>(i)];
        id[static_cast<size_t>(i)] = i;
        // Looks back only while x is within eps, since anything earlier is farther still. The
        // vertex takes the id of its match, so a chain of close points shares one id even when its
        // ends are more than eps apart.
        for (size_t m = k; m-- > 0;) {
            const Vec3& q = pos[static_cast<size_t>(order[m])];
            if (p.x - q.x > eps) break;
            if (std::abs(p.y - q.y) <= eps && std::abs(p.z - q.z) <= eps) {
                id[static_cast<size_t>(i)] = id[static_cast<size_t>(order[m])];
                break;
            }
        }
    }
    return id;
}

bool ClosedByIds(const Mesh& mesh, const std::vector<int>& weld) {
    // Every undirected edge twice, once each way: sorted by edge with the direction in the lowest
    // bit, the entries must come in pairs (a→b, b→a).
    std::vector<uint64_t> keys;
    keys.reserve(static_cast<size_t>(mesh.triangleCount()) * 3);
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& t = mesh.GetTriangles(s);
        for (size_t k = 0; k + 2 < t.size(); k += 3) {
            uint64_t w[3];
            for (int e = 0; e < 3; ++e) w[e] = static_cast<uint64_t>(weld[static_cast<size_t>(t[k + e])]);
            // Collapsed triangles (a sphere's poles) close nothing and open nothing.
            if (w[0] == w[1] || w[1] == w[2] || w[2] == w[0]) continue;
            for (int e = 0; e < 3; ++e) {
                uint64_t a = w[e], b = w[(e + 1) % 3];
                // Smaller id from bit 33, larger from bit 1, direction in bit 0; ids are
                // non-negative ints, so 31 bits hold each. Edge 3→7 gives 3<<33 | 7<<1, and 7→3
                // the same with bit 0 set, so the two sort side by side.
                keys.push_back(a < b ? (a << 33 | b << 1) : (b << 33 | a << 1 | 1));
            }
        }
    }
    if (keys.empty() || keys.size() % 2) return false;
    RadixSort(keys);
    // A valid pair is an even key, then that key plus one. An edge used twice each way sorts as
    // even, even, odd, odd and fails at its first pair.
    for (size_t i = 0; i < keys.size(); i += 2)
        if ((keys[i] | 1) != keys[i + 1] || (keys[i] & 1)) return false;
    return true;
}

// Builds one half. Source copies original vertices and Add appends new ones; both push to each
// array in use, so positions and attributes stay the same length. Write moves the arrays out, so a
// Piece is written once.
struct Piece {
    const Mesh* src;
    bool hasN, hasUv, hasUv2, hasCol;
    bool srcUv, srcUv2;  // the pieces always carry both UV sets: the caps need them
    std::vector<int> map;  // source vertex -> piece vertex
    std::vector<Vec3> pos, nrm;
    std::vector<Vec2> uv, uv2;
    std::vector<Color> col;
    std::vector<std::vector<int>> subs;

    void Init(const Mesh& m) {
        src = &m;
        hasN = m.normals().size() == m.vertices().size();
        srcUv = m.uv().size() == m.vertices().size();
        srcUv2 = m.uv2().size() == m.vertices().size();
        hasUv = hasUv2 = true;
        hasCol = m.colors().size() == m.vertices().size();
        map.assign(m.vertices().size(), -1);
        subs.assign(static_cast<size_t>(m.subMeshCount()) + 1, {});
    }
    // Returns the piece's index for source vertex i, copying it on first use. map holds -1 until
    // then, so vertices this half never uses are left out and shared ones stay shared.
    int Source(int i) {
        int& m = map[static_cast<size_t>(i)];
        if (m >= 0) return m;
        m = static_cast<int>(pos.size());
        size_t u = static_cast<size_t>(i);
        pos.push_back(src->vertices()[u]);
        if (hasN) nrm.push_back(src->normals()[u]);
        uv.push_back(srcUv ? src->uv()[u] : Vec2(0));
        uv2.push_back(srcUv2 ? src->uv2()[u] : Vec2(0));
        if (hasCol) col.push_back(src->colors()[u]);
        return m;
    }
    int Add(const Vec3& p, const Vec3& n, const Vec2& t, const Vec2& t2, const Color& c) {
        pos.push_back(p);
        if (hasN) nrm.push_back(n);
        if (hasUv) uv.push_back(t);
        if (hasUv2) uv2.push_back(t2);
        if (hasCol) col.push_back(c);
        return static_cast<int>(pos.size()) - 1;
    }
    void Write(Mesh& out, const std::string& name, bool capNormals) {
        out.Clear();
        out.set_name(name);
        out.set_vertices(std::move(pos));
        (void)capNormals;
        if (hasN) out.set_normals(std::move(nrm));
        if (hasUv) out.set_uv(std::move(uv));
        if (hasUv2) out.set_uv2(std::move(uv2));
        if (hasCol) out.set_colors(std::move(col));
        out.set_subMeshCount(static_cast<int>(subs.size()));
        for (size_t s = 0; s < subs.size(); ++s) out.SetTriangles(std::move(subs[s]), static_cast<int>(s), false);
        out.RecalculateBounds();
    }
};

}  // namespace

bool IsClosedMesh(const Mesh& mesh) { return mesh.vertexCount() > 0 && ClosedByIds(mesh, Weld(mesh.vertices())); }

// Sums the signed tetrahedra between the origin and each triangle. On a closed mesh the parts
// outside cancel, so the origin may lie anywhere. The triangle (1,0,0), (0,1,0), (0,0,1)
// contributes 1/6.
float MeshVolume(const Mesh& mesh) {
    double v = 0;
    const auto& p = mesh.vertices();
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& t = mesh.GetTriangles(s);
        for (size_t k = 0; k + 2 < t.size(); k += 3) {
            glm::dvec3 a = p[static_cast<size_t>(t[k])], b = p[static_cast<size_t>(t[k + 1])], c = p[static_cast<size_t>(t[k + 2])];
            v += glm::dot(a, glm::cross(b, c));
        }
    }
    return static_cast<float>(v / 6.0);
}

SplitResult SplitMesh(const Mesh& source, const SplitPlane& plane, const CapUvRect& capUv, Mesh& above, Mesh& below) {
    SplitResult result;
    float nlen = glm::length(plane.normal);
    if (!Finite(plane.normal) || !Finite(plane.point) || !(nlen > 1e-12f)) {
        result.status = SplitStatus::BadPlane;
        return result;
    }
    const glm::dvec3 n = glm::dvec3(plane.normal) / static_cast<double>(nlen);
    const auto& pos = source.vertices();
    if (pos.empty() || source.triangleCount() == 0) {
        result.status = SplitStatus::BadMesh;
        return result;
    }
    Bounds b(pos[0], Vec3(0));
    for (const Vec3& p : pos) {
        if (!Finite(p)) {
            result.status = SplitStatus::BadMesh;
            return result;
        }
        b.Encapsulate(p);
    }
    // Signed distances; points within eps of the plane count as just above it.
    const double extent = std::max(1e-6, static_cast<double>(glm::length(b.size())));
    const double eps = extent * 1e-7;
    std::vector<double> d(pos.size());
    double dmin = 1e300, dmax = -1e300;
    for (size_t i = 0; i < pos.size(); ++i) {
        d[i] = glm::dot(glm::dvec3(pos[i]) - glm::dvec3(plane.point), n);
        dmin = std::min(dmin, d[i]), dmax = std::max(dmax, d[i]);
    }
    // Both sides must reach more than ten eps from the plane, or the cut would leave a sliver.
    // With a diagonal of 2, eps is 2e-7 and a reach of 2e-6 or less counts as missed.
    if (dmax <= eps * 10 || dmin >= -eps * 10) {
        result.status = SplitStatus::Missed;
        return result;
    }
    const std::vector<int> weld = Weld(pos);
    if (!ClosedByIds(source, weld)) {
        result.status = SplitStatus::OpenMesh;
        return result;
    }
    // With no distance left at zero, a crossing edge has ends of strictly opposite sign and da -
    // db cannot be zero. Triangles that merely touch the plane need no case of their own.
    for (double& x : d)
        if (std::abs(x) < eps) x = eps;

    Piece up, dn;
    up.Init(source), dn.Init(source);
    // Cut points, one per welded edge the plane crosses.
    struct CutPoint {
        Vec3 p;
        int next = -1;  // along the lower piece's cap outline
        int prev = -1;
    };
    std::vector<CutPoint> cuts;
    std::unordered_map<uint64_t, int> cutOfEdge;
    // Keyed by welded ids, so the triangles on both sides of an edge get the same cut point even
    // across a seam. The first caller fixes its position for the later ones.
    auto cutPoint = [&](int a, int bIdx) {
        int wa = weld[static_cast<size_t>(a)], wb = weld[static_cast<size_t>(bIdx)];
        if (wa > wb) std::swap(wa, wb), std::swap(a, bIdx);
        uint64_t key = static_cast<uint64_t>(static_cast<uint32_t>(wa)) << 32 | static_cast<uint32_t>(wb);
        auto [it, fresh] = cutOfEdge.try_emplace(key, static_cast<int>(cuts.size()));
        if (fresh) {
            double da = d[static_cast<size_t>(a)], db = d[static_cast<size_t>(bIdx)];
            // Fraction from a to b where the distance reaches zero: da = 3 and db = -1 give t = 3
            // / 4.
            double t = da / (da - db);
            glm::dvec3 p = glm::dvec3(pos[static_cast<size_t>(a)]) + (glm::dvec3(pos[static_cast<size_t>(bIdx)]) - glm::dvec3(pos[static_cast<size_t>(a)])) * t;
            cuts.push_back({Vec3(p)});
        }
        return it->second;
    };
    // The side vertex of piece `pc` on source edge a-b: attributes interpolated, position the cut point's.
    struct EdgeKey {
        std::unordered_map<uint64_t, int> map;
    };
    EdgeKey upEdges, dnEdges;
    // Keyed by source indices rather than welded ids: each side of a seam keeps its own UV and
    // normal at one common position. The maps are per half because the result indexes that half's
    // arrays.
    auto edgeVertex = [&](Piece& pc, EdgeKey& ek, int a, int bIdx, int cut) {
        int lo = std::min(a, bIdx), hi = std::max(a, bIdx);
        uint64_t key = static_cast<uint64_t>(static_cast<uint32_t>(lo)) << 32 | static_cast<uint32_t>(hi);
        auto it = ek.map.find(key);
        if (it != ek.map.end()) return it->second;
        double da = d[static_cast<size_t>(lo)], db = d[static_cast<size_t>(hi)];
        float t = static_cast<float>(da / (da - db));
        size_t l = static_cast<size_t>(lo), h = static_cast<size_t>(hi);
        Vec3 nn = pc.hasN ? glm::normalize(glm::mix(source.normals()[l], source.normals()[h], t)) : Vec3(0);
        Vec2 t1 = pc.srcUv ? glm::mix(source.uv()[l], source.uv()[h], t) : Vec2(0);
        Vec2 t2 = pc.srcUv2 ? glm::mix(source.uv2()[l], source.uv2()[h], t) : Vec2(0);
        Color c;
        if (pc.hasCol) {
            const Color &ca = source.colors()[l], &cb = source.colors()[h];
            c = Color{ca.r + (cb.r - ca.r) * t, ca.g + (cb.g - ca.g) * t, ca.b + (cb.b - ca.b) * t, ca.a + (cb.a - ca.a) * t};
        }
        int v = pc.Add(cuts[static_cast<size_t>(cut)].p, nn, t1, t2, c);
        ek.map.emplace(key, v);
        return v;
    };
    bool linkFailed = false;
    auto link = [&](int from, int to) {
        // Both cut points are the same when x and y share a welded id, as in a collapsed triangle,
        // which adds nothing to the outline.
        if (from == to) return;
        CutPoint& f = cuts[static_cast<size_t>(from)];
        CutPoint& t = cuts[static_cast<size_t>(to)];
        // A cut point has one way in and one way out. A second link means outlines meet here and
        // the walk below could not tell which to follow.
        if (f.next >= 0 || t.prev >= 0) linkFailed = true;
        f.next = to, t.prev = from;
    };

    for (int s = 0; s < source.subMeshCount(); ++s) {
        const auto& tris = source.GetTriangles(s);
        auto& us = up.subs[static_cast<size_t>(s)];
        auto& ds = dn.subs[static_cast<size_t>(s)];
        for (size_t k = 0; k + 2 < tris.size(); k += 3) {
            int v[3] = {tris[k], tris[k + 1], tris[k + 2]};
            bool a[3] = {d[static_cast<size_t>(v[0])] > 0, d[static_cast<size_t>(v[1])] > 0, d[static_cast<size_t>(v[2])] > 0};
            int ups = a[0] + a[1] + a[2];
            if (ups == 3) {
                us.insert(us.end(), {up.Source(v[0]), up.Source(v[1]), up.Source(v[2])});
                continue;
            }
            if (ups == 0) {
                ds.insert(ds.end(), {dn.Source(v[0]), dn.Source(v[1]), dn.Source(v[2])});
                continue;
            }
            // Rotate so the lone vertex (alone on its side) comes first, keeping the winding.
            bool loneUp = ups == 1;
            // With sides up, down, up, ups is 2 and the lone vertex is the down one: r = 1 and the
            // order becomes v1, v2, v0.
            int r = 0;
            for (int i = 0; i < 3; ++i)
                if (a[i] == loneUp) r = i;
            int l = v[r], x = v[(r + 1) % 3], y = v[(r + 2) % 3];
            int cx = cutPoint(l, x), cy = cutPoint(l, y);
            Piece& lonePiece = loneUp ? up : dn;
            Piece& pairPiece = loneUp ? dn : up;
            EdgeKey& loneEdges = loneUp ? upEdges : dnEdges;
            EdgeKey& pairEdges = loneUp ? dnEdges : upEdges;
            auto& loneSub = loneUp ? us : ds;
            auto& pairSub = loneUp ? ds : us;
            int lx = edgeVertex(lonePiece, loneEdges, l, x, cx), ly = edgeVertex(lonePiece, loneEdges, l, y, cy);
            loneSub.insert(loneSub.end(), {lonePiece.Source(l), lx, ly});
            int px = edgeVertex(pairPiece, pairEdges, l, x, cx), py = edgeVertex(pairPiece, pairEdges, l, y, cy);
            int sx = pairPiece.Source(x), sy = pairPiece.Source(y);
            // The quad left after removing the lone corner runs px, x, y, py in the source
            // winding. If it is the lower half's, its cut edge is py→px, so the cap's link goes
            // cx→cy.
            pairSub.insert(pairSub.end(), {px, sx, sy, px, sy, py});
            // The lower piece's cap runs against its own cut edge.
            if (loneUp) link(cx, cy);
            else link(cy, cx);
        }
    }
    if (linkFailed) {
        result.status = SplitStatus::CapFailed;
        return result;
    }
    // Cap outlines: follow the links into loops.
    std::vector<std::vector<int>> loops;
    std::vector<uint8_t> seen(cuts.size(), 0);
    for (size_t start = 0; start < cuts.size(); ++start) {
        if (seen[start]) continue;
        std::vector<int> loop;
        int c = static_cast<int>(start);
        // Stops at an open end (-1) or a visited point. Each point has at most one predecessor
        // here, so a closed outline comes back to its start; ending anywhere else means a gap.
        while (c >= 0 && !seen[static_cast<size_t>(c)]) {
            seen[static_cast<size_t>(c)] = 1;
            loop.push_back(c);
            c = cuts[static_cast<size_t>(c)].next;
        }
        if (c != static_cast<int>(start)) {
            result.status = SplitStatus::CapFailed;
            return result;
        }
        if (loop.size() >= 3) loops.push_back(std::move(loop));
    }
    // A frame in the plane with cross(t1, t2) = n, so counter-clockwise outlines face along n.
    glm::dvec3 helper = std::abs(n.x) < 0.9 ? glm::dvec3(1, 0, 0) : glm::dvec3(0, 1, 0);
    // The helper axis must not be nearly parallel to n, or the cross product would vanish. For n =
    // (0,1,0), t1 is (0,0,1) and t2 is (1,0,0).
    glm::dvec3 t1 = glm::normalize(glm::cross(helper, n));
    glm::dvec3 t2 = glm::cross(n, t1);
    if (glm::dot(glm::cross(t1, t2), n) < 0) t2 = -t2;
    std::vector<std::vector<glm::dvec2>> flat;
    // The cut point behind each flattened outline point, in the order the loops are concatenated,
    // which is how TriangulateLoops numbers its indices.
    std::vector<int> flatCut;
    glm::dvec2 lo(1e300), hi(-1e300);
    for (auto& loop : loops) {
        std::vector<glm::dvec2> f;
        for (int c : loop) {
            glm::dvec3 p = glm::dvec3(cuts[static_cast<size_t>(c)].p) - glm::dvec3(plane.point);
            glm::dvec2 q(glm::dot(p, t1), glm::dot(p, t2));
            f.push_back(q);
            flatCut.push_back(c);
            lo = glm::min(lo, q), hi = glm::max(hi, q);
        }
        flat.push_back(std::move(f));
    }
    std::vector<int> capTris;
    if (!TriangulateLoops(flat, capTris) || capTris.empty()) {
        result.status = SplitStatus::CapFailed;
        return result;
    }
    // Cap texture coordinates: the outline's box into the target rectangle.
    // Square: one scale for both axes, so the face keeps its shape inside the rectangle.
    const glm::dvec2 size = glm::max(hi - lo, glm::dvec2(1e-12));
    const glm::dvec2 target(capUv.size);
    glm::dvec2 scale = target / size, offset(0);
    if (capUv.square) {
        double s = std::min(std::abs(scale.x), std::abs(scale.y));
        // The smaller magnitude fits both axes, and each keeps its sign, so a negative target size
        // still mirrors. A 4 by 2 face in a 1 by 1 target has scales 0.25 and 0.5, uses 0.25,
        // fills 1 by 0.5 and is centred with offset (0, 0.25).
        scale = glm::dvec2(scale.x < 0 ? -s : s, scale.y < 0 ? -s : s);
        if (capUv.centering) offset = (target - size * scale) * 0.5;
    }
    auto capUvAt = [&](const glm::dvec2& q) { return Vec2(glm::dvec2(capUv.start) + offset + (q - lo) * scale); };
    const Vec3 nf(n);
    for (int side = 0; side < 2; ++side) {
        Piece& pc = side == 0 ? dn : up;
        // The cap faces out of its half: along n for the lower one, against it for the upper,
        // whose triangles swap their last two corners to match.
        Vec3 capN = side == 0 ? nf : -nf;
        // Cap corners are new vertices even where side vertices share their position, since they
        // need the cap's flat normal and UVs. base shifts the triangulator's indices past the side
        // vertices.
        int base = static_cast<int>(pc.pos.size());
        size_t k = 0;
        for (auto& f : flat)
            for (auto& q : f) {
                Vec2 t = capUvAt(q);
                pc.Add(cuts[static_cast<size_t>(flatCut[k++])].p, capN, t, t, Color{1, 1, 1, 1});
            }
        auto& cap = pc.subs.back();
        for (size_t t = 0; t + 2 < capTris.size(); t += 3) {
            if (side == 0) cap.insert(cap.end(), {base + capTris[t], base + capTris[t + 1], base + capTris[t + 2]});
            else cap.insert(cap.end(), {base + capTris[t], base + capTris[t + 2], base + capTris[t + 1]});
        }
    }
    result.capTriangles = static_cast<int>(capTris.size() / 3);
    result.capLoops = static_cast<int>(loops.size());
    dn.Write(below, source.name() + " (below)", true);
    up.Write(above, source.name() + " (above)", true);
    result.status = SplitStatus::Split;
    return result;
}

}  // namespace rt
