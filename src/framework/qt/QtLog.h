#pragma once

#include <QLoggingCategory>

namespace framework {

// The station's logging categories: quiet except warnings until QT_LOGGING_RULES switches
// them on (for instance "di300.*.info=true").
Q_DECLARE_LOGGING_CATEGORY(logPort)
Q_DECLARE_LOGGING_CATEGORY(logOperator)
Q_DECLARE_LOGGING_CATEGORY(logRecord)
Q_DECLARE_LOGGING_CATEGORY(logProcessing)

// Routes the core's log (framework/Log.h) into these categories.
void installQtLog();

} // namespace framework
