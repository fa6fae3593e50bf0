#include "statscalc.h"

#include <QString>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace
{

// One step of a 64-bit hash over the values of a calculation; a change of any value, or of
// their order, changes the hash.
quint64 mixValue(quint64 h, double v)
{
    quint64 bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    h ^= bits + 0x9E3779B97F4A7C15ULL + (h << 6) + (h >> 2);
    return h * 0xBF58476D1CE4E5B9ULL;
}

// The variance from a sum of squared deviations; 0 when negative or not a number (infinite
// values).
double varianceOf(double squaredDeviations, double n)
{
    const double v = squaredDeviations / n;
    return v > 0 ? v : 0.0;
}

} // namespace

double statsValueAt(const Analyzed2DRes& map, int x, int y)
{
    const AnalyzeCond& a = map.area;
    if (!map.values || x < 0 || x >= a.w || y < 0 || y >= a.h)
        return 0.0;
    return map.values[static_cast<qint64>(y) * a.w + x];
}

double statsValueAtReal(const Analyzed2DRes& map, double x, double y)
{
    const auto fits = [](double v) { return std::isfinite(v) && v > INT_MIN - 1.0 && v < INT_MAX + 1.0; };
    if (!fits(x) || !fits(y))
        return 0.0;
    return statsValueAt(map, static_cast<int>(x), static_cast<int>(y));
}

int statsBinsOf(const QString& text)
{
    bool ok = false;
    const int n = text.toInt(&ok, 10);
    if (!ok || n <= 0)
        return StatsCalc::DefaultBins;
    return std::min(n, StatsCalc::MaxBins);
}

bool sameArea(const AnalyzeCond& a, const AnalyzeCond& b)
{
    return a.w == b.w && a.h == b.h && a.halfX == b.halfX && a.halfY == b.halfY && a.x0 == b.x0
        && a.x1 == b.x1 && a.stepX == b.stepX && a.y0 == b.y0 && a.y1 == b.y1 && a.stepY == b.stepY
        && a.curX == b.curX && a.curY == b.curY && a.rowStart == b.rowStart;
}

bool StatsCalc::calcStats(Analyzed2DRes* map, const AnalyzeCond& area, int bins)
{
    if (!map)
        return false;
    bins = std::clamp(bins, 1, MaxBins);

    // Every point of the raster once, from the area's current point on.
    qint64 count = 0;
    double sum = 0;
    double lo = 1e300;
    double hi = -1e300;
    quint64 hash = 0;
    AnalyzeCond a = area;
    do {
        const double v = statsValueAt(*map, a.curX, a.curY);
        count++;
        sum += v;
        if (v < lo) // not-a-number values leave the extremes alone
            lo = v;
        if (v > hi)
            hi = v;
        hash = mixValue(hash, v);
    } while (a.next());

    const bool unchanged = last.valid && last.map == map && map == statMap && sameArea(last.area, area)
        && last.bins == bins && last.valuesHash == hash && last.limitLow == limitLow
        && last.limitHigh == limitHigh;
    if (unchanged)
        return false;

    statMap = map;
    statArea = area;
    pointCount = static_cast<int>(std::min<qint64>(count, INT_MAX));
    valMin = lo;
    valMax = hi;
    valMean = sum / count;

    binCount = bins;
    binWidth = (valMax - valMin) / binCount;
    maxCount = 1;
    binCounts.fill(0, binCount);

    // A range wholly outside the new values becomes the whole range; one that overlaps is
    // clipped to it. A limit that is not a number counts as outside.
    const bool lostLimit = std::isnan(limitLow) || std::isnan(limitHigh);
    if (lostLimit || limitLow > valMax) {
        limitLow = valMin;
        limitHigh = valMax;
    } else if (valMin > limitLow) {
        limitLow = valMin;
    }
    if (valMin > limitHigh) {
        limitLow = valMin;
        limitHigh = valMax;
    } else if (limitHigh > valMax) {
        limitHigh = valMax;
    }

    // The histogram, and the deviations from the mean (two passes keep the variance exact for
    // values far from 0).
    double deviations = 0;
    a = statArea;
    do {
        const double v = statsValueAt(*map, a.curX, a.curY);
        deviations += (v - valMean) * (v - valMean);
        const int bin = binOf(v);
        if (bin >= 0)
            binCounts[bin]++;
    } while (a.next());
    valVariance = varianceOf(deviations, static_cast<double>(count));
    valSigma = std::sqrt(valVariance);
    maxCount = *std::max_element(binCounts.cbegin(), binCounts.cend());

    calcRangeStats();
    last = Inputs { map, area, bins, hash, limitLow, limitHigh, true };
    return true;
}

void StatsCalc::calcRangeStats()
{
    // A bin's lower edge stands for its values.
    const auto inRange = [this](double edge) { return limitLow <= edge && edge <= limitHigh; };
    qint64 n = 0;
    double sx = 0;
    for (int i = 0; i < binCount; i++) {
        const double edge = valMin + i * binWidth;
        if (inRange(edge)) {
            n += binCounts[i];
            sx += binCounts[i] * edge;
        }
    }
    selCount = static_cast<int>(std::min<qint64>(n, INT_MAX));
    selLower = limitLow;
    selUpper = limitHigh;
    const double d = n >= 2 ? static_cast<double>(n) : 1.0;
    selMean = sx / d;
    double deviations = 0;
    for (int i = 0; i < binCount; i++) {
        const double edge = valMin + i * binWidth;
        if (inRange(edge))
            deviations += binCounts[i] * (edge - selMean) * (edge - selMean);
    }
    selVariance = varianceOf(deviations, d);
    selSigma = std::sqrt(selVariance);
}

int StatsCalc::binOf(double v, double width) const
{
    if (std::isnan(v))
        return -1;
    if (!(width > 0))
        return 0;
    // The largest value belongs to the last bin, also when the range is infinite.
    if (v >= valMax && valMax > valMin)
        return binCount - 1;
    const double q = std::floor((v - valMin) / width);
    if (!(q > 0))
        return 0;
    if (q >= binCount)
        return binCount - 1;
    return static_cast<int>(q);
}

int StatsCalc::countRatioAt(double x) const
{
    if (maxCount <= 0)
        return 0;
    const int j = std::max(binOf(x, drawWidth()), 0);
    return binCounts[j] / maxCount;
}

void StatsCalc::orderLimits()
{
    if (limitLow > limitHigh)
        std::swap(limitLow, limitHigh);
}

bool StatsRange::select(double lo, double up, bool showOverImage)
{
    // Compared bit for bit: a range that is not a number must not count as changed every time.
    const auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    const bool changed = !on || !same(lower, lo) || !same(upper, up) || shown != showOverImage;
    on = true;
    lower = lo;
    upper = up;
    shown = showOverImage;
    return changed;
}

void forEachPointInRange(const Analyzed2DRes& map, AnalyzeCond area, double lower, double upper,
    const std::function<void(int x, int y)>& visit)
{
    do {
        const double v = statsValueAt(map, area.curX, area.curY);
        if (lower <= v && v <= upper)
            visit(area.curX, area.curY);
    } while (area.next());
}
