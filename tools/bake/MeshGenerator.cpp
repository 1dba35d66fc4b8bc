/*
 * Builds triangle meshes from JSON descriptions and packs a finished mesh into binary glTF.
 * GenerateMesh reads its numbers through a Reader and passes them to one of two builders: Lathe
 * for shapes turned about the Y axis, and Face for grids, which BoxFaces calls once per side. A
 * compound runs GenerateMesh on its parts and merges the results with PartMatrix and Append.
 * Bending and texture placement come last, on the finished vertices. The builders append to the
 * mesh they are given and keep positions, normals and both UV sets equally long, which Append and
 * WriteGlb count on.
 */
#include "tools/bake/MeshGenerator.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>

namespace bake {
namespace {
constexpr float kPi = 3.14159265358979323846f;
using V3 = std::array<float, 3>;

// One point of the outline that Lathe turns. Its normal may have any length, because Lathe
// normalises it.
struct ProfilePoint {
    float r, y;    // distance from the axis, height
    float nr, ny;  // the normal in the same plane
};

// Turns a profile about the Y axis. A profile that runs upwards on its outer side faces out.
void Lathe(MeshData& m, const std::vector<ProfilePoint>& profile, int segments) {
    // Indices are offset by the vertices already present, so several calls can build one mesh, as
    // the cylinder's three do.
    const auto base = static_cast<uint32_t>(m.positions.size());
    const auto rings = static_cast<uint32_t>(profile.size());
    // The first column is repeated at the end with u = 1 instead of 0, so the texture does not run
    // backwards across the seam: 24 segments give 25 columns.
    const auto cols = static_cast<uint32_t>(segments + 1);
    // Running length of the outline, so that v grows with real distance and not with the point
    // number: points at lengths 0, 1 and 4 get v = 0, 0.25 and 1.
    std::vector<float> along(profile.size(), 0.0f);
    for (size_t i = 1; i < profile.size(); ++i)
        along[i] = along[i - 1] + std::hypot(profile[i].r - profile[i - 1].r, profile[i].y - profile[i - 1].y);
    // An outline whose points all coincide has length 0; dividing by 1 then leaves v at 0.
    const float total = along.back() > 0 ? along.back() : 1.0f;
    for (uint32_t i = 0; i < rings; ++i) {
        const auto& p = profile[i];
        for (uint32_t j = 0; j < cols; ++j) {
            float a = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
            float c = std::cos(a), s = std::sin(a);
            m.positions.push_back({p.r * c, p.y, p.r * s});
            float len = std::hypot(p.nr, p.ny);
            // A zero normal stays zero this way instead of becoming NaN.
            len = len > 0 ? len : 1.0f;
            m.normals.push_back({p.nr / len * c, p.ny / len, p.nr / len * s});
            std::array<float, 2> uv{static_cast<float>(j) / static_cast<float>(segments), along[i] / total};
            m.uv0.push_back(uv);
            m.uv1.push_back(uv);
        }
    }
    for (uint32_t i = 0; i + 1 < rings; ++i)
        for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
            uint32_t a = base + i * cols + j, b = base + (i + 1) * cols + j;
            uint32_t c = b + 1, d = a + 1;
            // Each quad is split into two triangles. On a ring of radius 0 all columns meet in one
            // point, so the triangle with two corners there would have no area and is left out.
            // The test needs a radius of exactly 0, which Arc's clamp provides at the poles.
            if (profile[i + 1].r > 0) m.indices.insert(m.indices.end(), {a, b, c});
            if (profile[i].r > 0) m.indices.insert(m.indices.end(), {a, c, d});
        }
}

// A grid on one face: centre c, half axes u and v with u × v facing out.
template <typename Map>
void Face(MeshData& m, V3 c, V3 u, V3 v, int n, Map map) {
    const auto base = static_cast<uint32_t>(m.positions.size());
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j) {
            // Grid steps become factors from −1 to 1; n = 2 gives −1, 0 and 1. `map` decides the
            // final position and normal, while the UVs come from the flat grid whatever `map`
            // does.
            float fu = 2.0f * static_cast<float>(j) / static_cast<float>(n) - 1.0f;
            float fv = 2.0f * static_cast<float>(i) / static_cast<float>(n) - 1.0f;
            V3 p{c[0] + fu * u[0] + fv * v[0], c[1] + fu * u[1] + fv * v[1], c[2] + fu * u[2] + fv * v[2]};
            V3 pos, nrm;
            map(p, pos, nrm);
            m.positions.push_back(pos);
            m.normals.push_back(nrm);
            std::array<float, 2> uv{(fu + 1) / 2, (fv + 1) / 2};
            m.uv0.push_back(uv);
            m.uv1.push_back(uv);
        }
    const auto cols = static_cast<uint32_t>(n + 1);
    for (uint32_t i = 0; i < static_cast<uint32_t>(n); ++i)
        for (uint32_t j = 0; j < static_cast<uint32_t>(n); ++j) {
            uint32_t a = base + i * cols + j, b = a + 1, c2 = a + cols + 1, d = a + cols;
            // Both triangles turn from u towards v, so (b − a) × (c2 − a) points along u × v.
            // Lathe winds its triangles outwards in the same sense.
            m.indices.insert(m.indices.end(), {a, b, c2, a, c2, d});
        }
}

// The six faces of a box of half extents h, each point mapped by `map`.
template <typename Map>
void BoxFaces(MeshData& m, V3 h, int n, Map map) {
    // The order +X, −X, +Y, −Y, +Z, −Z must match kNormals in GenerateMesh. Opposite faces swap
    // their two half axes so that u × v points outwards on both.
    Face(m, {h[0], 0, 0}, {0, h[1], 0}, {0, 0, h[2]}, n, map);
    Face(m, {-h[0], 0, 0}, {0, 0, h[2]}, {0, h[1], 0}, n, map);
    Face(m, {0, h[1], 0}, {0, 0, h[2]}, {h[0], 0, 0}, n, map);
    Face(m, {0, -h[1], 0}, {h[0], 0, 0}, {0, 0, h[2]}, n, map);
    Face(m, {0, 0, h[2]}, {h[0], 0, 0}, {0, h[1], 0}, n, map);
    Face(m, {0, 0, -h[2]}, {0, h[1], 0}, {h[0], 0, 0}, n, map);
}

// Reads numbers of a description, remembering the first thing wrong.
struct Reader {
    const nlohmann::json& d;
    std::string* error;
    bool ok = true;

    // Only the first message is kept. After a failure Positive and Count return their fallbacks,
    // so the shape code can carry on with usable values until GenerateMesh discards the mesh at
    // its end.
    void Fail(const std::string& what) {
        if (ok && error) *error = what;
        ok = false;
    }
    float Positive(const char* key, float fallback) {
        // The const operator[] of nlohmann::json must not be given a missing key, so the check for
        // the key comes first.
        if (!d.contains(key)) return fallback;
        if (!d[key].is_number() || !(d[key].get<float>() > 0)) Fail(std::string(key) + ": expected a positive number");
        return ok ? d[key].get<float>() : fallback;
    }
    int Count(const char* key, int fallback, int lo, int hi) {
        if (!d.contains(key)) return fallback;
        // The type is tested before the conversions, so a fraction such as 2.5 is refused and not
        // cut down to 2.
        if (!d[key].is_number_integer() || d[key].get<int>() < lo || d[key].get<int>() > hi)
            Fail(std::string(key) + ": expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
        return ok ? d[key].get<int>() : fallback;
    }
    // Reads `dims` values and leaves the rest of the fallback in place: the plane asks for two,
    // and its third stays 1.
    V3 Size(const char* key, V3 fallback, int dims) {
        if (!d.contains(key)) return fallback;
        const auto& a = d[key];
        if (!a.is_array() || static_cast<int>(a.size()) != dims) {
            Fail(std::string(key) + ": expected " + std::to_string(dims) + " positive numbers");
            return fallback;
        }
        V3 out = fallback;
        for (int i = 0; i < dims; ++i) {
            if (!a[static_cast<size_t>(i)].is_number() || !(a[static_cast<size_t>(i)].get<float>() > 0)) {
                Fail(std::string(key) + ": expected " + std::to_string(dims) + " positive numbers");
                return fallback;
            }
            out[static_cast<size_t>(i)] = a[static_cast<size_t>(i)].get<float>();
        }
        return out;
    }
};

// Points on a circle around (0, cy), both ends included, so there are steps + 1 of them. Angle
// −π/2 is the lowest point, 0 the outermost and π/2 the highest.
std::vector<ProfilePoint> Arc(float cy, float radius, float from, float to, int steps) {
    std::vector<ProfilePoint> out;
    for (int i = 0; i <= steps; ++i) {
        float t = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
        float c = std::cos(t), s = std::sin(t);
        // kPi rounds to slightly more than π, so the cosine at ±kPi / 2 comes out just below zero.
        // The clamp makes the pole's radius exactly 0, as Lathe's test for collapsed triangles
        // needs.
        out.push_back({std::max(0.0f, radius * c), cy + radius * s, c, s});
    }
    return out;
}
// A part's place in a compound: "position", "rotation" (Euler degrees, Z then X then Y, as the
// game applies them) and "scale", or a whole "matrix", into a column-major 4x4 matrix.
bool PartMatrix(const nlohmann::json& part, std::array<float, 16>& out, std::string* error) {
    auto read = [&](const char* key, V3 fallback, V3& v) {
        v = fallback;
        if (!part.contains(key)) return true;
        const auto& a = part[key];
        if (!a.is_array() || a.size() != 3 || !a[0].is_number() || !a[1].is_number() || !a[2].is_number()) {
            if (error) *error = std::string(key) + ": expected [x, y, z]";
            return false;
        }
        v = {a[0].get<float>(), a[1].get<float>(), a[2].get<float>()};
        return true;
    };
    // A matrix takes precedence: position, rotation and scale beside it are not read at all.
    if (part.contains("matrix")) {
        const auto& a = part["matrix"];
        bool good = a.is_array() && a.size() == 16;
        for (size_t i = 0; good && i < 16; ++i) good = a[i].is_number() && std::isfinite(a[i].get<float>());
        if (!good) {
            if (error) *error = "matrix: expected 16 numbers, column by column";
            return false;
        }
        for (size_t i = 0; i < 16; ++i) out[i] = a[i].get<float>();
        return true;
    }
    V3 t, e, s;
    if (!read("position", {0, 0, 0}, t) || !read("rotation", {0, 0, 0}, e) || !read("scale", {1, 1, 1}, s)) return false;
    // A scale of 0 would flatten the part and leave its normals without a direction. Negative
    // values are allowed; Append deals with the mirroring.
    if (!(std::abs(s[0]) > 0 && std::abs(s[1]) > 0 && std::abs(s[2]) > 0)) {
        if (error) *error = "scale: expected numbers other than 0";
        return false;
    }
    auto rot = [](int axis, float degrees) {
        const float a = degrees * kPi / 180, c = std::cos(a), sn = std::sin(a);
        std::array<float, 9> m{1, 0, 0, 0, 1, 0, 0, 0, 1};  // row-major
        // Taking the other two axes in cyclic order gives all three rotations the same sense.
        // About Y (axis 1), i is Z and j is X, so 90° turns +Z into +X.
        const int i = (axis + 1) % 3, j = (axis + 2) % 3;
        m[i * 3 + i] = c, m[i * 3 + j] = -sn, m[j * 3 + i] = sn, m[j * 3 + j] = c;
        return m;
    };
    auto mul = [](const std::array<float, 9>& a, const std::array<float, 9>& b) {
        std::array<float, 9> o{};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                for (int k = 0; k < 3; ++k) o[r * 3 + c] += a[r * 3 + k] * b[k * 3 + c];
        return o;
    };
    // The rightmost factor acts first on a point. Below, each column of R is multiplied by its own
    // scale, so the part is scaled along its own axes before it is turned and moved.
    const auto R = mul(rot(1, e[1]), mul(rot(0, e[0]), rot(2, e[2])));
    out.fill(0);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) out[static_cast<size_t>(c * 4 + r)] = R[static_cast<size_t>(r * 3 + c)] * s[static_cast<size_t>(c)];
    out[12] = t[0], out[13] = t[1], out[14] = t[2], out[15] = 1;
    return true;
}

// Adds `part` moved by `matrix`; normals go through the inverse transpose, so squashed spheres
// still shade round, and a mirroring scale keeps the triangles facing out.
void Append(MeshData& m, const MeshData& part, const std::array<float, 16>& x) {
    const auto base = static_cast<uint32_t>(m.positions.size());
    // Cofactors of the upper 3x3 are the inverse transpose up to the determinant's scale.
    auto at = [&](int r, int c) { return x[static_cast<size_t>(c * 4 + r)]; };
    float cof[3][3];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            const int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
            // Cyclic row and column numbers already include the cofactor's sign. A scale of (2, 1,
            // 1) gives the diagonal 1, 2, 2, so the normal (1, 1, 0) becomes (1, 2, 0) and leans
            // away from the stretched axis.
            cof[r][c] = at(r1, c1) * at(r2, c2) - at(r1, c2) * at(r2, c1);
        }
    const float det = at(0, 0) * cof[0][0] + at(0, 1) * cof[0][1] + at(0, 2) * cof[0][2];
    for (size_t i = 0; i < part.positions.size(); ++i) {
        const auto& p = part.positions[i];
        V3 q;
        for (int r = 0; r < 3; ++r) q[static_cast<size_t>(r)] = at(r, 0) * p[0] + at(r, 1) * p[1] + at(r, 2) * p[2] + at(r, 3);
        m.positions.push_back(q);
        const auto& n = i < part.normals.size() ? part.normals[i] : V3{0, 1, 0};
        V3 o;
        for (int r = 0; r < 3; ++r) o[static_cast<size_t>(r)] = cof[r][0] * n[0] + cof[r][1] * n[1] + cof[r][2] * n[2];
        float len = std::sqrt(o[0] * o[0] + o[1] * o[1] + o[2] * o[2]);
        // The cofactors are the inverse transpose times det, so a negative det reverses the normal
        // and a negative length turns it back. Mirrored in x, the diagonal is 1, −1, −1: (1, 0, 0)
        // stays as it is, and dividing by −1 gives (−1, 0, 0).
        if (det < 0) len = -len;
        // When the matrix leaves practically no length to divide by, the part's original normal is
        // kept.
        m.normals.push_back(std::abs(len) > 1e-12f ? V3{o[0] / len, o[1] / len, o[2] / len} : n);
    }
    // The UVs are copied without a check against the vertex count, so a part must bring one entry
    // per position or the later parts' UVs would shift.
    m.uv0.insert(m.uv0.end(), part.uv0.begin(), part.uv0.end());
    m.uv1.insert(m.uv1.end(), part.uv1.begin(), part.uv1.end());
    for (size_t k = 0; k + 2 < part.indices.size(); k += 3) {
        const uint32_t a = base + part.indices[k], b = base + part.indices[k + 1], c = base + part.indices[k + 2];
        // Mirroring reverses the winding, and swapping two corners restores it.
        if (det < 0) m.indices.insert(m.indices.end(), {a, c, b});
        else m.indices.insert(m.indices.end(), {a, b, c});
    }
}
}  // namespace

std::optional<MeshData> GenerateMesh(const nlohmann::json& d, std::string* error) {
    if (!d.is_object() || !d.contains("shape") || !d["shape"].is_string()) {
        if (error) *error = "shape: expected one of box, roundedBox, sphere, capsule, cylinder, torus, plane, lathe";
        return std::nullopt;
    }
    const std::string shape = d["shape"].get<std::string>();
    Reader r{d, error};
    MeshData m;
    if (shape == "box" || shape == "roundedBox") {
        V3 size = r.Size("size", {1, 1, 1}, 3);
        V3 h{size[0] / 2, size[1] / 2, size[2] / 2};
        if (shape == "box") {
            BoxFaces(m, h, 1, [](const V3& p, V3& pos, V3& n) {
                pos = p;
                // The map cannot tell which face it is on, so this is a placeholder until the loop
                // below fills in the real normals. With n = 1 each face has exactly four vertices,
                // hence f * 4 + k.
                n = {0, 0, 0};
            });
            // Hard edges: every face carries its own normal.
            for (size_t f = 0; f < 6; ++f) {
                static const V3 kNormals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
                for (size_t k = 0; k < 4; ++k) m.normals[f * 4 + k] = kNormals[f];
            }
        } else {
            float radius = r.Positive("radius", 0.1f);
            int segments = r.Count("segments", 6, 1, 64);
            // A radius above the smallest half extent would turn the clamp range below inside out,
            // and std::clamp needs its lower bound not to exceed the upper. For a cube, a radius
            // of half the side gives a sphere.
            radius = std::min({radius, h[0], h[1], h[2]});
            BoxFaces(m, h, segments, [&](const V3& p, V3& pos, V3& n) {
                V3 inner, off;
                for (size_t i = 0; i < 3; ++i) {
                    // The point is pulled back to an inner box and then pushed out by `radius`
                    // along the offset. With h = 0.5 and radius 0.1, the corner (0.5, 0.5, 0.5)
                    // has its inner point at 0.4 on each axis and its normal at 0.577, so it lands
                    // at about 0.458. In the middle of a face only one axis has an offset, and the
                    // point stays where it was.
                    inner[i] = std::clamp(p[i], -(h[i] - radius), h[i] - radius);
                    off[i] = p[i] - inner[i];
                }
                float len = std::sqrt(off[0] * off[0] + off[1] * off[1] + off[2] * off[2]);
                for (size_t i = 0; i < 3; ++i) {
                    n[i] = len > 0 ? off[i] / len : 0.0f;
                    pos[i] = inner[i] + n[i] * radius;
                }
            });
        }
    } else if (shape == "sphere") {
        float radius = r.Positive("radius", 0.5f);
        int segments = r.Count("segments", 24, 3, 256), rings = r.Count("rings", 12, 2, 256);
        // The half circle runs from the bottom pole to the top, the direction in which Lathe's
        // triangles face out.
        Lathe(m, Arc(0, radius, -kPi / 2, kPi / 2, rings), segments);
    } else if (shape == "capsule") {
        float radius = r.Positive("radius", 0.5f), height = r.Positive("height", 2.0f);
        int segments = r.Count("segments", 24, 3, 256), rings = r.Count("rings", 6, 1, 128);
        // `height` includes both caps: height 2 and radius 0.5 put the cap centres at ±0.5. If the
        // height is less than twice the radius, the centres meet at 0 and a sphere of the full
        // radius remains.
        float half = std::max(0.0f, height / 2 - radius);
        auto profile = Arc(-half, radius, -kPi / 2, 0, rings);
        auto top = Arc(half, radius, 0, kPi / 2, rings);
        // The wall needs no points of its own: it is the strip between the last ring of the lower
        // arc and the first ring of the upper one.
        profile.insert(profile.end(), top.begin(), top.end());
        Lathe(m, profile, segments);
    } else if (shape == "cylinder") {
        float radius = r.Positive("radius", 0.5f), height = r.Positive("height", 1.0f);
        int segments = r.Count("segments", 24, 3, 256);
        float h = height / 2;
        // Bottom, wall and top are turned separately, so the rims have their own vertices for each
        // normal and the edges stay hard.
        Lathe(m, {{0, -h, 0, -1}, {radius, -h, 0, -1}}, segments);
        Lathe(m, {{radius, -h, 1, 0}, {radius, h, 1, 0}}, segments);
        Lathe(m, {{radius, h, 0, 1}, {0, h, 0, 1}}, segments);
    } else if (shape == "torus") {
        float major = r.Positive("majorRadius", 0.5f), minor = r.Positive("minorRadius", 0.15f);
        int segments = r.Count("segments", 32, 3, 256), sides = r.Count("sides", 12, 3, 256);
        // A larger minor radius would give the ring's inner side a negative distance from the
        // axis.
        if (minor > major) r.Fail("minorRadius: must not exceed majorRadius");
        std::vector<ProfilePoint> ring;
        for (int i = 0; i <= sides; ++i) {
            // Starts at the inner side, passes the bottom, and so climbs on the outer side, as
            // Lathe expects.
            float t = -kPi + 2 * kPi * static_cast<float>(i) / static_cast<float>(sides);
            ring.push_back({major + minor * std::cos(t), minor * std::sin(t), std::cos(t), std::sin(t)});
        }
        Lathe(m, ring, segments);
    } else if (shape == "plane") {
        V3 size = r.Size("size", {1, 1, 1}, 2);
        int segments = r.Count("segments", 1, 1, 256);
        // The first half axis is Z and the second X, because Z × X points up. The texture's u
        // therefore runs along Z and its v along X.
        Face(m, {0, 0, 0}, {0, 0, size[1] / 2}, {size[0] / 2, 0, 0}, segments, [](const V3& p, V3& pos, V3& n) {
            pos = p;
            n = {0, 1, 0};
        });
    } else if (shape == "lathe") {
        int segments = r.Count("segments", 24, 3, 256);
        // The conditional yields a temporary, which this reference keeps alive. A missing profile
        // becomes a null value and fails the array check below.
        const auto& pts = d.contains("profile") ? d["profile"] : nlohmann::json();
        if (!pts.is_array() || pts.size() < 2 || pts.size() > 1024) {
            r.Fail("profile: expected 2 or more [radius, height] points");
        } else {
            std::vector<ProfilePoint> profile;
            for (const auto& p : pts) {
                if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number() || p[0].get<float>() < 0) {
                    r.Fail("profile: expected [radius, height] points with radius >= 0");
                    break;
                }
                profile.push_back({p[0].get<float>(), p[1].get<float>(), 0, 0});
            }
            for (size_t i = 0; r.ok && i < profile.size(); ++i) {
                // The normal is the direction between the two neighbouring points, turned by 90°;
                // an end point uses itself in place of the missing neighbour. For a wall from (1,
                // 0) up to (1, 2) that is (2, 0), pointing outwards. Corners are smoothed, since
                // each point has a single normal.
                const auto& a = profile[i > 0 ? i - 1 : i];
                const auto& b = profile[i + 1 < profile.size() ? i + 1 : i];
                profile[i].nr = b.y - a.y;
                profile[i].ny = -(b.r - a.r);
            }
            if (r.ok) Lathe(m, profile, segments);
        }
    } else if (shape == "compound") {
        const auto& parts = d.contains("parts") ? d["parts"] : nlohmann::json();
        if (!parts.is_array() || parts.empty() || parts.size() > 256) r.Fail("parts: expected 1 to 256 shapes");
        for (size_t i = 0; r.ok && i < parts.size(); ++i) {
            const auto& part = parts[i];
            // Refusing nested compounds limits the recursion to one level.
            if (part.is_object() && part.contains("shape") && part["shape"] == "compound") {
                r.Fail("parts/" + std::to_string(i) + ": a part is not itself a compound");
                break;
            }
            // The part gets its own message so that its place can be put in front, as in
            // "parts/2/radius: expected a positive number".
            std::string why;
            auto piece = GenerateMesh(part, &why);
            if (!piece) {
                r.Fail("parts/" + std::to_string(i) + "/" + why);
                break;
            }
            std::array<float, 16> matrix;
            if (!PartMatrix(part, matrix, &why)) {
                r.Fail("parts/" + std::to_string(i) + "/" + why);
                break;
            }
            // The part's own arch and uvRect were already applied inside GenerateMesh, before this
            // matrix. Those of the compound follow below and act on all the parts together.
            Append(m, *piece, matrix);
        }
    } else {
        r.Fail("shape: unknown shape '" + shape + "'");
    }
    if (r.ok && d.contains("arch")) {
        // Bent along x: the ends `arch` lower than the middle, as a slice lies over its rice.
        if (!d["arch"].is_number() || !std::isfinite(d["arch"].get<float>())) {
            r.Fail("arch: expected a number");
        } else {
            // The drop grows with the square of x: with arch 0.1 and a reach of 0.5, a vertex at x
            // = 0.25 sinks by 0.025 and one at 0.5 by 0.1. A negative value lifts the ends. Only
            // existing vertices move, so the plain box, which has none between its ends, sinks as
            // a whole without curving.
            const float drop = d["arch"].get<float>();
            float reach = 0;
            for (const auto& p : m.positions) reach = std::max(reach, std::abs(p[0]));
            if (reach > 0)
                for (size_t i = 0; i < m.positions.size(); ++i) {
                    auto& p = m.positions[i];
                    // The derivative of the drop at this x. c and sn are the cosine and sine of
                    // that slope's angle, and the normal is turned by it in the XY plane; at the
                    // +x end an upward normal leans outwards.
                    const float slope = -2.0f * drop * p[0] / (reach * reach);
                    p[1] -= drop * (p[0] / reach) * (p[0] / reach);
                    const float c = 1.0f / std::sqrt(1 + slope * slope), sn = slope * c;
                    auto& n = m.normals[i];
                    n = {n[0] * c - n[1] * sn, n[0] * sn + n[1] * c, n[2]};
                }
        }
    }
    if (r.ok && d.contains("uvRect")) {
        const auto& a = d["uvRect"];
        bool good = a.is_array() && a.size() == 4;
        for (size_t i = 0; good && i < 4; ++i) good = a[i].is_number();
        if (!good) {
            r.Fail("uvRect: expected [u, v, width, height]");
        } else {
            // Both UV sets land in one rectangle of the texture (width 0: one texel's colour).
            const float u0 = a[0].get<float>(), v0 = a[1].get<float>(), du = a[2].get<float>(), dv = a[3].get<float>();
            // u = 0 lands on u0 and u = 1 on u0 + du: [0.5, 0, 0.25, 1] maps u to 0.5 to 0.75. A
            // compound's rectangle is applied on top of those its parts have already used.
            for (auto* set : {&m.uv0, &m.uv1})
                for (auto& uv : *set) uv = {u0 + uv[0] * du, v0 + uv[1] * dv};
        }
    }
    // All failures noted by the Reader end here, so a partly built mesh is not returned.
    if (!r.ok) return std::nullopt;
    return m;
}

// Positions and normals are written as they stand, without a change of axes. Normals and both UV
// sets must have as many entries as positions, because the one count n sets how many bytes are
// read from each.
std::string WriteGlb(const MeshData& mesh, const std::string& name) {
    tinygltf::Model model;
    tinygltf::Buffer buffer;
    auto append = [&](const void* data, size_t bytes, int target) {
        tinygltf::BufferView view;
        view.buffer = 0;
        // The view starts where the buffer currently ends. Padding is added after the data and is
        // not part of byteLength, so the next view begins at a multiple of four, as float and
        // 32-bit index data require.
        view.byteOffset = buffer.data.size();
        view.byteLength = bytes;
        view.target = target;
        const auto* p = static_cast<const unsigned char*>(data);
        buffer.data.insert(buffer.data.end(), p, p + bytes);
        while (buffer.data.size() % 4) buffer.data.push_back(0);
        model.bufferViews.push_back(view);
        return static_cast<int>(model.bufferViews.size() - 1);
    };
    auto accessor = [&](int view, size_t count, int componentType, int type) {
        tinygltf::Accessor a;
        a.bufferView = view;
        a.componentType = componentType;
        a.count = count;
        a.type = type;
        model.accessors.push_back(a);
        return static_cast<int>(model.accessors.size() - 1);
    };
    const size_t n = mesh.positions.size();
    int pos = accessor(append(mesh.positions.data(), n * 12, TINYGLTF_TARGET_ARRAY_BUFFER), n,
                       TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3);
    // glTF requires minimum and maximum values on the position accessor.
    std::vector<double> lo(3, 1e30), hi(3, -1e30);
    for (const auto& p : mesh.positions)
        for (size_t i = 0; i < 3; ++i) lo[i] = std::min(lo[i], double{p[i]}), hi[i] = std::max(hi[i], double{p[i]});
    model.accessors[static_cast<size_t>(pos)].minValues = lo;
    model.accessors[static_cast<size_t>(pos)].maxValues = hi;
    int nrm = accessor(append(mesh.normals.data(), n * 12, TINYGLTF_TARGET_ARRAY_BUFFER), n,
                       TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3);
    int uv0 = accessor(append(mesh.uv0.data(), n * 8, TINYGLTF_TARGET_ARRAY_BUFFER), n,
                       TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2);
    int uv1 = accessor(append(mesh.uv1.data(), n * 8, TINYGLTF_TARGET_ARRAY_BUFFER), n,
                       TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2);
    int idx = accessor(append(mesh.indices.data(), mesh.indices.size() * 4, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER),
                       mesh.indices.size(), TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR);
    // The buffer is moved only after the last append, since that lambda writes to the local one.
    // It becomes buffer 0, the number already set in the views.
    model.buffers.push_back(std::move(buffer));

    tinygltf::Primitive prim;
    prim.attributes = {{"POSITION", pos}, {"NORMAL", nrm}, {"TEXCOORD_0", uv0}, {"TEXCOORD_1", uv1}};
    prim.indices = idx;
    prim.mode = TINYGLTF_MODE_TRIANGLES;
    tinygltf::Mesh m;
    m.name = name;
    m.primitives.push_back(prim);
    model.meshes.push_back(m);
    // A single node carries the mesh, and the default scene refers to that node, so loaders that
    // start from the scene find it.
    tinygltf::Node node;
    node.name = name;
    node.mesh = 0;
    model.nodes.push_back(node);
    tinygltf::Scene scene;
    scene.nodes.push_back(0);
    model.scenes.push_back(scene);
    model.defaultScene = 0;
    model.asset.version = "2.0";
    model.asset.generator = "sushi-lane bake";

    std::ostringstream out;
    tinygltf::TinyGLTF writer;
    // The last argument selects the binary container, and the one before it turns off indented
    // JSON.
    writer.WriteGltfSceneToStream(&model, out, false, true);
    return out.str();
}

}  // namespace bake
