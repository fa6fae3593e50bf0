// Batch commands of the statistics panel.

#include "commandtable.h"

void addStatsCommands(CommandTable& t)
{
    t.pending({ EX_STATS_SHOW_WINDOW, EX_STATS_BINS, EX_STATS_OVER_IMAGE, EX_STATS_IN_SELECTED_REGION },
        "statistics panel");
}
