#include "devicesim/GradingSource.h"

#include <algorithm>

namespace devicesim {

int GradingSource::uniform(int low, int high) {
    // mt19937's output is fixed by the standard; the distributions are not, so the mapping is
    // our own to keep runs reproducible across standard libraries.
    return low + static_cast<int>(random_() % static_cast<std::uint32_t>(high - low + 1));
}

Measurements GradingSource::next() {
    Measurements values;
    values.backfatTenths = uniform(80, 300);
    values.loinTenths = uniform(400, 750);
    const int fromFat = 640 - (values.backfatTenths - 80) * 150 / 220;
    const int fromLoin = (values.loinTenths - 575) / 10;
    values.leanTenths = std::clamp(fromFat + fromLoin + uniform(-15, 15), 450, 650);
    return values;
}

} // namespace devicesim
