#pragma once
// Process-wide settings filled at start-up, before any window or worker thread exists, and
// only read afterwards, from any thread (processwide.h lists all process-wide state).

#include <QString>

extern QString DataRoot;
extern QString BatchRoot;
extern bool ShowAnalyzer2Button;
extern bool debugFlag;

// The batch library fills its command tables through this hook, set by main before
// initGlobals: core sits below the batch library and cannot call it directly.
using CommandTablesInit = void (*)();
void setCommandTablesInit(CommandTablesInit init);

// Defaults first: roots "C:/Data", no second-analyzer button, colour tables, command tables,
// debug flag off.
void initGlobals();

// One debug-log line: text, a blank, and the local time as "yyMMdd hh:mm:ss.zzz". Any thread.
void debugWithTime(const QString& text);
