/*
 * Cuts flat areas bounded by closed loops into triangles. Counter-clockwise loops are outlines and
 * clockwise ones are holes; TriangulateLoops gives each hole to the smallest outline around its
 * first point. Bridge splices the holes into their outline one after another, which leaves a
 * single ring, and EarClip cuts triangles off that ring. Vertices carry their input index all the
 * way, so the output refers to input points even where a bridge repeats them.
 */
#include "runtime/geometry/CapTriangulator.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rt {

namespace {

using P = glm::dvec2;

// Signed area by the shoelace sum, positive for counter-clockwise loops. The unit square from
// (0,0) by way of (1,0) sums 0 + 1 + 1 + 0 = 2 and gives 1.
double Area(const std::vector<P>& loop) {
    double a = 0;
    for (size_t i = 0, n = loop.size(); i < n; ++i) {
        const P &p = loop[i], &q = loop[(i + 1) % n];
        a += p.x * q.y - q.x * p.y;
    }
    return a * 0.5;
}

// Positive when c lies to the left of the line from a to b, zero when the three are in line; the
// size is twice the triangle's area.
double Cross(const P& a, const P& b, const P& c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// Counts the edges crossed by a ray going right; an odd count means inside. Each edge includes
// only one of its end heights, so a vertex at the ray's height is not counted twice, and
// horizontal edges drop out before the division.
bool PointInLoop(const P& p, const std::vector<P>& loop) {
    bool in = false;
    for (size_t i = 0, n = loop.size(), j = n - 1; i < n; j = i++) {
        const P &a = loop[i], &b = loop[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

bool InTriangle(const P& p, const P& a, const P& b, const P& c) {
    // Counter-clockwise abc; points on the edges count as inside (they block an ear).
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Strict signs: segments that only touch or lie along each other do not count as crossing.
bool SegmentsCross(const P& a, const P& b, const P& c, const P& d) {
    double d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

struct Vert {
    P p;
    // Index into all input loops laid end to end.
    int id;
};

// Joins a hole to the polygon through a bridge from the hole's right-most vertex to a visible
// polygon vertex (Eberly, "Triangulation by ear clipping").
void Bridge(std::vector<Vert>& poly, const std::vector<Vert>& hole) {
    size_t hi = 0;
    for (size_t i = 1; i < hole.size(); ++i)
        if (hole[i].p.x > hole[hi].p.x || (hole[i].p.x == hole[hi].p.x && hole[i].p.y < hole[hi].p.y)) hi = i;
    const P m = hole[hi].p;
    // Candidates in order of distance; the first whose bridge crosses no edge wins.
    std::vector<std::pair<double, size_t>> order;
    for (size_t i = 0; i < poly.size(); ++i) {
        P d = poly[i].p - m;
        // The penalty is added to the squared distance: a vertex 3 to the right scores 9, one 1 to
        // the left scores 1000001. It puts right-hand vertices first as long as squared distances
        // stay below 1e6.
        double w = d.x >= 0 ? 0 : 1e6;  // vertices to the right are the natural choice
        order.push_back({w + d.x * d.x + d.y * d.y, i});
    }
    std::sort(order.begin(), order.end());
    // If every bridge is blocked, the first in the order is used anyway.
    size_t best = order.empty() ? 0 : order[0].second;
    for (auto& [dist, i] : order) {
        (void)dist;
        const P target = poly[i].p;
        bool blocked = false;
        for (size_t k = 0, n = poly.size(); k < n && !blocked; ++k) {
            size_t k2 = (k + 1) % n;
            // Edges that end at the target meet the bridge there by nature.
            if (k == i || k2 == i) continue;
            if (SegmentsCross(m, target, poly[k].p, poly[k2].p)) blocked = true;
        }
        for (size_t k = 0, n = hole.size(); k < n && !blocked; ++k) {
            size_t k2 = (k + 1) % n;
            if (k == hi || k2 == hi) continue;
            if (SegmentsCross(m, target, hole[k].p, hole[k2].p)) blocked = true;
        }
        if (!blocked) {
            best = i;
            break;
        }
    }
    // Goes along the outline to the bridge, once around the hole back to its start, and over the
    // bridge again. With outline A B C D, hole E F G H, and a bridge from B to G, the ring is A B
    // G H E F G B C D, 4 + 4 + 2 vertices.
    std::vector<Vert> merged;
    merged.reserve(poly.size() + hole.size() + 2);
    for (size_t i = 0; i <= best; ++i) merged.push_back(poly[i]);
    for (size_t k = 0; k <= hole.size(); ++k) merged.push_back(hole[(hi + k) % hole.size()]);
    merged.push_back(poly[best]);
    for (size_t i = best + 1; i < poly.size(); ++i) merged.push_back(poly[i]);
    poly = std::move(merged);
}

// Expects a counter-clockwise ring. Triangles are appended to out, and those already cut stay
// there when it returns false.
bool EarClip(std::vector<Vert> poly, std::vector<int>& out) {
    const size_t n = poly.size();
    std::vector<size_t> prev(n), next(n);
    for (size_t i = 0; i < n; ++i) prev[i] = (i + n - 1) % n, next[i] = (i + 1) % n;
    // Only reflex corners can lie inside an ear. They are kept in a grid over the outline, so an
    // ear is tested against the few reflex corners near it (a ring-shaped cap has hundreds).
    std::vector<uint8_t> reflex(n, 0), alive(n, 1);
    P lo(1e300), hi(-1e300);
    for (auto& v : poly) lo = glm::min(lo, v.p), hi = glm::max(hi, v.p);
    // About one cell per vertex: 100 vertices give a grid of 10 by 10.
    const int cellsPerSide = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(n))));
    // The lower bound keeps cellOf from dividing by zero when the outline has no width or height.
    const P span = glm::max(hi - lo, P(1e-30));
    std::vector<std::vector<size_t>> grid(static_cast<size_t>(cellsPerSide) * cellsPerSide);
    auto cellOf = [&](const P& p, int& x, int& y) {
        x = std::clamp(static_cast<int>((p.x - lo.x) / span.x * cellsPerSide), 0, cellsPerSide - 1);
        y = std::clamp(static_cast<int>((p.y - lo.y) / span.y * cellsPerSide), 0, cellsPerSide - 1);
    };
    // Corners in a straight line count as reflex too. Grid entries are not taken out again;
    // blocked skips those that are clipped or have become convex.
    auto classify = [&](size_t i) {
        bool r = Cross(poly[prev[i]].p, poly[i].p, poly[next[i]].p) <= 0;
        if (r && !reflex[i]) {
            int x, y;
            cellOf(poly[i].p, x, y);
            grid[static_cast<size_t>(y * cellsPerSide + x)].push_back(i);
        }
        reflex[i] = r;
    };
    for (size_t i = 0; i < n; ++i) classify(i);
    auto blocked = [&](size_t a, size_t b, size_t c) {
        const P &pa = poly[a].p, &pb = poly[b].p, &pc = poly[c].p;
        int x0, y0, x1, y1;
        // Points and box corners go through the same clamped mapping, so the cells between the two
        // corners hold every reflex corner that could lie in the triangle.
        cellOf(glm::min(pa, glm::min(pb, pc)), x0, y0);
        cellOf(glm::max(pa, glm::max(pb, pc)), x1, y1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                for (size_t k : grid[static_cast<size_t>(y * cellsPerSide + x)]) {
                    if (!alive[k] || !reflex[k] || k == a || k == b || k == c) continue;
                    const P& pk = poly[k].p;
                    // Bridge vertices repeat positions: only a distinct point blocks.
                    if (pk == pa || pk == pb || pk == pc) continue;
                    if (InTriangle(pk, pa, pb, pc)) return true;
                }
        return false;
    };
    // Counts the corners refused since the last cut. With 10 left, zero-area corners may be
    // dropped once 11 were refused, and the 23rd refusal gives up.
    size_t left = n, cur = 0, misses = 0;
    while (left > 3) {
        size_t a = prev[cur], b = cur, c = next[cur];
        double cr = Cross(poly[a].p, poly[b].p, poly[c].p);
        bool ear = cr > 0 && !blocked(a, b, c);
        // A degenerate corner (zero area) is dropped once a full round found no real ear.
        if (!ear && cr == 0 && misses > left) ear = true;
        if (ear) {
            // A zero-area corner leaves the ring without giving a triangle.
            if (cr > 0) out.insert(out.end(), {poly[a].id, poly[b].id, poly[c].id});
            next[a] = c, prev[c] = a;
            alive[b] = 0;
            --left;
            // Cutting an ear only narrows the angles of its neighbours, so a convex one stays
            // convex and needs no new test.
            if (reflex[a]) classify(a);
            if (reflex[c]) classify(c);
            cur = c;
            misses = 0;
        } else {
            cur = next[cur];
            if (++misses > 2 * left + 2) return false;
        }
    }
    if (left == 3) {
        size_t a = prev[cur], b = cur, c = next[cur];
        if (Cross(poly[a].p, poly[b].p, poly[c].p) > 0) out.insert(out.end(), {poly[a].id, poly[b].id, poly[c].id});
    }
    return true;
}

}  // namespace

// Returns false when no loop has positive area or when an outline cannot be clipped to the end;
// triangles may then hold part of the result.
bool TriangulateLoops(const std::vector<std::vector<P>>& loops, std::vector<int>& triangles) {
    triangles.clear();
    std::vector<int> base(loops.size(), 0);
    int total = 0;
    // Loops of 4 and 3 points get bases 0 and 4, so the second loop's points are 4 to 6. Loops too
    // short to use still take up their indices.
    for (size_t i = 0; i < loops.size(); ++i) base[i] = total, total += static_cast<int>(loops[i].size());
    std::vector<double> area(loops.size());
    std::vector<size_t> outers, holes;
    for (size_t i = 0; i < loops.size(); ++i) {
        if (loops[i].size() < 3) continue;
        area[i] = Area(loops[i]);
        if (area[i] > 0) outers.push_back(i);
        else if (area[i] < 0) holes.push_back(i);
    }
    if (outers.empty()) return false;
    std::vector<std::vector<size_t>> holesOf(loops.size());
    for (size_t h : holes) {
        // The smallest outline wins, so with an outline of area 100 around an island of area 9, a
        // hole in the island goes to the island. Only the hole's first point is tested, which
        // relies on loops not crossing. A hole outside all outlines is ignored.
        size_t owner = SIZE_MAX;
        double ownerArea = std::numeric_limits<double>::max();
        for (size_t o : outers)
            if (area[o] < ownerArea && PointInLoop(loops[h][0], loops[o])) owner = o, ownerArea = area[o];
        if (owner != SIZE_MAX) holesOf[owner].push_back(h);
    }
    for (size_t o : outers) {
        std::vector<Vert> poly;
        for (size_t k = 0; k < loops[o].size(); ++k) poly.push_back({loops[o][k], base[o] + static_cast<int>(k)});
        // Holes with the right-most points first, so later bridges see earlier ones.
        auto& hs = holesOf[o];
        std::sort(hs.begin(), hs.end(), [&](size_t a, size_t b) {
            double ma = -1e300, mb = -1e300;
            for (auto& p : loops[a]) ma = std::max(ma, p.x);
            for (auto& p : loops[b]) mb = std::max(mb, p.x);
            return ma > mb;
        });
        for (size_t h : hs) {
            std::vector<Vert> hole;
            for (size_t k = 0; k < loops[h].size(); ++k) hole.push_back({loops[h][k], base[h] + static_cast<int>(k)});
            Bridge(poly, hole);
        }
        if (!EarClip(std::move(poly), triangles)) return false;
    }
    return true;
}

}  // namespace rt
