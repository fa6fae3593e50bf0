// The text file of a result map: a fixed header, then the analysed points of the map's area,
// one line per point (x, y, value) or one line per row of the area (values only).

#include "analysislog.h"
#include "analyzed2dres.h"
#include "numbertext.h"
#include "savefile.h"

#include <QByteArray>
#include <QDateTime>

#include <charconv>
#include <climits>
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
    // Every point of the area has its line or value, those off the image too (0), so the file
    // grows with the area: one of more points than an image holds (a view window zoomed far out,
    // up to 2^64 points) is refused, as the TIFF export refuses it.
    const qint64 perRow = area.pointsPerRow(), rows = area.rowCount();
    if (perRow > INT_MAX / rows) {
        qCWarning(lcAnalysis).noquote()
            << "saveAsText: too many points" << perRow << "x" << rows << "for" << path;
        return QString();
    }

    QByteArray header;
    header += "## 240301\n";
    header += "## Plomvexard Analyzed 2D Result\n";
    header += "# Date    : "
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss.zzz")).toUtf8() + '\n';
    header += "## Energy : \n";
    header += xyz ? "# Format1 : XYZ\n" : "# Format1 : VVV\n";
    header += csv ? "# Format2 : CSV\n" : "# Format2 : SPACE-Separated\n";
    // 64-bit: the distance across an area can pass the int range.
    header += "# X-NUM " + QByteArray::number((qint64(area.x1) - area.x0) / area.stepX + 1) + '\n';
    header += "# Y-NUM " + QByteArray::number((qint64(area.y1) - area.y0) / area.stepY + 1) + '\n';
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
        area.rewind();
        do {
            // Points outside the grid (an area reaching past the image) have no value: 0.
            const double v = grid && area.inGrid() ? cell(grid, area.curX, area.curY) : 0.0;
            if (xyz) {
                o = putInt(o, area.curX);
                *o++ = sep;
                o = putInt(o, area.curY);
                *o++ = sep;
                o += shortestNumberText(v, o);
                *o++ = '\n';
            } else {
                *o++ = area.rowStart ? '\n' : sep;
                o += shortestNumberText(v, o);
            }
            if (o - buf.get() >= ChunkBytes)
                flush();
        } while (ok && area.next());
        if (!xyz)
            *o++ = '\n';
        flush();
        return ok;
    };
    // Written aside and moved into place at the end: a failed write leaves no partial file and
    // keeps whatever the path held before.
    if (!saveFileWhole(path, writeBody, nullptr, SaveMode::Text))
        return QString();
    return path;
}
