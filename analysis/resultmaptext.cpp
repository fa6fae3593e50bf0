// The text file of a result map: a fixed header, then the analysed points of the map's area,
// one line per point (x, y, value) or one line per row of the area (values only).

#include "analyzed2dres.h"

#include <QByteArray>
#include <QDateTime>
#include <QDebug>
#include <QLocale>
#include <QSaveFile>

namespace
{

// Flushed to the file in pieces of about this size, so a large map needs no large buffer.
constexpr qsizetype ChunkBytes = 1 << 20;

// Shortest text that reads back to the same double.
void appendNumber(QByteArray& out, double v)
{
    out += QByteArray::number(v, 'g', QLocale::FloatingPointShortest);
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

    QByteArray out;
    out.reserve(ChunkBytes + 256);
    out += "## 240301\n";
    out += "## Plomvexard Analyzed 2D Result\n";
    out += "# Date    : "
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss.zzz")).toUtf8() + '\n';
    out += "## Energy : \n";
    out += xyz ? "# Format1 : XYZ\n" : "# Format1 : VVV\n";
    out += csv ? "# Format2 : CSV\n" : "# Format2 : SPACE-Separated\n";
    out += "# X-NUM " + QByteArray::number((area.x1 - area.x0) / area.stepX + 1) + '\n';
    out += "# Y-NUM " + QByteArray::number((area.y1 - area.y0) / area.stepY + 1) + '\n';
    out += "## End of Header ##\n";

    const char sep = csv ? ',' : ' ';
    const double* grid = values.get();
    bool ok = true;
    area.rewind();
    do {
        // Points outside the grid (an area reaching past the image) have no value: 0.
        const double v = grid && area.inGrid() ? cell(grid, area.curX, area.curY) : 0.0;
        if (xyz) {
            out += QByteArray::number(area.curX);
            out += sep;
            out += QByteArray::number(area.curY);
            out += sep;
            appendNumber(out, v);
            out += '\n';
        } else {
            if (area.rowStart)
                out += '\n';
            else
                out += sep;
            appendNumber(out, v);
        }
        if (out.size() >= ChunkBytes) {
            ok = ok && file.write(out) == out.size();
            out.clear();
        }
    } while (area.next());
    if (!xyz)
        out += '\n';
    ok = ok && file.write(out) == out.size();
    // Flushed here: commit() does not see a failure of the flush it makes itself.
    ok = ok && file.flush() && file.error() == QFileDevice::NoError;

    if (!ok || !file.commit()) {
        qDebug().noquote() << "Can't write" << path << file.errorString();
        file.cancelWriting();
        return QString();
    }
    return file.fileName();
}
