#pragma once

#include "summary/LocalPeriod.h"

#include <optional>
#include <string>

namespace archive {

// The period view's days from the plant archive: every station's days of a date taken
// together, or one station's (its instrument serial number, Windows-1250 as the day files hold
// it). Each read connects anew on the view's worker thread, so a server that cannot be reached
// only makes that read fail with the reason.
summary::PeriodSource archivePeriodSource(std::string connection,
                                          std::optional<std::string> station = std::nullopt);

} // namespace archive
