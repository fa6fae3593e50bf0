/*
 * Defines lcBatch, the logging category of the batch code's messages.
 */
#include "batchlog.h"

Q_LOGGING_CATEGORY(lcBatch, "plomvexard.batch")
