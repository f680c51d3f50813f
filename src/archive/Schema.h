#pragma once

#include "archive/Connection.h"

namespace archive {

// The archive's tables, made when missing (several stations may start at once):
//   carcass     one row per day-file row: station (the instrument serial number, MUSZGYSZ),
//               slaughter_date and vagsorsz are the key; the other day-file columns beside
//   day_sent    one row per station and day sent: row count, content hash of the day file,
//               time of sending, and the day's figures (count, sum, least and greatest of
//               weight, lean %, backfat and loin)
//   day_class   the day's carcasses per EUROP text (class, "SA", manual category, "" none)
// with indexes for date ranges over all stations.
void createSchema(Connection& connection);

} // namespace archive
