// The text file of a result map: a fixed header, then the analysed points of the map's area,
// one line per point (x, y, value) or one line per row of the area (values only).

#include "analyzed2dres.h"
#include "numbertext.h"

#include <QByteArray>
#include <QDateTime>
#include <QDebug>
#include <QSaveFile>

#include <charconv>
#include <memory>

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
    // Written aside and moved into place at the end: a failed write leaves no partial file and
    // keeps whatever the path held before.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        qDebug().noquote() << "Can't open" << path;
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
    header += "# X-NUM " + QByteArray::number((area.x1 - area.x0) / area.stepX + 1) + '\n';
    header += "# Y-NUM " + QByteArray::number((area.y1 - area.y0) / area.stepY + 1) + '\n';
    header += "## End of Header ##\n";
    bool ok = file.write(header) == header.size();

    const std::unique_ptr<char[]> buf(new char[ChunkBytes + LineMaxChars + 1]);
    char* o = buf.get();
    const auto flush = [&] {
        ok = ok && file.write(buf.get(), o - buf.get()) == o - buf.get();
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
    } while (area.next());
    if (!xyz)
        *o++ = '\n';
    flush();
    // Flushed here: commit() does not see a failure of the flush it makes itself.
    ok = ok && file.flush() && file.error() == QFileDevice::NoError;

    if (!ok || !file.commit()) {
        qDebug().noquote() << "Can't write" << path << file.errorString();
        file.cancelWriting();
        return QString();
    }
    return file.fileName();
}
