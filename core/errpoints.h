#pragma once
// A list of bad detector pixels (hot or dead), the image size its file was made for, and
// whether the list is applied when images are read.

#include <QList>
#include <QMutex>
#include <QPoint>
#include <QString>

#include <atomic>

class ErrPoints final
{
public:
    ErrPoints() = default;
    ErrPoints(const ErrPoints& other);
    ErrPoints& operator=(const ErrPoints& other);

    // Written on the GUI thread (the mask toggles) while loader threads read it.
    std::atomic<bool> use { false };
    QString path; // canonical path of the file last loaded, "" after a failed load
    QList<QPoint> points; // detector coordinates, file order, duplicates allowed
    int w = 0;
    int h = 0;

    bool contains(int x, int y) const;
    void clear();
    // Reads an error-point file; true when it could be opened. A size line ("# Size" w h)
    // empties the list and switches it off, so owners set `use` after a load themselves.
    bool load(const QString& fname, bool append);

    // The points and the use flag as one consistent pair, for a reader on another thread:
    // load and clear swap the list under the lock, so a snapshot never sees half a file.
    struct Snapshot {
        bool use = false;
        QList<QPoint> points;
    };
    Snapshot snapshot() const;

private:
    mutable QMutex m_mutex; // guards the replacement of points
};

// The default list of every image and the list of the dark image.
extern ErrPoints theErrPoints;
