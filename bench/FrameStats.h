#pragma once
#include <algorithm>
#include <vector>

// Summaries of per-frame times for the benchmarks' counters.
namespace bench {

inline double Max(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

// The value at share `p` (0..1) of the sorted times, by nearest rank below.
inline double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1))];
}

}  // namespace bench
