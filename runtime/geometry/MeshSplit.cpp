#include "runtime/geometry/MeshSplit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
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

// Vertex ids by position: vertices at exactly the same place (UV seams, hard edges) share one.
std::vector<int> Weld(const std::vector<Vec3>& pos) {
    std::vector<int> order(pos.size());
    std::iota(order.begin(), order.end(), 0);
    auto key = [&](int i) {
        const Vec3& p = pos[static_cast<size_t>(i)];
        return std::tuple<float, float, float>(p.x, p.y, p.z);
    };
    std::sort(order.begin(), order.end(), [&](int a, int b) { return key(a) < key(b) || (key(a) == key(b) && a < b); });
    std::vector<int> id(pos.size());
    for (size_t k = 0; k < order.size(); ++k) {
        int i = order[k];
        id[static_cast<size_t>(i)] = (k > 0 && key(order[k - 1]) == key(i)) ? id[static_cast<size_t>(order[k - 1])] : i;
    }
    return id;
}

bool ClosedByIds(const Mesh& mesh, const std::vector<int>& weld) {
    std::vector<uint64_t> directed;
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& t = mesh.GetTriangles(s);
        for (size_t k = 0; k + 2 < t.size(); k += 3)
            for (int e = 0; e < 3; ++e) {
                uint32_t a = static_cast<uint32_t>(weld[static_cast<size_t>(t[k + e])]);
                uint32_t b = static_cast<uint32_t>(weld[static_cast<size_t>(t[k + (e + 1) % 3])]);
                if (a == b) continue;  // a degenerate triangle's collapsed edge
                directed.push_back(static_cast<uint64_t>(a) << 32 | b);
            }
    }
    if (directed.empty()) return false;
    std::sort(directed.begin(), directed.end());
    // Each directed edge once, and its reverse once.
    for (size_t i = 0; i < directed.size(); ++i) {
        if (i + 1 < directed.size() && directed[i + 1] == directed[i]) return false;
        uint64_t rev = (directed[i] & 0xffffffffu) << 32 | (directed[i] >> 32);
        if (!std::binary_search(directed.begin(), directed.end(), rev)) return false;
    }
    return true;
}

struct Piece {
    const Mesh* src;
    bool hasN, hasUv, hasUv2, hasCol;
    std::vector<int> map;  // source vertex -> piece vertex
    std::vector<Vec3> pos, nrm;
    std::vector<Vec2> uv, uv2;
    std::vector<Color> col;
    std::vector<std::vector<int>> subs;

    void Init(const Mesh& m) {
        src = &m;
        hasN = m.normals().size() == m.vertices().size();
        hasUv = m.uv().size() == m.vertices().size();
        hasUv2 = m.uv2().size() == m.vertices().size();
        hasCol = m.colors().size() == m.vertices().size();
        map.assign(m.vertices().size(), -1);
        subs.assign(static_cast<size_t>(m.subMeshCount()) + 1, {});
    }
    int Source(int i) {
        int& m = map[static_cast<size_t>(i)];
        if (m >= 0) return m;
        m = static_cast<int>(pos.size());
        size_t u = static_cast<size_t>(i);
        pos.push_back(src->vertices()[u]);
        if (hasN) nrm.push_back(src->normals()[u]);
        if (hasUv) uv.push_back(src->uv()[u]);
        if (hasUv2) uv2.push_back(src->uv2()[u]);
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
    if (dmax <= eps * 10 || dmin >= -eps * 10) {
        result.status = SplitStatus::Missed;
        return result;
    }
    const std::vector<int> weld = Weld(pos);
    if (!ClosedByIds(source, weld)) {
        result.status = SplitStatus::OpenMesh;
        return result;
    }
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
    auto cutPoint = [&](int a, int bIdx) {
        int wa = weld[static_cast<size_t>(a)], wb = weld[static_cast<size_t>(bIdx)];
        if (wa > wb) std::swap(wa, wb), std::swap(a, bIdx);
        uint64_t key = static_cast<uint64_t>(static_cast<uint32_t>(wa)) << 32 | static_cast<uint32_t>(wb);
        auto [it, fresh] = cutOfEdge.try_emplace(key, static_cast<int>(cuts.size()));
        if (fresh) {
            double da = d[static_cast<size_t>(a)], db = d[static_cast<size_t>(bIdx)];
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
    auto edgeVertex = [&](Piece& pc, EdgeKey& ek, int a, int bIdx, int cut) {
        int lo = std::min(a, bIdx), hi = std::max(a, bIdx);
        uint64_t key = static_cast<uint64_t>(static_cast<uint32_t>(lo)) << 32 | static_cast<uint32_t>(hi);
        auto it = ek.map.find(key);
        if (it != ek.map.end()) return it->second;
        double da = d[static_cast<size_t>(lo)], db = d[static_cast<size_t>(hi)];
        float t = static_cast<float>(da / (da - db));
        size_t l = static_cast<size_t>(lo), h = static_cast<size_t>(hi);
        Vec3 nn = pc.hasN ? glm::normalize(glm::mix(source.normals()[l], source.normals()[h], t)) : Vec3(0);
        Vec2 t1 = pc.hasUv ? glm::mix(source.uv()[l], source.uv()[h], t) : Vec2(0);
        Vec2 t2 = pc.hasUv2 ? glm::mix(source.uv2()[l], source.uv2()[h], t) : Vec2(0);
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
        if (from == to) return;
        CutPoint& f = cuts[static_cast<size_t>(from)];
        CutPoint& t = cuts[static_cast<size_t>(to)];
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
    glm::dvec3 t1 = glm::normalize(glm::cross(helper, n));
    glm::dvec3 t2 = glm::cross(n, t1);
    if (glm::dot(glm::cross(t1, t2), n) < 0) t2 = -t2;
    std::vector<std::vector<glm::dvec2>> flat;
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
    glm::dvec2 size = glm::max(hi - lo, glm::dvec2(1e-12));
    glm::dvec2 scale = size, offset(0);
    if (capUv.square) {
        double m = std::max(size.x, size.y);
        scale = glm::dvec2(m);
        if (capUv.centering) offset = (scale - size) * 0.5;
    }
    auto capUvAt = [&](const glm::dvec2& q) {
        glm::dvec2 t = (q - lo + offset) / scale;
        return Vec2(capUv.start + capUv.size * Vec2(t));
    };
    const Vec3 nf(n);
    for (int side = 0; side < 2; ++side) {
        Piece& pc = side == 0 ? dn : up;
        Vec3 capN = side == 0 ? nf : -nf;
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
