/*
 * Defines the logging category that the view code logs through.
 */
#include "viewslog.h"

Q_LOGGING_CATEGORY(lcViews, "plomvexard.views")
