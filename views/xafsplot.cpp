/*
 * Pure helpers behind the spectrum view. A range starts as the inverted emptyRange, grows with
 * each finite value, and is opened when it collapses to one value. Screen points become polylines
 * broken at points that cannot be placed, and energies are split into pieces at large jumps.
 * Further helpers give the FFT sizes, the status line and the saved file names.
 */
#include "xafsplot.h"

#include "chcoord.h"
#include "textutils.h"

#include <QCoreApplication>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace XafsPlot
{

bool Range::usable() const
{
    return std::isfinite(lo) && std::isfinite(hi) && lo < hi;
}

Range emptyRange()
{
    // lo starts above and hi below every value, so the first widen sets both ends, and until then
    // usable() is false because lo > hi.
    return { DBL_MAX, -DBL_MAX };
}

QList<std::pair<int, int>> splitAtGaps(const QList<double>& xs, double maxGap)
{
    QList<std::pair<int, int>> pieces;
    int begin = 0;
    for (int k = 1; k < xs.size(); ++k) {
        // For example, xs {0, 10, 100, 110} with a gap of 50 gives [0, 2) and [2, 4).
        if (std::abs(xs[k] - xs[k - 1]) > maxGap) {
            pieces.append({ begin, k });
            begin = k;
        }
    }
    // An empty list gives no pieces; otherwise the last piece always runs to the end.
    if (begin < xs.size())
        pieces.append({ begin, int(xs.size()) });
    return pieces;
}

static void widen(Range& r, double v)
{
    // NaN and infinities are skipped, so a range of only such values stays empty.
    if (!std::isfinite(v))
        return;
    r.lo = std::min(r.lo, v);
    r.hi = std::max(r.hi, v);
}

Range finiteBounds(const QList<QPointF>& points, bool xAxis)
{
    Range r = emptyRange();
    for (const QPointF& p : points)
        widen(r, xAxis ? p.x() : p.y());
    return r;
}

Range finiteBounds(const double* values, int n)
{
    Range r = emptyRange();
    for (int i = 0; values && i < n; ++i)
        widen(r, values[i]);
    return r;
}

Range openFlat(Range r)
{
    // The empty range has a finite lo different from hi, so it passes through unchanged. For
    // example, 2000..2000 opens to 1998..2002 and 0..0 opens to -0.5..0.5.
    if (!std::isfinite(r.lo) || r.lo != r.hi)
        return r;
    const double d = std::max(0.5, std::abs(r.lo) * 1e-3);
    return { r.lo - d, r.hi + d };
}

Range plotRange(const QList<QPointF>& points, bool xAxis)
{
    return openFlat(finiteBounds(points, xAxis));
}

bool placePixel(double sx, double sy, QPoint& pixel)
{
    if (!std::isfinite(sx) || !std::isfinite(sy))
        return false;
    pixel = QPoint(::toPixel(sx), ::toPixel(sy));
    return true;
}

QList<QPolygon> toPolylines(const QList<QPointF>& screenPoints)
{
    QList<QPolygon> lines;
    QPolygon line;
    for (const QPointF& s : screenPoints) {
        QPoint p;
        if (placePixel(s.x(), s.y(), p)) {
            line.append(p);
        } else if (!line.isEmpty()) {
            lines.append(line);
            line.clear();
        }
    }
    if (!line.isEmpty())
        lines.append(line);
    return lines;
}

int nearestIndex(const QList<QPointF>& points, double x)
{
    const int n = int(points.size());
    for (int k = 0; k + 1 < n; ++k) {
        // With x values 0, 10 and 20, x = 12 passes the midpoint 5 and stops at 15, giving index
        // 1.
        if ((points[k].x() + points[k + 1].x()) / 2 > x)
            return k;
    }
    return n - 1;
}

int fftPointCount(int n)
{
    // For example, 25 points give 2 magnitudes and 9 points give none.
    return n >= 10 ? n / 10 : 0;
}

Range fftYRange(const double* magnitudes, int n)
{
    if (!magnitudes || n < 30)
        return emptyRange();
    const int m = n / 10;
    // At n = 30, m is 3, so only magnitude 1 is measured.
    return finiteBounds(magnitudes + 1, m - 2);
}

QString statusText(double dMut, double midx, bool outOfRange, bool noisy)
{
    // The "% 6.3e" format pads a positive value with a space, so the text keeps its width when the
    // sign changes.
    return QCoreApplication::translate("XafsView", "dMut = %1, Edge %2 [eV] : %3 %4")
        .arg(QString::asprintf("% 6.3e", dMut), addThousandsCommas(QString::number(midx, 'g', 6)),
            outOfRange ? QCoreApplication::translate("XafsView", "Out of Range midx") : QString(),
            noisy ? QCoreApplication::translate("XafsView", "Noizy to decide midx") : QString());
}

SaveNames saveNames(const QString& fname, int ix, int iy, int hw, int vw, int otherCount)
{
    SaveNames names;
    // For example, ix 3, iy 4, hw 5 and vw 6 give the tag "3-4-5x6".
    names.base = insertTag(fname, QStringLiteral("%1-%2-%3x%4").arg(ix).arg(iy).arg(hw).arg(vw), true);
    const auto tagged = [&names](const QString& tag) {
        return changeSuffix(insertTag(names.base, tag, true), QStringLiteral("dat"), false, true);
    };
    names.main = tagged(QStringLiteral("T"));
    names.standard = tagged(QStringLiteral("std"));
    // One name per other spectrum, numbered from 0 in list order, so names.others lines up with
    // the caller's list.
    for (int i = 0; i < otherCount; ++i)
        names.others.append(tagged(QStringLiteral("other%1").arg(i)));
    return names;
}

} // namespace XafsPlot
