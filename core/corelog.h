#pragma once
// The core library's log category: failures at warning level, trace at debug level, so that a
// filter on debug output never hides a failure.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcCore)
