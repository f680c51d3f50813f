#pragma once

#include "summary/CarcassOutcome.h"

#include <limits>

namespace summary {

// Count, sum and extremes of one measurement.
struct Measure {
    int count = 0;
    double sum = 0;
    double min = std::numeric_limits<double>::infinity();
    double max = -std::numeric_limits<double>::infinity();

    void add(double value) {
        ++count;
        sum += value;
        min = value < min ? value : min;
        max = value > max ? value : max;
    }
    void merge(const Measure& other) {
        count += other.count;
        sum += other.sum;
        min = other.min < min ? other.min : min;
        max = other.max > max ? other.max : max;
    }
    double mean() const { return count > 0 ? sum / count : 0; }

    bool operator==(const Measure&) const = default;
};

// The measures of a set of carcasses, each over the carcasses it speaks for: the hot weight of
// every carcass with a weight above 0; lean, backfat and loin (as the day file holds them) of
// every carcass with a class. The day summary, the period view and the archive's report all
// count through here.
struct Measures {
    Measure weight;
    Measure lean;
    Measure backfat;
    Measure loin;

    void add(const Carcass& carcass) {
        if (isClass(carcass.outcome)) {
            lean.add(carcass.lean);
            backfat.add(carcass.backfat);
            loin.add(carcass.loin);
        }
        if (hasWeight(carcass))
            weight.add(carcass.weight);
    }
    void merge(const Measures& other) {
        weight.merge(other.weight);
        lean.merge(other.lean);
        backfat.merge(other.backfat);
        loin.merge(other.loin);
    }

    bool operator==(const Measures&) const = default;
};

} // namespace summary
