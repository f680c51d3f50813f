#pragma once

namespace testing_support {

// True when this Windows program runs under Wine, for the few tests of what Wine cannot do
// (they skip there and say why); false on real Windows and on Linux.
bool runsUnderWine();

} // namespace testing_support
