#pragma once

#include "core/Biorhythm.h"

#include <array>
#include <span>
#include <vector>

// A curve set held in memory, as the chart would hold it.
class TMemoryCurveSet final : public TCurveSet {
public:
    std::array<std::vector<TCurvePoint>, kCurveCount> series;
    std::array<bool, kCurveCount> active{true, true, true, true};

    void ClearSeries(int index) override { series[index].clear(); }
    void AddPoints(int index, std::span<const TCurvePoint> points) override
    {
        series[index].insert(series[index].end(), points.begin(), points.end());
    }
    bool SeriesActive(int index) const override { return active[index]; }
};
