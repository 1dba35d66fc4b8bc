/*
 * Draws a bar or line chart into a pixel buffer and saves it as a PNG. Bars and Lines only store
 * the data and choose the kind; Draw then puts grid, data, axes and legend on a Canvas, later
 * strokes covering earlier ones, and Write encodes the result. The value axis is stretched to a
 * whole number of round steps, and one mapping places the values on it. Rows run bottom-up
 * throughout, so a larger y is higher in the picture.
 */
#include "game/sim/Chart.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <memory>

#include "runtime/core/Log.h"
#include "runtime/platform/DataDirectory.h"
#include "runtime/render/ImageConversion.h"
#include "runtime/render/Texture2D.h"
#include "runtime/ui/Font.h"
#include "runtime/ui/PixelTexture.h"
#include "runtime/ui/Utf8.h"

namespace sushi {
namespace {

using rt::Color32;

constexpr Color32 kBackground{255, 255, 255, 255};
constexpr Color32 kInk{40, 40, 40, 255};
constexpr Color32 kGrid{225, 225, 225, 255};

// Pixels with y up, as textures keep them.
class Canvas {
public:
    Canvas(int w, int h) : w(w), h(h), px(static_cast<size_t>(w) * h, kBackground) {}
    // `a` is the share of the new colour: at 0 or below nothing changes, above 1 it counts as 1.
    // Line relies on both, as it passes unclamped values. Points off the canvas are dropped, so
    // callers need not clip.
    void Blend(int x, int y, Color32 c, float a) {
        if (x < 0 || y < 0 || x >= w || y >= h || a <= 0) return;
        Color32& d = px[static_cast<size_t>(y) * w + x];
        a = std::min(a, 1.0f);
        d.r = static_cast<uint8_t>(std::lround(d.r + (c.r - d.r) * a));
        d.g = static_cast<uint8_t>(std::lround(d.g + (c.g - d.g) * a));
        d.b = static_cast<uint8_t>(std::lround(d.b + (c.b - d.b) * a));
    }
    // The corners may come in either order and the far edge is excluded: x from 10 to 12 fills
    // columns 10 and 11. Equal corners fill nothing, so a bar of value 0 leaves no mark.
    void Fill(int x0, int y0, int x1, int y1, Color32 c) {
        for (int y = std::max(0, std::min(y0, y1)); y < std::min(h, std::max(y0, y1)); ++y)
            for (int x = std::max(0, std::min(x0, x1)); x < std::min(w, std::max(x0, x1)); ++x) px[static_cast<size_t>(y) * w + x] = c;
    }
    // A line `width` pixels wide, its edges smoothed.
    void Line(float x0, float y0, float x1, float y1, Color32 c, float width) {
        const float minX = std::min(x0, x1) - width, maxX = std::max(x0, x1) + width;
        const float minY = std::min(y0, y1) - width, maxY = std::max(y0, y1) + width;
        const float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
        for (int y = static_cast<int>(minY); y <= static_cast<int>(maxY); ++y)
            for (int x = static_cast<int>(minX); x <= static_cast<int>(maxX); ++x) {
                const float px0 = static_cast<float>(x) + 0.5f - x0, py0 = static_cast<float>(y) + 0.5f - y0;
                // The nearest point of the segment, 0 at its start and 1 at its end. A segment of
                // no length is treated as its start point, which avoids dividing by 0.
                const float t = len2 > 0 ? std::clamp((px0 * dx + py0 * dy) / len2, 0.0f, 1.0f) : 0.0f;
                const float ex = px0 - t * dx, ey = py0 - t * dy;
                // For a width of 2 the value is 1.5 on the line, 0.5 one pixel away and 0 at 1.5
                // pixels, so the edge fades over one pixel.
                Blend(x, y, c, width / 2 + 0.5f - std::sqrt(ex * ex + ey * ey));
            }
    }
    // Text with its left end (or centre, or right end) at x and its baseline at y; its width.
    float Text(const std::string& s, float x, float y, int size, Color32 c, int align = -1, bool measureOnly = false) {
        rt::Font* font = Font();
        if (!font) return 0;
        std::vector<int> glyphs;
        for (char32_t cp : rt::DecodeUtf8(s)) glyphs.push_back(font->GlyphIndex(cp));
        float width = 0;
        for (int g : glyphs) width += font->Advance(g, static_cast<float>(size));
        if (measureOnly) return width;
        float pen = align < 0 ? x : align == 0 ? x - width / 2 : x - width;
        for (int g : glyphs) {
            const rt::Font::Glyph& glyph = font->Rasterize(g, size);
            if (glyph.ok && glyph.page) {
                const auto& page = glyph.page->pixels();
                const int pw = glyph.page->width();
                const int gx = static_cast<int>(std::lround(pen + glyph.left)), gy = static_cast<int>(std::lround(y + glyph.bottom));
                for (int row = 0; row < static_cast<int>(glyph.atlasRect.height); ++row)
                    for (int col = 0; col < static_cast<int>(glyph.atlasRect.width); ++col) {
                        // The fourth byte of a four-byte pixel serves as the coverage of the glyph
                        // there.
                        const size_t at = (static_cast<size_t>(glyph.atlasRect.y + row) * pw + static_cast<size_t>(glyph.atlasRect.x + col)) * 4 + 3;
                        Blend(gx + col, gy + row, c, page[at] / 255.0f);
                    }
            }
            pen += font->Advance(g, static_cast<float>(size));
        }
        return width;
    }
    static rt::Font* Font() {
        // Fetched on the first call and shared by all charts. Without it Text draws nothing and
        // returns 0.
        static std::shared_ptr<rt::Font> font = rt::Font::Get("DejaVuSans");
        return font.get();
    }
    int w, h;
    std::vector<Color32> px;
};

// A round step for about five ticks up to `top`.
double TickStep(double top) {
    if (top <= 0) return 1;
    // For a top of 230 the raw step is 46 and the power 10; 5 * 10 is the first candidate not
    // below it, so ticks are 50 apart.
    const double raw = top / 5, power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (raw <= m * power) return m * power;
    // Reached only if rounding in the logarithm leaves `raw` a little above ten powers.
    return 10 * power;
}

std::string TickText(double v) { return std::fabs(v - std::round(v)) < 1e-9 ? fmt::format("{:.0f}", v) : fmt::format("{:g}", v); }

}  // namespace

const Color32 Chart::kPalette[6] = {{52, 101, 164, 255}, {230, 120, 40, 255}, {78, 154, 6, 255},
                                    {204, 0, 0, 255},    {117, 80, 123, 255}, {143, 89, 2, 255}};

Chart::Chart(int width, int height, std::string title) : _w(width), _h(height), _title(std::move(title)) {}

void Chart::Bars(std::vector<std::string> categories, std::vector<Series> series, std::string yLabel) {
    _bars = true;
    _categories = std::move(categories);
    _series = std::move(series);
    _yLabel = std::move(yLabel);
}

// A `yMax` of 0 or less makes Draw take the top from the largest value.
void Chart::Lines(std::vector<double> xs, std::vector<Series> series, std::string xLabel, std::string yLabel, double yMax) {
    _bars = false;
    _xs = std::move(xs);
    _series = std::move(series);
    _xLabel = std::move(xLabel);
    _yLabel = std::move(yLabel);
    _yMax = yMax;
}

std::vector<Color32> Chart::Draw() const {
    Canvas c(_w, _h);
    const int left = 70, right = 20, bottom = _bars ? 70 : 55, top = 60;
    const int x0 = left, x1 = _w - right, y0 = bottom, y1 = _h - top;
    c.Text(_title, static_cast<float>(_w) / 2, static_cast<float>(_h - 30), 18, kInk, 0);

    double yMax = _yMax;
    if (yMax <= 0)
        for (const auto& s : _series)
            for (double v : s.values) yMax = std::max(yMax, v);
    const double step = TickStep(yMax);
    // With a largest value of 230 and a step of 50 the axis ends at 250. When every value is 0 the
    // step is 1 and so is the top, which keeps the division in Y valid.
    yMax = std::max(step, std::ceil(yMax / step) * step);
    auto Y = [&](double v) { return static_cast<float>(y0 + (y1 - y0) * (v / yMax)); };
    // The extra half step keeps the top grid line when repeated adding of a fractional step drifts
    // past `yMax`.
    for (double v = 0; v <= yMax + step / 2; v += step) {
        const float y = Y(v);
        c.Line(static_cast<float>(x0), y, static_cast<float>(x1), y, kGrid, 1);
        c.Text(TickText(v), static_cast<float>(x0 - 8), y - 4, 12, kInk, 1);
    }
    c.Text(_yLabel, static_cast<float>(x0), static_cast<float>(y1 + 12), 12, kInk);

    if (_bars && !_categories.empty()) {
        const float slot = static_cast<float>(x1 - x0) / static_cast<float>(_categories.size());
        // The bars share 80% of a slot; the rest is split as 10% on each side. With 100 pixels a
        // slot and two series, each bar gets 40.
        const float bar = slot * 0.8f / static_cast<float>(std::max<size_t>(1, _series.size()));
        for (size_t i = 0; i < _categories.size(); ++i) {
            const float sx = static_cast<float>(x0) + slot * static_cast<float>(i) + slot * 0.1f;
            for (size_t s = 0; s < _series.size(); ++s) {
                const double v = i < _series[s].values.size() ? _series[s].values[i] : 0;
                const float bx = sx + bar * static_cast<float>(s);
                c.Fill(static_cast<int>(bx), y0, static_cast<int>(bx + bar - 1), static_cast<int>(Y(v)), _series[s].colour);
            }
            // Long category names are drawn smaller rather than overlapping their neighbours.
            int size = 12;
            while (size > 8 && c.Text(_categories[i], 0, 0, size, kInk, -1, true) > slot) --size;
            c.Text(_categories[i], static_cast<float>(x0) + slot * (static_cast<float>(i) + 0.5f), static_cast<float>(y0 - 18), size, kInk, 0);
        }
    } else if (_xs.size() >= 1) {
        // At least 1 apart, so a single x does not lead to a division by 0.
        const double xMin = _xs.front(), xMax = std::max(_xs.back(), xMin + 1);
        auto X = [&](double v) { return static_cast<float>(x0 + (x1 - x0) * ((v - xMin) / (xMax - xMin))); };
        const double xStep = TickStep(xMax - xMin);
        // Ticks start at the first multiple of the step inside the range: for x from 1 to 100 the
        // step is 20 and the labels are 20, 40 and on to 100. The small margin saves the last one
        // from rounding.
        for (double v = std::ceil(xMin / xStep) * xStep; v <= xMax + xStep / 100; v += xStep)
            c.Text(TickText(v), X(v), static_cast<float>(y0 - 18), 12, kInk, 0);
        c.Text(_xLabel, static_cast<float>(x1), static_cast<float>(y0 - 40), 12, kInk, 1);
        for (const auto& s : _series)
            for (size_t i = 1; i < std::min(s.values.size(), _xs.size()); ++i)
                c.Line(X(_xs[i - 1]), Y(s.values[i - 1]), X(_xs[i]), Y(s.values[i]), s.colour, 2);
    }
    // Drawn after the data so the axes stay visible over the bars.
    c.Line(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1), static_cast<float>(y0), kInk, 1);
    c.Line(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x0), static_cast<float>(y1), kInk, 1);

    // The legend, along the top right, when there is more than one series.
    if (_series.size() > 1) {
        float x = static_cast<float>(x1);
        // Placed from the right edge leftwards, so going through the series backwards makes the
        // legend read in their order.
        for (auto it = _series.rbegin(); it != _series.rend(); ++it) {
            const float w = c.Text(it->name, 0, 0, 12, kInk, -1, true);
            x -= w;
            c.Text(it->name, x, static_cast<float>(y1 + 12), 12, kInk);
            x -= 16;
            c.Fill(static_cast<int>(x), y1 + 11, static_cast<int>(x + 11), y1 + 22, it->colour);
            x -= 14;
        }
    }
    return c.px;
}

bool Chart::Write(const std::string& path) const {
    rt::Texture2D texture(_w, _h);
    texture.SetPixels32(Draw());
    const auto png = rt::ImageConversion::EncodeToPNG(texture);
    if (png.empty()) {
        rt::Log::Error("Chart: '{}' could not be encoded", path);
        return false;
    }
    return rt::WriteFileAtomic(path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
}

}  // namespace sushi
