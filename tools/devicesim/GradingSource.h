#pragma once

#include "devicesim/GradingFrame.h"

#include <cstdint>
#include <random>

namespace devicesim {

// Realistic measurements from a seed, the same sequence for the same seed on every machine:
// backfat 8.0-30.0 mm, loin 40.0-75.0 mm, lean 45.0-65.0 %, lean falling as backfat grows
// and rising with the loin, as on a real line.
class GradingSource {
public:
    explicit GradingSource(std::uint32_t seed) : random_(seed) {}

    Measurements next();

private:
    int uniform(int low, int high); // both ends included

    std::mt19937 random_;
};

} // namespace devicesim
