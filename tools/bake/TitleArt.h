#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace bake {

// An RGBA picture, rows from the top.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// The game's title drawn in its fonts and colours: "en" (Latin) or "ja" (kana).
Picture DrawTitleLogo(const std::string& language, int width, int height);
// The opening clip: the lane runs, a plate slides in and the title lands on it.
std::vector<Picture> DrawSplashFrames(int width, int height, int frameCount, const std::string& language);

// The menus' pieces, drawn at any size: a rounded button face, the dialog's panel, one glyph of
// the download gauge, a coin, and a line of text ("ja" draws in the CJK font) in soy on cream.
Picture DrawPill(int width, int height, uint32_t fill, uint32_t edge);
Picture DrawPanel(int width, int height);
Picture DrawGaugeGlyph(const std::string& glyph, int width, int height);
Picture DrawCoin(int size);
Picture DrawCaption(const std::string& text, const std::string& language, int width, int height);

std::string EncodePng(const Picture& picture);

// Built-in resources by path: the splash clips (hd and low) and the title logos.
std::map<std::string, std::string> TitleArtResources();

}  // namespace bake
