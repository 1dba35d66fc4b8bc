/*
 * Draws a list of mesh parts with the GL backend into an oversized target and averages the samples
 * down to one small square picture. Create makes the renderer together with its offscreen context;
 * each Render call then builds its meshes, materials and camera pass afresh, so the backend is the
 * only state kept between calls. Render first grows a box around all the parts, then moves the
 * camera until that box fits the view, draws, and reads the pixels back.
 */
#include "tools/bake/IconRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

#include "runtime/render/RenderTexture.h"

namespace bake {
namespace {

// Samples along each side of an output pixel: a 160-pixel cell is drawn at 480 × 480, and each of
// its pixels averages nine samples.
constexpr int kSupersample = 3;
constexpr float kFieldOfView = 30.0f;

// Copies the mesh into the renderer's own vector types. The second UV set is not carried over, and
// the 32-bit indices narrow to int.
std::unique_ptr<rt::Mesh> ToMesh(const MeshData& d) {
    auto m = std::make_unique<rt::Mesh>();
    std::vector<rt::Vec3> positions, normals;
    std::vector<rt::Vec2> uv;
    for (const auto& p : d.positions) positions.emplace_back(p[0], p[1], p[2]);
    for (const auto& n : d.normals) normals.emplace_back(n[0], n[1], n[2]);
    for (const auto& t : d.uv0) uv.emplace_back(t[0], t[1]);
    m->set_vertices(std::move(positions));
    m->set_normals(std::move(normals));
    m->set_uv(std::move(uv));
    m->set_colors(std::vector<rt::Color>(d.positions.size(), rt::Color::White()));
    m->set_triangles(std::vector<int>(d.indices.begin(), d.indices.end()));
    m->RecalculateBounds();
    return m;
}

}  // namespace

std::unique_ptr<IconRenderer> IconRenderer::Create(std::string* error) {
    auto gl = rt::GLBackend::CreateOffscreen(16, 16);
    if (!gl) {
        if (error) *error = "no OpenGL context for the icon renderer (SDL offscreen video on Mesa)";
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<IconRenderer>(new IconRenderer(std::move(gl)));
}

Picture IconRenderer::Render(const std::vector<IconPart>& parts, int size) {
    const int big = size * kSupersample;
    // The pass holds raw pointers to these objects, so both lists must outlive RenderCamera.
    // Growing a list moves only the unique_ptrs, not what they own.
    std::vector<std::unique_ptr<rt::Mesh>> meshes;
    std::vector<std::unique_ptr<rt::Material>> materials;
    rt::CameraPass pass;
    // Frame the whole scene: a sphere around every part's corners.
    rt::Vec3 lo(1e9f), hi(-1e9f);
    for (const IconPart& part : parts) {
        meshes.push_back(ToMesh(part.mesh));
        const rt::Bounds b = meshes.back()->bounds();
        // After a rotation any corner can be the outermost, so all eight are transformed. The bits
        // of i pick the signs: i = 5 is +x, −y, +z.
        for (int i = 0; i < 8; ++i) {
            const rt::Vec3 corner = b.center + b.extents * rt::Vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
            const rt::Vec3 w(part.model * rt::Vec4(corner, 1.0f));
            lo = glm::min(lo, w), hi = glm::max(hi, w);
        }
        auto material = std::make_unique<rt::Material>("Standard");
        material->set_color(part.color);
        material->SetFloat("_Glossiness", part.gloss);
        if (part.texture) material->set_mainTexture(part.texture.get());
        pass.items.push_back({meshes.back().get(), 0, material.get(), part.model, 2000, 0, 0, 0});
        materials.push_back(std::move(material));
    }
    const rt::Vec3 centre = (lo + hi) * 0.5f;
    const float radius = std::max(glm::length(hi - lo) * 0.5f, 1e-3f);
    // From the front (the −Z side, as the game's cameras look along +Z) and above, as close as
    // the box's corners allow: they fill the picture with a small margin.
    const rt::Vec3 towardsCamera = glm::normalize(rt::Vec3(0, 0.62f, -1));
    const float halfView = std::tan(glm::radians(kFieldOfView * 0.5f));
    // At this distance the sphere just touches the view cone: sin 15° is about 0.259, which gives
    // about 3.86 radii.
    float distance = radius / std::sin(glm::radians(kFieldOfView * 0.5f));
    // `need` is the largest share of the half view that a corner reaches, and the step aims at
    // 0.9: a share of 0.45 halves the distance. Moving the camera also changes the corners'
    // depths, so one step is not exact and the result is refined.
    for (int step = 0; step < 4; ++step) {
        const rt::Mat4 view = glm::lookAtLH(centre + towardsCamera * distance, centre, rt::Vec3(0, 1, 0));
        float need = 0;
        for (int i = 0; i < 8; ++i) {
            const rt::Vec3 c(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
            const rt::Vec3 v(view * rt::Vec4(c, 1.0f));
            need = std::max(need, std::max(std::abs(v.x), std::abs(v.y)) / (std::max(v.z, 1e-3f) * halfView));
        }
        distance *= need / 0.9f;
    }
    const rt::Vec3 eye = centre + towardsCamera * distance;
    pass.view = glm::lookAtLH(eye, centre, rt::Vec3(0, 1, 0));
    // Both planes scale with the distance, so the far to near ratio stays 60 for scenes of any
    // size.
    pass.projection = glm::perspectiveLH_NO(glm::radians(kFieldOfView), 1.0f, distance * 0.05f, distance * 3);
    pass.cameraPosition = eye;
    pass.pixelRect = {0, 0, static_cast<float>(big), static_cast<float>(big)};
    pass.clearFlags = rt::CameraClearFlags::SolidColor;
    pass.background = rt::Color{0, 0, 0, 0};
    pass.ambient = rt::Color{0.62f, 0.62f, 0.66f, 1};
    rt::LightData key;
    key.type = rt::LightType::Directional;
    key.direction = glm::normalize(rt::Vec3(0.45f, -0.8f, 0.5f));
    key.intensity = 0.85f;
    pass.lights.push_back(key);
    rt::LightSet set;
    set.count = 1;
    pass.lightSets.push_back(set);

    rt::RenderTexture target(big, big);
    pass.target = &target;
    _gl->BeginFrame(big, big);
    _gl->RenderCamera(pass);

    // Box-filter down, alpha-weighted so the edges do not darken; rows come back bottom first.
    Picture out{size, size, std::vector<uint8_t>(static_cast<size_t>(size) * size * 4, 0)};
    const auto& px = target.pixels();
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSupersample; ++sy)
                for (int sx = 0; sx < kSupersample; ++sx) {
                    const rt::Color32 c = px[static_cast<size_t>((y * kSupersample + sy) * big + x * kSupersample + sx)];
                    // Alpha serves as the weight: with three opaque red samples and six clear ones
                    // the colour stays 255 red, and the alpha becomes 3 / 9 × 255 = 85.
                    const float w = c.a / 255.0f;
                    r += c.r * w, g += c.g * w, b += c.b * w, a += w;
                }
            uint8_t* o = &out.rgba[(static_cast<size_t>(size - 1 - y) * size + x) * 4];
            if (a > 0) o[0] = static_cast<uint8_t>(std::lround(r / a)), o[1] = static_cast<uint8_t>(std::lround(g / a)),
                       o[2] = static_cast<uint8_t>(std::lround(b / a));
            o[3] = static_cast<uint8_t>(std::lround(a / (kSupersample * kSupersample) * 255));
        }
    return out;
}

}  // namespace bake
