/*
 * Defines the log category the main-window code writes its warnings to.
 */
#include "mainwindowlog.h"

Q_LOGGING_CATEGORY(lcMainWindow, "plomvexard.mainwindow")
