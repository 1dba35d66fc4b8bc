#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace rt {

class Texture2D;

// PNG files to and from textures. Decoding checks the file before it touches the pixels: the
// signature, the header chunk, the size cap, every chunk's length and checksum, and the end
// chunk; a file that fails any check is refused and the texture keeps what it had.
class ImageConversion {
public:
    // What the game needs: its largest texture (4096, the largest device class) and a camera's
    // photo (12 MP is 4032x3024), which the photo topping loads at any size and shrinks.
    static constexpr int kMaxSide = 4096;

    static std::vector<uint8_t> EncodeToPNG(const Texture2D& tex);
    // Replaces the texture's size and pixels with the image's. False (and a warning) when refused.
    static bool LoadImage(Texture2D& tex, std::span<const uint8_t> bytes, bool markNonReadable = false);

    // Width and height from a PNG's header, when the file checks out; none otherwise.
    struct Info {
        int width = 0, height = 0;
    };
    static bool ReadPNGInfo(std::span<const uint8_t> bytes, Info& out, std::string* why = nullptr);
};

}  // namespace rt
