/*
 * Checks PNG encoding and decoding against round trips, a second encoder and deliberately damaged
 * files. Gradient supplies pictures whose pixels differ by position, so a flip or swapped channel
 * shows, while BlankPng builds a file by hand when the declared size has to be large and the file
 * small. The refusal tests start from a file that decodes, change one thing, and then check that
 * the target texture is untouched and the reason reported.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <zlib.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

#include "runtime/render/ImageConversion.h"
#include "runtime/render/Texture2D.h"
#include "runtime/scenefile/AssetSource.h"
#include "tests/support/PngBytes.h"
#include "tests/support/World.h"

namespace rt {
namespace {

// The casts keep the low eight bits, so wide pictures repeat: x = 37 gives 259, stored as 3. Row 0
// is the bottom row.
Texture2D Gradient(int w, int h) {
    Texture2D t(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t.mutablePixels()[static_cast<size_t>(y) * w + x] = {uint8_t(x * 7), uint8_t(y * 11), uint8_t(x ^ y), uint8_t(255 - x)};
    t.Apply();
    return t;
}

using testing::FixHeaderCrc;
using testing::PutBe32;

TEST(ImageConversion, RoundTripKeepsEveryPixelAndTheOrientation) {
    testing::World world;
    Texture2D src = Gradient(37, 23);
    auto png = ImageConversion::EncodeToPNG(src);
    // 33 bytes are the 8-byte signature plus the whole IHDR chunk (4 length, 4 type, 13 data, 4
    // checksum), so a longer file holds more than a header.
    ASSERT_GT(png.size(), 33u);
    Texture2D back(1, 1);
    ASSERT_TRUE(ImageConversion::LoadImage(back, png));
    EXPECT_EQ(back.width(), 37);
    EXPECT_EQ(back.height(), 23);
    EXPECT_EQ(back.pixels(), src.pixels());

    // Another encoder's file reads the same; its first row is the top of the picture.
    std::vector<uint8_t> rgba(37 * 23 * 4);
    // PNG stores the top row first and the texture stores the bottom row first, so file row 0 is
    // copied from texture row 22. The copy relies on a pixel being four packed bytes in RGBA
    // order.
    for (int y = 0; y < 23; ++y)
        std::memcpy(&rgba[static_cast<size_t>(y) * 37 * 4], &src.pixels()[static_cast<size_t>(22 - y) * 37], 37 * 4);
    std::vector<uint8_t> other;
    // The lambda captures nothing so that it converts to the plain function pointer stb expects;
    // the output vector travels through ctx instead. Appending keeps it correct however many
    // pieces arrive.
    auto sink = [](void* ctx, void* data, int size) {
        auto* out = static_cast<std::vector<uint8_t>*>(ctx);
        out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    };
    ASSERT_TRUE(stbi_write_png_to_func(sink, &other, 37, 23, 4, rgba.data(), 37 * 4));
    Texture2D fromOther(1, 1);
    EXPECT_TRUE(ImageConversion::LoadImage(fromOther, other));
    EXPECT_EQ(fromOther.pixels(), src.pixels());
    // A photo-sized picture spans many compressed blocks; libpng, a strict reader, reads it back.
    Texture2D photo = Gradient(771, 771);
    Texture2D photoBack(1, 1);
    ASSERT_TRUE(ImageConversion::LoadImage(photoBack, ImageConversion::EncodeToPNG(photo)));
    EXPECT_EQ(photoBack.pixels(), photo.pixels());
}

TEST(ImageConversion, RefusesBadFilesAndKeepsThePixels) {
    testing::World world;
    const auto good = ImageConversion::EncodeToPNG(Gradient(16, 16));
    auto with = [&](auto change) { return testing::Changed(good, change); };
    struct Case { const char* what; std::vector<uint8_t> bytes; };
    // Offsets follow the PNG layout: 8 is the IHDR length, 16 the width, 20 the height, 25 the
    // colour type, 29 the header checksum and 33 the length of the next chunk. The last 12 bytes
    // are the empty IEND chunk. Cases that alter a header field call FixHeaderCrc afterwards, so
    // that a stale checksum is not what gets them refused.
    const Case cases[] = {
        {"empty", {}},
        {"not a PNG", std::vector<uint8_t>(64, 'x')},
        {"signature only", std::vector<uint8_t>(good.begin(), good.begin() + 8)},
        {"cut inside the header", std::vector<uint8_t>(good.begin(), good.begin() + 20)},
        {"cut inside the image data", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2)},
        {"no end chunk", std::vector<uint8_t>(good.begin(), good.end() - 12)},
        {"bad signature byte", with([](auto& b) { b[1] = 'Q'; })},
        {"header of the wrong length", with([](auto& b) { PutBe32(b, 8, 12); })},
        {"zero width", with([](auto& b) { PutBe32(b, 16, 0); FixHeaderCrc(b); })},
        {"huge width", with([](auto& b) { PutBe32(b, 16, 9000); FixHeaderCrc(b); })},
        {"wider than the game's largest texture", with([](auto& b) { PutBe32(b, 16, 4097); FixHeaderCrc(b); })},
        {"huge height", with([](auto& b) { PutBe32(b, 20, 0x7fffffff); FixHeaderCrc(b); })},
        {"width larger than the data", with([](auto& b) { PutBe32(b, 16, 4096); FixHeaderCrc(b); })},
        {"a large picture promised by a few bytes",
         with([](auto& b) { PutBe32(b, 16, 8000); PutBe32(b, 20, 8000); FixHeaderCrc(b); })},
        {"unknown colour type", with([](auto& b) { b[25] = 5; FixHeaderCrc(b); })},
        {"header checksum wrong", with([](auto& b) { b[29] ^= 0xff; })},
        {"image data corrupted", with([](auto& b) { b[45] ^= 0x55; })},
        {"chunk length past the end", with([](auto& b) { PutBe32(b, 33, 0x7ffffff0); })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Texture2D t(3, 2);
        // The 3x2 size and the red pixel are markers: a loader that resized or cleared the texture
        // before validating the file would lose them.
        t.SetPixel(0, 0, {1, 0, 0, 1});
        // All cases share one log, so without clearing it a warning from an earlier case would
        // satisfy the check below.
        world.log().Clear();
        EXPECT_FALSE(ImageConversion::LoadImage(t, c.bytes));
        EXPECT_EQ(t.width(), 3);
        EXPECT_EQ(t.height(), 2);
        EXPECT_EQ(t.GetPixel(0, 0), (Color{1, 0, 0, 1}));
        EXPECT_TRUE(world.log().Contains(LogLevel::Warning, "LoadImage: refused"));
    }
}

TEST(ImageConversion, ReadsTheSizeFromTheHeader) {
    auto png = ImageConversion::EncodeToPNG(Gradient(5, 9));
    ImageConversion::Info info;
    ASSERT_TRUE(ImageConversion::ReadPNGInfo(png, info));
    EXPECT_EQ(info.width, 5);
    EXPECT_EQ(info.height, 9);
}

// 4000 is under the 4096 limit, so the amount of data has to be the reason. That size needs 4000 *
// (1 + 4 * 4000) = 64,004,000 raw bytes; deflate shrinks by about 1032 to 1 at best, so some 62 KB
// would be required, far more than a 16x16 picture holds.
TEST(ImageConversion, AHeaderPromisingMoreThanTheDataCanHoldIsRefusedBeforeDecoding) {
    auto png = ImageConversion::EncodeToPNG(Gradient(16, 16));
    testing::SetPngSize(png, 4000, 4000);
    ImageConversion::Info info;
    std::string why;
    EXPECT_FALSE(ImageConversion::ReadPNGInfo(png, info, &why));
    EXPECT_EQ(why, "image data too short for the header's size");
}

// Rows of zeros deflate to almost nothing: a small file for a large picture.
std::vector<uint8_t> BlankPng(uint32_t w, uint32_t h) {
    // Each row is one filter byte, 0 for no filter, followed by four bytes per pixel.
    std::vector<uint8_t> raw(static_cast<size_t>(h) * (1 + size_t(w) * 4), 0);
    uLongf zlen = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> z(zlen);
    // zlen goes in as the buffer's capacity and comes back as the compressed length, so z stays
    // longer than its contents and only zlen bytes may be written out. An ASSERT cannot be used
    // here because the function returns a value.
    EXPECT_EQ(compress2(z.data(), &zlen, raw.data(), static_cast<uLong>(raw.size()), 9), Z_OK);
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Appends a chunk: big-endian length, type, data, checksum. The checksum covers type and data
    // but not the length, which is why start is taken after the length is written.
    auto chunk = [&](const char* type, const uint8_t* data, uint32_t len) {
        for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(len >> s));
        size_t start = out.size();
        out.insert(out.end(), type, type + 4);
        out.insert(out.end(), data, data + len);
        uint32_t crc = static_cast<uint32_t>(crc32(0L, out.data() + start, 4 + len));
        for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(crc >> s));
    };
    // After the two sizes come bit depth 8, colour type 6 (RGBA), and zeros for compression,
    // filter and no interlacing.
    uint8_t ihdr[13] = {uint8_t(w >> 24), uint8_t(w >> 16), uint8_t(w >> 8), uint8_t(w),
                        uint8_t(h >> 24), uint8_t(h >> 16), uint8_t(h >> 8), uint8_t(h), 8, 6, 0, 0, 0};
    chunk("IHDR", ihdr, 13);
    chunk("IDAT", z.data(), static_cast<uint32_t>(zlen));
    chunk("IEND", nullptr, 0);
    return out;
}

TEST(ImageConversion, TheSizeCapIsWhatTheGameNeedsNotWhatAFileClaims) {
    testing::World world;
    // 8192 x 8192 of zeros: a quarter of a megabyte on disk, a quarter of a gigabyte decoded.
    Texture2D t(3, 2);
    // Zeros compress close to deflate's limit, so this file really holds all its rows and it is
    // the size cap that must refuse it.
    EXPECT_FALSE(ImageConversion::LoadImage(t, BlankPng(8192, 8192)));
    EXPECT_TRUE(world.log().Contains(LogLevel::Warning, "image larger than 4096x4096"));
    EXPECT_EQ(t.width(), 3);
    // A 12-megapixel camera photo loads, decoded straight into the texture.
    Texture2D photo(1, 1);
    // Both sides are under 4096, and the data is nearly as compressible as deflate allows, so the
    // check for too little data must let it through.
    ASSERT_TRUE(ImageConversion::LoadImage(photo, BlankPng(4032, 3024)));
    EXPECT_EQ(photo.width(), 4032);
    EXPECT_EQ(photo.height(), 3024);
    EXPECT_EQ(photo.pixels().size(), size_t(4032) * 3024);
}

TEST(ImageConversion, LoadingCanMakeTheTextureUnreadable) {
    testing::World world;
    auto png = ImageConversion::EncodeToPNG(Gradient(4, 4));
    Texture2D t(1, 1);
    // The third argument gives up the readable pixels after loading; encoding needs them, so it
    // then returns an empty vector.
    ASSERT_TRUE(ImageConversion::LoadImage(t, png, true));
    EXPECT_FALSE(t.isReadable());
    EXPECT_TRUE(ImageConversion::EncodeToPNG(t).empty());
}

TEST(ImageConversion, PngFilesLoadAsTextureAssets) {
    testing::World world;
    auto png = ImageConversion::EncodeToPNG(Gradient(6, 4));
    MemoryAssetSource source("memory");
    // Building the string from a range keeps zero bytes, which a PNG contains and a C string would
    // stop at.
    source.Add("textures/rice.png", std::string(png.begin(), png.end()));
    source.Add("textures/broken.png", "not a png");
    auto* tex = source.Load<Texture2D>("textures/rice.png");
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->width(), 6);
    EXPECT_EQ(tex->pixels(), Gradient(6, 4).pixels());
    EXPECT_NE(source.Load<Texture>("textures/rice"), nullptr) << "asked without the extension, as a base type";
    EXPECT_EQ(source.Load<Texture2D>("textures/broken.png"), nullptr);
    EXPECT_TRUE(world.log().Contains(LogLevel::Warning, "textures/broken.png"));
}

}  // namespace
}  // namespace rt
