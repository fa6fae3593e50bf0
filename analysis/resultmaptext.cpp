// The text file of a result map: a fixed header, then the analysed points of the map's area,
// one line per point (x, y, value) or one line per row of the area (values only). Only the
// points whose centres lie on the image hold values: an area reaching past it lists the rows
// and columns of those points, so the file follows the image, not the area.

#include "analysislog.h"
#include "analyzed2dres.h"
#include "numbertext.h"
#include "savefile.h"

#include <QByteArray>
#include <QDateTime>

#include <charconv>
#include <memory>
#include <new>

namespace
{

// The body goes through a buffer of this size, written out whenever it is full, so a large
// map needs no large buffer.
constexpr int ChunkBytes = 1 << 20;
// Room for one line of the body: two ints, one number, two separators and a line end.
constexpr int LineMaxChars = 2 * 11 + ShortestNumberMaxChars + 3;

char* putInt(char* o, int v)
{
    return std::to_chars(o, o + 11, v).ptr;
}

} // namespace

QString Analyzed2DRes::saveAsText(const QFileInfo& fi, bool asAnalyzed, bool csv, bool xyz)
{
    Q_UNUSED(asAnalyzed); // the file always lists the analysed points of `area`
    const QString path = fi.filePath();
    // An area reaching past the image (a selection far out, a view window zoomed out to the int
    // range) would give a line for each of up to 2^64 points, all 0 but those on the image.
    const RasterPart part = exportedPoints(area);
    // 64-bit: the distance across an area can pass the int range.
    qint64 xNum = (qint64(area.x1) - area.x0) / area.stepX + 1;
    qint64 yNum = (qint64(area.y1) - area.y0) / area.stepY + 1;
    if (part.leavesOut()) {
        // The header counts what is written.
        xNum = part.colCount();
        yNum = part.rowCount();
        qCDebug(lcAnalysis).noquote() << "saveAsText:" << xNum << "x" << yNum << "points on the image of"
                                      << part.cols.count << "x" << part.rows.count << "for" << path;
    }

    QByteArray header;
    header += "## 240301\n";
    header += "## Plomvexard Analyzed 2D Result\n";
    header += "# Date    : "
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss.zzz")).toUtf8() + '\n';
    header += "## Energy : \n";
    header += xyz ? "# Format1 : XYZ\n" : "# Format1 : VVV\n";
    header += csv ? "# Format2 : CSV\n" : "# Format2 : SPACE-Separated\n";
    header += "# X-NUM " + QByteArray::number(xNum) + '\n';
    header += "# Y-NUM " + QByteArray::number(yNum) + '\n';
    header += "## End of Header ##\n";

    const auto writeBody = [&](QIODevice& file) {
        if (!writeFully(file, header))
            return false;
        const std::unique_ptr<char[]> buf(new (std::nothrow) char[ChunkBytes + LineMaxChars + 1]);
        if (!buf)
            return false;
        char* o = buf.get();
        bool ok = true;
        const auto flush = [&] {
            ok = ok && writeFully(file, buf.get(), o - buf.get());
            o = buf.get();
        };
        const char sep = csv ? ',' : ' ';
        const double* grid = values.get();
        ok = forEachRowOf(part, [&](const RasterRow& row) {
            for (qint64 k = row.k0; ok && k < row.k1; ++k) {
                const qint64 x = row.cols.at(k);
                const double v = grid ? cell(grid, x, row.y) : 0.0;
                if (xyz) {
                    o = putInt(o, int(x));
                    *o++ = sep;
                    o = putInt(o, int(row.y));
                    *o++ = sep;
                    o += shortestNumberText(v, o);
                    *o++ = '\n';
                } else {
                    *o++ = k == row.k0 ? '\n' : sep;
                    o += shortestNumberText(v, o);
                }
                if (o - buf.get() >= ChunkBytes)
                    flush();
            }
        }) && ok;
        // VVV: the line end closing the last row, or the empty line alone when there is none.
        if (!xyz)
            *o++ = '\n';
        flush();
        area.moveToEnd();
        return ok;
    };
    // Written aside and moved into place at the end: a failed write leaves no partial file and
    // keeps whatever the path held before.
    if (!saveFileWhole(path, writeBody, nullptr, SaveMode::Text))
        return QString();
    return path;
}
