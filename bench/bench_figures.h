// Figures every benchmark prints: the spread (min / median / max) of a series
// of samples, and the closing line that puts the work beside its floor, both
// measured in the same run with their rounds interleaved, and their ratio
// round by round.
#pragma once

#include <algorithm>
#include <cstdio>
#include <vector>

struct Spread {
    double min = 0, median = 0, max = 0;
};

inline Spread spreadOf(std::vector<double> samples)
{
    if (samples.empty())
        return {};
    std::sort(samples.begin(), samples.end());
    return {samples.front(), samples[samples.size() / 2], samples.back()};
}

// The ratios work[i] / floor[i] of rounds run side by side.
inline std::vector<double> ratiosOf(const std::vector<double> &work, const std::vector<double> &floor)
{
    std::vector<double> ratios;
    for (std::size_t i = 0; i < std::min(work.size(), floor.size()); ++i)
        if (floor[i] > 0)
            ratios.push_back(work[i] / floor[i]);
    return ratios;
}

// The last line of a benchmark's output.
inline void printFloorLine(const char *what, const char *unit, const std::vector<double> &floor,
                           const std::vector<double> &work)
{
    const Spread f = spreadOf(floor);
    const Spread w = spreadOf(work);
    const Spread r = spreadOf(ratiosOf(work, floor));
    std::printf("%s: floor min/median/max %.3f/%.3f/%.3f %s; work %.3f/%.3f/%.3f %s; work/floor %.2f/%.2f/%.2f\n", what,
                f.min, f.median, f.max, unit, w.min, w.median, w.max, unit, r.min, r.median, r.max);
}
