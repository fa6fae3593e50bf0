#include "outsidepoints.h"

#include "analyzed2dres.h"

#include <limits>
#include <utility>

namespace
{

// Up to this many positions the powers are added one by one: a longer axis holds positions of
// 2^15 or more, whose fourth powers no double sum holds exactly anyway.
constexpr qint64 DirectMax = qint64(1) << 16;

constexpr int Binomial[5][5] = {
    { 1 },
    { 1, 1 },
    { 1, 2, 1 },
    { 1, 3, 3, 1 },
    { 1, 4, 6, 4, 1 },
};

// Adds the sums of u^p, p = 0 ... 4, over u = first + k * step, k < count, first >= 0.
void addNonNegativeSums(qint64 first, qint64 step, qint64 count, long double s[5])
{
    if (count <= DirectMax) {
        for (qint64 k = 0; k < count; ++k) {
            const long double u = static_cast<long double>(first + k * step);
            const long double u2 = u * u;
            s[0] += 1;
            s[1] += u;
            s[2] += u2;
            s[3] += u2 * u;
            s[4] += u2 * u2;
        }
        return;
    }
    // (first + k step)^p expanded over the sums of k^i; every term is positive, so nothing
    // cancels.
    const long double n = static_cast<long double>(count);
    const long double m = n - 1;
    const long double k1 = n * m / 2;
    const long double kSums[5]
        = { n, k1, m * n * (2 * m + 1) / 6, k1 * k1, m * n * (2 * m + 1) * (3 * m * m + 3 * m - 1) / 30 };
    const long double a = static_cast<long double>(first);
    const long double d = static_cast<long double>(step);
    for (int p = 0; p < 5; ++p) {
        long double t = 0;
        for (int i = 0; i <= p; ++i) {
            long double term = Binomial[p][i] * kSums[i];
            for (int j = 0; j < p - i; ++j)
                term *= a;
            for (int j = 0; j < i; ++j)
                term *= d;
            t += term;
        }
        s[p] += t;
    }
}

// Splits an axis of positions at 0: the part below and the part at or above.
std::pair<RasterAxis, RasterAxis> bySign(const RasterAxis& axis)
{
    const auto [n0, n1] = axis.within(std::numeric_limits<qint64>::min(), 0);
    const auto [p0, p1] = axis.within(0, std::numeric_limits<qint64>::max());
    return { RasterAxis { axis.at(n0), axis.step, n1 - n0 }, RasterAxis { axis.at(p0), axis.step, p1 - p0 } };
}

RasterAxis part(const RasterAxis& axis, qint64 k0, qint64 k1)
{
    return { axis.at(k0), axis.step, k1 - k0 };
}

} // namespace

void rasterPowerSums(qint64 first, qint64 step, qint64 count, double sums[5])
{
    long double s[5] = {};
    const auto [neg, pos] = bySign(RasterAxis { first, step, count });
    if (neg.count > 0) {
        // The negative positions mirrored: the powers of their magnitudes, odd ones negated.
        long double m[5] = {};
        addNonNegativeSums(-neg.at(neg.count - 1), step, neg.count, m);
        for (int p = 0; p < 5; ++p)
            s[p] += p % 2 ? -m[p] : m[p];
    }
    if (pos.count > 0)
        addNonNegativeSums(pos.first, step, pos.count, s);
    for (int p = 0; p < 5; ++p)
        sums[p] = static_cast<double>(s[p]);
}

namespace
{

// The points of the raster outside the box, given to the maps as setData would give them z. A
// walk over the box's points in raster order calls before() ahead of the first point it visits
// in each row, and finish() at its end.
class OutsidePoints final
{
public:
    OutsidePoints(
        const AnalyzeCond& raster, const CentreBox& box, double z, const QList<Analyzed2DRes*>& maps);

    const RasterPart& inBox() const { return in; }
    // The first outside point widens the ranges when it comes before (x, y) in raster order; the
    // later ones, holding the same value, never change them.
    void before(qint64 x, qint64 y);
    // The ranges (when the first outside point comes after every visited one), then every
    // outside point into each map's surface.
    void finish();

private:
    void widenRanges();

    RasterPart in; // the points in the box
    double z = 0.0;
    const QList<Analyzed2DRes*>& maps;
    bool anyOutside = false; // not yet in the surfaces
    bool rangePending = false; // the first outside point not yet in the ranges
    qint64 firstX = 0;
    qint64 firstY = 0;
};

OutsidePoints::OutsidePoints(
    const AnalyzeCond& raster, const CentreBox& box, double z_, const QList<Analyzed2DRes*>& maps_)
    : in(rasterPartIn(raster, box))
    , z(z_)
    , maps(maps_)
{
    // The first point outside the box in raster order.
    qint64 fk = 0, fj = 0;
    if (!in.isEmpty() && in.k0 == 0 && in.j0 == 0) {
        if (in.k1 < in.cols.count)
            fk = in.k1; // right of the box in the first row
        else if (in.j1 < in.rows.count)
            fj = in.j1; // the first row below the box
        else
            return; // every point lies in the box
    }
    anyOutside = rangePending = in.cols.count > 0 && in.rows.count > 0;
    firstX = in.cols.at(fk);
    firstY = in.rows.at(fj);
}

void OutsidePoints::widenRanges()
{
    rangePending = false;
    for (Analyzed2DRes* map : std::as_const(maps))
        map->recordRange(int(firstX), int(firstY), z);
}

void OutsidePoints::before(qint64 x, qint64 y)
{
    if (rangePending && (firstY < y || (firstY == y && firstX < x)))
        widenRanges();
}

void OutsidePoints::finish()
{
    if (!anyOutside)
        return;
    anyOutside = false;
    if (rangePending)
        widenRanges();
    auto [cols, rows, k0, k1, j0, j1] = in;
    if (in.isEmpty())
        k0 = k1 = j0 = j1 = 0;
    // The outside points as four rectangles: whole columns left and right of the box, and the
    // box's columns above and below it.
    const std::pair<RasterAxis, RasterAxis> pieces[4] = {
        { part(cols, 0, k0), rows },
        { part(cols, k1, cols.count), rows },
        { part(cols, k0, k1), part(rows, 0, j0) },
        { part(cols, k0, k1), part(rows, j1, rows.count) },
    };
    for (const auto& [xs, ys] : pieces) {
        // Each sign apart: a zero z then adds zeros of the sign the points' own terms have.
        const auto [xNeg, xPos] = bySign(xs);
        const auto [yNeg, yPos] = bySign(ys);
        for (const RasterAxis& x : { xNeg, xPos }) {
            for (const RasterAxis& y : { yNeg, yPos }) {
                if (x.count <= 0 || y.count <= 0)
                    continue;
                double xSums[5], ySums[5];
                rasterPowerSums(x.first, x.step, x.count, xSums);
                rasterPowerSums(y.first, y.step, y.count, ySums);
                for (Analyzed2DRes* map : std::as_const(maps))
                    map->surface.addGrid(xSums, ySums, z);
            }
        }
    }
    // No cell changed, but readers that cache on the revision see the new range.
    for (Analyzed2DRes* map : std::as_const(maps))
        ++map->revision;
}

} // namespace

bool walkNearPoints(const AnalyzeCond& raster, const CentreBox& box, double z,
    const QList<Analyzed2DRes*>& maps, const std::function<void(const RasterRow&)>& visitRow)
{
    OutsidePoints outside(raster, box, z, maps);
    const bool whole = forEachRowOf(outside.inBox(), [&](const RasterRow& row) {
        outside.before(row.cols.at(row.k0), row.y);
        visitRow(row);
    });
    outside.finish();
    return whole;
}
