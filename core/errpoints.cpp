#include "errpoints.h"

#include "textutils.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QTextStream>

ErrPoints theErrPoints;

ErrPoints::ErrPoints(const ErrPoints& other)
{
    *this = other;
}

ErrPoints& ErrPoints::operator=(const ErrPoints& other)
{
    if (this == &other)
        return *this;
    const Snapshot s = other.snapshot();
    QMutexLocker lock(&m_mutex);
    use = s.use;
    path = other.path;
    points = s.points;
    w = other.w;
    h = other.h;
    return *this;
}

bool ErrPoints::contains(int x, int y) const
{
    for (const QPoint& p : points) {
        if (p.x() == x && p.y() == y)
            return true;
    }
    return false;
}

void ErrPoints::clear()
{
    QMutexLocker lock(&m_mutex);
    points.clear();
    use = false;
}

ErrPoints::Snapshot ErrPoints::snapshot() const
{
    QMutexLocker lock(&m_mutex);
    return Snapshot { use, points };
}

namespace
{

const QString SizeMark = QStringLiteral("# Size");

} // namespace

bool ErrPoints::load(const QString& fname, bool append)
{
    QFile f(fname);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug() << "Can't Open" << fname;
        path.clear();
        clear();
        return false;
    }
    path = QFileInfo(fname).canonicalFilePath();

    // Built aside and swapped in at the end, so a loader thread never sees a half-read file.
    QList<QPoint> list = append ? snapshot().points : QList<QPoint>();
    bool cleared = !append;
    QTextStream in(&f);
    QString line;
    while (in.readLineInto(&line)) {
        QStringList items;
        if (hasItemsAfter(line, items, 2, SizeMark)) {
            w = items.at(0).toInt();
            h = items.at(1).toInt();
            list.clear();
            cleared = true;
            continue;
        }
        QString x, y;
        const QString rest = nextItem(stripComment(line).simplified(), x);
        nextItem(rest, y);
        if (!y.isEmpty())
            list.append(QPoint(x.toInt(), y.toInt()));
    }

    QMutexLocker lock(&m_mutex);
    points = list;
    use = !cleared;
    return true;
}
