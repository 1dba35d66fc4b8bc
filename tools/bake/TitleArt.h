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

std::string EncodePng(const Picture& picture);

// Built-in resources by path: the splash clips (hd and low) and the title logos.
std::map<std::string, std::string> TitleArtResources();

}  // namespace bake
