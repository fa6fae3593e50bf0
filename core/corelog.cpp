/*
 * Defines the core log category, named plomvexard.core.
 */
#include "corelog.h"

Q_LOGGING_CATEGORY(lcCore, "plomvexard.core")
