/*
 * Defines the analyzer's logging category used by its qCDebug and qCWarning calls.
 */
#include "analyzerlog.h"

Q_LOGGING_CATEGORY(lcAnalyzer, "plomvexard.analyzer")
