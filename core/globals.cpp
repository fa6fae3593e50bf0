/*
 * Defines the process-wide settings and sets their start-up values.
 */
#include "globals.h"

#include "colortables.h"
#include "corelog.h"

#include <QDateTime>

QString DataRoot;
QString BatchRoot;
bool ShowAnalyzer2Button = false;
bool debugFlag = false;

namespace
{
CommandTablesInit commandTablesInit = nullptr;
}

void setCommandTablesInit(CommandTablesInit init)
{
    commandTablesInit = init;
}

void initGlobals()
{
    BatchRoot = QStringLiteral("C:/Data");
    DataRoot = QStringLiteral("C:/Data");
    ShowAnalyzer2Button = false;
    initColorTables();
    // Skipped when main set no hook, and the command tables are then left as they are; the hook
    // must be set before this call.
    if (commandTablesInit)
        commandTablesInit();
    debugFlag = false;
}

void debugWithTime(const QString& text)
{
    qCDebug(lcCore) << text << QDateTime::currentDateTime().toString(QStringLiteral("yyMMdd hh:mm:ss.zzz"));
}
