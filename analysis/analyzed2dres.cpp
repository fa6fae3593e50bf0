#include "analyzed2dres.h"

#include "analysislog.h"

#include "colormapping.h"
#include "colortables.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>

namespace
{

constexpr double RangeMinStart = 1e300;
constexpr double RangeMaxStart = -1e300;

// Cells of a w x h grid; 0 for an empty or negative size.
qint64 cellCount(const AnalyzeCond& a)
{
    if (a.w <= 0 || a.h <= 0)
        return 0;
    return static_cast<qint64>(a.w) * a.h;
}

// n doubles, zeroed; null (and a debug line) when the memory is not there.
std::unique_ptr<double[]> newGrid(qint64 n)
{
    std::unique_ptr<double[]> g(new (std::nothrow) double[static_cast<size_t>(n)]());
    if (!g)
        qCWarning(lcAnalysis) << "Analyzed2DRes: no memory for a grid of" << n << "cells";
    return g;
}

// v clipped to the range between lo and hi, scaled so that lo gives 0 and hi 65535, truncated.
// A reversed range (lo > hi) runs backwards; an empty range, a NaN cell or a NaN or infinite
// bound gives 0, so no out-of-range value is ever converted.
quint16 sampleOf(double v, double lo, double hi)
{
    if (hi == lo || std::isnan(v))
        return 0;
    const double a = std::min(lo, hi);
    const double b = std::max(lo, hi);
    if (v < a)
        v = a;
    if (v > b)
        v = b;
    double num = v - lo;
    double den = hi - lo;
    if (std::isinf(den) && std::isfinite(lo) && std::isfinite(hi)) {
        // Finite bounds whose distance overflows: halves are exact and stay finite.
        num = v / 2 - lo / 2;
        den = hi / 2 - lo / 2;
    }
    const double s = num / den * 65535.0;
    if (!(s > 0.0))
        return 0;
    if (s >= 65535.0)
        return 65535;
    return static_cast<quint16>(s);
}

void widenRange(double v, double& lo, double& hi)
{
    if (v < lo)
        lo = v;
    if (v > hi)
        hi = v;
}

} // namespace

Analyzed2DRes::Analyzed2DRes(const QString& name_)
    : name(name_)
{
    clear();
}

Analyzed2DRes::~Analyzed2DRes() = default;

void Analyzed2DRes::freeImage()
{
    image.reset(); // the image reads imgBits, so it goes first
    imgBits.reset();
    bitsFormat = bitsW = bitsH = 0;
}

bool Analyzed2DRes::ensureImageBuffer()
{
    if (imgBits && bitsFormat == imgFormat && bitsW == area.w && bitsH == area.h)
        return true;
    freeImage();
    imgBits.reset(allocImageBuffer(imgFormat, area.w, area.h));
    if (!imgBits)
        return false;
    bitsFormat = imgFormat;
    bitsW = area.w;
    bitsH = area.h;
    return true;
}

void Analyzed2DRes::remakeGrids()
{
    ++revision;
    procMin = 0.0;
    procMax = 1.0;
    dataMin = RangeMinStart;
    dataMax = RangeMaxStart;
    freeImage();
    values.reset();
    procValues.reset();
    const qint64 n = cellCount(area);
    if (n >= 1) {
        values = newGrid(n);
        procValues = newGrid(n);
        if (!hasGrids()) {
            values.reset();
            procValues.reset();
        }
    }
    imgValid = false;
    surface.clear();
}

void Analyzed2DRes::clear()
{
    area = AnalyzeCond();
    remakeGrids();
}

void Analyzed2DRes::setNo(int n)
{
    no = n;
}

void Analyzed2DRes::setAnalyzeCond(const AnalyzeCond& ac)
{
    area = ac;
    remakeGrids();
}

void Analyzed2DRes::recordRange(int ix, int iy, double t)
{
    if (t > dataMax) {
        dataMax = t;
        maxX = ix;
        maxY = iy;
    }
    if (t < dataMin) {
        dataMin = t;
        minX = ix;
        minY = iy;
    }
}

void Analyzed2DRes::setData(int ix, int iy, int xw, int yw, double t)
{
    recordRange(ix, iy, t);
    // Without grids (an empty area, or a copy of a map never rendered) only the range counts.
    if (values) {
        GridBlock(area.w, area.h, ix, iy, xw, yw).fill(values.get(), area.w, t);
        ++revision;
    }
    surface.add(ix, iy, t);
}

double Analyzed2DRes::blockSum(int ix, int iy, int a, int b) const
{
    if (!values)
        return 0.0;
    return GridBlock(area.w, area.h, ix, iy, a, b).sum(values.get(), area.w);
}

void Analyzed2DRes::displayRange(double& lo, double& hi) const
{
    if (fixedScale) {
        lo = scaleMin;
        hi = scaleMax;
    } else if (useProcImg) {
        lo = procMin;
        hi = procMax;
    } else {
        lo = dataMin;
        hi = dataMax;
    }
    // Values above the upper limit show in the top colour.
    if (useLimit && limitVal < hi && limitVal > lo)
        hi = limitVal;
}

void Analyzed2DRes::genImg()
{
    // Every pixel is written again, so the last render's buffer is reused: a fresh one costs
    // more to map in than to fill. The image over it is new, as its pixels are.
    image.reset();
    imgValid = false;
    // One snapshot for the whole map, so a limit moving meanwhile never splits the image.
    const ColorMapping::Snapshot bar = theColorBar ? theColorBar->snapshot() : ColorMapping::Snapshot();
    // The buffer is laid out for the bar's format, since that is what writePixel writes.
    if (bar.format == FormatGrey || bar.format == FormatHeat)
        imgFormat = bar.format;
    const double* grid = displayedGrid();
    // A bar of another format writes no pixel: the image stays black, in a zeroed buffer.
    if (!grid || !hasGrids() || imgFormat != bar.format)
        freeImage();
    if (grid && hasGrids() && ensureImageBuffer()) {
        double lo, hi;
        displayRange(lo, hi);
        const qint64 stride = scanlineBytes(imgFormat, area.w);
        for (qint64 r = 0; r < area.h; ++r)
            bar.writeRow(grid + r * area.w, area.w, lo, hi, imgBits.get() + r * stride);
        image.reset(newImageOnBuffer(imgFormat, imgBits.get(), area.w, area.h));
        imgValid = image != nullptr;
    }
    surface.solve();
}

std::unique_ptr<quint16[]> Analyzed2DRes::tiffDataForSave(
    bool fixed, double sMin, double sMax, bool asAnalyzed)
{
    double lo = sMin, hi = sMax;
    if (!fixed) {
        lo = useProcImg ? procMin : dataMin;
        hi = useProcImg ? procMax : dataMax;
    }
    const double* grid = displayedGrid();
    if (!grid)
        return nullptr;
    const qint64 n = cellCount(area);
    // As analysed: the points of the area on the image, in raster order. An area reaching past
    // the image (a selection far out, a view window zoomed out to the int range) gives the rows
    // and columns of those points only, as the text export does: the points off it hold no
    // value, and all of them would make up to 2^64 samples.
    const RasterPart part = asAnalyzed ? exportedPoints(area) : RasterPart();
    const qint64 points = part.colCount() * part.rowCount(); // at most the image's cells
    const qint64 size = std::max(n, points);
    if (size > INT_MAX) {
        qCWarning(lcAnalysis) << "tiffDataForSave: too many samples" << size;
        return nullptr;
    }
    std::unique_ptr<quint16[]> buf(new (std::nothrow) quint16[static_cast<size_t>(size)]());
    if (!buf)
        return nullptr;
    if (asAnalyzed) {
        forEachRowOf(part, [&](const RasterRow& r) {
            const qint64 rowStart = (r.j - part.j0) * part.colCount() - part.k0;
            for (qint64 k = r.k0; k < r.k1; ++k)
                buf[rowStart + k] = sampleOf(cell(grid, r.cols.at(k), r.y), lo, hi);
        });
        sampleCount = static_cast<int>(points);
    } else {
        for (qint64 i = 0; i < n; ++i)
            buf[i] = sampleOf(grid[i], lo, hi);
        sampleCount = static_cast<int>(n);
    }
    return buf;
}

// Visits every point of a copy of `area` that lies inside the grid, in raster order, writing
// the debug line `label` with the row at the first point of every row that has one; the points
// outside are passed over, so rows wholly off the grid are never visited.
template <typename Visit> void Analyzed2DRes::walkGridPoints(const char* label, Visit visit) const
{
    forEachPointIn(area, imageBox(area), [&](const AnalyzeCond& a, bool firstInRow) {
        if (firstInRow)
            qCDebug(lcAnalysis) << label << a.curY;
        visit(a);
    });
}

// Pass 2 of both deglitch operations: every point's replacement (or own value) widens the
// processed range and fills the point's block of the processed grid.
template <typename Replace> void Analyzed2DRes::writeProcessed(Replace replace)
{
    procMin = RangeMinStart;
    procMax = RangeMaxStart;
    walkGridPoints("deglitch 2", [&](const AnalyzeCond& a) {
        const double c = replace(a.curX, a.curY, a.stepX, a.stepY);
        widenRange(c, procMin, procMax);
        a.fillBlock(procValues.get(), c);
    });
    if (useProcImg)
        genImg();
}

void Analyzed2DRes::deglitch()
{
    if (!hasGrids())
        return;
    const double* v = values.get();
    const double* proc = procValues.get();
    const qint64 w = area.w, h = area.h;

    // Pass 1: the glitch measure of every point, the curvature against its neighbours.
    double sum = 0.0;
    qint64 count = 0;
    walkGridPoints("deglitch", [&](const AnalyzeCond& a) {
        const qint64 x = a.curX, y = a.curY;
        const double c = cell(v, x, y);
        double g = 0.0;
        int terms = 0;
        if (x - a.stepX >= 0 && x + a.stepX < w) {
            g += std::fabs(2 * c - cell(v, x - a.stepX, y) - cell(v, x + a.stepX, y));
            ++terms;
        }
        if (y - a.stepY >= 0 && y + a.stepY < h) {
            g += std::fabs(2 * c - cell(v, x, y - a.stepY) - cell(v, x, y + a.stepY));
            ++terms;
        }
        if (terms > 0)
            g /= terms;
        a.fillBlock(procValues.get(), g);
        sum += g;
        ++count;
    });

    // Pass 2: points that stand out and lie near either end of the range take the mean of
    // their neighbours. The measure is read from the point's own processed cell, which an
    // earlier point may already have overwritten when the blocks overlap.
    const double threshold = count > 0 ? sum / count * deglitchF : 0.0;
    const double band = (dataMax - dataMin) * deglitchR;
    writeProcessed([&](qint64 x, qint64 y, qint64 stepX, qint64 stepY) {
        const double c = cell(v, x, y);
        if (!(cell(proc, x, y) > threshold && (c < dataMin + band || c > dataMax - band)))
            return c;
        double s = 0.0;
        int n = 0;
        for (const qint64 nx : { x - stepX, x + stepX }) {
            if (nx >= 0 && nx < w) {
                s += cell(v, nx, y);
                ++n;
            }
        }
        for (const qint64 ny : { y - stepY, y + stepY }) {
            if (ny >= 0 && ny < h) {
                s += cell(v, x, ny);
                ++n;
            }
        }
        return n > 0 ? s / n : c;
    });
}

void Analyzed2DRes::deglitch2(double limit)
{
    if (!hasGrids())
        return;
    const double* v = values.get();
    const qint64 w = area.w, h = area.h;

    // Pass 1: the mean of the values within the limit.
    double sum = 0.0;
    qint64 count = 0;
    walkGridPoints("deglitch2", [&](const AnalyzeCond& a) {
        const double c = cell(v, a.curX, a.curY);
        if (std::fabs(c) < limit) {
            sum += c;
            ++count;
        }
    });
    const double mean = sum / (count > 0 ? count : 1);

    // Pass 2: outliers take the mean of their in-grid neighbours that are no outliers, 0
    // when there is none.
    writeProcessed([&](qint64 x, qint64 y, qint64 stepX, qint64 stepY) {
        const double c = cell(v, x, y);
        if (!(std::fabs(c - mean) > limit))
            return c;
        double s = 0.0;
        int n = 0;
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                const qint64 nx = x + dx * stepX;
                const qint64 ny = y + dy * stepY;
                if ((dx == 0 && dy == 0) || nx < 0 || nx >= w || ny < 0 || ny >= h)
                    continue;
                const double u = cell(v, nx, ny);
                if (std::fabs(u - mean) < limit) {
                    s += u;
                    ++n;
                }
            }
        }
        return n > 0 ? s / n : 0.0;
    });
}

void Analyzed2DRes::copyProc2Data()
{
    if (!hasGrids())
        return;
    std::copy_n(procValues.get(), cellCount(area), values.get());
    ++revision;
    dataMin = procMin;
    dataMax = procMax;
}

void Analyzed2DRes::setDeglitchConds(double f, double r)
{
    deglitchF = f;
    deglitchR = r;
}

void Analyzed2DRes::selectProcImg(bool f)
{
    useProcImg = f;
    genImg();
}

void Analyzed2DRes::setUpperLimit(bool use, double limit)
{
    useLimit = use;
    limitVal = limit;
    genImg();
}

void Analyzed2DRes::pushScaleToColorBar()
{
    if (!theColorBar)
        return;
    double lo, hi;
    displayRange(lo, hi);
    theColorBar->setValueRange(lo, hi);
    theColorBar->paintCBar();
}

void Analyzed2DRes::setFixedScale(bool f)
{
    fixedScale = f;
    genImg();
    pushScaleToColorBar();
}

void Analyzed2DRes::setScale(double min, double max)
{
    scaleMin = min;
    scaleMax = max;
    genImg();
    pushScaleToColorBar();
}

void Analyzed2DRes::copyFrom(const Analyzed2DRes* other)
{
    // Copying a map onto itself would free the grids it copies from.
    if (!other || other == this)
        return;
    no = other->no;
    name = other->name;
    area = other->area;
    imgValid = other->imgValid;
    imgFormat = other->imgFormat;
    sampleCount = other->sampleCount;
    dataMin = other->dataMin;
    dataMax = other->dataMax;
    scaleMin = other->scaleMin;
    scaleMax = other->scaleMax;
    fixedScale = other->fixedScale;
    procMin = other->procMin;
    procMax = other->procMax;
    deglitchF = other->deglitchF;
    deglitchR = other->deglitchR;
    useProcImg = other->useProcImg;

    freeImage();
    values.reset();
    procValues.reset();
    ++revision;
    if (!imgValid)
        return;

    const qint64 n = cellCount(area);
    if (other->hasGrids() && n >= 1) {
        values = newGrid(n);
        procValues = newGrid(n);
        if (hasGrids()) {
            std::copy_n(other->values.get(), n, values.get());
            std::copy_n(other->procValues.get(), n, procValues.get());
        } else {
            values.reset();
            procValues.reset();
        }
    }
    if (hasGrids() && other->imgBits) {
        if (ensureImageBuffer()) {
            std::memcpy(imgBits.get(), other->imgBits.get(),
                static_cast<size_t>(scanlineBytes(imgFormat, area.w)) * area.h);
            image.reset(newImageOnBuffer(imgFormat, imgBits.get(), area.w, area.h));
        }
    }
    // A rendered map always has its grids; a copy that could not get them is not rendered.
    imgValid = image != nullptr;
}
