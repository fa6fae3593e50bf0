/*
 * Converts between data coordinates and pixels through three rectangles. setScreenRect sets the
 * widget rectangle and resets the plot area to it, setPlotArea or applyMargins then narrows the
 * plot area, and the setReal calls set the data range the plot area shows. Every conversion is a
 * linear map between plot area and data range, built from the helpers in the anonymous namespace;
 * the clamped, border and tick functions build on those maps. Order matters: setScreenRect
 * overwrites any plot area set before it, so margins are applied after it.
 */
#include "chcoord.h"

#include <algorithm>
#include <cmath>

namespace
{

// Far beyond any screen, far inside the int range, so sums of such pixels cannot overflow.
constexpr double PixelLimit = 16777216.0;
// tickStep gives at most 15 ticks; anything beyond means the step lost its precision.
constexpr int MaxTicks = 100;

// Maps v from the pair (f0, f1) onto the pair (t0, t1): slope first, then the offset.
double mapPoint(double v, double f0, double f1, double t0, double t1)
{
    // A zero-width source pair cannot give a slope, so every value goes to the middle of the
    // target pair: f0 = f1 = 3 onto (0, 100) gives 50.
    if (f1 - f0 == 0.0)
        return (t0 + t1) / 2.0;
    // Example: v = 5 on (0, 10) onto (100, 300) gives 20 * 5 + 100 = 200. A reversed target pair,
    // as for flipped y, only makes the slope negative.
    return (t1 - t0) / (f1 - f0) * (v - f0) + t0;
}

// Scales a distance by the slope alone, with no offset, so widths and drag deltas convert
// independently of where they sit. The sign flips when exactly one pair is reversed.
double mapLength(double d, double f0, double f1, double t0, double t1)
{
    if (f1 - f0 == 0.0)
        return 0.0;
    return (t1 - t0) / (f1 - f0) * d;
}

// The distance of v from f0 carried into target units, which is mapPoint without adding t0. A
// degenerate source gives half the target span, matching mapPoint's midpoint minus t0.
double mapOffset(double v, double f0, double f1, double t0, double t1)
{
    if (f1 - f0 == 0.0)
        return (t1 - t0) / 2.0;
    return (t1 - t0) / (f1 - f0) * (v - f0);
}

// std::clamp needs its low bound at or below its high bound, and the pairs may be reversed, so the
// bounds are ordered first.
double clampInto(double v, double a, double b)
{
    return std::clamp(v, std::min(a, b), std::max(a, b));
}

bool nearBorder(double v, double a, double b, double f)
{
    // The band is fraction f of the extent at each end: a = 0, b = 200, f = 0.1 gives c = 20, so v
    // above 180 or below 20 counts as near.
    const double c = std::fabs(b - a) * f;
    return v > std::max(a, b) - c || v < std::min(a, b) + c;
}

} // namespace

int toPixel(double v)
{
    // std::clamp passes NaN through, and converting NaN to int is undefined, so NaN is caught
    // before clamping.
    if (std::isnan(v))
        return 0;
    return static_cast<int>(std::clamp(v, -PixelLimit, PixelLimit));
}

QList<double> tickValues(double a, double b)
{
    double step = 0.0;
    double first = 0.0;
    double last = 0.0;
    ChCoord::tickStep(a, b, step, first, last);
    QList<double> ticks;
    if (!(step > 0.0))
        return ticks;
    // n is the number of steps from first to last, rounded to absorb values like 6.9999999. For a
    // = 0, b = 7: step 1, first 0, last 7, n = 7, giving eight ticks 0 to 7.
    const double n = std::round((last - first) / step);
    // A NaN n fails n >= 0. A count at or above MaxTicks means the step has lost its precision, so
    // nothing is returned.
    if (!(n >= 0.0) || n >= MaxTicks)
        return ticks;
    // Each tick is computed from first by its index instead of by adding steps, so rounding errors
    // do not accumulate along the axis.
    for (int i = 0; i <= int(n); ++i)
        ticks.append(first + i * step);
    return ticks;
}

ChCoord::ChCoord(QObject* parent)
    : QObject(parent)
{
}

void ChCoord::setScreenRect(double x0, double y0, double x1, double y1)
{
    // CoordPairs stores x0, x1, y0, y1 while the arguments come as x0, y0, x1, y1, and the braces
    // reorder them. Resetting plotArea here discards any earlier setPlotArea or applyMargins.
    screenRect = { x0, x1, y0, y1 };
    plotArea = screenRect;
}

void ChCoord::setPlotArea(double x0, double y0, double x1, double y1)
{
    plotArea = { x0, x1, y0, y1 };
}

void ChCoord::applyMargins()
{
    const double d = screenRect.x1 - screenRect.x0;
    const double e = screenRect.y1 - screenRect.y0;
    // Margins are fractions of the signed extent, truncated to whole pixels, so they move both
    // ends inward even for a flipped pair. Screen x 0..500 gives plot x 50..475. Screen y from 400
    // down to 0 (e = -400) gives y0 = 400 - 40 = 360 and y1 = 0 + 20 = 20.
    plotArea.x0 = screenRect.x0 + std::trunc(xMargin[0] * d);
    plotArea.x1 = screenRect.x1 - std::trunc(xMargin[1] * d);
    plotArea.y0 = screenRect.y0 + std::trunc(yMargin[1] * e);
    plotArea.y1 = screenRect.y1 - std::trunc(yMargin[0] * e);
}

void ChCoord::setRealRange(double x0, double y0, double x1, double y1)
{
    realRange = { x0, x1, y0, y1 };
}

void ChCoord::setRealXRange(double x0, double x1)
{
    realRange.x0 = x0;
    realRange.x1 = x1;
}

void ChCoord::setRealYRange(double y0, double y1)
{
    realRange.y0 = y0;
    realRange.y1 = y1;
}

double ChCoord::realToScreenX(double x) const
{
    return mapPoint(x, realRange.x0, realRange.x1, plotArea.x0, plotArea.x1);
}

double ChCoord::realToScreenY(double y) const
{
    return mapPoint(y, realRange.y0, realRange.y1, plotArea.y0, plotArea.y1);
}

double ChCoord::realToScreenDX(double d) const
{
    return mapLength(d, realRange.x0, realRange.x1, plotArea.x0, plotArea.x1);
}

double ChCoord::realToScreenDY(double d) const
{
    return mapLength(d, realRange.y0, realRange.y1, plotArea.y0, plotArea.y1);
}

double ChCoord::screenToRealX(double x) const
{
    return mapPoint(x, plotArea.x0, plotArea.x1, realRange.x0, realRange.x1);
}

double ChCoord::screenToRealY(double y) const
{
    return mapPoint(y, plotArea.y0, plotArea.y1, realRange.y0, realRange.y1);
}

double ChCoord::screenToRealDX(double d) const
{
    return mapLength(d, plotArea.x0, plotArea.x1, realRange.x0, realRange.x1);
}

double ChCoord::screenToRealDY(double d) const
{
    return mapLength(d, plotArea.y0, plotArea.y1, realRange.y0, realRange.y1);
}

double ChCoord::screenToRealOffsetX(double x) const
{
    return mapOffset(x, plotArea.x0, plotArea.x1, realRange.x0, realRange.x1);
}

double ChCoord::screenToRealOffsetY(double y) const
{
    return mapOffset(y, plotArea.y0, plotArea.y1, realRange.y0, realRange.y1);
}

double ChCoord::screenToRealClampedX(double x) const
{
    // Screen points outside the plot area come back as the nearest end of the data range.
    return clampInto(screenToRealX(x), realRange.x0, realRange.x1);
}

double ChCoord::screenToRealClampedY(double y) const
{
    return clampInto(screenToRealY(y), realRange.y0, realRange.y1);
}

bool ChCoord::nearScreenBorderX(double x) const
{
    return nearBorder(x, screenRect.x0, screenRect.x1, borderFraction[0]);
}

bool ChCoord::nearScreenBorderY(double y) const
{
    // Both screen-rectangle tests use borderFraction[0], and both plot-area tests use
    // borderFraction[1].
    return nearBorder(y, screenRect.y0, screenRect.y1, borderFraction[0]);
}

bool ChCoord::nearPlotBorderX(double x) const
{
    return nearBorder(x, plotArea.x0, plotArea.x1, borderFraction[1]);
}

bool ChCoord::nearPlotBorderY(double y) const
{
    return nearBorder(y, plotArea.y0, plotArea.y1, borderFraction[1]);
}

double ChCoord::tickStep(double a, double b, double& step, double& first, double& last)
{
    // Indexed by the leading digit of the span minus one. The multiplier shrinks the power-of-ten
    // step for small leading digits.
    static const double multipliers[9] = { 0.2, 0.2, 0.5, 0.5, 1, 1, 1, 2, 2 };
    const double span = b - a;
    // p is the largest power of ten at or below span. A zero or negative span makes log10 give
    // minus infinity or NaN, which the check below catches.
    const double p = std::pow(10.0, std::floor(std::log10(span)));
    // An empty, reversed or non-finite interval (and a span so small that p underflows)
    // has no step: report one that draws nothing.
    if (!std::isfinite(span) || !(span > 0.0) || !std::isfinite(p) || !(p > 0.0)) {
        step = 0.0;
        first = 1.0;
        last = 0.0;
        return last;
    }
    // Example a = 0, b = 37: p = 10 and lead = 3 - 1 = 2, so the multiplier is 0.5 and step = 5.
    // That gives first 0 and last 35.
    const double lead = std::trunc(span / p) - 1.0;
    // If span / p rounds up to 10, lead becomes 9, which is outside the table, and the plain power
    // of ten is used.
    const double multiplier = (lead >= 0.0 && lead <= 8.0) ? multipliers[int(lead)] : 1.0;
    step = p * multiplier;
    // first rounds a up to a multiple of step and last rounds b down, so both ticks lie inside [a,
    // b].
    first = step * std::ceil(a / step);
    last = std::floor(b / step) * step;
    return last;
}
