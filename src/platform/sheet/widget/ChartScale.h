#pragma once

#include <algorithm>
#include <cmath>

namespace sheet {

// The value axis of a chart in round steps (1, 2 or 5 times a power of ten)
// from a multiple of the step below the data to one above it, so that its
// labels read 0, 20000, 40000 rather than 16070.7, 32141.3. Data of whole
// numbers (counts) step by whole numbers. Header only: the chart module,
// which links nothing of the program, uses it as the tests do.
struct ChartScale {
    double min = 0;
    double max = 1;
    double step = 1;
    int ticks = 2;    // labels from min to max, both included
    int decimals = 0; // the labels' digits after the point

    // About `wanted` labels (at least 2) over the values from `low` to `high`.
    static ChartScale of(double low, double high, bool wholeNumbers, int wanted = 5)
    {
        ChartScale s;
        if (!std::isfinite(low) || !std::isfinite(high))
            return s;
        if (low > high)
            std::swap(low, high);
        if (high == low)
            high = low + 1;
        s.step = round(round(high - low, false) / std::max(1, wanted - 1), true);
        if (wholeNumbers)
            s.step = std::max(1.0, s.step);
        s.min = std::floor(low / s.step) * s.step;
        s.max = std::ceil(high / s.step) * s.step;
        s.ticks = int(std::lround((s.max - s.min) / s.step)) + 1;
        s.decimals = std::max(0, -int(std::floor(std::log10(s.step) + 1e-9)));
        return s;
    }

private:
    // A round number near x: the nearest of 1, 2, 5, 10 times its power of
    // ten when `nearest`, else the first of them not below it.
    static double round(double x, bool nearest)
    {
        const double power = std::pow(10.0, std::floor(std::log10(x)));
        const double f = x / power;
        double r;
        if (nearest)
            r = f < 1.5 ? 1 : f < 3 ? 2 : f < 7 ? 5 : 10;
        else
            r = f <= 1 ? 1 : f <= 2 ? 2 : f <= 5 ? 5 : 10;
        return r * power;
    }
};

} // namespace sheet
