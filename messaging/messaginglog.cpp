/*
 * Defines the logging category that the messaging code's debug and warning lines use.
 */
#include "messaginglog.h"

Q_LOGGING_CATEGORY(lcMessaging, "plomvexard.messaging")
