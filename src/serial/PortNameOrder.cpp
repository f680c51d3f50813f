// The order of port lists, the same on every platform: as text, without regard to letter case.

#include "framework/AsciiText.h"
#include "serial/InstalledPorts.h"

#include <algorithm>

namespace serial {

bool PortNameLess(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return framework::lowerAscii(x) < framework::lowerAscii(y);
    });
}

void SortPortNames(std::vector<std::string>& names) {
    std::sort(names.begin(), names.end(), PortNameLess);
}

} // namespace serial
