/*
 * Keeps the bad-pixel list behind one mutex. Each accessor locks for a single member, snapshot
 * copies all five at once, and load reads a file into locals before storing them in one locked
 * step. Copying goes through snapshot as well, so a copy always takes one consistent state of its
 * source.
 */
#include "errpoints.h"

#include "corelog.h"
#include "textutils.h"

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
    // The source is copied under its own lock, which is released before this object's lock is
    // taken, so the two locks are never held together and two objects assigned to each other from
    // two threads cannot wait on each other.
    const Snapshot s = other.snapshot();
    QMutexLocker lock(&m_mutex);
    m_use = s.use;
    m_path = s.path;
    m_points = s.points;
    m_w = s.w;
    m_h = s.h;
    return *this;
}

ErrPoints::Snapshot ErrPoints::snapshot() const
{
    QMutexLocker lock(&m_mutex);
    return Snapshot { m_use, m_path, m_points, m_w, m_h };
}

bool ErrPoints::use() const
{
    QMutexLocker lock(&m_mutex);
    return m_use;
}

void ErrPoints::setUse(bool on)
{
    QMutexLocker lock(&m_mutex);
    m_use = on;
}

QString ErrPoints::path() const
{
    QMutexLocker lock(&m_mutex);
    return m_path;
}

QList<QPoint> ErrPoints::points() const
{
    QMutexLocker lock(&m_mutex);
    return m_points;
}

void ErrPoints::setPoints(const QList<QPoint>& points)
{
    QMutexLocker lock(&m_mutex);
    m_points = points;
}

int ErrPoints::w() const
{
    QMutexLocker lock(&m_mutex);
    return m_w;
}

int ErrPoints::h() const
{
    QMutexLocker lock(&m_mutex);
    return m_h;
}

bool ErrPoints::contains(int x, int y) const
{
    QMutexLocker lock(&m_mutex);
    // A linear scan over the whole list, so each call costs the list's length.
    for (const QPoint& p : std::as_const(m_points)) {
        if (p.x() == x && p.y() == y)
            return true;
    }
    return false;
}

void ErrPoints::clear()
{
    QMutexLocker lock(&m_mutex);
    m_points.clear();
    // The path and the image size are kept.
    m_use = false;
}

namespace
{

const QString SizeMark = QStringLiteral("# Size");

} // namespace

bool ErrPoints::load(const QString& fname, bool append)
{
    QFile f(fname);
    // An empty name (no mask configured) is the usual case: no warning from the file engine.
    if (fname.isEmpty() || !f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        // A failed open clears the path and the list and switches the list off, but keeps the last
        // image size.
        qCWarning(lcCore) << "Can't Open" << fname;
        QMutexLocker lock(&m_mutex);
        m_path.clear();
        m_points.clear();
        m_use = false;
        return false;
    }

    // Read aside and put in place at the end, so a loader thread never sees a half-read file.
    const Snapshot before = snapshot();
    // With append the old points and size stay in front of those read; without it the list starts
    // empty and the result ends switched off.
    QList<QPoint> list = append ? before.points : QList<QPoint>();
    int w = before.w;
    int h = before.h;
    bool cleared = !append;
    QTextStream in(&f);
    QString line;
    while (in.readLineInto(&line)) {
        QStringList items;
        // A size line sets w and h and drops every point read so far, those kept by append
        // included: "# Size 100 200" then "3 4" leaves w 100, h 200, the one point (3, 4), and the
        // list off.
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
        // A line with fewer than two items adds nothing.
        if (!y.isEmpty())
            list.append(QPoint(x.toInt(), y.toInt()));
    }

    // Resolved before locking, so the file system is not touched while the lock is held.
    const QString canonical = QFileInfo(fname).canonicalFilePath();
    QMutexLocker lock(&m_mutex);
    m_path = canonical;
    m_points = list;
    m_w = w;
    m_h = h;
    // A load switches the list on and clearing (a load without append, a size line) off again.
    m_use = !cleared;
    return true;
}
