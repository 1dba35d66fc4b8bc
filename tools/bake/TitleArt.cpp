// Title pictures drawn by the baker: the logo and the frames of the opening clip. Everything is
// computed from fixed numbers, so a bake is byte-for-byte repeatable.
#include "tools/bake/TitleArt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include "runtime/render/ImageConversion.h"
#include "runtime/render/Texture2D.h"

namespace bake {
namespace {

struct Rgb {
    float r, g, b;
};
// Takes 0xRRGGBB and ignores the bits above it: 0xff8a5c becomes about 1, 0.541, 0.361.
Rgb Hex(uint32_t c) { return {((c >> 16) & 255) / 255.0f, ((c >> 8) & 255) / 255.0f, (c & 255) / 255.0f}; }

// The game's palette.
const Rgb kIndigo = Hex(0x1d2a4a), kNight = Hex(0x2f4b7c), kCream = Hex(0xfff4dc), kSalmon = Hex(0xff8a5c),
          kSalmonLine = Hex(0xffd2b8), kSoy = Hex(0x5a1e12), kWood = Hex(0xc98b4f), kWoodDark = Hex(0x8a5a2e),
          kRed = Hex(0xd7332f), kRice = Hex(0xfbfbf4), kNori = Hex(0x1f3b2a), kLane = Hex(0x9aa3ad);

// A drawing surface of float RGBA values from 0 to 1, starting fully transparent, with row 0 at
// the top and colour not multiplied by alpha. Coordinates are in pixels and a pixel's centre lies
// at +0.5. Shapes are composited in the order they are called, so the drawing functions below work
// from back to front.
class Canvas {
public:
    Canvas(int w, int h) : w(w), h(h), px(static_cast<size_t>(w) * h * 4, 0.0f) {}

    void Blend(int x, int y, Rgb c, float a) {
        // Dropping pixels outside the canvas here is what lets the shapes loop over their whole
        // bounds and hang over the edges.
        if (x < 0 || y < 0 || x >= w || y >= h || a <= 0) return;
        a = std::min(a, 1.0f);
        float* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        // Source-over compositing. The colours are weighted by their alphas and divided by the
        // result, so half-covered cream on an empty pixel stays full cream with alpha 0.5 instead
        // of darkening towards black.
        const float outA = a + p[3] * (1 - a);
        if (outA <= 0) return;
        p[0] = (c.r * a + p[0] * p[3] * (1 - a)) / outA;
        p[1] = (c.g * a + p[1] * p[3] * (1 - a)) / outA;
        p[2] = (c.b * a + p[2] * p[3] * (1 - a)) / outA;
        p[3] = outA;
    }
    void VerticalGradient(Rgb top, Rgb bottom) {
        for (int y = 0; y < h; ++y) {
            // A canvas one row high takes the top colour; without the test the division would be
            // by zero.
            const float t = h > 1 ? static_cast<float>(y) / (h - 1) : 0;
            Rgb c{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t, top.b + (bottom.b - top.b) * t};
            for (int x = 0; x < w; ++x) Blend(x, y, c, 1);
        }
    }
    // A filled ellipse with a soft one-pixel edge.
    void Ellipse(float cx, float cy, float rx, float ry, Rgb c, float alpha = 1) {
        // The radii are divisors below, so an ellipse without extent draws nothing.
        if (rx <= 0 || ry <= 0) return;
        for (int y = static_cast<int>(cy - ry - 2); y <= static_cast<int>(cy + ry + 2); ++y)
            for (int x = static_cast<int>(cx - rx - 2); x <= static_cast<int>(cx + rx + 2); ++x) {
                const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
                // An approximate distance to the rim in pixels, exact for circles. On a long
                // ellipse the fade is stretched along the longer axis: with radii 20 and 10 it is
                // one pixel wide at the top and two at the ends.
                const float d = (std::sqrt(dx * dx + dy * dy) - 1) * std::min(rx, ry);
                // Coverage is 1 from half a pixel inside the rim, 0 from half a pixel outside, and
                // 0.5 where the rim crosses the pixel's centre.
                Blend(x, y, c, alpha * std::clamp(0.5f - d, 0.0f, 1.0f));
            }
    }
    // A filled rectangle with rounded corners and a soft edge.
    void RoundRect(float x0, float y0, float x1, float y1, float radius, Rgb c, float alpha = 1) {
        // The radius is held to half the shorter side, so an oversized one gives a pill and not a
        // broken outline.
        radius = std::min({radius, (x1 - x0) / 2, (y1 - y0) / 2});
        for (int y = static_cast<int>(y0) - 1; y <= static_cast<int>(y1) + 1; ++y)
            for (int x = static_cast<int>(x0) - 1; x <= static_cast<int>(x1) + 1; ++x) {
                const float px_ = x + 0.5f, py = y + 0.5f;
                // Signed distance to the rounded box: negative inside.
                const float qx = std::abs(px_ - (x0 + x1) / 2) - ((x1 - x0) / 2 - radius);
                const float qy = std::abs(py - (y0 + y1) / 2) - ((y1 - y0) / 2 - radius);
                const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
                // Beyond a corner the first term counts, inside the box the second. For a box from
                // 0 to 20 with radius 5, the centre gives 0 - 5 - 5 = -10, while the point (0, 0)
                // gives 7.07 - 5 = 2.07, outside the rounding.
                const float d = std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
                Blend(x, y, c, alpha * std::clamp(0.5f - d, 0.0f, 1.0f));
            }
    }
    // Keeps the row order and the unmultiplied alpha, and rounds each channel to the nearest byte.
    Picture ToPicture() const {
        Picture p{w, h, std::vector<uint8_t>(px.size())};
        for (size_t i = 0; i < px.size(); ++i)
            p.rgba[i] = static_cast<uint8_t>(std::lround(std::clamp(px[i], 0.0f, 1.0f) * 255));
        return p;
    }

    int w, h;
    std::vector<float> px;
};

// info keeps a pointer into data, so data must neither change nor be freed while the face is in
// use. ok stays false until the font is initialised, and TextMask checks it before touching info.
struct Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    bool ok = false;
};

const Face& FontFace(const char* path, int index) {
    // Faces are loaded once for each path and index. Entries of a std::map do not move when others
    // are added, so the returned references, and the font pointers inside them, stay valid.
    static std::map<std::string, Face> faces;
    const std::string key = std::string(path) + "#" + std::to_string(index);
    auto [it, fresh] = faces.try_emplace(key);
    // A face that failed to load is remembered too, so its message is printed once and the file is
    // not tried again.
    if (!fresh) return it->second;
    Face& f = it->second;
    // In one read: the CJK collection is tens of megabytes.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (in) {
        // The stream was opened at its end, so tellg gives the file's size; the position must go
        // back to 0 before the read.
        f.data.resize(static_cast<size_t>(in.tellg()));
        in.seekg(0);
        in.read(reinterpret_cast<char*>(f.data.data()), static_cast<std::streamsize>(f.data.size()));
        // A short read empties the buffer, so a partial font is handled like a missing one.
        if (!in) f.data.clear();
    }
    if (f.data.empty()) {
        std::fprintf(stderr, "bake: font %s is missing; the title is drawn without text\n", path);
        return f;
    }
    // The index chooses a font within a collection (.ttc). One that does not exist gives a
    // negative offset and leaves ok false.
    const int offset = stbtt_GetFontOffsetForIndex(f.data.data(), index);
    f.ok = offset >= 0 && stbtt_InitFont(&f.info, f.data.data(), offset) != 0;
    return f;
}

// Decodes UTF-8, which must be well formed. The lead byte gives the length and the top bits, and
// each following byte adds six bits: E2 86 92, the arrow of a caption, goes 0x2, 0x86, 0x2192.
std::vector<uint32_t> CodePoints(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        uint32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
        // The second condition stops at the end of the string when the last character is cut
        // short.
        for (int k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += static_cast<size_t>(n);
    }
    return out;
}

// Coverage of `text` at `pixelHeight`, centred on (cx, baseline y), as a mask the size of the canvas.
std::vector<float> TextMask(const Canvas& c, const Face& face, const std::string& text, float pixelHeight, float cx,
                            float baseline) {
    std::vector<float> mask(static_cast<size_t>(c.w) * c.h, 0.0f);
    // Without a usable font the mask stays blank, so the callers still draw their picture, only
    // without the text.
    if (!face.ok) return mask;
    const float scale = stbtt_ScaleForPixelHeight(&face.info, pixelHeight);
    const auto cps = CodePoints(text);
    // A first pass adds up advances and kerning to find the line's width. It has to mirror the
    // steps of the pen below, or the text is no longer centred on cx.
    float width = 0;
    for (size_t i = 0; i < cps.size(); ++i) {
        int adv, lsb;
        stbtt_GetCodepointHMetrics(&face.info, static_cast<int>(cps[i]), &adv, &lsb);
        width += adv * scale;
        if (i + 1 < cps.size())
            width += scale * stbtt_GetCodepointKernAdvance(&face.info, static_cast<int>(cps[i]), static_cast<int>(cps[i + 1]));
    }
    float pen = cx - width / 2;
    for (size_t i = 0; i < cps.size(); ++i) {
        int gw = 0, gh = 0, xoff = 0, yoff = 0;
        unsigned char* bmp = stbtt_GetCodepointBitmap(&face.info, scale, scale, static_cast<int>(cps[i]), &gw, &gh, &xoff, &yoff);
        // Glyphs land on whole pixels, but the pen keeps its fraction, so rounding does not add up
        // along the line. yoff runs from the baseline to the bitmap's top and is negative for
        // glyphs that rise above it.
        const int ox = static_cast<int>(std::lround(pen)) + xoff, oy = static_cast<int>(std::lround(baseline)) + yoff;
        for (int y = 0; y < gh; ++y)
            for (int x = 0; x < gw; ++x) {
                const int X = ox + x, Y = oy + y;
                if (X < 0 || Y < 0 || X >= c.w || Y >= c.h) continue;
                float& m = mask[static_cast<size_t>(Y) * c.w + X];
                // The larger coverage wins, so neighbouring glyphs that overlap do not build up a
                // darker seam.
                m = std::max(m, bmp[y * gw + x] / 255.0f);
            }
        // The bitmap was allocated by stb_truetype and belongs to this loop, so it is freed on
        // each pass.
        stbtt_FreeBitmap(bmp, nullptr);
        int adv, lsb;
        stbtt_GetCodepointHMetrics(&face.info, static_cast<int>(cps[i]), &adv, &lsb);
        pen += adv * scale;
        if (i + 1 < cps.size())
            pen += scale * stbtt_GetCodepointKernAdvance(&face.info, static_cast<int>(cps[i]), static_cast<int>(cps[i + 1]));
    }
    return mask;
}

// The mask grown by `radius` pixels (a round brush), for outlines and shadows.
std::vector<float> Grow(const Canvas& c, const std::vector<float>& mask, int radius) {
    // Results go into a second mask; growing in place would make freshly lit pixels grow again.
    std::vector<float> out(mask.size(), 0.0f);
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            const float m = mask[static_cast<size_t>(y) * c.w + x];
            if (m <= 0) continue;
            for (int dy = -radius; dy <= radius; ++dy)
                for (int dx = -radius; dx <= radius; ++dx) {
                    // Keeps the brush round: radius 2 reaches 13 pixels, not the 25 of the square.
                    // The work rises with the square of the radius.
                    if (dx * dx + dy * dy > radius * radius) continue;
                    const int X = x + dx, Y = y + dy;
                    if (X < 0 || Y < 0 || X >= c.w || Y >= c.h) continue;
                    float& o = out[static_cast<size_t>(Y) * c.w + X];
                    // Keeping the strongest value carries the soft edge of the glyphs over to the
                    // grown outline.
                    o = std::max(o, m);
                }
        }
    return out;
}

// The mask must have the canvas's size. Each pixel looks back by the offset, so positive offsets
// move the painted mask right and down, and pixels that would look outside the mask are skipped.
void Paint(Canvas& c, const std::vector<float>& mask, Rgb colour, float alpha, int offsetX = 0, int offsetY = 0) {
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            const int X = x - offsetX, Y = y - offsetY;
            if (X < 0 || Y < 0 || X >= c.w || Y >= c.h) continue;
            const float m = mask[static_cast<size_t>(Y) * c.w + X];
            if (m > 0) c.Blend(x, y, colour, m * alpha);
        }
}

// Outlined, shadowed title text.
void Title(Canvas& c, const std::string& language, float cx, float baseline, float size, float alpha) {
    const Face& face = language == "ja" ? FontFace("/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", 0)
                                        : FontFace("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 0);
    // Any language other than "ja" gets the Latin text and font.
    const std::string text = language == "ja" ? "すしレーン" : "Sushi Lane";
    const auto mask = TextMask(c, face, text, size, cx, baseline);
    // The outline follows the text size but is at least 2 pixels. At size 100 it is 7, and the
    // shadow is shifted by 4 and 5 pixels.
    const int outline = std::max(2, static_cast<int>(size / 14));
    const auto grown = Grow(c, mask, outline);
    // Shadow, outline and face must be painted in this order, as each covers part of the one
    // before. All three follow alpha, which lets the splash fade the whole title in.
    Paint(c, grown, kIndigo, 0.45f * alpha, outline / 2 + 1, outline / 2 + 2);  // shadow
    Paint(c, grown, kSoy, alpha);
    Paint(c, mask, kCream, alpha);
}

// A nigiri on a round plate, seen from the front.
void Nigiri(Canvas& c, float cx, float cy, float s) {
    // Every measure is a fraction of s, so the plate spans 2.2 s around cx. The parts are painted
    // from the plate up to the band.
    c.Ellipse(cx, cy + 0.30f * s, 1.10f * s, 0.28f * s, kRed);     // plate rim
    c.Ellipse(cx, cy + 0.24f * s, 0.95f * s, 0.20f * s, kCream);   // plate
    c.Ellipse(cx, cy + 0.02f * s, 0.70f * s, 0.30f * s, kRice);    // rice
    c.Ellipse(cx, cy - 0.14f * s, 0.78f * s, 0.22f * s, kSalmon);  // topping
    // Five lines from -0.52 s to 0.52 s across the topping; the band painted afterwards hides the
    // middle one.
    for (int i = -2; i <= 2; ++i)
        c.Ellipse(cx + i * 0.26f * s, cy - 0.16f * s, 0.035f * s, 0.16f * s, kSalmonLine, 0.9f);
    c.RoundRect(cx - 0.10f * s, cy - 0.40f * s, cx + 0.10f * s, cy + 0.20f * s, 0.03f * s, kNori);  // band
}

// Eases from 0 to 1 with no speed at either end: 0.25 gives about 0.16 and 0.5 gives 0.5. Input
// outside 0 to 1 is clamped, so callers can pass times before the start or after the end of a
// movement.
float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

}  // namespace

Picture DrawTitleLogo(const std::string& language, int width, int height) {
    Canvas c(width, height);
    // Heights, corner radii and text size follow the height, horizontal positions the width, so
    // another aspect ratio spreads the parts without distorting the nigiri or the letters.
    const float u = static_cast<float>(height);
    c.RoundRect(0.02f * width, 0.06f * u, 0.98f * width, 0.94f * u, 0.18f * u, kSoy);
    c.RoundRect(0.03f * width, 0.09f * u, 0.97f * width, 0.91f * u, 0.15f * u, kWood);
    c.RoundRect(0.05f * width, 0.13f * u, 0.95f * width, 0.87f * u, 0.12f * u, kWoodDark, 0.35f);
    Nigiri(c, 0.15f * width, 0.50f * u, 0.22f * u);
    // The title is centred at 0.59 of the width, to the right of the nigiri. The Japanese title
    // has five characters against ten in the English one and is set larger.
    Title(c, language, 0.59f * width, 0.65f * u, (language == "ja" ? 0.50f : 0.40f) * u, 1);
    return c.ToPicture();
}

std::vector<Picture> DrawSplashFrames(int width, int height, int frameCount, const std::string& language) {
    std::vector<Picture> frames;
    const float u = static_cast<float>(height);
    for (int f = 0; f < frameCount; ++f) {
        // The last frame lands exactly on t = 1: with 24 frames the step is 1/23. A single frame
        // shows the finished scene, and a count of 0 gives an empty list.
        const float t = frameCount > 1 ? static_cast<float>(f) / (frameCount - 1) : 1;
        Canvas c(width, height);
        c.VerticalGradient(kIndigo, kNight);
        // Paper lanterns.
        for (int i = 0; i < 5; ++i) {
            // One full swing over the clip, each lantern a fifth of a turn ahead of the one
            // before, so the lanterns stand alike in the first and last frames.
            const float x = (0.1f + 0.2f * i) * width, sway = std::sin(6.2832f * (t + i * 0.2f)) * 0.01f * width;
            c.Ellipse(x + sway, 0.12f * u, 0.035f * u, 0.05f * u, kRed, 0.9f);
            c.Ellipse(x + sway, 0.12f * u, 0.05f * u, 0.07f * u, Hex(0xffb070), 0.12f);
        }
        // The counter and the moving lane.
        c.RoundRect(-10, 0.70f * u, width + 10.0f, u + 10, 0, kWood);
        c.RoundRect(-10, 0.74f * u, width + 10.0f, 0.86f * u, 0.02f * u, kLane);
        // The bars travel two steps during the clip. fmod restarts the shift after each step,
        // which cannot be seen because the bars are all alike; the loop begins one step to the
        // left so none is lacking at the edge.
        const float step = 0.16f * width, shift = std::fmod(t * 2 * step, step);
        for (float x = -step + shift; x < width + step; x += step)
            c.RoundRect(x, 0.78f * u, x + 0.6f * step, 0.82f * u, 0.01f * u, Hex(0x7d8690));
        // A plate rides in from the left and stops in the middle.
        const float arrive = Smooth(t / 0.55f);
        // The plate goes from -0.15 to 0.5 of the width and is at rest from t = 0.55. It is drawn
        // after the lane and so lies over it.
        Nigiri(c, (-0.15f + 0.65f * arrive) * width, 0.66f * u, 0.12f * u);
        // The title drops in and settles.
        const float land = Smooth((t - 0.35f) / 0.45f);
        // The title starts after t = 0.35 and settles at t = 0.8. land moves the baseline from
        // 0.25 to 0.42 of the height and is also the opacity; at 0 the text work is skipped.
        if (land > 0) Title(c, language, 0.5f * width, (0.25f + 0.17f * land) * u, (language == "ja" ? 0.2f : 0.17f) * u, land);
        frames.push_back(c.ToPicture());
    }
    return frames;
}

Picture DrawKappa(int size) {
    Canvas c(size, size);
    // All places and radii are fractions of the size, so the figure scales as a whole. Later
    // ellipses cover earlier ones, which fixes the order of the parts.
    const float s = static_cast<float>(size);
    const Rgb green = Hex(0x5fb85a), dark = Hex(0x2f6e35), beak = Hex(0xf2c14e);
    c.Ellipse(0.5f * s, 0.78f * s, 0.30f * s, 0.20f * s, green);        // body
    c.Ellipse(0.5f * s, 0.82f * s, 0.18f * s, 0.12f * s, Hex(0xe9e3a8)); // belly
    c.Ellipse(0.5f * s, 0.42f * s, 0.30f * s, 0.27f * s, green);        // head
    for (int i = 0; i < 9; ++i) {                                        // hair around the dish
        // Nine tufts along a flat arc from 18 to 162 degrees, which puts them between about 0.27
        // and 0.73 of the width. The dish drawn next hides their middle.
        const float a = 3.1416f * (0.1f + 0.8f * i / 8.0f);
        c.Ellipse(0.5f * s - std::cos(a) * 0.24f * s, 0.22f * s - std::sin(a) * 0.02f * s, 0.05f * s, 0.07f * s, dark);
    }
    c.Ellipse(0.5f * s, 0.20f * s, 0.20f * s, 0.07f * s, Hex(0xf4f1e6));  // the dish on its head
    c.Ellipse(0.5f * s, 0.19f * s, 0.15f * s, 0.04f * s, Hex(0xd9e8f0));
    for (int side : {-1, 1}) {
        c.Ellipse(0.5f * s + side * 0.11f * s, 0.40f * s, 0.065f * s, 0.075f * s, Hex(0xffffff));
        // The pupil sits 0.10 from the middle against 0.11 for the white, so both eyes turn
        // slightly inwards.
        c.Ellipse(0.5f * s + side * 0.10f * s, 0.41f * s, 0.035f * s, 0.045f * s, Hex(0x202020));
        c.Ellipse(0.5f * s + side * 0.20f * s, 0.50f * s, 0.04f * s, 0.025f * s, Hex(0xff9aa2), 0.7f);  // cheeks
    }
    c.Ellipse(0.5f * s, 0.53f * s, 0.10f * s, 0.05f * s, beak);
    return c.ToPicture();
}

Picture DrawSkunk(int size) {
    Canvas c(size, size);
    const float s = static_cast<float>(size);
    const Rgb fur = Hex(0x3b3b48), white = Hex(0xf5f5f5);
    // The tail comes first so that the body and head cover its inner edge. The body is centred at
    // 0.45, which leaves room for the tail on the right.
    c.Ellipse(0.78f * s, 0.45f * s, 0.16f * s, 0.34f * s, fur);           // tail
    c.Ellipse(0.78f * s, 0.42f * s, 0.05f * s, 0.28f * s, white);
    c.Ellipse(0.45f * s, 0.78f * s, 0.26f * s, 0.20f * s, fur);            // body
    c.Ellipse(0.45f * s, 0.45f * s, 0.26f * s, 0.24f * s, fur);            // head
    for (int side : {-1, 1}) c.Ellipse(0.45f * s + side * 0.18f * s, 0.25f * s, 0.07f * s, 0.08f * s, fur);  // ears
    // The muzzle painted after this stripe covers its lower end.
    c.Ellipse(0.45f * s, 0.36f * s, 0.04f * s, 0.16f * s, white);          // stripe
    c.Ellipse(0.45f * s, 0.58f * s, 0.12f * s, 0.08f * s, Hex(0xd9d9e0)); // muzzle
    c.Ellipse(0.45f * s, 0.55f * s, 0.035f * s, 0.025f * s, Hex(0x111111));
    for (int side : {-1, 1}) {
        c.Ellipse(0.45f * s + side * 0.10f * s, 0.45f * s, 0.05f * s, 0.06f * s, white);
        c.Ellipse(0.45f * s + side * 0.09f * s, 0.46f * s, 0.028f * s, 0.036f * s, Hex(0x111111));
    }
    return c.ToPicture();
}

Picture DrawNigiri(int width, int height, uint32_t topping) {
    Canvas c(width, height);
    // The radii follow the width alone, while the vertical centres follow the height. A taller
    // picture therefore moves the rice and topping apart without making them thicker.
    const float s = 0.42f * static_cast<float>(width);
    c.Ellipse(0.5f * width, 0.60f * height, 0.78f * s, 0.30f * s, kRice);
    c.Ellipse(0.5f * width, 0.42f * height, 0.90f * s, 0.26f * s, Hex(topping));
    for (int i = -2; i <= 2; ++i)
        c.Ellipse(0.5f * width + i * 0.28f * s, 0.40f * height, 0.04f * s, 0.18f * s, kSalmonLine, 0.6f);
    return c.ToPicture();
}

Picture DrawFish(int width, int height) {
    Canvas c(width, height);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    c.Ellipse(0.45f * w, 0.5f * h, 0.36f * w, 0.30f * h, kSalmon);
    c.Ellipse(0.45f * w, 0.58f * h, 0.30f * w, 0.14f * h, kSalmonLine);
    // The tail is on the right and the eye on the left, so the fish faces left.
    c.Ellipse(0.86f * w, 0.5f * h, 0.12f * w, 0.26f * h, Hex(0xe56f45));
    c.Ellipse(0.22f * w, 0.42f * h, 0.04f * w, 0.06f * h, Hex(0x202020));
    return c.ToPicture();
}

// A rounded button or panel face.
Picture DrawPill(int width, int height, uint32_t fill, uint32_t edge) {
    Canvas c(width, height);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    c.RoundRect(0, 0, w, h, 0.5f * std::min(w, h), Hex(edge));
    // On a button wider than tall the two corners share a centre: at 360 by 120 the edge has
    // radius 60, the inset is 4.8 and the fill has radius 55.2, which leaves a rim of even width.
    c.RoundRect(0.04f * h, 0.04f * h, w - 0.04f * h, h - 0.04f * h, 0.46f * std::min(w, h), Hex(fill));
    // A faint white patch over the upper part lights the button from above without hiding the
    // fill.
    c.RoundRect(0.12f * h, 0.10f * h, w - 0.12f * h, 0.45f * h, 0.2f * std::min(w, h), Hex(0xffffff), 0.18f);
    return c.ToPicture();
}

Picture DrawPanel(int width, int height) {
    Canvas c(width, height);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    c.RoundRect(0, 0, w, h, 0.12f * h, kSoy);
    // The border is 8 pixels at any size, while the corners grow with the height.
    c.RoundRect(8, 8, w - 8, h - 8, 0.11f * h, kCream);
    return c.ToPicture();
}

// The operation guide's pointing hand: a white glove, index finger up, its tip at the top
// middle of the picture (the point the guide shows). Outlined so it reads on any scene.
Picture DrawGuideHand(int width, int height) {
    Canvas c(width, height);
    // The hand is laid out on a grid of 128 by 160 units; w and h are the pixels in one unit
    // across and down.
    const float w = static_cast<float>(width) / 128, h = static_cast<float>(height) / 160;
    const Rgb outline = Hex(0x2a1a12), glove = Hex(0xfffaf0), shade = Hex(0xe4dccb), cuff = Hex(0x3f8fd8);
    // The four numbers are read in two ways, depending on round, and r counts only for boxes.
    struct Shape {
        bool round;  // a rounded box, else an ellipse
        float a, b, cc, d, r;
    };
    // Rounded boxes as x0, y0, x1, y1, radius; ellipses as cx, cy, rx, ry.
    const Shape shapes[] = {
        {true, 52, 6, 76, 92, 12},     // the index finger
        {false, 82, 80, 13, 15, 0},    // the folded middle finger
        {false, 95, 90, 12, 14, 0},    // ring finger
        {false, 103, 102, 10, 12, 0},  // little finger
        {true, 34, 72, 108, 136, 24},  // the palm
        {false, 36, 100, 18, 12, 0},   // the thumb across it
        {true, 40, 130, 104, 156, 6},  // the cuff
    };
    // grow widens a shape by that many grid units on every side. A box's radius grows as well, so
    // the outline keeps an even distance around its corners.
    auto draw = [&](const Shape& k, float grow, Rgb colour) {
        if (k.round)
            c.RoundRect((k.a - grow) * w, (k.b - grow) * h, (k.cc + grow) * w, (k.d + grow) * h, (k.r + grow) * std::min(w, h), colour);
        else
            c.Ellipse(k.a * w, k.b * h, (k.cc + grow) * w, (k.d + grow) * h, colour);
    };
    // All outlines are painted before any face, so the faces hide the outlines between touching
    // parts and only the outer contour remains.
    for (const Shape& k : shapes) draw(k, 4, outline);
    // The loop stops before the last shape, which gets the cuff's colour below. The cuff must
    // therefore stay last in the list.
    for (size_t i = 0; i + 1 < std::size(shapes); ++i) draw(shapes[i], 0, glove);
    draw(shapes[std::size(shapes) - 1], 0, cuff);
    // Creases between the folded fingers and a shade along the palm's edge give it its shape.
    c.RoundRect(74 * w, 92 * h, 104 * w, 95 * h, 1.5f * w, outline, 0.55f);
    c.RoundRect(70 * w, 112 * h, 104 * w, 115 * h, 1.5f * w, outline, 0.45f);
    c.RoundRect(40 * w, 120 * h, 102 * w, 128 * h, 4 * w, shade, 0.8f);
    // A pale streak along the index finger, painted over its face.
    c.RoundRect(58 * w, 14 * h, 62 * w, 60 * h, 2 * w, Hex(0xffffff), 0.7f);
    return c.ToPicture();
}

// One glyph of the gauge ("0".."9", "%"), cream with a soy outline.
Picture DrawGaugeGlyph(const std::string& glyph, int width, int height) {
    Canvas c(width, height);
    const Face& face = FontFace("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 0);
    const auto mask = TextMask(c, face, glyph, 0.95f * height, 0.5f * width, 0.80f * height);
    // The outline is a sixteenth of the height and at least 2 pixels: 4 at height 64, and still 2
    // at height 24, where the division gives 1.
    const auto grown = Grow(c, mask, std::max(2, height / 16));
    Paint(c, grown, kSoy, 1);
    Paint(c, mask, kCream, 1);
    return c.ToPicture();
}

Picture DrawCaption(const std::string& text, const std::string& language, int width, int height) {
    Canvas c(width, height);
    const Face& face = language == "ja" ? FontFace("/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", 0)
                                        : FontFace("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 0);
    // The text's own width limits its size: a long line shrinks to fit.
    float size = 0.72f * height;
    // The text is centred at twice the width, the middle of this canvas. A line has to fit into
    // four picture widths at full size to be measured whole.
    const Canvas wide(width * 4, height);  // room to measure a line longer than the picture
    const auto probe = TextMask(wide, face, text, size, 2.0f * width, 0.75f * height);
    // These start crossed over, so a blank probe, from a missing font or an empty text, fails the
    // test below and leaves the size as it is.
    int left = wide.w, right = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < wide.w; ++x)
            if (probe[static_cast<size_t>(y) * wide.w + x] > 0) left = std::min(left, x), right = std::max(right, x);
    // Leaves 3% free on each side. In a picture 280 wide the limit is 263.2, so a line measured at
    // 400 pixels shrinks from 28.8 to about 19.
    if (right >= left && right - left > 0.94f * width) size *= 0.94f * width / static_cast<float>(right - left);
    // The baseline depends on the final size, so a shrunken line stays near the middle of the
    // height.
    const auto mask = TextMask(c, face, text, size, 0.5f * width, 0.5f * height + 0.36f * size);
    Paint(c, Grow(c, mask, std::max(1, height / 20)), kCream, 1);
    Paint(c, mask, kSoy, 1);
    return c.ToPicture();
}

// --- The album's and the theme shop's pictures ---------------------------------------------

// A stroke of `thickness` from (x0, y0) to (x1, y1) with round ends.
void Segment(Canvas& c, float x0, float y0, float x1, float y1, float thickness, Rgb colour, float alpha = 1) {
    const float r = thickness / 2;
    // The bounds take in the round ends and two pixels more for the soft edge.
    const int minX = static_cast<int>(std::min(x0, x1) - r - 2), maxX = static_cast<int>(std::max(x0, x1) + r + 2);
    const int minY = static_cast<int>(std::min(y0, y1) - r - 2), maxY = static_cast<int>(std::max(y0, y1) + r + 2);
    const float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    for (int y = minY; y <= maxY; ++y)
        for (int x = minX; x <= maxX; ++x) {
            const float px_ = x + 0.5f, py = y + 0.5f;
            // t is the nearest point along the stroke, from 0 to 1; the clamp is what makes the
            // ends round. A stroke of no length uses t = 0 and becomes a dot.
            const float t = len2 > 0 ? std::clamp(((px_ - x0) * dx + (py - y0) * dy) / len2, 0.0f, 1.0f) : 0;
            const float ex = px_ - (x0 + t * dx), ey = py - (y0 + t * dy);
            // For a stroke from (0, 0) to (10, 0) of thickness 4, the point (12, 0) is nearest to
            // the end, gives 2 - 2 = 0 and is half covered.
            const float d = std::sqrt(ex * ex + ey * ey) - r;
            c.Blend(x, y, colour, alpha * std::clamp(0.5f - d, 0.0f, 1.0f));
        }
}

// A filled triangle (no soft edge: the pictures are small and drawn at their size).
void Triangle(Canvas& c, float ax, float ay, float bx, float by, float cx, float cy, Rgb colour) {
    // Its sign tells on which side of the line from the first point to the second the third one
    // lies.
    auto edge = [](float x0, float y0, float x1, float y1, float x, float y) { return (x1 - x0) * (y - y0) - (y1 - y0) * (x - x0); };
    const int minX = static_cast<int>(std::min({ax, bx, cx})), maxX = static_cast<int>(std::max({ax, bx, cx})) + 1;
    const int minY = static_cast<int>(std::min({ay, by, cy})), maxY = static_cast<int>(std::max({ay, by, cy})) + 1;
    // The sign of the area gives the winding, and the test below follows it, so corners may be
    // passed in either order.
    const float area = edge(ax, ay, bx, by, cx, cy);
    for (int y = minY; y <= maxY; ++y)
        for (int x = minX; x <= maxX; ++x) {
            const float px_ = x + 0.5f, py = y + 0.5f;
            const float e0 = edge(ax, ay, bx, by, px_, py), e1 = edge(bx, by, cx, cy, px_, py), e2 = edge(cx, cy, ax, ay, px_, py);
            // Pixels exactly on an edge count as inside, so triangles that share an edge leave no
            // gap between them.
            if (area > 0 ? (e0 >= 0 && e1 >= 0 && e2 >= 0) : (e0 <= 0 && e1 <= 0 && e2 <= 0)) c.Blend(x, y, colour, 1);
        }
}

Rgb Mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

void Label(Canvas& c, const std::string& text, float size, float cx, float baseline, Rgb fill, Rgb edge) {
    const Face& face = FontFace("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 0);
    const auto mask = TextMask(c, face, text, size, cx, baseline);
    // The outline goes under the letters and is never thinner than a pixel.
    Paint(c, Grow(c, mask, std::max(1, static_cast<int>(size / 12))), edge, 1);
    Paint(c, mask, fill, 1);
}

// An album cell still to be earned: a cream tile with an empty plate and a question mark.
Picture DrawAlbumCell(int size) {
    Canvas c(size, size);
    const float s = static_cast<float>(size);
    c.RoundRect(0, 0, s, s, 0.14f * s, kWoodDark);
    c.RoundRect(0.04f * s, 0.04f * s, 0.96f * s, 0.96f * s, 0.12f * s, kCream);
    // Two flat ellipses, the upper one smaller and paler, make the plate; the question mark is
    // painted over it.
    c.Ellipse(0.5f * s, 0.62f * s, 0.36f * s, 0.14f * s, Hex(0xe6dcc4));
    c.Ellipse(0.5f * s, 0.60f * s, 0.28f * s, 0.09f * s, Hex(0xf4ecd8));
    Label(c, "?", 0.42f * s, 0.5f * s, 0.52f * s, Hex(0xd8c8a8), Hex(0xc0ab86));
    return c.ToPicture();
}

// What an earned photo sits on: a wooden board.
Picture DrawAlbumBoard(int size) {
    Canvas c(size, size);
    const float s = static_cast<float>(size);
    c.RoundRect(0, 0, s, s, 0.14f * s, kWoodDark);
    c.RoundRect(0.04f * s, 0.04f * s, 0.96f * s, 0.96f * s, 0.12f * s, kWood);
    // Four faint grooves at 0.2, 0.4, 0.6 and 0.8 of the height divide the board into five planks.
    for (int i = 1; i < 5; ++i) c.RoundRect(0.08f * s, i * 0.2f * s - 0.006f * s, 0.92f * s, i * 0.2f * s + 0.006f * s, 0.004f * s, kWoodDark, 0.35f);
    c.Ellipse(0.5f * s, 0.72f * s, 0.40f * s, 0.12f * s, Hex(0x000000), 0.15f);
    return c.ToPicture();
}

Picture DrawDot(int size, bool on) {
    Canvas c(size, size);
    const float s = static_cast<float>(size);
    // The unlit dot is the same disc in cream at 45% opacity, and only the lit one gets a
    // highlight, so both states line up when swapped.
    c.Ellipse(0.5f * s, 0.5f * s, 0.44f * s, 0.44f * s, on ? kRed : kCream, on ? 1.0f : 0.45f);
    if (on) c.Ellipse(0.42f * s, 0.40f * s, 0.14f * s, 0.12f * s, Hex(0xffffff), 0.45f);
    return c.ToPicture();
}

// The stamp of a complete page: a red seal.
Picture DrawStamp(int size) {
    Canvas c(size, size);
    const float s = static_cast<float>(size);
    c.Ellipse(0.5f * s, 0.5f * s, 0.47f * s, 0.47f * s, kRed, 0.92f);
    // The cream disc between the two red ones leaves a ring: red to 0.47, cream to 0.41 and red
    // again within 0.37.
    c.Ellipse(0.5f * s, 0.5f * s, 0.41f * s, 0.41f * s, kCream);
    c.Ellipse(0.5f * s, 0.5f * s, 0.37f * s, 0.37f * s, kRed, 0.92f);
    Label(c, "COMPLETE", 0.15f * s, 0.5f * s, 0.56f * s, kCream, kRed);
    return c.ToPicture();
}

// A round button with an arrow (pointing right, or left when `left`).
Picture DrawArrowButton(int size, bool left) {
    Canvas c(size, size);
    const float s = static_cast<float>(size);
    c.Ellipse(0.5f * s, 0.5f * s, 0.46f * s, 0.46f * s, kSoy);
    c.Ellipse(0.5f * s, 0.5f * s, 0.40f * s, 0.40f * s, kSalmon);
    // The tip is on the side the arrow points to, and the two places keep the triangle's centre of
    // mass close to the middle of the button in both directions.
    const float tip = left ? 0.30f * s : 0.72f * s, back = left ? 0.62f * s : 0.40f * s;
    // The left arrow runs round its corners the other way from the right one, which Triangle
    // allows.
    Triangle(c, tip, 0.5f * s, back, 0.28f * s, back, 0.72f * s, kCream);
    return c.ToPicture();
}

Picture DrawCloseButton(int size) {
    Canvas c(size, size);
    const float s = static_cast<float>(size);
    c.Ellipse(0.5f * s, 0.5f * s, 0.46f * s, 0.46f * s, kSoy);
    c.Ellipse(0.5f * s, 0.5f * s, 0.40f * s, 0.40f * s, kRed);
    Segment(c, 0.33f * s, 0.33f * s, 0.67f * s, 0.67f * s, 0.11f * s, kCream);
    Segment(c, 0.67f * s, 0.33f * s, 0.33f * s, 0.67f * s, 0.11f * s, kCream);
    return c.ToPicture();
}

Picture DrawCoin(int size) {
    Canvas c(size, size);
    const float s = static_cast<float>(size);
    c.Ellipse(0.5f * s, 0.5f * s, 0.46f * s, 0.46f * s, Hex(0xb7861f));
    c.Ellipse(0.5f * s, 0.5f * s, 0.39f * s, 0.39f * s, Hex(0xf5c542));
    // The hole is painted in the rim's colour and is not transparent.
    c.RoundRect(0.40f * s, 0.34f * s, 0.60f * s, 0.66f * s, 0.04f * s, Hex(0xb7861f));  // the hole of an old coin
    c.Ellipse(0.38f * s, 0.32f * s, 0.10f * s, 0.07f * s, Hex(0xffffff), 0.5f);
    return c.ToPicture();
}

// A button of an owned theme: green, with a tick.
Picture DrawOwnedButton(int width, int height) {
    Picture p = DrawPill(width, height, 0x5fb85a, 0x24502a);
    Canvas c(width, height);
    // Brings the finished pill back onto a canvas so that strokes can be added. Both arrays hold
    // width * height * 4 channels in the same order, so one index serves both.
    for (size_t i = 0; i < p.rgba.size(); ++i) c.px[i] = p.rgba[i] / 255.0f;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // The two strokes share the point at 0.68 of the height, where their round ends join. Offsets
    // are in heights from the middle, so the tick keeps its shape on a wide button.
    Segment(c, 0.5f * w - 0.22f * h, 0.52f * h, 0.5f * w - 0.06f * h, 0.68f * h, 0.12f * h, kCream);
    Segment(c, 0.5f * w - 0.06f * h, 0.68f * h, 0.5f * w + 0.26f * h, 0.30f * h, 0.12f * h, kCream);
    return c.ToPicture();
}

// How a theme dresses the restaurant, as the shop shows it: the wall and doors in the theme's
// colour, its ornaments, the counter with a plate on the lane.
struct ThemeLook {
    // The name becomes part of the picture's file name, so changing it changes the resource's
    // path.
    const char* name;
    uint32_t wall, accent;
    int ornament;  // 0 waves, 1 sushi, 2 stars and stripes, 3 palms, 4 snow, 5 leaves, 6 towers, 7 rings, 8 planets, 9 dunes, 10 ghosts
};
// Walls and accents as the counter wears them (tools/content/counter_themes.py).
const ThemeLook kThemeLooks[] = {
    {"Default", 0xEDE2CA, 0x8a5a2e, 0},  {"Sushi", 0xF7EBD3, 0xd7332f, 1},   {"Freedom", 0xD6E2F0, 0x23355e, 2},
    {"Tropical", 0x7FD6C9, 0xff7a4a, 3}, {"Ice", 0xBFE6FA, 0x6fa9cf, 4},     {"Jungle", 0x4F7D3A, 0xf2d04a, 5},
    {"Castle", 0xA8A39A, 0x7a2430, 6},   {"Future", 0x2E3A58, 0xff3fd2, 7},  {"Universe", 0x1E1A3E, 0xffe66e, 8},
    {"Desert", 0xE6B880, 0xf25c2a, 9},   {"Horror", 0x4E4452, 0x7cff4a, 10},
};

// Draws the look's ornament around (x, y). r sets the scale and is not a limit: the noren waves
// reach 1.4 r to each side and the outermost planet dots 1.6 r and more. A number without a case
// draws nothing.
void Ornament(Canvas& c, const ThemeLook& look, float x, float y, float r) {
    const Rgb a = Hex(look.accent);
    switch (look.ornament) {
        case 0:  // noren waves
            for (int i = -1; i <= 1; ++i) c.Ellipse(x + i * r * 0.9f, y, r * 0.5f, r * 0.5f, a, 0.8f);
            break;
        case 1: Nigiri(c, x, y, r * 0.8f); break;
        case 2:
            for (int i = 0; i < 5; ++i) {
                // The points are 72 degrees apart and start at -90 degrees, which is up because y
                // grows downwards. u is the notch 36 degrees further on, at 0.4 of the radius; two
                // triangles from the centre make up each arm.
                const float t = i * 1.2566f - 1.5708f, u = t + 0.6283f;
                Triangle(c, x, y, x + r * std::cos(t), y + r * std::sin(t), x + 0.4f * r * std::cos(u), y + 0.4f * r * std::sin(u), a);
                Triangle(c, x, y, x + 0.4f * r * std::cos(u), y + 0.4f * r * std::sin(u), x + r * std::cos(t + 1.2566f), y + r * std::sin(t + 1.2566f), a);
            }
            break;
        case 3:  // a palm
            c.RoundRect(x - 0.08f * r, y - 0.2f * r, x + 0.08f * r, y + 1.2f * r, 0.05f * r, kWoodDark);
            for (int i = -2; i <= 2; ++i) c.Ellipse(x + i * 0.35f * r, y - 0.25f * r + std::abs(i) * 0.15f * r, 0.42f * r, 0.16f * r, Hex(0x2e8a4a));
            break;
        case 4:  // a snow crystal
            for (int i = 0; i < 3; ++i) {
                // Three strokes through the centre, 60 degrees apart, make six arms.
                const float t = i * 1.0472f;
                Segment(c, x - r * std::cos(t), y - r * std::sin(t), x + r * std::cos(t), y + r * std::sin(t), 0.14f * r, a);
            }
            break;
        case 5: c.Ellipse(x, y, 0.9f * r, 0.45f * r, a); c.Ellipse(x + 0.5f * r, y - 0.5f * r, 0.6f * r, 0.3f * r, Hex(0x3f8a3f)); break;
        case 6:  // a tower with its battlements
            c.RoundRect(x - 0.45f * r, y - 0.6f * r, x + 0.45f * r, y + r, 0.02f * r, a);
            for (int i = -1; i <= 1; ++i) c.RoundRect(x + i * 0.3f * r - 0.1f * r, y - 0.85f * r, x + i * 0.3f * r + 0.1f * r, y - 0.55f * r, 0.01f * r, a);
            c.RoundRect(x - 0.12f * r, y + 0.3f * r, x + 0.12f * r, y + r, 0.1f * r, Hex(0x2a2030));
            break;
        case 7:
            c.Ellipse(x, y, r, r, a, 0.9f);
            // The gap between the rings is a disc in the flat wall colour and not a hole, so it
            // does not follow a gradient behind it.
            c.Ellipse(x, y, 0.7f * r, 0.7f * r, Hex(look.wall));
            c.Ellipse(x, y, 0.35f * r, 0.35f * r, a);
            break;
        case 8:
            c.Ellipse(x, y, 0.6f * r, 0.6f * r, a);
            c.Ellipse(x, y, 1.1f * r, 0.22f * r, Hex(0xff8a5c), 0.8f);
            for (int i = 0; i < 4; ++i) c.Ellipse(x - 1.6f * r + i * 1.1f * r, y - 0.9f * r + (i % 2) * 1.6f * r, 0.08f * r, 0.08f * r, kCream);
            break;
        case 9: c.Ellipse(x, y + 0.4f * r, 1.3f * r, 0.5f * r, a); c.Ellipse(x + 0.5f * r, y - 0.6f * r, 0.35f * r, 0.35f * r, Hex(0xf6cf3f)); break;
        case 10:  // a little ghost
            c.Ellipse(x, y - 0.2f * r, 0.6f * r, 0.6f * r, kCream, 0.9f);
            c.RoundRect(x - 0.6f * r, y - 0.2f * r, x + 0.6f * r, y + 0.7f * r, 0.05f * r, kCream, 0.9f);
            c.Ellipse(x - 0.22f * r, y - 0.25f * r, 0.1f * r, 0.14f * r, Hex(0x202020));
            c.Ellipse(x + 0.22f * r, y - 0.25f * r, 0.1f * r, 0.14f * r, Hex(0x202020));
            break;
    }
}

Picture DrawThemePreview(const ThemeLook& look, int width, int height) {
    Canvas c(width, height);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const Rgb wall = Hex(look.wall), dark = Mix(wall, Hex(0x000000), 0.25f), light = Mix(wall, Hex(0xffffff), 0.35f);
    c.RoundRect(0, 0, w, h, 0.06f * h, kSoy);
    // The room is painted on a canvas of its own, so that parts reaching to the edge can be cut
    // off before they cover the border already on c.
    Canvas room(width, height);
    room.VerticalGradient(light, wall);
    // Two sliding doors with their lattice.
    for (int d = 0; d < 2; ++d) {
        // The doors cover 0.10 to 0.48 and 0.52 to 0.90 of the width, and an ornament is placed
        // near the middle of each.
        const float x0 = (0.10f + d * 0.42f) * w, x1 = x0 + 0.38f * w;
        room.RoundRect(x0, 0.10f * h, x1, 0.62f * h, 0.01f * h, dark);
        room.RoundRect(x0 + 0.012f * w, 0.12f * h, x1 - 0.012f * w, 0.60f * h, 0.01f * h, light);
        // The lattice bars are 3 pixels thick at any size, while their spacing follows the door.
        for (int i = 1; i < 4; ++i) room.RoundRect(x0 + i * (x1 - x0) / 4 - 1.5f, 0.12f * h, x0 + i * (x1 - x0) / 4 + 1.5f, 0.60f * h, 1, dark, 0.7f);
        for (int i = 1; i < 3; ++i) room.RoundRect(x0, 0.12f * h + i * 0.16f * h - 1.5f, x1, 0.12f * h + i * 0.16f * h + 1.5f, 1, dark, 0.7f);
    }
    Ornament(room, look, 0.30f * w, 0.34f * h, 0.10f * h);
    Ornament(room, look, 0.72f * w, 0.34f * h, 0.10f * h);
    // The counter, the lane and a plate.
    room.RoundRect(0, 0.64f * h, w, 0.74f * h, 0, kLane);
    room.RoundRect(0, 0.74f * h, w, h, 0, kWood);
    room.RoundRect(0, 0.74f * h, w, 0.76f * h, 0, kWoodDark);
    // Drawn after the counter and the lane, so the plate lies over both.
    Nigiri(room, 0.5f * w, 0.62f * h, 0.08f * h);
    // Framed by the soy border.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // At a height of 340 the border is 8.5 pixels. The room's square corners still fall
            // inside the frame's rounded ones, because the inset is small beside the frame's
            // radius of 0.06 of the height.
            const float inset = 0.025f * h;
            if (x < inset || y < inset || x >= w - inset || y >= h - inset) continue;
            const float* p = &room.px[(static_cast<size_t>(y) * width + x) * 4];
            c.Blend(x, y, {p[0], p[1], p[2]}, p[3]);
        }
    return c.ToPicture();
}

// Expects width * height * 4 bytes, top row first, and returns the PNG file's bytes. Callers can
// keep to that row order, as the flip for the texture happens here.
std::string EncodePng(const Picture& p) {
    // The runtime's encoder (libdeflate): the bake draws many large pictures.
    rt::Texture2D texture(p.width, p.height);
    auto& px = texture.mutablePixels();
    for (int y = 0; y < p.height; ++y)  // textures count rows from the bottom
        for (int x = 0; x < p.width; ++x) {
            // Texture row 0 reads the picture's last row.
            const uint8_t* c = &p.rgba[(static_cast<size_t>(p.height - 1 - y) * p.width + x) * 4];
            px[static_cast<size_t>(y) * p.width + x] = {c[0], c[1], c[2], c[3]};
        }
    const auto png = rt::ImageConversion::EncodeToPNG(texture);
    return std::string(png.begin(), png.end());
}

namespace {
// The frames in one picture, `columns` to a row in reading order (a picture stays within 4096
// pixels a side), and the clip file that describes them.
// --- The interface's buttons and icons ------------------------------------------------------

// A button face to be sliced (the images keep its 48-pixel corners): a rounded body on a darker
// lip, lit from the top.
Picture DrawButtonFace(int size, uint32_t fill, uint32_t edge) {
    Canvas c(size, size);
    // At 128 pixels the radius is about 42, so the rounding stays within the 48-pixel corners.
    const float s = static_cast<float>(size), r = 0.33f * s;
    c.RoundRect(0, 0.03f * s, s, s, r, Hex(edge));
    // The body ends at 0.90 of the height and the edge colour goes on to the bottom, which makes
    // the lip.
    c.RoundRect(0.025f * s, 0.025f * s, 0.975f * s, 0.90f * s, r - 0.025f * s, Hex(fill));
    c.RoundRect(0.08f * s, 0.06f * s, 0.92f * s, 0.42f * s, 0.22f * s, Hex(0xffffff), 0.22f);
    return c.ToPicture();
}

// White-cream symbols with a dark drop shadow, drawn twice: shadow, then face.
enum class Icon { Home, Themes, Album, Replay, Back, Done };

// Draws an icon on a unit square scaled by s and moved down by dy. With shadow set, inner details
// take the ink colour or are left out, so the first pass is a plain silhouette.
void IconShape(Canvas& c, Icon icon, float s, float dy, Rgb ink, bool shadow) {
    auto Y = [&](float v) { return v * s + dy; };
    auto X = [&](float v) { return v * s; };
    const Rgb inner = shadow ? ink : Hex(0xc98b4f);
    switch (icon) {
        case Icon::Home:
            Triangle(c, X(0.12f), Y(0.50f), X(0.50f), Y(0.14f), X(0.88f), Y(0.50f), ink);
            c.RoundRect(X(0.24f), Y(0.44f), X(0.76f), Y(0.86f), 0.04f * s, ink);
            c.RoundRect(X(0.42f), Y(0.60f), X(0.58f), Y(0.86f), 0.03f * s, inner);
            break;
        case Icon::Themes: {
            c.Ellipse(X(0.5f), Y(0.52f), 0.40f * s, 0.33f * s, ink);
            const uint32_t dots[4] = {0xe8553f, 0x3f8fd8, 0x5fb85a, 0xf5c542};
            const float at[4][2] = {{0.30f, 0.42f}, {0.46f, 0.32f}, {0.64f, 0.36f}, {0.70f, 0.54f}};
            for (int i = 0; i < 4; ++i) c.Ellipse(X(at[i][0]), Y(at[i][1]), 0.075f * s, 0.075f * s, shadow ? ink : Hex(dots[i]));
            c.Ellipse(X(0.40f), Y(0.66f), 0.08f * s, 0.07f * s, shadow ? ink : Hex(0xd9c7a6));
            break;
        }
        case Icon::Album:
            c.RoundRect(X(0.16f), Y(0.16f), X(0.84f), Y(0.84f), 0.06f * s, ink);
            c.RoundRect(X(0.26f), Y(0.26f), X(0.74f), Y(0.64f), 0.03f * s, shadow ? ink : Hex(0x8fd0f0));
            // This little picture lies within the frame already painted in ink, so the shadow pass
            // does not need it.
            if (!shadow) {
                Triangle(c, X(0.28f), Y(0.64f), X(0.46f), Y(0.40f), X(0.62f), Y(0.64f), Hex(0x5fb85a));
                c.Ellipse(X(0.62f), Y(0.36f), 0.05f * s, 0.05f * s, Hex(0xf5c542));
                Segment(c, X(0.30f), Y(0.74f), X(0.70f), Y(0.74f), 0.04f * s, Hex(0xc98b4f));
            }
            break;
        case Icon::Replay: {
            const float cx = 0.5f * s, cy = 0.52f * s, rr = 0.28f * s;
            // The arc covers 4.7 of the 6.28 radians in a full turn and leaves a gap of about a
            // quarter on the right.
            const float from = 0.9f, to = 5.6f;  // radians, clockwise from the right in picture space
            // Short strokes of about 11 degrees each stand in for the curve; their round ends hide
            // the joints.
            for (int i = 0; i < 24; ++i) {
                const float a0 = from + (to - from) * i / 24.0f, a1 = from + (to - from) * (i + 1) / 24.0f;
                Segment(c, cx + rr * std::cos(a0), cy + dy + rr * std::sin(a0), cx + rr * std::cos(a1), cy + dy + rr * std::sin(a1),
                        0.12f * s, ink);
            }
            // The arrowhead is set around the arc's end point, at the upper right, so it follows
            // when the end angle is changed.
            const float ex = cx + rr * std::cos(to), ey = cy + dy + rr * std::sin(to);
            Triangle(c, ex - 0.14f * s, ey - 0.06f * s, ex + 0.12f * s, ey - 0.10f * s, ex + 0.02f * s, ey + 0.14f * s, ink);
            break;
        }
        case Icon::Back:
            Segment(c, X(0.34f), Y(0.5f), X(0.80f), Y(0.5f), 0.14f * s, ink);
            Triangle(c, X(0.14f), Y(0.5f), X(0.46f), Y(0.22f), X(0.46f), Y(0.78f), ink);
            break;
        case Icon::Done:
            Segment(c, X(0.20f), Y(0.52f), X(0.42f), Y(0.74f), 0.15f * s, ink);
            Segment(c, X(0.42f), Y(0.74f), X(0.80f), Y(0.28f), 0.15f * s, ink);
            break;
    }
}

Picture DrawIcon(Icon icon, int size) {
    Canvas c(size, size);
    const float s = static_cast<float>(size);
    // The shadow lies 4.5% of the size lower, about 4 pixels at 96. It must come first, or it
    // would cover the face.
    IconShape(c, icon, s, 0.045f * s, Hex(0x2a1d14), true);
    IconShape(c, icon, s, 0, Hex(0xfff8ea), false);
    return c.ToPicture();
}

// Adds two entries to out: the sheet with all frames, and the clip's JSON, which refers to the
// sheet by the same path it is stored under. columns must be at least 1.
void AddClip(std::map<std::string, std::string>& out, const std::string& name, int width, int height, int frameCount,
             float frameRate, int columns, const std::string& language) {
    const auto frames = DrawSplashFrames(width, height, frameCount, language);
    // Rounds up so that a last row only partly filled still gets its space. 24 frames in 4 columns
    // make 6 rows, and at 480 by 270 a sheet of 1920 by 1620.
    const int rows = (frameCount + columns - 1) / columns;
    Picture sheet{width * columns, height * rows, std::vector<uint8_t>(static_cast<size_t>(width * columns) * height * rows * 4, 0)};
    for (int i = 0; i < frameCount; ++i) {
        // Frame 5 in 4 columns lands in column 1 of row 1, counting from 0.
        const int col = i % columns, row = i / columns;
        for (int y = 0; y < height; ++y) {
            const auto* src = &frames[static_cast<size_t>(i)].rgba[static_cast<size_t>(y) * width * 4];
            auto* dst = &sheet.rgba[(static_cast<size_t>(row * height + y) * sheet.width + static_cast<size_t>(col * width)) * 4];
            std::copy(src, src + width * 4, dst);
        }
    }
    const std::string picture = "Movies/" + name + ".png";
    out[picture] = EncodePng(sheet);
    char json[256];
    // The path goes in unescaped and the text has to fit 256 bytes with its terminator, as
    // snprintf cuts off the rest; names should stay short and plain.
    std::snprintf(json, sizeof json, "{\"frameRate\": %g, \"frameCount\": %d, \"columns\": %d, \"frames\": \"%s\"}\n", frameRate,
                  frameCount, columns, picture.c_str());
    out["Movies/" + name + ".json"] = json;
}
}  // namespace

// Draws every picture and returns the file contents keyed by resource path, without writing to
// disk. The paths carry meaning for whoever loads them, so a renamed key is a renamed resource.
std::map<std::string, std::string> TitleArtResources() {
    std::map<std::string, std::string> out;
    // Each clip has 24 frames at 12 a second, so it lasts two seconds. The sizes and languages
    // differ only in resolution and title, and the ".ja" ending marks the Japanese ones.
    AddClip(out, "Splash.hd", 480, 270, 24, 12, 4, "en");
    AddClip(out, "Splash.low", 320, 180, 24, 12, 4, "en");
    AddClip(out, "Splash.hd.ja", 480, 270, 24, 12, 4, "ja");
    AddClip(out, "Splash.low.ja", 320, 180, 24, 12, 4, "ja");
    out["Title/logo_e.png"] = EncodePng(DrawTitleLogo("en", 640, 200));
    out["Title/logo_j.png"] = EncodePng(DrawTitleLogo("ja", 640, 200));
    out["Title/kappa.png"] = EncodePng(DrawKappa(256));
    out["Title/skunk.png"] = EncodePng(DrawSkunk(256));
    // These four share one drawing and differ only in the topping's colour.
    out["Title/sushi_salmon.png"] = EncodePng(DrawNigiri(128, 96, 0xff8a5c));
    out["Title/sushi_tuna.png"] = EncodePng(DrawNigiri(128, 96, 0xc8323c));
    out["Title/sushi_egg.png"] = EncodePng(DrawNigiri(128, 96, 0xf6cf3f));
    out["Title/sushi_wasabi.png"] = EncodePng(DrawNigiri(128, 96, 0x8fcf5a));
    out["Title/fish.png"] = EncodePng(DrawFish(128, 80));
    out["Title/button_start.png"] = EncodePng(DrawPill(360, 120, 0xe8553f, 0x5a1e12));
    out["Title/button_yes.png"] = EncodePng(DrawPill(240, 96, 0x5fb85a, 0x24502a));
    out["Title/button_no.png"] = EncodePng(DrawPill(240, 96, 0x8f887d, 0x3e3a35));
    out["Title/button_back.png"] = EncodePng(DrawPill(200, 80, 0x3f8fd8, 0x123a5a));
    out["Title/dialog_frame.png"] = EncodePng(DrawPanel(640, 400));
    out["Title/guide_hand.png"] = EncodePng(DrawGuideHand(128, 160));
    for (int d = 0; d <= 9; ++d) out["Title/DL_" + std::to_string(d) + ".png"] = EncodePng(DrawGaugeGlyph(std::to_string(d), 48, 64));
    // The percent sign is wider than the digits and is spelled out in the file name.
    out["Title/DL_percent.png"] = EncodePng(DrawGaugeGlyph("%", 56, 64));
    out["Album/cell_empty.png"] = EncodePng(DrawAlbumCell(160));
    out["Album/cell_board.png"] = EncodePng(DrawAlbumBoard(160));
    out["Album/dot_on.png"] = EncodePng(DrawDot(32, true));
    out["Album/dot_off.png"] = EncodePng(DrawDot(32, false));
    out["Album/stamp.png"] = EncodePng(DrawStamp(220));
    out["Menu/button_next.png"] = EncodePng(DrawArrowButton(96, false));
    out["Menu/button_prev.png"] = EncodePng(DrawArrowButton(96, true));
    out["Menu/button_close.png"] = EncodePng(DrawCloseButton(96));
    out["Shop/coin.png"] = EncodePng(DrawCoin(64));
    out["Shop/button_buy.png"] = EncodePng(DrawPill(300, 96, 0xf5a623, 0x7a4a10));
    out["Shop/button_owned.png"] = EncodePng(DrawOwnedButton(300, 96));
    // One preview for each entry of kThemeLooks, so a theme added there gets its picture without a
    // change here.
    for (const auto& look : kThemeLooks) out[std::string("Shop/theme_") + look.name + ".png"] = EncodePng(DrawThemePreview(look, 560, 340));
    const std::pair<const char*, std::pair<uint32_t, uint32_t>> faces[] = {
        {"blue", {0x3d7fd0, 0x1d3f70}}, {"red", {0xc63d32, 0x5e1a0e}},  {"green", {0x4caf50, 0x1f5a22}},
        {"purple", {0x8e54c0, 0x432060}}, {"orange", {0xe09a3a, 0x7a4a10}}, {"dark", {0x465064, 0x1a1f2a}}};
    // The pair holds the body's colour first and the darker edge second, the order DrawButtonFace
    // expects.
    for (const auto& [name, colours] : faces)
        out[std::string("UI/button_") + name + ".png"] = EncodePng(DrawButtonFace(128, colours.first, colours.second));
    const std::pair<const char*, Icon> icons[] = {{"home", Icon::Home}, {"themes", Icon::Themes}, {"album", Icon::Album},
                                                  {"replay", Icon::Replay}, {"back", Icon::Back}, {"done", Icon::Done}};
    for (const auto& [name, icon] : icons) out[std::string("UI/icon_") + name + ".png"] = EncodePng(DrawIcon(icon, 96));
    return out;
}

}  // namespace bake
