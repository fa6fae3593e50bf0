/*
 * Builds the point and density pictures of the feature-value view from a sample record and a
 * coordinate mapping. The caller first takes fvPlotRange of the record and maps it onto a square
 * picture with setFVCoord. Both pictures then place each sample through samplePixel, which
 * truncates the mapped position. The density picture builds an FVKernel and tabulates it up to the
 * picture side. It gathers the samples within the kernel's reach into the caller's FVDensityWork,
 * spreads each row of them along a scratch row, adds that row into the grid, and colours the grid
 * against its largest cell.
 */
#include "fvmaps.h"

#include <QRgb>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{

constexpr QRgb Transparent = 0x00ffffffu; // white, alpha 0
constexpr QRgb PointBlue = 0xff0000ffu;

int sampleCount(const FVSamples* s)
{
    // A null record gives 0 samples, so the loops that use this count never dereference it.
    return s ? int(s->heights.size()) : 0;
}

// Sample i as (height, width); a missing width counts as 0.
void sampleAt(const FVSamples& s, int i, double& h, double& w)
{
    h = s.heights[i];
    // The heights list sets the count, so a widths list shorter than heights is read as 0 rather
    // than indexed out of range.
    w = i < s.widths.size() ? s.widths[i] : 0.0;
}

// The truncated pixel of sample i; false when the sample or its mapping is not finite.
bool samplePixel(const FVSamples& s, int i, const ChCoord& c, double& x, double& y)
{
    double h = 0;
    double w = 0;
    sampleAt(s, i, h, w);
    if (!std::isfinite(h) || !std::isfinite(w))
        return false;
    // Truncation goes toward zero, not down: a mapped x of -0.5 becomes 0 and lands in the first
    // column, while -1.2 becomes -1 and the callers' bounds checks drop it.
    x = std::trunc(c.realToScreenX(h));
    y = std::trunc(c.realToScreenY(w));
    // A mapping of finite inputs is checked again before the callers compare or convert it.
    return std::isfinite(x) && std::isfinite(y);
}

bool usableRange(double lo, double hi)
{
    // An empty FVSamples keeps min = max() and max = lowest(), which fails lo <= hi, so an empty
    // record falls through to the sample scan.
    return std::isfinite(lo) && std::isfinite(hi) && lo <= hi;
}

void fillRow(QImage& img, int row, QRgb colour)
{
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(row));
    // Raw pixel writes rely on the Format_ARGB32 images made here, whose scan lines hold one QRgb
    // per pixel.
    std::fill(line, line + img.width(), colour);
}

} // namespace

FVRange fvPlotRange(const FVSamples& s)
{
    FVRange r { s.heightMin, s.heightMax, s.widthMin, s.widthMax };
    const bool heightsOk = usableRange(r.heightMin, r.heightMax);
    const bool widthsOk = usableRange(r.widthMin, r.widthMax);
    if (heightsOk && widthsOk)
        return r;

    // Starting from the extremes lets the first finite sample set all four bounds.
    FVRange finite { std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest(),
        std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest() };
    bool any = false;
    for (int i = 0; i < s.heights.size(); i++) {
        double h = 0;
        double w = 0;
        sampleAt(s, i, h, w);
        // A sample with either value not finite is left out of both axes, as it is left out of the
        // pictures.
        if (!std::isfinite(h) || !std::isfinite(w))
            continue;
        any = true;
        finite.heightMin = std::min(finite.heightMin, h);
        finite.heightMax = std::max(finite.heightMax, h);
        finite.widthMin = std::min(finite.widthMin, w);
        finite.widthMax = std::max(finite.widthMax, w);
    }
    // With no finite sample, the record's own bounds come back unchanged even though they are
    // unusable.
    if (!any)
        return r;
    // Only the bad axis is replaced: width bounds 0..5 with height bounds NaN keep 0..5 for width
    // and take the height bounds from the samples.
    if (!heightsOk) {
        r.heightMin = finite.heightMin;
        r.heightMax = finite.heightMax;
    }
    if (!widthsOk) {
        r.widthMin = finite.widthMin;
        r.widthMax = finite.widthMax;
    }
    return r;
}

void setFVCoord(ChCoord& c, const FVRange& r, int size)
{
    c.setScreenRect(0, 0, size, size);
    // The range is passed as left, top, right, bottom, so widthMax goes with the top edge and
    // larger widths are drawn higher.
    c.setRealRange(r.heightMin, r.widthMax, r.heightMax, r.widthMin);
}

FVKernel::FVKernel(int halfWidth, double border)
{
    // !(border > 0) also catches NaN. The single entry gives weight(0) = 1, and with reach_ left
    // at 0, weight() returns 0 for every other offset.
    if (halfWidth < 1 || !(border > 0)) {
        table.assign(1, 1.0);
        return;
    }
    reach_ = halfWidth;
    // lnB is computed once and scaled by d²/m² in compute(): for m = 4 and b = 0.5, weight(2) =
    // exp(ln 0.5 · 4 / 16) = 0.5^0.25 ≈ 0.84.
    lnB = std::log(std::min(border, 1.0));
    // Only offset 0 is tabulated here; fvDensityImage extends the table to the picture side.
    tabulate(0);
}

double FVKernel::compute(long long d) const
{
    if (d == 0)
        return 1.0;
    const double m = double(reach_);
    return std::exp(lnB / m / m * (double(d) * double(d)));
}

void FVKernel::addAlong(double* out, long long from, long long to, long long centre) const
{
    // tabled is the largest offset in the table. If either end of the span lies beyond it, every
    // weight goes through weight(), which computes the weight within the reach and gives 0 past
    // it.
    const long long tabled = static_cast<long long>(table.size()) - 1;
    if (centre - from > tabled || to - centre > tabled) {
        for (long long x = from; x <= to; x++)
            out[x] += weight(x - centre);
        return;
    }
    // Both sides of the centre straight from the table.
    const double* t = table.data();
    // Left of the centre the offset is centre - x. The bound min(centre, to + 1) stops at the
    // centre or after `to`, whichever comes first, so the centre is added once, by the second
    // loop.
    for (long long x = from; x < std::min(centre, to + 1); x++)
        out[x] += t[centre - x];
    for (long long x = std::max(centre, from); x <= to; x++)
        out[x] += t[x - centre];
}

void FVKernel::tabulate(long long tabled)
{
    // The table never grows past the reach, where weight() gives 0 anyway: a reach of 10 with
    // tabled 512 gives 11 entries.
    const long long n = std::min(tabled, reach_) + 1;
    table.resize(size_t(n));
    for (long long d = 0; d < n; d++)
        table[size_t(d)] = compute(d);
}

QImage fvPointImage(const FVSamples* s, const ChCoord& c, int size)
{
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Transparent);
    const int n = sampleCount(s);
    for (int i = 0; i < n; i++) {
        double x = 0;
        double y = 0;
        // The bounds are compared on the truncated doubles before the int conversion, so a large
        // finite position is dropped rather than overflowing int.
        if (!samplePixel(*s, i, c, x, y) || x < 0 || y < 0 || x >= size || y >= size)
            continue;
        // Samples on the same pixel just write it again.
        reinterpret_cast<QRgb*>(img.scanLine(int(y)))[int(x)] = PointBlue;
    }
    return img;
}

QImage fvDensityImage(const FVSamples* s, const ChCoord& c, int size, int halfWidth, double border,
    double colourRange, FVDensityWork& work)
{
    FVKernel k(halfWidth, border);
    // A sample inside the grid or on its far edge needs offsets up to size; only samples
    // beyond that compute their weights.
    k.tabulate(size);
    const long long reach = k.reach();

    // The samples whose kernel reaches the grid, by row; within a row in list order.
    std::vector<FVDensityWork::Spot>& spots = work.spots;
    spots.clear();
    // Spots out to the reach beyond each edge are kept, since their kernel still touches the grid:
    // with reach 3 and size 512, x = -3 and x = 514 stay, while -4 and 515 are dropped.
    const double lo = -double(reach);
    const double hi = double(size - 1) + double(reach);
    const int n = sampleCount(s);
    for (int i = 0; i < n; i++) {
        double x = 0;
        double y = 0;
        if (!samplePixel(*s, i, c, x, y) || x < lo || y < lo || x > hi || y > hi)
            continue;
        // The checks above bound x and y to the grid plus the reach, so the conversion to long
        // long is in range.
        spots.push_back({ static_cast<long long>(y), static_cast<long long>(x) });
    }
    // stable_sort groups the spots by row and keeps the list order within a row, so the loop below
    // meets each row's spots as one run.
    std::stable_sort(spots.begin(), spots.end(),
        [](const FVDensityWork::Spot& a, const FVDensityWork::Spot& b) { return a.row < b.row; });

    // The kernel weight at (dx, dy) is weight(dx) · weight(dy): the spots of one row spread the
    // kernel along it, then that row adds into every grid row it reaches.
    std::vector<double>& across = work.across;
    std::vector<double>& grid = work.grid;
    // assign zeroes the grid at every call while reusing the capacity left from earlier calls.
    grid.assign(size_t(size) * size_t(size), 0.0);
    for (size_t first = 0; first < spots.size();) {
        const long long row = spots[first].row;
        // across is cleared for each row of spots, so it holds only that row's kernels.
        across.assign(size_t(size), 0.0);
        size_t next = first;
        for (; next < spots.size() && spots[next].row == row; next++) {
            const long long col = spots[next].col;
            // Clipping the span to 0..size-1 keeps addAlong inside across; a spot beyond the edge
            // still adds the tail that falls on the grid.
            const long long from = std::max(0LL, col - reach);
            const long long to = std::min(size - 1LL, col + reach);
            k.addAlong(across.data(), from, to, col);
        }
        first = next;
        const long long from = std::max(0LL, row - reach);
        const long long to = std::min(size - 1LL, row + reach);
        for (long long y = from; y <= to; y++) {
            // One weight scales the whole across row, because the sum over the row's spots of
            // weight(x - col) · weight(y - row) is the kernel sum at (x, y).
            const double w = k.weight(y - row);
            double* out = &grid[size_t(y) * size_t(size)];
            for (int x = 0; x < size; x++)
                out[x] += across[size_t(x)] * w;
        }
    }
    // The grid is empty only for size 0.
    const double top = grid.empty() ? 0.0 : *std::max_element(grid.begin(), grid.end());

    QRgb colours[256];
    for (int v = 0; v < 256; v++)
        colours[v] = qRgb(255, v, 0);
    QImage img(size, size, QImage::Format_ARGB32);
    // With top 8 and colourRange 0.5, unit is 4: a cell of 2 gives q = 127.5 and colour 127, and a
    // cell of 6 gives q = 382.5 and the top colour.
    const double unit = top * colourRange;
    for (int row = 0; row < size; row++) {
        if (!(top > 0)) {
            fillRow(img, row, colours[0]);
            continue;
        }
        const double* g = &grid[size_t(row) * size_t(size)];
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(row));
        for (int col = 0; col < size; col++) {
            if (!(g[col] > 0)) {
                line[col] = colours[0];
                continue;
            }
            // Compared in double before the conversion: a colour range of 0 makes the quotient
            // infinite, and one that is not a number makes it NaN; both take the top colour.
            const double q = g[col] / unit * 255.0;
            // A q between -1 and 0 still truncates to 0 and takes colour 0; only q <= -1 stays
            // transparent.
            if (q <= -1)
                line[col] = Transparent; // truncated below 0: not drawn
            else if (q > -1 && q < 255)
                line[col] = colours[int(q)];
            else
                line[col] = colours[255];
        }
    }
    return img;
}
