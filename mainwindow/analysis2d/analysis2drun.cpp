#include "analysis2drun.h"

#include "correlation.h"
#include "mainwindowlog.h"

// Runs one raster walk: start resets the maps and moves aCond to its first point on the image,
// record writes the results at that point, advance moves on, and peekNext looks ahead on a copy.
// Only running_ gates advance and peekNext, and render reuses the maps prepared at start.
bool Analysis2DRun::start(const AnalyzeCond& area, const RunModes& m, const MapSources& src)
{
    aCond = area;
    modes = m;
    // A fresh RunMaps drops every pointer left from the previous run before the new maps are
    // prepared.
    maps = RunMaps();
    prepareRunMaps(maps, modes, src, aCond);
    running_ = toPointOnImage(aCond);
    if (!running_)
        qCWarning(lcMainWindow).noquote() << "2D analysis: no point on the image" << analyzeCondText(area);
    return running_;
}

void Analysis2DRun::record(const PointResults& r, const QList<bool>& lcfInUse, FVSamples* fvSamples) const
{
    recordPointResults(maps, modes, lcfInUse, r, aCond, fvSamples);
}

Analysis2DRun::Step Analysis2DRun::advance()
{
    Step step;
    if (!running_)
        return step;
    // The row is taken before moving so that newRow can be compared after the move.
    const int row = aCond.curY;
    if (!toNextPointOnImage(aCond)) {
        running_ = false;
        // The closing step keeps more false so that the caller completes the run.
        step.progress = QString::asprintf("%5.2f", 100.0);
        return step;
    }
    step.more = true;
    step.newRow = aCond.curY != row;
    if (step.newRow)
        step.progress = progressText(aCond.curY, aCond.y0, aCond.y1);
    return step;
}

bool Analysis2DRun::peekNext(int& x, int& y) const
{
    // The walk is done on a copy, so the point in flight stays where it is.
    AnalyzeCond c = aCond;
    if (!running_ || !toNextPointOnImage(c))
        return false;
    x = c.curX;
    y = c.curY;
    return true;
}

void Analysis2DRun::render() const
{
    renderRunMaps(maps, modes);
}
