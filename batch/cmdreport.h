#pragma once
// Which completion each command reports. The interpreter waits for exactly this id and the
// executor reports by it, so the two agree by construction.

#include "cmdtables.h"

// The answer for a command that reports nothing ("quit").
constexpr int NoCmdReport = -1;

// The id that command id reports when complete: its own, except the pattern loads (4 for 6,
// 5 for 7), the four commands that start a 2D analysis (116 for 100, 116, 134 and 137) and
// "quit" (none). A line sent inside a remark block reports 162 whatever its command.
int cmdReportId(EX_CMD_ID id, bool inRem);
