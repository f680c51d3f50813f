#pragma once

#include "summary/CarcassOutcome.h"
#include "summary/DaySummary.h"

#include <cstdint>
#include <string>
#include <vector>

namespace summary {

struct Colour {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;

    bool operator==(const Colour&) const = default;
};

// The colour of a class's bars and of its row; the weight bands have theirs.
Colour outcomeColour(Outcome outcome);
// The bars of carcasses in the normal weight band.
Colour normalBandColour();

// A bar chart of counts, as the summary window and the day report draw it.
struct BarChart {
    // A bar holds the values from `from` up to `to`; all of them lie in one class or band.
    struct Bar {
        double from;
        double to;
        int count;
        Colour colour;
    };
    // A value marked by a line across the bars, with its label at the top.
    struct Mark {
        double at;
        std::string label;
    };
    // A caption over a span of the value axis (a class between its borders).
    struct Span {
        double from;
        double to;
        std::string label;
        Colour colour;
    };

    std::string title;
    std::string valueAxis;
    std::string countAxis;
    std::vector<Bar> bars;
    std::vector<Mark> marks;
    std::vector<Span> spans;
    // Said under the chart (values beyond the bars).
    std::string note;

    double barWidth() const { return bars.empty() ? 1 : bars.front().to - bars.front().from; }
};

// Lean % in bars of one percent coloured by class, the class borders marked and each class
// captioned over its span.
BarChart leanChart(const DayFigures& figures);
// Hot carcass weight in bars of 2 kg coloured by weight band, the band limits marked.
BarChart weightChart(const DayFigures& figures);

} // namespace summary
