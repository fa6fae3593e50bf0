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
    return s ? int(s->heights.size()) : 0;
}

// Sample i as (height, width); a missing width counts as 0.
void sampleAt(const FVSamples& s, int i, double& h, double& w)
{
    h = s.heights[i];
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
    x = std::trunc(c.realToScreenX(h));
    y = std::trunc(c.realToScreenY(w));
    return std::isfinite(x) && std::isfinite(y);
}

bool usableRange(double lo, double hi)
{
    return std::isfinite(lo) && std::isfinite(hi) && lo <= hi;
}

void fillRow(QImage& img, int row, QRgb colour)
{
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(row));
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

    FVRange finite { std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest(),
        std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest() };
    bool any = false;
    for (int i = 0; i < s.heights.size(); i++) {
        double h = 0;
        double w = 0;
        sampleAt(s, i, h, w);
        if (!std::isfinite(h) || !std::isfinite(w))
            continue;
        any = true;
        finite.heightMin = std::min(finite.heightMin, h);
        finite.heightMax = std::max(finite.heightMax, h);
        finite.widthMin = std::min(finite.widthMin, w);
        finite.widthMax = std::max(finite.widthMax, w);
    }
    if (!any)
        return r;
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
    c.setRealRange(r.heightMin, r.widthMax, r.heightMax, r.widthMin);
}

std::vector<double> fvKernelRow(int m, double b)
{
    m = std::clamp(m, 0, FVMaxKernelHalfWidth);
    std::vector<double> k(size_t(2 * m + 1), 0.0);
    k[size_t(m)] = 1.0;
    if (m == 0 || !(b > 0))
        return k;
    const double c = std::log(std::min(b, 1.0));
    for (int d = 1; d <= m; d++) {
        const double v = std::exp(c / m / m * (double(d) * d));
        k[size_t(m - d)] = v;
        k[size_t(m + d)] = v;
    }
    return k;
}

QImage fvPointImage(const FVSamples* s, const ChCoord& c, int size)
{
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Transparent);
    const int n = sampleCount(s);
    for (int i = 0; i < n; i++) {
        double x = 0;
        double y = 0;
        if (!samplePixel(*s, i, c, x, y) || x < 0 || y < 0 || x >= size || y >= size)
            continue;
        reinterpret_cast<QRgb*>(img.scanLine(int(y)))[int(x)] = PointBlue;
    }
    return img;
}

QImage fvDensityImage(const FVSamples* s, const ChCoord& c, int size, int halfWidth, double border,
    double colourRange, FVDensityWork& work)
{
    const std::vector<double> k = fvKernelRow(halfWidth, border);
    const int m = int(k.size() / 2);
    const int span = size + 2 * m; // rows of sample positions whose kernel reaches the grid

    // The kernel weight at (dx, dy) is k[dx] · k[dy]: each sample spreads k along its row
    // (row index = position + m), then every row spreads along the columns.
    std::vector<double>& across = work.across;
    std::vector<char>& rowUsed = work.rowUsed;
    across.assign(size_t(span) * size_t(size), 0.0);
    rowUsed.assign(size_t(span), 0);
    const int n = sampleCount(s);
    for (int i = 0; i < n; i++) {
        double x = 0;
        double y = 0;
        if (!samplePixel(*s, i, c, x, y) || x < -m || y < -m || x >= size + m || y >= size + m)
            continue;
        const int xa = int(x);
        const int row = int(y) + m;
        double* out = &across[size_t(row) * size_t(size)];
        const int from = std::max(-m, -xa);
        const int to = std::min(m, size - 1 - xa);
        for (int dx = from; dx <= to; dx++)
            out[xa + dx] += k[size_t(dx + m)];
        rowUsed[size_t(row)] = 1;
    }
    std::vector<double>& grid = work.grid;
    grid.assign(size_t(size) * size_t(size), 0.0);
    for (int row = 0; row < size; row++) {
        double* out = &grid[size_t(row) * size_t(size)];
        for (int d = 0; d <= 2 * m; d++) {
            if (!rowUsed[size_t(row + d)])
                continue;
            const double w = k[size_t(d)];
            const double* in = &across[size_t(row + d) * size_t(size)];
            for (int col = 0; col < size; col++)
                out[col] += in[col] * w;
        }
    }
    const double top = grid.empty() ? 0.0 : *std::max_element(grid.begin(), grid.end());

    QRgb colours[256];
    for (int v = 0; v < 256; v++)
        colours[v] = qRgb(255, v, 0);
    QImage img(size, size, QImage::Format_ARGB32);
    const double unit = top * colourRange;
    for (int row = 0; row < size; row++) {
        if (!(top > 0)) {
            fillRow(img, row, colours[0]);
            continue;
        }
        const double* g = &grid[size_t(row) * size_t(size)];
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(row));
        for (int col = 0; col < size; col++) {
            int v = 0;
            if (g[col] > 0) {
                // Limited in double before the conversion: a colour range of 0, below 0 or not a
                // number makes the quotient infinite or NaN, which takes the top colour.
                const double q = g[col] / unit * 255.0;
                v = q >= 0 && q < 255 ? int(q) : 255;
            }
            line[col] = colours[v];
        }
    }
    return img;
}
