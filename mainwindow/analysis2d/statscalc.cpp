#include "statscalc.h"

#include "mainwindowlog.h"

#include <QString>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace
{

quint64 pointsOf(const RasterBlock& b)
{
    // At most (2^32 - 1)^2 over both blocks of an area: no overflow.
    return static_cast<quint64>(b.cols.count) * static_cast<quint64>(b.rows.count);
}

// The grid a walk reads; without values every point lies off it.
qint64 gridWidth(const Analyzed2DRes& map)
{
    return map.values ? map.area.w : 0;
}

qint64 gridHeight(const Analyzed2DRes& map)
{
    return map.values ? map.area.h : 0;
}

// Visits, in the walk's order, the value of every point of area on map's grid.
template <typename Visit>
void forEachValueOnMap(const Analyzed2DRes& map, const AnalyzeCond& area, Visit visit)
{
    const qint64 w = gridWidth(map);
    const qint64 h = gridHeight(map);
    for (const RasterBlock& b : rasterBlocks(area)) {
        const auto [c0, c1] = b.cols.within(0, w);
        const auto [r0, r1] = b.rows.within(0, h);
        for (qint64 r = r0; r < r1; ++r) {
            const double* row = map.values.get() + b.rows.at(r) * w;
            for (qint64 c = c0; c < c1; ++c)
                visit(row[b.cols.at(c)]);
        }
    }
}

// The number of points of area off map's grid.
quint64 pointsOffMap(const Analyzed2DRes& map, const AnalyzeCond& area)
{
    quint64 off = 0;
    for (const RasterBlock& b : rasterBlocks(area)) {
        const auto [c0, c1] = b.cols.within(0, gridWidth(map));
        const auto [r0, r1] = b.rows.within(0, gridHeight(map));
        off += pointsOf(b) - static_cast<quint64>(c1 - c0) * static_cast<quint64>(r1 - r0);
    }
    return off;
}

// The variance from a sum of squared deviations; 0 when negative or not a number (infinite
// values).
double varianceOf(double squaredDeviations, double n)
{
    const double v = squaredDeviations / n;
    return v > 0 ? v : 0.0;
}

// The first index in [begin, end) where pred holds, pred being false and then true along the
// indices; end when it never holds.
template <typename Pred> qint64 firstWhere(qint64 begin, qint64 end, Pred pred)
{
    while (begin < end) {
        const qint64 mid = begin + (end - begin) / 2;
        if (pred(mid))
            end = mid;
        else
            begin = mid + 1;
    }
    return begin;
}

// Indices [begin, end) of a raster line whose corners share one pixel.
struct ScreenRun {
    int pixel;
    qint64 begin;
    qint64 end;
};

// The runs of line whose corners lie within the axis' range, found by search: the cost follows
// the pixels, not the coordinates.
QList<ScreenRun> screenRuns(const RasterAxis& line, const ScreenAxis& axis)
{
    QList<ScreenRun> runs;
    if (line.count <= 0)
        return runs;
    const auto pixelAt = [&](qint64 k) { return axis.corner(line.at(k)); };
    const bool rising = pixelAt(0) <= pixelAt(line.count - 1);
    // Pixel p lies past pixel q in the direction the corners go.
    const auto past = [rising](int p, int q) { return rising ? p > q : p < q; };
    const int start = rising ? axis.lo : axis.hi;
    const int stop = rising ? axis.hi : axis.lo;
    qint64 k = firstWhere(0, line.count, [&](qint64 i) { return !past(start, pixelAt(i)); });
    while (k < line.count) {
        const int p = pixelAt(k);
        if (past(p, stop))
            break;
        const qint64 next = firstWhere(k + 1, line.count, [&](qint64 i) { return past(pixelAt(i), p); });
        runs.append(ScreenRun { p, k, next });
        k = next;
    }
    return runs;
}

} // namespace

std::array<RasterBlock, 2> rasterBlocks(const AnalyzeCond& area)
{
    // The walk's whole raster, and the current point's place on it: a walk never leaves its
    // raster, though a finished one stands on the row past its last.
    const RasterAxis cols = rasterColumns(area);
    const RasterAxis rows = rasterRows(area);
    const qint64 col = (area.curX - cols.first) / cols.step;
    const qint64 row = (area.curY - rows.first) / rows.step;
    RasterBlock current { { area.curX, cols.step, std::max<qint64>(cols.count - col, 1) },
        { area.curY, rows.step, 1 } };
    const qint64 laterRows = std::max<qint64>(rows.count - row - 1, 0);
    RasterBlock later { cols, { static_cast<qint64>(area.curY) + rows.step, rows.step, laterRows } };
    // A walk from the start of a row: one block, so that no row is split in two.
    if (current.cols.first == later.cols.first) {
        current.rows.count += laterRows;
        later.rows.count = 0;
    }
    return { current, later };
}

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
    return n;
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
    const int used = std::clamp(bins, 1, MaxBins);
    // Decided before a value is read: a repaint with nothing changed costs nothing.
    const bool unchanged = last.valid && last.map == map && map == statMap && last.revision == map->revision
        && sameArea(last.area, area) && last.bins == used && last.limitLow == limitLow
        && last.limitHigh == limitHigh;
    if (unchanged)
        return false;
    if (bins > MaxBins)
        qCWarning(lcMainWindow) << "Statistics:" << bins << "bins asked for," << MaxBins << "used";

    // The points on the map in the walk's order, so the sum is the one of a walk of every point;
    // those off it add 0.
    double sum = 0;
    double lo = 1e300;
    double hi = -1e300;
    forEachValueOnMap(*map, area, [&](double v) {
        sum += v;
        if (v < lo) // not-a-number values leave the extremes alone
            lo = v;
        if (v > hi)
            hi = v;
    });
    const quint64 off = pointsOffMap(*map, area);
    if (off > 0) {
        lo = std::min(lo, 0.0);
        hi = std::max(hi, 0.0);
    }
    quint64 count = 0;
    for (const RasterBlock& b : rasterBlocks(area))
        count += pointsOf(b);

    statMap = map;
    statArea = area;
    pointCount = count;
    valMin = lo;
    valMax = hi;
    valMean = sum / static_cast<double>(count);

    binCount = used;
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
    // values far from 0); the points off the map all at once.
    double deviations = 0;
    forEachValueOnMap(*map, area, [&](double v) {
        deviations += (v - valMean) * (v - valMean);
        const int bin = binOf(v);
        if (bin >= 0)
            binCounts[bin]++;
    });
    if (off > 0) {
        deviations += static_cast<double>(off) * valMean * valMean;
        binCounts[binOf(0.0)] += off;
    }
    valVariance = varianceOf(deviations, static_cast<double>(count));
    valSigma = std::sqrt(valVariance);
    maxCount = *std::max_element(binCounts.cbegin(), binCounts.cend());

    calcRangeStats();
    last = Inputs { map, map->revision, area, used, limitLow, limitHigh, true };
    return true;
}

void StatsCalc::calcRangeStats()
{
    // A bin's lower edge stands for its values.
    const auto inRange = [this](double edge) { return limitLow <= edge && edge <= limitHigh; };
    quint64 n = 0;
    double sx = 0;
    for (int i = 0; i < binCount; i++) {
        const double edge = valMin + i * binWidth;
        if (inRange(edge)) {
            n += binCounts[i];
            sx += static_cast<double>(binCounts[i]) * edge;
        }
    }
    selCount = n;
    selLower = limitLow;
    selUpper = limitHigh;
    const double d = n >= 2 ? static_cast<double>(n) : 1.0;
    selMean = sx / d;
    double deviations = 0;
    for (int i = 0; i < binCount; i++) {
        const double edge = valMin + i * binWidth;
        if (inRange(edge))
            deviations += static_cast<double>(binCounts[i]) * (edge - selMean) * (edge - selMean);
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
    return static_cast<int>(binCounts[j] / maxCount);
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

void forEachCornerInRange(const Analyzed2DRes& map, const AnalyzeCond& area, double lower, double upper,
    const ScreenAxis& x, const ScreenAxis& y, const std::function<void(int px, int py)>& visit)
{
    const bool zeroIn = lower <= 0.0 && 0.0 <= upper;
    const qint64 w = gridWidth(map);
    const qint64 h = gridHeight(map);
    for (const RasterBlock& b : rasterBlocks(area)) {
        const QList<ScreenRun> cols = screenRuns(b.cols, x);
        const QList<ScreenRun> rows = screenRuns(b.rows, y);
        const auto [c0, c1] = b.cols.within(0, w);
        const auto [r0, r1] = b.rows.within(0, h);
        for (const ScreenRun& r : rows) {
            const bool rowsOnMap = r.begin >= r0 && r.end <= r1;
            const qint64 rb = std::max(r.begin, r0);
            const qint64 re = std::min(r.end, r1);
            for (const ScreenRun& c : cols) {
                // A point off the map has the value 0; the others are read until one is in range.
                bool hit = zeroIn && !(rowsOnMap && c.begin >= c0 && c.end <= c1);
                const qint64 cb = std::max(c.begin, c0);
                const qint64 ce = std::min(c.end, c1);
                for (qint64 i = rb; !hit && i < re; ++i) {
                    const double* row = map.values.get() + b.rows.at(i) * w;
                    for (qint64 j = cb; !hit && j < ce; ++j) {
                        const double v = row[b.cols.at(j)];
                        hit = lower <= v && v <= upper;
                    }
                }
                if (hit)
                    visit(c.pixel, r.pixel);
            }
        }
    }
}
