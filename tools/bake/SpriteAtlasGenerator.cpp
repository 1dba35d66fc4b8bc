/*
 * Builds the menu sprite atlases at three scales and writes each one as a PNG with a JSON listing
 * of its sprite rectangles. Atlases() describes every sprite by a name, a size at sd and a drawing
 * function; the function runs later, once per variant, so the art is rendered at its final size
 * and not resampled. BakeSpriteAtlases places all sprites first, because the sheet's height is
 * known only after the last one, then draws them into the sheet, encodes it and writes both files.
 * The first failure ends the bake with false and leaves files already written in place.
 */
#include "tools/bake/SpriteAtlasGenerator.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "runtime/platform/DataDirectory.h"
#include "tools/bake/TitleArt.h"


namespace bake {
namespace {

// The size is multiplied by the variant's scale before draw is called, so draw receives real
// pixels: a 96 by 96 coin is asked for at 48, 96 and 192.
struct SpriteSpec {
    std::string name;
    int w, h;  // at the sd size
    std::function<Picture(int w, int h)> draw;
};

struct AtlasSpec {
    std::string name;
    std::vector<SpriteSpec> sprites;
};

// The lambda holds copies of the colours, because it runs long after this function has returned.
SpriteSpec Pill(std::string name, int w, int h, uint32_t fill, uint32_t edge) {
    return {std::move(name), w, h, [fill, edge](int pw, int ph) { return DrawPill(pw, ph, fill, edge); }};
}
SpriteSpec Caption(std::string name, int w, int h, std::string text, std::string language) {
    return {std::move(name), w, h, [text, language](int pw, int ph) { return DrawCaption(text, language, pw, ph); }};
}
SpriteSpec Glyph(std::string name, int w, int h, std::string glyph) {
    return {std::move(name), w, h, [glyph](int pw, int ph) { return DrawGaugeGlyph(glyph, pw, ph); }};
}
SpriteSpec Coin(std::string name, int size) {
    return {std::move(name), size, size, [](int pw, int) { return DrawCoin(pw); }};
}

// The menus' pictures, drawn with the title art at each variant's size.
std::vector<AtlasSpec> Atlases() {
    std::vector<AtlasSpec> out;
    out.push_back({"Loading", {Coin("loading_01", 96), Coin("loading_02", 96), Coin("loading_03", 96)}});
    out.push_back({"ConfirmDialog",
                   {{"dialog_frame", 480, 300, [](int w, int h) { return DrawPanel(w, h); }},
                    Coin("dialog_coinicon", 48),
                    Caption("dialog_allow", 40, 32, "→", "en"),
                    Pill("button_dialog_yes", 160, 64, 0x5fb85a, 0x24502a),
                    Pill("button_dialog_no", 160, 64, 0x8f887d, 0x3e3a35),
                    Caption("dialog_text_restart_j", 280, 40, "タイトル画面にもどりますか？", "ja"),
                    Caption("dialog_text_restart_e", 280, 40, "Return to the title screen?", "en"),
                    Caption("dialog_text_endapp_j", 280, 40, "ゲームを終了しますか？", "ja"),
                    Caption("dialog_text_endapp_e", 280, 40, "Quit the game?", "en"),
                    Caption("dialog_text_tryagain_j", 280, 40, "もう一度お試しください", "ja"),
                    Caption("dialog_text_tryagain_e", 280, 40, "Please try again.", "en")}});
    AtlasSpec start{"Start",
                    {{"logo_e", 480, 150, [](int w, int h) { return DrawTitleLogo("en", w, h); }},
                     {"logo_j", 480, 150, [](int w, int h) { return DrawTitleLogo("ja", w, h); }},
                     Pill("btn_start", 270, 90, 0xe8553f, 0x5a1e12),
                     Caption("downloading_e", 260, 40, "Downloading data...", "en"),
                     Caption("downloading_j", 260, 40, "データをダウンロード中...", "ja"),
                     Glyph("DL_%", 42, 48, "%")}};
    for (int d = 0; d <= 9; ++d) start.sprites.push_back(Glyph("DL_" + std::to_string(d), 36, 48, std::to_string(d)));
    out.push_back(std::move(start));
    return out;
}

// Bytes equal to those on disk count as success without a write, so an unchanged bake leaves the
// file and its modification time alone.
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
            // s points into atlas.sprites, so that vector must not change while the placements are
            // in use.
            struct Placed { const SpriteSpec* s; int x, y, w, h; };
            std::vector<Placed> placed;
            int x = pad, y = pad, rowH = 0, width = 0;
            for (const SpriteSpec& s : atlas.sprites) {
                const int w = std::max(4, static_cast<int>(s.w * scale)), h = std::max(4, static_cast<int>(s.h * scale));
                // The test x > pad keeps a sprite wider than the sheet from opening an empty row.
                // In ConfirmDialog at sd the first five sprites bring x to 900; 900 + 280 + 2
                // passes 1024, so dialog_text_restart_j starts a row at y = 2 + 300 + 2 = 304.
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
            // Here y is the top of the last row. Loading at sd gives 2 + 96 + 2 = 100, and each
            // coin's rectangle, counted from the bottom, starts at 100 - 2 - 96 = 2.
            const int height = y + rowH + pad;
            std::vector<uint8_t> px(static_cast<size_t>(width) * height * 4, 0);
            nlohmann::ordered_json sprites = nlohmann::ordered_json::object();
            for (const Placed& p : placed) {
                const Picture pic = p.s->draw(p.w, p.h);
                // Source and sheet have different row lengths, so rows are copied one by one,
                // clipped to the space reserved for the sprite.
                for (int row = 0; row < p.h && row < pic.height; ++row)
                    std::copy_n(&pic.rgba[static_cast<size_t>(row) * pic.width * 4], std::min(p.w, pic.width) * 4,
                                &px[(static_cast<size_t>(p.y + row) * width + p.x) * 4]);
                // Rows are written top first; sprite rectangles count from the bottom.
                sprites[p.s->name] = {p.x, height - p.y - p.h, p.w, p.h};
            }
            const std::string png = EncodePng(Picture{width, height, std::move(px)});
            if (png.empty()) {
                std::fprintf(stderr, "bake: cannot encode the %s atlas\n", atlas.name.c_str());
                return false;
            }
            const std::string stem = atlas.name + "." + variant;
            const nlohmann::ordered_json doc = {{"texture", stem + ".png"}, {"sprites", sprites}};
            const auto dir = resourcesDir / "SpriteAtlases";
            // The || skips the JSON when the PNG could not be written, so no new listing is put
            // beside a texture that failed.
            if (!WriteIfChanged(dir / (stem + ".png"), png) || !WriteIfChanged(dir / (stem + ".json"), doc.dump(1) + "\n"))
                return false;
        }
    }
    return true;
}

}  // namespace bake
