#pragma once

#include "Biorhythm.h"

#include <array>
#include <string_view>
#include <vector>

// A curve set held in memory, as the chart would hold it.
struct TMemoryPoint {
    double x;
    double y;
    std::string_view label;
};

class TMemoryCurveSet final : public TCurveSet {
public:
    std::array<std::vector<TMemoryPoint>, kCurveCount> series;
    std::array<bool, kCurveCount> active{true, true, true, true};

    void ClearSeries(int index) override { series[index].clear(); }
    void AddPoint(int index, double x, double y, std::string_view label) override
    {
        series[index].push_back({x, y, label});
    }
    bool SeriesActive(int index) const override { return active[index]; }
};
