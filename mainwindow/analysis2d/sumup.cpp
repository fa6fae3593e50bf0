#include "sumup.h"

#include "analyzed2dres.h"
#include "mainwindowlog.h"
#include "outsidepoints.h"
#include "savefile.h"
#include "tiffdata.h"

#include <QIODevice>
#include <QImage>

#include <algorithm>

QString sumUpImageName()
{
    return QStringLiteral("sumUpImg.png");
}

double sumUpAt(const QList<TiffData*>& images, const QList<SumUpRange>& ranges, int x, int y, int hx, int hy)
{
    const qint64 count = images.size();
    double sum = 0;
    for (const SumUpRange& r : ranges) {
        // Only numbers of loaded images: a range such as 0 to 2147483647 costs what the stack has.
        const qint64 first = std::max<qint64>(r.from, 0);
        const qint64 end = std::min<qint64>(r.to, count);
        for (qint64 j = first; j < end; j++) {
            if (const TiffData* img = images[j])
                sum += img->sumAround(x, y, hx, hy);
        }
    }
    return sum;
}

void sumUpMap(const QList<TiffData*>& images, const QList<SumUpRange>& ranges, const AnalyzeCond& area,
    Analyzed2DRes& map)
{
    map.clear();
    map.setAnalyzeCond(area);
    if (images.isEmpty())
        return;
    // A point whose block reaches no image and not the map's grid sums to 0 and writes no cell:
    // those points (an area far past the image) are taken together, so the walk costs the points
    // near the images.
    CentreBox stored = imageBox(area);
    for (const TiffData* img : images) {
        if (img)
            stored = unite(stored, storedCells(*img));
    }
    const CentreBox box = blockReach(stored, area.halfX, area.halfY);
    forEachNearPoint(area, box, 0.0, { &map }, [&](const AnalyzeCond& a, bool firstInRow) {
        if (firstInRow) {
            const double lo = map.useProcImg ? map.procMin : map.dataMin;
            const double hi = map.useProcImg ? map.procMax : map.dataMax;
            qCDebug(lcMainWindow) << "sum up row" << a.curY << lo << hi;
        }
        map.setData(
            a.curX, a.curY, a.halfX, a.halfY, sumUpAt(images, ranges, a.curX, a.curY, a.halfX, a.halfY));
    });
}

bool saveSumUpImage(Analyzed2DRes& map, const QString& path)
{
    map.genImg();
    const QImage* img = map.img();
    if (!img || img->isNull()) {
        qCWarning(lcMainWindow) << "No sum-up image to save as" << path;
        return false;
    }
    QString error;
    if (!saveFileWhole(
            path, [img](QIODevice& dev) { return img->save(&dev, "PNG"); }, &error)) {
        qCWarning(lcMainWindow) << "Can't save the sum-up image" << path << error;
        return false;
    }
    return true;
}
