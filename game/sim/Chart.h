#pragma once
#include <string>
#include <vector>

#include "runtime/render/Texture.h"

namespace sushi {

// A small chart drawn on the CPU and written as a PNG: bars by category (one or more series
// side by side) or lines over a numbered axis, with a title, axis ticks and a legend, in the
// game's own font. For reports, not for the game's screens.
class Chart {
public:
    struct Series {
        std::string name;
        rt::Color32 colour;
        std::vector<double> values;  // bars: one per category; lines: one per x
    };

    Chart(int width, int height, std::string title);

    // Bars: `categories` along x, every series' value of a category side by side.
    void Bars(std::vector<std::string> categories, std::vector<Series> series, std::string yLabel);
    // Lines: the series' values at x = xs[i].
    void Lines(std::vector<double> xs, std::vector<Series> series, std::string xLabel, std::string yLabel, double yMax = 0);

    // Draws and writes the PNG (through a temporary name); false, with a log line, when it fails.
    bool Write(const std::string& path) const;
    // The drawn picture, rows bottom-up.
    std::vector<rt::Color32> Draw() const;
    int width() const { return _w; }
    int height() const { return _h; }

    static const rt::Color32 kPalette[6];

private:
    int _w, _h;
    std::string _title, _xLabel, _yLabel;
    bool _bars = true;
    std::vector<std::string> _categories;
    std::vector<double> _xs;
    std::vector<Series> _series;
    double _yMax = 0;
};

}  // namespace sushi
