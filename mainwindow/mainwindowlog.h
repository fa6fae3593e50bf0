#pragma once
// The main-window library's log category: failures at warning level, trace at debug level.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcMainWindow)
