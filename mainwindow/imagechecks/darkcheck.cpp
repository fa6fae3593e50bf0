/*
 * Runs the dark check over a stack: a histogram of every pixel value goes to DarkHistogramFile,
 * and the pixels that stay above a threshold through every image go to the four DarkPointFiles.
 * darkCheck fills the histogram through init and add, darkPointLists filters the candidates image
 * after image, and writeDarkPointFiles turns the lists into texts. Each text is written whole
 * through saveText, which logs a failure and returns false; the check keeps going after a failed
 * file and reports the failure in its result.
 */
#include "darkcheck.h"

#include "errpoints.h"
#include "mainwindowlog.h"
#include "savefile.h"
#include "tiffdata.h"

#include <QSet>

#include <algorithm>
#include <cmath>

const QString DarkHistogramFile = QStringLiteral("dark-hg-all.dat");
const QStringList DarkPointFiles { QStringLiteral("dark-allDarkPoints.dat"),
    QStringLiteral("dark-allDarkPointNums.dat"), QStringLiteral("dark-allDarkPoints-onlyInPs1.dat"),
    QStringLiteral("dark-allDarkPoints-onlyInErrPs.dat") };

namespace
{

// Numbers as a text stream writes them by default: general form, 6 significant digits.
QByteArray num(double v)
{
    // For example 1234567 becomes 1.23457e+06, and 0.5 stays 0.5.
    return QByteArray::number(v, 'g', 6);
}

bool saveText(const QString& fname, const QByteArray& text)
{
    QString error;
    if (saveFileWhole(fname, text, &error, SaveMode::Text))
        return true;
    qCWarning(lcMainWindow).noquote() << "Can't write" << fname << ":" << error;
    return false;
}

// Packs a position into one set key, with x in the high 32 bits and y in the low ones. Going
// through quint32 keeps a negative y from sign-extending over x: (1, 2) gives 0x0000000100000002
// and (-1, 0) gives 0xFFFFFFFF00000000.
quint64 positionKey(int x, int y)
{
    return (quint64(quint32(x)) << 32) | quint32(y);
}

} // namespace

bool DarkHistogram::init(double histMax, int bins)
{
    // The table is cleared and the bounds are set before the checks, so a refused init leaves an
    // empty histogram that add() ignores.
    counts.clear();
    min = 0.0;
    max = histMax;
    if (!(histMax > min)) {
        qCWarning(lcMainWindow).noquote()
            << "dark histogram: the maximum" << num(histMax) << "is not above" << num(min);
        return false;
    }
    if (bins < 1) {
        qCWarning(lcMainWindow).noquote() << "dark histogram: bin count" << bins << "is below 1";
        return false;
    }
    if (bins > MaxBins) {
        qCWarning(lcMainWindow).noquote() << "dark histogram: bin count" << bins << "cut to" << MaxBins;
        bins = MaxBins;
    }
    // There are bins + 1 entries. With max 100 and 4 bins, entries 0 to 3 cover steps of 25 and
    // entry 4 takes 100 and above.
    counts.fill(0, qsizetype(bins) + 1);
    return true;
}

void DarkHistogram::add(double v)
{
    if (counts.isEmpty())
        return;
    // With 11 entries, min 0 and max 100: v = 55 gives index 5.5 and entry 5, v = 150 gives 15,
    // which is cut to 10, and v = -3 gives -0.3, which is raised to 0.
    const double last = double(counts.size() - 1);
    double index = last * ((v - min) / (max - min));
    // Clamped as a double, so NaN, negative and huge values never reach the conversion.
    if (!(index >= 0))
        index = 0;
    index = std::min(index, last);
    ++counts[qsizetype(index)];
}

QByteArray DarkHistogram::text() const
{
    QByteArray t;
    const qsizetype n = counts.size();
    t += "# min, max = (" + num(min) + ", " + num(max) + ")  bins = " + QByteArray::number(n - 1) + "\n";
    // An empty histogram writes only its header, with bins = -1.
    const double step = n > 1 ? (max - min) / double(n - 1) : 0.0;
    double lower = min;
    for (qsizetype i = 0; i < n; ++i) {
        t += QByteArray::number(i) + '\t' + num(lower) + '\t' + QByteArray::number(counts.at(i)) + '\n';
        // The lower bound is summed step by step, so with max 100 and 4 bins the rows read 0, 25,
        // 50, 75 and 100.
        lower += step;
    }
    return t;
}

bool DarkHistogram::save(const QString& fname) const
{
    return saveText(fname, text());
}

DarkHistogram darkHistogram(const QList<TiffData*>& stack, double max, int bins)
{
    DarkHistogram hist;
    if (!hist.init(max, bins))
        return hist;
    for (const TiffData* img : stack) {
        if (!img)
            continue;
        for (int y = 0; y < img->height; ++y)
            for (int x = 0; x < img->width; ++x)
                hist.add(img->pixel(x, y));
    }
    return hist;
}

DarkPointLists darkPointLists(const QList<TiffData*>& stack, double th)
{
    DarkPointLists lists;
    // The first image fixes the size and the candidate points. A null first image gives empty
    // lists, as an empty stack does.
    if (stack.isEmpty() || !stack.first())
        return lists;
    const TiffData& first = *stack.first();
    lists.width = first.width;
    lists.height = first.height;
    for (int y = 0; y < first.height; ++y) {
        for (int x = 0; x < first.width; ++x) {
            const double v = first.pixel(x, y);
            if (v > th)
                lists.points.append(DarkPoint { x, y, v });
        }
    }
    // nums[0] counts the points after image 0. With 5 points there and 3 surviving image 1, nums
    // starts 5, 3.
    lists.nums.append(lists.points.size());
    for (qsizetype k = 1; k < stack.size(); ++k) {
        const TiffData* img = stack.at(k);
        auto stays = [img, th](DarkPoint& p) {
            // A null image reads 0, which drops every point unless th is below 0. A point that
            // survives adds this image's value to its sum.
            const double v = img ? img->pixel(p.x, p.y) : 0.0;
            if (!(v > th))
                return false;
            p.v += v;
            return true;
        };
        QList<DarkPoint> kept;
        kept.reserve(lists.points.size());
        // p is a copy, so the sum added in stays reaches only kept, which replaces the list and
        // keeps the original order.
        for (DarkPoint p : std::as_const(lists.points))
            if (stays(p))
                kept.append(p);
        lists.points = std::move(kept);
        lists.nums.append(lists.points.size());
    }
    return lists;
}

QList<QPoint> pointsNotInMask(const QList<DarkPoint>& points, const QList<QPoint>& mask)
{
    // The other list's positions are hashed once, so each lookup costs constant time. Duplicates
    // in the walked list stay duplicated in the output.
    QSet<quint64> inMask;
    inMask.reserve(mask.size());
    for (const QPoint& p : mask)
        inMask.insert(positionKey(p.x(), p.y()));
    QList<QPoint> out;
    for (const DarkPoint& p : points)
        if (!inMask.contains(positionKey(p.x, p.y)))
            out.append(QPoint(p.x, p.y));
    return out;
}

QList<QPoint> maskNotInPoints(const QList<QPoint>& mask, const QList<DarkPoint>& points)
{
    QSet<quint64> inPoints;
    inPoints.reserve(points.size());
    for (const DarkPoint& p : points)
        inPoints.insert(positionKey(p.x, p.y));
    QList<QPoint> out;
    for (const QPoint& p : mask)
        if (!inPoints.contains(positionKey(p.x(), p.y())))
            out.append(p);
    return out;
}

QByteArray darkPointsText(const DarkPointLists& lists)
{
    QByteArray t
        = "# Size " + QByteArray::number(lists.width) + '\t' + QByteArray::number(lists.height) + '\n';
    for (const DarkPoint& p : lists.points)
        t += QByteArray::number(p.x) + '\t' + QByteArray::number(p.y) + '\t' + num(p.v) + '\n';
    return t;
}

QByteArray darkPointNumsText(const DarkPointLists& lists)
{
    QByteArray t;
    for (qsizetype k = 0; k < lists.nums.size(); ++k)
        t += QByteArray::number(k) + '\t' + QByteArray::number(lists.nums.at(k)) + '\n';
    return t;
}

QByteArray positionsText(const QList<QPoint>& positions)
{
    QByteArray t;
    for (const QPoint& p : positions)
        t += QByteArray::number(p.x()) + '\t' + QByteArray::number(p.y()) + '\n';
    return t;
}

bool writeDarkPointFiles(const QDir& dir, const DarkPointLists& lists, const ErrPoints& mask)
{
    // Files of an earlier check stay: they are the user's results, not this check's.
    if (lists.points.isEmpty()) {
        qCDebug(lcMainWindow).noquote()
            << "dark check: no point stays above the threshold, no point file written";
        return true;
    }
    const QList<QPoint> maskPoints = mask.points();
    // The texts follow the order of DarkPointFiles: the points with their sums, the counts per
    // image, the points outside the mask, and the mask positions that are not points.
    const QByteArray texts[] = { darkPointsText(lists), darkPointNumsText(lists),
        positionsText(pointsNotInMask(lists.points, maskPoints)),
        positionsText(maskNotInPoints(maskPoints, lists.points)) };
    bool ok = true;
    for (qsizetype i = 0; i < DarkPointFiles.size(); ++i)
        ok = saveText(dir.filePath(DarkPointFiles.at(i)), texts[i]) && ok;
    return ok;
}

bool darkCheck(const QDir& dir, const QList<TiffData*>& stack, double histMax, int bins, double th,
    const ErrPoints& mask)
{
    if (stack.isEmpty())
        return true;
    const DarkHistogram hist = darkHistogram(stack, histMax, bins);
    // An invalid histogram was already logged by init. It writes no file and does not count as a
    // failure, and the point files are written either way.
    bool ok = !hist.isValid() || hist.save(dir.filePath(DarkHistogramFile));
    ok = writeDarkPointFiles(dir, darkPointLists(stack, th), mask) && ok;
    return ok;
}
