#pragma once

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace summary {

// Counts of values in bars of equal width from a first value on; values below the first bar or
// beyond the last are counted apart. A bar holds its lower edge, not its upper one, except at the
// edges named as closing the bar below: a band that ends with its limit included keeps a value on
// that limit in its own last bar, so no bar mixes two bands.
struct Histogram {
    Histogram(double first, double width, int bars, std::vector<double> edgesClosingBelow = {})
        : first(first), width(width), bins(static_cast<std::size_t>(bars), 0),
          edgesClosingBelow(std::move(edgesClosingBelow)) {}

    double first;
    double width;
    std::vector<int> bins;
    std::vector<double> edgesClosingBelow;
    int below = 0;
    int above = 0;

    double lowerEdge(std::size_t bar) const { return first + width * static_cast<double>(bar); }

    // Adds delta (1 or -1) to the bar of the value.
    void count(double value, int delta) {
        double position = std::floor((value - first) / width);
        if (std::find(edgesClosingBelow.begin(), edgesClosingBelow.end(), value) !=
            edgesClosingBelow.end())
            position -= 1;
        if (!(position >= 0))
            below += delta;
        else if (position >= static_cast<double>(bins.size()))
            above += delta;
        else
            bins[static_cast<std::size_t>(position)] += delta;
    }

    // The bars a chart shows: at least those from the value from up to the value to, widened to
    // every bar that holds a count. Returns the first bar and one past the last.
    std::pair<std::size_t, std::size_t> shownBars(double from, double to) const {
        const auto bars = static_cast<double>(bins.size());
        auto begin =
            static_cast<std::size_t>(std::clamp(std::floor((from - first) / width), 0.0, bars));
        auto end = static_cast<std::size_t>(std::clamp(std::ceil((to - first) / width), 0.0, bars));
        for (std::size_t bar = 0; bar < bins.size(); ++bar) {
            if (bins[bar] == 0)
                continue;
            begin = std::min(begin, bar);
            end = std::max(end, bar + 1);
        }
        return {begin, std::max(begin, end)};
    }

    int highest() const { return bins.empty() ? 0 : *std::max_element(bins.begin(), bins.end()); }

    bool operator==(const Histogram&) const = default;
};

} // namespace summary
