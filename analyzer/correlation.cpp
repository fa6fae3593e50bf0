#include "correlation.h"

#include "analyzed2dres.h"
#include "outsidepoints.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{

// Points of a row taken together by the map walk.
constexpr int ChunkPoints = 256;
// Doubles in a cache line.
constexpr int CellsPerLine = 8;

// Sums from which ds / sqrt(dd·ss) loses nothing: the squares neither overflow nor sink into
// subnormals, and neither does their product.
bool plainRange(double dd, double ss)
{
    constexpr double Lo = 1e-280;
    constexpr double Hi = 1e280;
    if (!(dd >= Lo && dd <= Hi && ss >= Lo && ss <= Hi))
        return false;
    const double p = dd * ss;
    return p >= DBL_MIN && p <= DBL_MAX;
}

// The cosine with both vectors divided by their largest magnitude first.
std::optional<double> scaledCosine(const double* d, const double* s, int n, double dd, double ss, double ds)
{
    if (std::isnan(dd) || std::isnan(ss))
        return std::nullopt;
    double md = 0, ms = 0;
    for (int i = 0; i < n; i++) {
        md = std::max(md, std::fabs(d[i]));
        ms = std::max(ms, std::fabs(s[i]));
    }
    if (md == 0 || ms == 0)
        return std::nullopt;
    if (std::isinf(md) || std::isinf(ms))
        return ds / std::sqrt(dd * ss);
    double sdd = 0, sss = 0, sds = 0;
    for (int i = 0; i < n; i++) {
        const double a = d[i] / md;
        const double b = s[i] / ms;
        sdd += a * a;
        sss += b * b;
        sds += a * b;
    }
    return sds / std::sqrt(sdd * sss);
}

// One used element row: its ratio map's grid and its standard ratio.
struct RatioSource {
    const double* values = nullptr;
    qint64 w = 0;
    qint64 h = 0;
    double s = 0;

    static RatioSource of(const Analyzed2DRes* map, double s)
    {
        return { map ? map->values.get() : nullptr, map ? map->area.w : 0, map ? map->area.h : 0, s };
    }

    // The map's cell at (x, y), 0 outside its grid.
    double at(int x, int y) const
    {
        return values && x >= 0 && y >= 0 && x < w && y < h ? values[y * w + x] : 0.0;
    }

    // Asks for the cache line of cell x of row y (x may run past the row into the next ones)
    // ahead of its read; nothing outside the grid.
    void prefetch(int y, qint64 x) const
    {
#if defined(__GNUC__)
        const qint64 i = y * w + x;
        if (values && y >= 0 && x >= 0 && i < w * h)
            __builtin_prefetch(values + i);
#else
        Q_UNUSED(y);
        Q_UNUSED(x);
#endif
    }

    // Adds d² to dd[j] and d·s to ds[j] for the k points (xs[j], y), d = at(xs[j], y). The
    // columns increase, so those inside the grid are one run; contiguous: xs[j] = xs[0] + j.
    void addTerms(int y, const int* xs, int k, bool contiguous, double* dd, double* ds) const
    {
        int jLo = 0, jHi = 0;
        if (values && y >= 0 && y < h) {
            jLo = int(std::lower_bound(xs, xs + k, 0) - xs);
            jHi = int(std::lower_bound(xs + jLo, xs + k, w) - xs);
        }
        // A cell outside the grid adds 0·s (not-a-number for an infinite s), as one point would.
        const double zero = 0.0 * s;
        for (int j = 0; j < jLo; j++)
            ds[j] += zero;
        for (int j = jHi; j < k; j++)
            ds[j] += zero;
        if (jLo >= jHi)
            return;
        const double* line = values + y * w;
        if (contiguous) {
            const double* v = line + xs[jLo];
            for (int j = jLo; j < jHi; j++) {
                const double d = v[j - jLo];
                dd[j] += d * d;
                ds[j] += d * s;
            }
        } else {
            for (int j = jLo; j < jHi; j++) {
                const double v = line[xs[j]];
                dd[j] += v * v;
                ds[j] += v * s;
            }
        }
    }
};

// c[j] := ds[j] / sqrt(dd[j]·ss) for j < k. Two lanes at a time where the CPU has them: the
// square root and the division are correctly rounded in either form, so the results agree to
// the bit.
void quotients(const double* ds, const double* dd, double ss, double* c, int k)
{
    int j = 0;
#if defined(__SSE2__)
    const __m128d s2 = _mm_set1_pd(ss);
    for (; j + 2 <= k; j += 2) {
        const __m128d root = _mm_sqrt_pd(_mm_mul_pd(_mm_loadu_pd(dd + j), s2));
        _mm_storeu_pd(c + j, _mm_div_pd(_mm_loadu_pd(ds + j), root));
    }
#endif
    for (; j < k; j++)
        c[j] = ds[j] / std::sqrt(dd[j] * ss);
}

} // namespace

std::optional<double> cosineCorrelation(const double* d, const double* s, int n)
{
    double dd = 0, ss = 0, ds = 0;
    for (int i = 0; i < n; i++) {
        dd += d[i] * d[i];
        ss += s[i] * s[i];
        ds += d[i] * s[i];
    }
    if (plainRange(dd, ss))
        return ds / std::sqrt(dd * ss);
    return scaledCosine(d, s, n, dd, ss, ds);
}

QString correlationStyleSheet(bool above)
{
    return above ? QStringLiteral("background-color: rgb(211, 255, 241);")
                 : QStringLiteral("background-color: rgb(176, 192, 192);");
}

QString progressText(int y, int y0, int y1)
{
    const double height = static_cast<double>(y1) - y0;
    const double done = height != 0 ? 100.0 * (static_cast<double>(y) - y0) / height : 0.0;
    return QString::asprintf("%5.2f", done);
}

void fillCorrelationMaps(const AnalyzeCond& area, const QList<CorrelationRow>& used, bool anyRows, double th,
    Analyzed2DRes& cor, Analyzed2DRes& corTh, const std::function<void(const QString&)>& progress)
{
    const int n = int(used.size());
    std::vector<RatioSource> sources;
    std::vector<double> s(n);
    sources.reserve(n);
    double ss = 0;
    for (int i = 0; i < n; i++) {
        s[i] = used[i].stdRatio;
        sources.push_back(RatioSource::of(used[i].ratioMap, s[i]));
        ss += s[i] * s[i];
    }

    // The points of a row are taken a chunk at a time: their sums are independent of each other,
    // so the square roots and divisions of a chunk overlap instead of waiting on one another.
    // Per point the sums run over the rows in order, as cosineCorrelation adds them, so a point
    // gets the value cosineCorrelation would give it.
    int xs[ChunkPoints];
    double dd[ChunkPoints], ds[ChunkPoints], c[ChunkPoints];
    std::vector<double> d(n);

    // A point whose centre lies on no used ratio map's grid reads only zeros and gets the
    // correlation 0; when its block also reaches neither map's grid it writes no cell. Those points
    // (an area far past the image) are taken together: only the rows and columns of the points
    // near the grids are walked, a row at a time, in the order AnalyzeCond walks them.
    CentreBox grids = unite(imageBox(cor.area), imageBox(corTh.area));
    for (const RatioSource& src : sources)
        grids = unite(grids, src.values ? CentreBox { 0, src.w, 0, src.h } : CentreBox());
    const CentreBox box = blockReach(grids, area.halfX, area.halfY);
    // Without element rows nothing is written, but the rows still report progress.
    QList<Analyzed2DRes*> written;
    if (anyRows)
        written = { &cor, &corTh };
    walkNearPoints(area, box, 0.0, written, [&](const RasterRow& row) {
        const int y = int(row.y);
        if (progress)
            progress(progressText(y, area.y0, area.y1));
        for (qint64 start = row.k0; anyRows && start < row.k1; start += ChunkPoints) {
            const int k = int(std::min<qint64>(ChunkPoints, row.k1 - start));
            for (int j = 0; j < k; j++)
                xs[j] = int(row.cols.at(start + j));
            std::fill(dd, dd + k, 0.0);
            std::fill(ds, ds + k, 0.0);
            for (const RatioSource& src : sources)
                src.addTerms(y, xs, k, area.stepX == 1, dd, ds);
            quotients(ds, dd, ss, c, k);
            for (int j = 0; j < k; j++) {
                // The writes keep memory idle: meanwhile the next chunk's cells are fetched, so
                // its reads need not wait for them. Adjacent points only, a line at a time.
                if (area.stepX == 1 && j % CellsPerLine == 0) {
                    for (const RatioSource& src : sources)
                        src.prefetch(y, xs[j] + qint64(ChunkPoints));
                }
                if (!plainRange(dd[j], ss)) {
                    // Rare: sums out of the plain range, or no value at all.
                    for (int i = 0; i < n; i++)
                        d[i] = sources[i].at(xs[j], y);
                    c[j] = cosineCorrelation(d.data(), s.data(), n).value_or(0.0);
                }
                cor.setData(xs[j], y, area.halfX, area.halfY, c[j]);
                corTh.setData(xs[j], y, area.halfX, area.halfY, c[j] < th ? 0.0 : c[j]);
            }
        }
    });
}
