/*
 * Holds the window-free logic of one calibration. calibStartProblem decides whether a run may
 * start, and calibShift finds one point's shift, either as a difference of edge energies or by an
 * inner-product search. CalibRun::start copies the standard, prepares it once for searching, and
 * rewinds its own copy of the raster. Each step then calls calibrateCurrent repeatedly, within a
 * time budget, moving the raster's cursor to the next point on the image. Shifts go into the map
 * and into CalibStats. finish turns those statistics into a summary, using calibDeviation for the
 * spread. queueStep and stepQueued allow only one pending step at a time.
 */
#include "calibration.h"

#include "analyzed2dres.h"
#include "mainwindowlog.h"

#include <QElapsedTimer>

#include <cmath>

QString calibStartProblem(const XafsSpectrum& standard, const CalibConds& conds)
{
    // The test !(midx > 0) also rejects a NaN edge energy, and isfinite rejects an infinite one.
    if (standard.points.isEmpty() || !(standard.midx > 0) || !std::isfinite(standard.midx))
        return QStringLiteral("No calibration : no standard spectrum with an edge energy is loaded");
    if (conds.type == CalibType::InnerP) {
        // Every value must be finite and both steps positive. A negative range still passes here,
        // because its quotient is negative.
        const bool stepsOk = conds.step > 0 && conds.minStep > 0 && std::isfinite(conds.step)
            && std::isfinite(conds.minStep) && std::isfinite(conds.range)
            && !(conds.range / conds.step > XafsSpectrum::MaxShiftsPerPass);
        if (!stepsOk)
            return QStringLiteral(
                "No calibration : inner P. E-range %1, E-step %2 and Min. E-step %3 give no search")
                .arg(conds.range)
                .arg(conds.step)
                .arg(conds.minStep);
    }
    return QString();
}

double calibShift(const Spectrum& raw, const XafsSpectrum& standard, const CalibConds& conds,
    const ShiftReference* prepared)
{
    const XafsSpectrum point(raw, QStringLiteral("Body-Calib"), conds.fitType, 0, conds.sElm);
    // When prepared is given, the standard's preparation is reused instead of being redone at each
    // point.
    if (conds.type == CalibType::InnerP)
        return prepared ? point.seekShift(*prepared, conds.range, conds.step, conds.minStep)
                        : point.seekShift(standard, conds.range, conds.step, conds.minStep);
    // Example: a point edge of 8981.5 eV against a standard at 8979.0 eV gives a shift of 2.5 eV.
    return point.midx - standard.midx;
}

double calibProgress(const AnalyzeCond& raster)
{
    // A raster of no height would divide by zero.
    if (raster.y1 == raster.y0)
        return 0.0;
    // Example: with y0 100, y1 300 and curY 150, the progress is 50 / 200 · 100 = 25.
    return (double(raster.curY) - raster.y0) / (double(raster.y1) - raster.y0) * 100.0;
}

void CalibStats::add(double s)
{
    // Because min starts at 1e300 and max at -1e300, the first shift added sets both.
    if (s < min)
        min = s;
    if (s > max)
        max = s;
    sum += s;
    ++count;
}

double CalibStats::mean() const
{
    return count > 0 ? sum / count : 0.0;
}

double calibDeviation(Analyzed2DRes& map, const AnalyzeCond& raster, double mean, int count, bool useSurface)
{
    if (count <= 0)
        return 0.0;
    if (useSurface)
        map.surface.solve();
    const double* grid = map.hasGrids() ? map.values.get() : nullptr;
    const AnalyzeCond& m = map.area;
    double sum = 0.0;
    // Only points inside the image are visited, yet the sum is divided by count, not by the number
    // of points visited.
    forEachPointIn(raster, imageBox(raster), [&](const AnalyzeCond& p, bool) {
        const int x = p.curX, y = p.curY;
        double v = 0.0;
        if (useSurface)
            v = map.surface.at(x, y);
        else if (grid && x < m.w && y < m.h)
            v = grid[qint64(y) * m.w + x];
        sum += (v - mean) * (v - mean);
    });
    return std::sqrt(sum / count);
}

bool CalibRun::start(const AnalyzeCond& raster, const XafsSpectrum& standard, const CalibConds& c,
    Analyzed2DRes& map, QString* why)
{
    const QString problem = calibStartProblem(standard, c);
    if (!problem.isEmpty()) {
        qCWarning(lcMainWindow).noquote() << problem;
        if (why)
            *why = problem;
        return false;
    }
    // The raster is copied and rewound, so the caller's raster is left untouched and the walk
    // starts at its first point.
    cond = raster;
    cond.rewind();
    stdSpectrum = standard;
    stdPrepared = ShiftReference(standard);
    conds = c;
    sums = CalibStats();
    map.setAnalyzeCond(cond);
    // pointLeft is false when no point lies on the image, so the first step reports Done.
    pointLeft = toPointOnImage(cond);
    newRow = true;
    running = true;
    return true;
}

bool CalibRun::queueStep()
{
    // The answer stays false from the first true until step clears the flag.
    if (stepQueued)
        return false;
    stepQueued = true;
    return true;
}

bool CalibRun::calibrateCurrent(const PointSpectrum& spectrumAt, Analyzed2DRes& map, const Progress& progress)
{
    if (!pointLeft)
        return false;
    if (newRow && progress)
        progress(calibProgress(cond));
    const double s = calibShift(spectrumAt(cond.curX, cond.curY), stdSpectrum, conds, &stdPrepared);
    // Each shift fills the halfX by halfY block around its point, so the last point written wins
    // where blocks overlap.
    map.setData(cond.curX, cond.curY, cond.halfX, cond.halfY, s);
    sums.add(s);
    const int row = cond.curY;
    pointLeft = toNextPointOnImage(cond);
    // The row is compared before and after the move, so progress is reported once per row.
    newRow = cond.curY != row;
    return pointLeft;
}

CalibRun::Step CalibRun::step(
    const PointSpectrum& spectrumAt, Analyzed2DRes& map, const Progress& progress, qint64 budgetNs)
{
    // The flag is cleared even for an Idle step, so a stale step frees the chain for the next
    // queueStep.
    stepQueued = false;
    if (!running)
        return Step::Idle;
    QElapsedTimer clock;
    clock.start();
    // The loop runs at least once: with a budget of 0, each step calibrates exactly one point.
    do {
        if (!calibrateCurrent(spectrumAt, map, progress))
            return Step::Done;
    } while (budgetNs > 0 && clock.nsecsElapsed() < budgetNs);
    return Step::More;
}

CalibSummary CalibRun::finish(Analyzed2DRes& map, bool useSurface)
{
    running = false;
    CalibSummary r;
    r.count = sums.count;
    // With no points calibrated, every field keeps its 0, since min and max still hold their
    // sentinels.
    if (sums.count <= 0)
        return r;
    r.min = sums.min;
    r.max = sums.max;
    r.mean = sums.mean();
    r.sigma = calibDeviation(map, cond, r.mean, sums.count, useSurface);
    return r;
}
