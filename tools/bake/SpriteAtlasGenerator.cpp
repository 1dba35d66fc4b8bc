/*
 * Packs flat-coloured cards into atlas pictures and writes each as a PNG with a JSON table of
 * sprite rectangles, at half, normal and double size. A fixed list gives names, sizes and colours.
 * For each atlas and scale the sprites are first placed, then the picture is allocated, drawn,
 * encoded and saved. Placement has to finish before drawing, because the picture's width and
 * height are known only after the last sprite. The first failure stops the bake and leaves the
 * files already written in place.
 */
#include "tools/bake/SpriteAtlasGenerator.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>
#include <vector>

#include "runtime/platform/DataDirectory.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace bake {
namespace {

struct SpriteSpec {
    std::string name;
    int w, h;  // at the sd size
    // 0xRRGGBB, without alpha: Draw makes each pixel it touches opaque.
    uint32_t rgb;
};

struct AtlasSpec {
    std::string name;
    std::vector<SpriteSpec> sprites;
};

// The names become the keys of the JSON table, so renaming one here changes what a lookup by name
// finds.
std::vector<AtlasSpec> Atlases() {
    std::vector<AtlasSpec> out;
    out.push_back({"Loading", {{"loading_01", 96, 96, 0xE85C46}, {"loading_02", 96, 96, 0xF2B33D}, {"loading_03", 96, 96, 0x4FA36B}}});
    out.push_back({"ConfirmDialog",
                   {{"dialog_frame", 480, 300, 0xFFF6E6},
                    {"dialog_coinicon", 48, 48, 0xF2C230},
                    {"dialog_allow", 40, 32, 0x8A5A44},
                    {"button_dialog_yes", 160, 64, 0x4FA36B},
                    {"button_dialog_no", 160, 64, 0xC9503E},
                    {"dialog_text_restart_j", 280, 40, 0x4A3A30},
                    {"dialog_text_restart_e", 280, 40, 0x4A3A30},
                    {"dialog_text_endapp_j", 280, 40, 0x4A3A30},
                    {"dialog_text_endapp_e", 280, 40, 0x4A3A30},
                    {"dialog_text_tryagain_j", 280, 40, 0x4A3A30},
                    {"dialog_text_tryagain_e", 280, 40, 0x4A3A30}}});
    AtlasSpec start{"Start",
                    {{"logo_e", 420, 180, 0xE85C46},
                     {"logo_j", 420, 180, 0xE85C46},
                     {"btn_start", 240, 90, 0x4FA36B},
                     {"downloading_e", 260, 40, 0x4A3A30},
                     {"downloading_j", 260, 40, 0x4A3A30},
                     {"DL_%", 28, 40, 0x4A3A30}}};
    for (int d = 0; d <= 9; ++d) start.sprites.push_back({"DL_" + std::to_string(d), 28, 40, 0x4A3A30});
    out.push_back(std::move(start));
    return out;
}

// A rounded card in the sprite's colour with a darker rim, so each sprite reads as a shape.
void Draw(std::vector<uint8_t>& px, int stride, int x0, int y0, int w, int h, uint32_t rgb) {
    const int r = std::max(2, std::min(w, h) / 6);
    const uint8_t cr = (rgb >> 16) & 0xFF, cg = (rgb >> 8) & 0xFF, cb = rgb & 0xFF;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // How far the pixel reaches into a corner, 0 between the corners; the first and last
            // columns both give r. A 28 by 40 card has r = 4, so its corner pixel gives 16 + 16 >
            // 16 and stays transparent.
            const int dx = x < r ? r - x : (x >= w - r ? x - (w - r - 1) : 0);
            const int dy = y < r ? r - y : (y >= h - r ? y - (h - r - 1) : 0);
            if (dx * dx + dy * dy > r * r) continue;
            const bool rim = x < 2 || y < 2 || x >= w - 2 || y >= h - 2 || dx * dx + dy * dy > (r - 2) * (r - 2);
            // Nothing is clipped here: the caller must place the whole card inside `px`.
            uint8_t* p = &px[(static_cast<size_t>(y0 + y) * stride + (x0 + x)) * 4];
            p[0] = rim ? cr / 2 : cr;
            p[1] = rim ? cg / 2 : cg;
            p[2] = rim ? cb / 2 : cb;
            p[3] = 255;
        }
}

// Callback for stb_image_write. `ctx` must be the std::string that collects the file; appending
// also works if the data comes in several pieces.
void WriteToVector(void* ctx, void* data, int size) {
    auto* out = static_cast<std::string*>(ctx);
    out->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

// A file that already holds these bytes is not written again and counts as success.
bool WriteIfChanged(const std::filesystem::path& path, const std::string& bytes) {
    if (auto old = rt::ReadFile(path); old && *old == bytes) return true;
    if (rt::WriteFileAtomic(path, bytes)) return true;
    std::fprintf(stderr, "bake: cannot write %s\n", path.string().c_str());
    return false;
}

}  // namespace

bool BakeSpriteAtlases(const std::filesystem::path& resourcesDir) {
    const std::pair<const char*, float> variants[] = {{"ld", 0.5f}, {"sd", 1.0f}, {"hd", 2.0f}};
    for (const AtlasSpec& atlas : Atlases()) {
        for (const auto& [variant, scale] : variants) {
            // Shelf packing: sprites left to right, a new row when the width runs out.
            const int pad = 2, maxWidth = static_cast<int>(1024 * scale);
            // `s` points into the atlas's own list, which must not change while `placed` is in
            // use.
            struct Placed { const SpriteSpec* s; int x, y, w, h; };
            std::vector<Placed> placed;
            int x = pad, y = pad, rowH = 0, width = 0;
            for (const SpriteSpec& s : atlas.sprites) {
                const int w = std::max(4, static_cast<int>(s.w * scale)), h = std::max(4, static_cast<int>(s.h * scale));
                // In "Start" at sd the logos bring x to 846; btn_start would need 846 + 240 + 2 =
                // 1088 > 1024, so it opens a row at y = 2 + 180 + 2 = 184. The `x > pad` test
                // keeps a sprite wider than the limit from leaving an empty row; it widens the
                // picture instead.
                if (x + w + pad > maxWidth && x > pad) {
                    x = pad;
                    y += rowH + pad;
                    rowH = 0;
                }
                placed.push_back({&s, x, y, w, h});
                x += w + pad;
                rowH = std::max(rowH, h);
                width = std::max(width, x);
            }
            // "Start" at sd ends with a third row at y = 276, so the height is 276 + 40 + 2 = 318,
            // and btn_start is listed at 318 - 184 - 90 = 44.
            const int height = y + rowH + pad;
            std::vector<uint8_t> px(static_cast<size_t>(width) * height * 4, 0);
            nlohmann::ordered_json sprites = nlohmann::ordered_json::object();
            for (const Placed& p : placed) {
                Draw(px, width, p.x, p.y, p.w, p.h, p.s->rgb);
                // Rows are written top first; sprite rectangles count from the bottom.
                sprites[p.s->name] = {p.x, height - p.y - p.h, p.w, p.h};
            }
            std::string png;
            stbi_write_png_to_func(WriteToVector, &png, width, height, 4, px.data(), width * 4);
            if (png.empty()) {
                std::fprintf(stderr, "bake: cannot encode the %s atlas\n", atlas.name.c_str());
                return false;
            }
            const std::string stem = atlas.name + "." + variant;
            const nlohmann::ordered_json doc = {{"texture", stem + ".png"}, {"sprites", sprites}};
            const auto dir = resourcesDir / "SpriteAtlases";
            // The picture goes first, so a table is not written when its picture could not be.
            if (!WriteIfChanged(dir / (stem + ".png"), png) || !WriteIfChanged(dir / (stem + ".json"), doc.dump(1) + "\n"))
                return false;
        }
    }
    return true;
}

}  // namespace bake
