/*
 * Derives the name of each saved file from the one given name with changeSuffix and insertTag, and
 * formats the small texts that go with a save. numberedImageName refuses a number holding a path
 * separator and logs it. tiffSaveSize checks that a TIFF's sides fit in int and in the samples
 * that were made.
 */
#include "savenames.h"

#include "analyzecond.h"
#include "mainwindowlog.h"
#include "textutils.h"

#include <QFileInfo>
#include <QTextStream>

#include <climits>

SaveImageNames saveImageNames(const QString& fname)
{
    SaveImageNames n;
    n.image = changeSuffix(fname, QStringLiteral("png"), true, true);
    n.colorBar = insertTag(n.image, QStringLiteral("cBar"), true);
    n.info = changeSuffix(n.image, QStringLiteral("info"), false, true);
    return n;
}

std::optional<QString> numberedImageName(const QString& fname, const QString& num)
{
    if (num.contains(QLatin1Char('/')) || num.contains(QLatin1Char('\\'))) {
        qCWarning(lcMainWindow).noquote()
            << "save_image_w_num: the number" << num << "holds a path separator; nothing saved";
        return std::nullopt;
    }
    return insertTag(fname, num, true);
}

QString screenName(const QString& fname)
{
    return changeSuffix(fname, QStringLiteral("png"), false, true);
}

QString resultMapName(const QString& fname, int ext, const QString& suffix)
{
    const QFileInfo fi(fname);
    // completeBaseName keeps all but the last suffix: /d/a.b.tif with ext 3 and suffix dat gives
    // /d/a.b-3.dat.
    return fi.absolutePath() + QLatin1Char('/')
        + QStringLiteral("%1-%2.%3").arg(fi.completeBaseName(), QString::number(ext), suffix);
}

QString resultMapColorBarName(const QString& fname, int ext, bool suffixIsImage)
{
    if (QFileInfo(fname).suffix().isEmpty())
        return QString();
    const QString beside = suffixIsImage ? insertTag(fname, QString::number(ext), true)
                                         : resultMapName(fname, ext, QStringLiteral("tif"));
    return insertTag(beside, QStringLiteral("-cBar"), true);
}

QString referenceMapName(const QString& fname, int row, int map)
{
    return insertTag(fname, QStringLiteral("%1-%2").arg(row).arg(map), true);
}

QString eachSpectraName(const QString& fname)
{
    return changeSuffix(fname, QStringLiteral("dat"), false, true);
}

QByteArray imageInfoText(const QRectF& w)
{
    QByteArray out;
    // QTextStream writes the doubles with six significant digits by default; flush moves the
    // buffered text into out before it is returned.
    QTextStream s(&out);
    s << "###Plomvexard::ImgInfo\n";
    s << "VIEWING Xs          : " << '\t' << w.x() << '\n';
    s << "VIEWING Ys          : " << '\t' << w.y() << '\n';
    // Xe and Ye are the far corner, the start plus the width and height.
    s << "VIEWING Xe          : " << '\t' << w.x() + w.width() << '\n';
    s << "VIEWING Ye          : " << '\t' << w.y() + w.height() << '\n';
    s.flush();
    return out;
}

QSize tiffSaveSize(const AnalyzeCond& area, bool asAnalyzed, qint64 sampleCount)
{
    // Without asAnalyzed the part is not used, so an empty one is made.
    const RasterPart onImage = asAnalyzed ? exportedPoints(area) : RasterPart();
    const qint64 w = asAnalyzed ? onImage.colCount() : area.w;
    const qint64 h = asAnalyzed ? onImage.rowCount() : area.h;
    // Comparing w with sampleCount / h avoids forming w * h: with 100 samples and h 10, w 10 fits
    // and w 11 gives an empty size. Checking h first keeps the division defined.
    if (w <= 0 || h <= 0 || w > INT_MAX || h > INT_MAX || w > sampleCount / h)
        return QSize();
    return QSize(int(w), int(h));
}

QString savedEventText(const QString& kind, const QString& name)
{
    return QStringLiteral("%1 %2").arg(kind, name);
}
