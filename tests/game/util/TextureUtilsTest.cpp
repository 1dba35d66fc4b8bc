/*
 * Checks the picture helpers: cropping and scaling, masking, saving and loading PNG files, and
 * reading a render texture back. Small textures with known pixels go in, and the results are
 * compared pixel by pixel or by size. Tests that draw set their own active render target first, to
 * see that the helper puts it back, and clear it before that target goes out of scope. File tests
 * work in the world's data directory, and bad input is expected to give a null or false result
 * instead of an exception.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/util/BehaviourEx.h"
#include "game/util/RenderTextureExtensions.h"
#include "game/util/TextureUtils.h"
#include "game/util/Utils.h"
#include "runtime/platform/DataDirectory.h"
#include "runtime/render/ImageConversion.h"
#include "runtime/render/Primitives.h"
#include "runtime/render/RenderSystem.h"
#include "tests/support/PngBytes.h"
#include "tests/support/World.h"

namespace sushi {
namespace {

namespace fs = std::filesystem;
using rt::Color32;

constexpr Color32 kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255}, kClear{0, 0, 0, 0};

// Left half red, right half blue, sampled without blending so that pixels can be compared.
rt::Texture2D HalfAndHalf(int w, int h) {
    // Pixels are stored row by row, so (x, y) is at y * w + x. With an odd width the middle column
    // is blue, as w / 2 rounds down; the test here uses an even one.
    rt::Texture2D t(w, h);
    t.set_filterMode(rt::FilterMode::Point);
    t.set_wrapMode(rt::TextureWrapMode::Clamp);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t.mutablePixels()[static_cast<size_t>(y) * w + x] = x < w / 2 ? kRed : kBlue;
    t.Apply();
    return t;
}

// An empty texture counts as a failure, so a result without pixels cannot pass as uniformly
// coloured.
bool AllPixels(const rt::Texture& t, Color32 c) {
    for (const auto& p : t.pixels())
        if (!(p == c)) return false;
    return !t.pixels().empty();
}

TEST(TextureUtils, ResizeFitsTheRectangleWithoutStretching) {
    struct Case {
        const char* what;
        int W, H;
        PixelRect rect;
        int dw, dh;
        rt::Vec2 scale, offset;
    };
    // Scale and offset are fractions of the source. A 400 x 800 rectangle going to a square keeps
    // its width, 400 / 1000 = 0.4, and takes only 400 of its height, 400 / 800 = 0.5. That part is
    // centred in the rectangle, so it begins at 200 and the offset is 200 / 800 = 0.25. Where the
    // shapes agree the rectangle is used whole, as with 800 / 1000 = 0.8 and 100 / 1000 = 0.1 in
    // the first case.
    const Case cases[] = {
        {"square centred in a wide picture", 1000, 800, {100, 0, 800, 800}, 512, 512, {0.8f, 1}, {0.1f, 0}},
        {"square centred in a tall picture", 800, 1000, {0, 100, 800, 800}, 512, 512, {1, 0.8f}, {0, 0.1f}},
        {"the whole picture at its own size", 1000, 800, {0, 0, 1000, 800}, 1000, 800, {1, 1}, {0, 0}},
        {"a tall rectangle keeps its width", 1000, 800, {0, 0, 400, 800}, 100, 100, {0.4f, 0.5f}, {0, 0.25f}},
        {"the bottom-left corner", 1000, 800, {0, 0, 400, 400}, 100, 100, {0.4f, 0.5f}, {0, 0}},
        {"the top-right corner", 1000, 800, {600, 400, 400, 400}, 100, 100, {0.4f, 0.5f}, {0.6f, 0.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto so = TextureUtils::ResizeScaleOffset(c.W, c.H, c.rect, c.dw, c.dh);
        EXPECT_NEAR(so.scale.x, c.scale.x, 1e-5f);
        EXPECT_NEAR(so.scale.y, c.scale.y, 1e-5f);
        EXPECT_NEAR(so.offset.x, c.offset.x, 1e-5f);
        EXPECT_NEAR(so.offset.y, c.offset.y, 1e-5f);
    }
}

TEST(TextureUtils, GetResizedCopiesTheRectanglesPixelsAndRestoresTheTarget) {
    rt::testing::World world;
    rt::Texture2D src = HalfAndHalf(8, 4);
    rt::RenderTexture previous(2, 2);
    // A target other than the default is made active, so that the check below can tell restoring
    // it from simply clearing it.
    rt::RenderTexture::set_active(&previous);

    auto left = TextureUtils::GetResized(&src, 4, 4, PixelRect{0, 0, 4, 4});
    ASSERT_TRUE(left);
    EXPECT_EQ(left->width(), 4);
    EXPECT_EQ(left->height(), 4);
    EXPECT_TRUE(AllPixels(*left, kRed));
    // Here the 4 x 4 right half shrinks to 2 x 2; point sampling and the exact crop keep red from
    // bleeding in.
    auto right = TextureUtils::GetResized(&src, 2, 2, PixelRect{4, 0, 4, 4});
    ASSERT_TRUE(right);
    EXPECT_TRUE(AllPixels(*right, kBlue));
    EXPECT_EQ(rt::RenderTexture::active(), &previous);
    EXPECT_TRUE(world.log().Contains("GetResized: scale="));

    // Without a rectangle the whole picture is taken.
    auto whole = TextureUtils::GetResized(&src, 8, 4);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->pixels(), src.pixels());

    // A missing source, a zero side and an empty rectangle each give null.
    EXPECT_FALSE(TextureUtils::GetResized(nullptr, 4, 4));
    EXPECT_FALSE(TextureUtils::GetResized(&src, 0, 4));
    EXPECT_FALSE(TextureUtils::GetResized(&src, 4, 4, PixelRect{0, 0, 0, 4}));
    // The target is a local variable, so it must not stay active after the test returns.
    rt::RenderTexture::set_active(nullptr);
}

TEST(TextureUtils, MaskedTextureShowsThePictureInsideTheMaskAndTheOverlayOnTop) {
    rt::testing::World world;
    rt::Texture2D photo(2, 2), mask(2, 2), overlay(2, 2);
    std::fill(photo.mutablePixels().begin(), photo.mutablePixels().end(), kRed);
    // Mask: the left column opaque. Overlay: only the top-right pixel, half blue.
    mask.mutablePixels() = {{0, 0, 0, 255}, kClear, {0, 0, 0, 255}, kClear};
    overlay.mutablePixels() = {kClear, kClear, kClear, {0, 0, 255, 128}};

    // Where the mask is clear the background colour shows, so the right column turns white.
    auto plain = TextureUtils::GetMaskedTexture(&photo, &mask, rt::Color::White());
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->pixels(), (std::vector<Color32>{kRed, kWhite, kRed, kWhite}));

    // With a clear background, pixel 1 stays empty. Pixel 3 is masked out as well, so the
    // half-blue overlay lies over nothing there, while pixel 0 has a clear overlay and keeps the
    // photo's red.
    auto icon = TextureUtils::GetMaskedTexture(&photo, &mask, rt::Color::Clear(), &overlay);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->pixels()[0], kRed);
    EXPECT_EQ(icon->pixels()[1], kClear);
    EXPECT_EQ(icon->pixels()[3], (Color32{0, 0, 255, 128}));  // the outline over nothing keeps its colour

    EXPECT_FALSE(TextureUtils::GetMaskedTexture(nullptr, &mask, rt::Color::White()));
}

TEST(TextureUtils, PngSaveAndLoadRoundTrip) {
    rt::testing::World world;
    // Unequal sides reveal swapped dimensions. The 15 pixels all differ and stay within a byte
    // (the largest red is 14 * 17 = 238), and alpha runs from 100 to 114, so a lost or
    // premultiplied alpha would show.
    rt::Texture2D src(5, 3);
    for (size_t i = 0; i < src.pixels().size(); ++i)
        src.mutablePixels()[i] = {uint8_t(i * 17), uint8_t(255 - i * 9), uint8_t(i * 3), uint8_t(100 + i)};
    ASSERT_TRUE(TextureUtils::SaveTextureAsPNG(&src, "photoNetaTexture", "photo.png"));
    const fs::path dir = world.dataDir() / "photoNetaTexture";
    EXPECT_TRUE(fs::exists(dir / "photo.png"));
    // Exactly one entry may remain in the directory after the save.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);  // no temporary left

    auto back = TextureUtils::LoadTextureFromPNG("photoNetaTexture", "photo.png");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 5);
    EXPECT_EQ(back->height(), 3);
    EXPECT_EQ(back->pixels(), src.pixels());
    EXPECT_TRUE(back->isReadable());
    // The last argument asks for a texture whose pixels cannot be read back afterwards.
    auto locked = TextureUtils::LoadTextureFromPNG("photoNetaTexture", "photo.png", true);
    ASSERT_TRUE(locked);
    EXPECT_FALSE(locked->isReadable());

    // A new picture replaces the old file.
    rt::Texture2D next(2, 2);
    ASSERT_TRUE(TextureUtils::SaveTextureAsPNG(&next, "photoNetaTexture", "photo.png"));
    EXPECT_EQ(TextureUtils::LoadTextureFromPNG("photoNetaTexture", "photo.png")->width(), 2);
}

TEST(TextureUtils, SaveReportsFailure) {
    rt::testing::World world;
    rt::Texture2D tex(2, 2);
    EXPECT_FALSE(TextureUtils::SaveTextureAsPNG(nullptr, "photos", "a.png"));

    struct Case { const char* what; const char* dir; const char* file; };
    const Case unsafe[] = {
        {"climbing out of the directory", "photos", "../a.png"},
        {"a directory that climbs out", "../outside", "a.png"},
        {"an absolute directory", "/tmp", "a.png"},
        {"a path as the file name", "photos", "sub/a.png"},
        {"no file name", "photos", ""},
    };
    for (const auto& c : unsafe) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so that a warning from an earlier one cannot satisfy the check.
        world.log().Clear();
        EXPECT_FALSE(TextureUtils::SaveTextureAsPNG(&tex, c.dir, c.file));
        EXPECT_TRUE(world.log().Contains(rt::LogLevel::Warning, "refused"));
        EXPECT_FALSE(TextureUtils::LoadTextureFromPNG(c.dir, c.file));
    }
    EXPECT_FALSE(fs::exists(world.dataDir().parent_path() / "a.png"));

    // The directory's name is taken by a file: nothing can be written there.
    { std::ofstream(world.dataDir() / "blocked") << "x"; }
    EXPECT_FALSE(TextureUtils::SaveTextureAsPNG(&tex, "blocked", "a.png"));

    // A texture that is no longer readable cannot be encoded; the save has to report that and
    // leave no file behind.
    rt::Texture2D locked(2, 2);
    locked.Apply(false, true);
    EXPECT_FALSE(TextureUtils::SaveTextureAsPNG(&locked, "photos", "a.png"));
    EXPECT_FALSE(fs::exists(world.dataDir() / "photos" / "a.png"));
}

TEST(TextureUtils, LoadRefusesFilesThatAreNotSoundPngs) {
    rt::testing::World world;
    rt::Texture2D src(16, 16);
    // The encoded bytes are const and the helper returns a changed copy, so each case starts from
    // the same good picture.
    const auto good = rt::ImageConversion::EncodeToPNG(src);
    auto with = [&](auto change) { return rt::testing::Changed(good, change); };
    struct Case { const char* what; std::vector<uint8_t> bytes; };
    // A PNG starts with an 8-byte signature, then 4 bytes of length, 4 of type, 4 of width and 4
    // of height, so cutting at 22 ends inside the height. Dropping the last 20 bytes takes the
    // 12-byte end chunk and more. The huge header claims 10,000,000,000 pixels, and the 8000 x
    // 8000 one claims 64 million, or 256 MB at four bytes each, so a size must not be believed
    // before the data bears it out.
    const Case cases[] = {
        {"empty", {}},
        {"truncated", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<ptrdiff_t>(good.size() - 20))},
        {"cut inside the header", std::vector<uint8_t>(good.begin(), good.begin() + 22)},
        {"a header lying about the width", with([](auto& b) { rt::testing::SetPngSize(b, 64, 16); })},
        {"a huge header", with([](auto& b) { rt::testing::SetPngSize(b, 100000, 100000); })},
        {"a large header over a few bytes", with([](auto& b) { rt::testing::SetPngSize(b, 8000, 8000); })},
        {"not a PNG", std::vector<uint8_t>(200, 'A')},
    };
    ASSERT_TRUE(rt::DataDirectory::Ensure("photos"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // The inner scope closes the file, so its bytes are written out before the load opens
            // it.
            std::ofstream out(world.dataDir() / "photos" / "bad.png", std::ios::binary);
            out.write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
        }
        world.log().Clear();
        EXPECT_FALSE(TextureUtils::LoadTextureFromPNG("photos", "bad.png"));
        EXPECT_TRUE(world.log().Contains(rt::LogLevel::Warning, "PngToTex2D"));
    }
}

TEST(TextureUtils, LoadOfAMissingFileIsNone) {
    rt::testing::World world;
    std::unique_ptr<rt::Texture2D> tex;
    // A picture that was never saved is an ordinary situation for the loader: it logs a line and
    // returns null without throwing.
    EXPECT_NO_THROW(tex = TextureUtils::LoadTextureFromPNG("photoNetaTexture", "never-saved.png"));
    EXPECT_FALSE(tex);
    EXPECT_TRUE(world.log().Contains("PngToTex2D: "));
}

TEST(RenderTextureExtensions, ConvertToTextureClampsRequestsThatDoNotFit) {
    rt::testing::World world;
    rt::RenderTexture target(8, 4);
    ASSERT_TRUE(target.Create());
    // Each pixel holds its own coordinates, x in red and y in green, so the corners of a result
    // tell which part was read.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) target.mutablePixels()[static_cast<size_t>(y) * 8 + x] = {uint8_t(x), uint8_t(y), 0, 255};
    rt::RenderTexture previous(2, 2);
    rt::RenderTexture::set_active(&previous);

    struct Case {
        const char* what;
        std::optional<rt::RectInt> rect;
        rt::RectInt read;  // what is actually read
    };
    // The two axes are judged separately. If the start is negative, the size is zero or start +
    // size passes the edge, that axis is read in full and the other stays as asked. For {6, 1, 4,
    // 2} the width fails, 6 + 4 = 10 > 8, so x becomes 0 to 8, while 1 + 2 = 3 fits in 4 and is
    // kept.
    const Case cases[] = {
        {"no rectangle reads everything", std::nullopt, {0, 0, 8, 4}},
        {"a rectangle inside", rt::RectInt{2, 1, 4, 2}, {2, 1, 4, 2}},
        {"past the right edge: the full width", rt::RectInt{6, 1, 4, 2}, {0, 1, 8, 2}},
        {"past the top: the full height", rt::RectInt{1, 3, 2, 4}, {1, 0, 2, 4}},
        {"past both", rt::RectInt{5, 2, 9, 9}, {0, 0, 8, 4}},
        {"a negative origin", rt::RectInt{-2, 0, 4, 2}, {0, 0, 8, 2}},
        {"an empty side", rt::RectInt{0, 0, 0, 2}, {0, 0, 8, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto tex = RenderTextureExtensions::ConvertToTexture(&target, c.rect);
        ASSERT_TRUE(tex);
        EXPECT_EQ(tex->format(), rt::TextureFormat::ARGB32);
        ASSERT_EQ(tex->width(), c.read.width);
        ASSERT_EQ(tex->height(), c.read.height);
        // First and last pixel together fix the area: {2, 1, 4, 2} must start with (2, 1) and end
        // with (5, 2).
        EXPECT_EQ(tex->pixels()[0], (Color32{uint8_t(c.read.x), uint8_t(c.read.y), 0, 255}));
        EXPECT_EQ(tex->pixels().back(),
                  (Color32{uint8_t(c.read.x + c.read.width - 1), uint8_t(c.read.y + c.read.height - 1), 0, 255}));
        EXPECT_EQ(rt::RenderTexture::active(), &previous);
    }
    EXPECT_TRUE(world.log().Contains("rt.width=8"));
    EXPECT_TRUE(world.log().Contains("Assertion: rt.height=4"));
    EXPECT_FALSE(RenderTextureExtensions::ConvertToTexture(nullptr));
    rt::RenderTexture::set_active(nullptr);
}

TEST(Utils, YZAreaOfAMeshIsItsBoundsSideTimesDepth) {
    auto box = rt::Primitives::Box({1, 2, 3});
    // Height 2 times depth 3 gives 6; the x size of 1 plays no part.
    EXPECT_FLOAT_EQ(Utils::GetYZAreaOfMesh(box.get()), 6.0f);
    EXPECT_EQ(Utils::GetYZAreaOfMesh(nullptr), 0.0f);
}

TEST(BehaviourEx, FillColorTextureIsOneRepeatingPixel) {
    rt::testing::World world;
    // One pixel is enough because Repeat wrapping spreads it over any area. The alpha of 0.5
    // becomes 127.5 of 255 and is rounded up to 128.
    auto tex = BehaviourEx::CreateFillColorTexture({0, 1, 0, 0.5f});
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), 1);
    EXPECT_EQ(tex->height(), 1);
    EXPECT_EQ(tex->wrapMode(), rt::TextureWrapMode::Repeat);
    EXPECT_EQ(tex->pixels()[0], (Color32{0, 255, 0, 128}));
}

}  // namespace
}  // namespace sushi
