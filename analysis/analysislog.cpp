/*
 * Defines the Qt logging category lcAnalysis under which analysis messages are logged.
 */
#include "analysislog.h"

Q_LOGGING_CATEGORY(lcAnalysis, "plomvexard.analysis")
