/*
 * Builds the text of the each-spectra file and writes it: a header describing the area, then one
 * line per analysis point as pointAt supplies it. writeEachSpectra walks a copy of the area in
 * raster order, logs progress at each row start and stops at the first failed write. The whole
 * write is handed to saveFileWhole.
 */
#include "eachspectra.h"

#include "mainwindowlog.h"
#include "savefile.h"
#include "spectrum.h"

#include <QIODevice>

namespace
{
QByteArray number(double v)
{
    // Six significant digits: 1234.5678 is written as 1234.57.
    return QByteArray::number(v, 'g', 6);
}

QByteArray numbers(std::initializer_list<qint64> values)
{
    QByteArray out;
    for (const qint64 v : values) {
        // Values are joined by single spaces with none leading or trailing: {3, 7} gives "3 7".
        if (!out.isEmpty())
            out += ' ';
        out += QByteArray::number(v);
    }
    return out;
}
} // namespace

QByteArray eachSpectraHeader(EachSpectraKind kind, const AnalyzeCond& a)
{
    QByteArray out;
    switch (kind) {
    case EachSpectraKind::NormalizedXafs:
        out += "# Plomvexard Save Normalized Xafs Spectra 1.0\n";
        break;
    case EachSpectraKind::RawXafs:
        out += "# Plomvexard Save Raw Xafs Spectra 1.0\n";
        break;
    case EachSpectraKind::Raw:
        out += "# Plomvexard Save Raw Spectra 1.0\n";
        break;
    }
    out += "# X-Range (x0, x1), steps : " + numbers({ a.x0, a.x1, a.pointsPerRow() }) + '\n';
    out += "# Y-Range (y0, y1), steps : " + numbers({ a.y0, a.y1, a.rowCount() }) + '\n';
    out += "# Full Width, Height      : " + numbers({ a.w, a.h }) + '\n';
    out += "# Bin Half Width, Height  : " + numbers({ a.halfX, a.halfY }) + '\n';
    out += "# Step dX, dY             : " + numbers({ a.stepX, a.stepY }) + '\n';
    out += "# End of Header\n";
    return out;
}

QByteArray eachSpectraLine(EachSpectraKind kind, int x, int y, const EachSpectraPoint& point)
{
    QByteArray out = QByteArray::number(x) + ' ' + QByteArray::number(y);
    // Raw lines carry no shift column, so their pairs follow x and y directly.
    if (kind != EachSpectraKind::Raw)
        out += ' ' + number(point.eShift);
    for (const QPointF& p : point.pairs)
        out += ' ' + number(p.x()) + ' ' + number(p.y());
    out += '\n';
    return out;
}

double eachSpectraProgress(const AnalyzeCond& a, int y)
{
    // A single-row area would divide by zero, so it reports 0; otherwise y0 10, y1 30 and y 20
    // give 50.
    if (a.y1 == a.y0)
        return 0.0;
    return (double(y) - a.y0) / (double(a.y1) - a.y0) * 100.0;
}

QList<QPointF> normalizedPairs(const Spectrum& spectrum, const Spectrum& dblNorm)
{
    // A shorter double-normalised spectrum would be indexed past its end, so its values are all
    // replaced by 0 and only the energies remain.
    const bool matches = dblNorm.count() >= spectrum.count();
    QList<QPointF> pairs;
    pairs.reserve(spectrum.count());
    for (int i = 0; i < spectrum.count(); ++i)
        pairs.append(QPointF(spectrum.points[i].x(), matches ? dblNorm.points[i].y() : 0.0));
    return pairs;
}

bool writeEachSpectra(const QString& path, EachSpectraKind kind, const AnalyzeCond& area,
    const std::function<EachSpectraPoint(int x, int y)>& pointAt)
{
    const auto write = [&](QIODevice& file) {
        if (!writeFully(file, eachSpectraHeader(kind, area)))
            return false;
        // The walk moves a copy, so area keeps its bounds for the progress numbers.
        AnalyzeCond a = area;
        a.rewind();
        // The rewound position is written before next is first asked, so even a one-point area
        // gets its line.
        do {
            if (a.rowStart)
                qCDebug(lcMainWindow) << "Save Xafs Spectra : Progress" << eachSpectraProgress(area, a.curY);
            if (!writeFully(file, eachSpectraLine(kind, a.curX, a.curY, pointAt(a.curX, a.curY))))
                return false;
        } while (a.next());
        return true;
    };
    return saveFileWhole(path, write, nullptr, SaveMode::Text);
}
