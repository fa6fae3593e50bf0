// Batch commands of the statistics panel.

#include "body.h"
#include "commandtable.h"
#include "mapstatistics.h"

namespace
{
Stats& panel(CmdContext& c)
{
    return c.body.statistics->stats;
}
} // namespace

void addStatsCommands(CommandTable& t)
{
    // Shown without an argument or with one that reads as 1, hidden otherwise.
    t.set(EX_STATS_SHOW_WINDOW,
        [](CmdContext& c) { panel(c).setVisible(c.args.s(0).isEmpty() || c.args.b(0)); });
    // A count that is no positive number leaves the panel at its default bins.
    t.set(EX_STATS_BINS, [](CmdContext& c) { panel(c).setBins(c.args.i(0)); });
    t.set(EX_STATS_OVER_IMAGE, [](CmdContext& c) { panel(c).setOverImage(c.args.b(0)); });
    t.set(EX_STATS_IN_SELECTED_REGION, [](CmdContext& c) { panel(c).setCalcInSelectedRegion(c.args.b(0)); });
}
