#pragma once
// A list of bad detector pixels (hot or dead), the image size its file was made for, and
// whether the list is applied when images are read.

#include <QList>
#include <QMutex>
#include <QPoint>
#include <QString>

// Loaded and switched on the GUI thread while loader threads read it: every member is read
// and written under one lock, and a reader that needs several of them (the image repair)
// takes one snapshot so that it never sees half a file or a list and a flag from two states.
class ErrPoints final
{
public:
    ErrPoints() = default;
    ErrPoints(const ErrPoints& other);
    ErrPoints& operator=(const ErrPoints& other);

    // The members as one consistent set.
    struct Snapshot {
        bool use = false;
        QString path;
        QList<QPoint> points;
        int w = 0;
        int h = 0;
    };
    Snapshot snapshot() const;

    // Whether the list is applied.
    bool use() const;
    void setUse(bool on);
    // Canonical path of the file last loaded, "" after a failed load.
    QString path() const;
    // Bad-pixel positions in detector coordinates, file order, duplicates allowed.
    QList<QPoint> points() const;
    void setPoints(const QList<QPoint>& points);
    // The image size named by the file's size line.
    int w() const;
    int h() const;

    bool contains(int x, int y) const;
    // Empties the list and switches it off.
    void clear();
    // Reads an error-point file; true when it could be opened. A size line ("# Size" w h)
    // empties the list and switches it off, so owners set the use flag after a load themselves.
    bool load(const QString& fname, bool append);

private:
    mutable QMutex m_mutex;
    bool m_use = false;
    QString m_path;
    QList<QPoint> m_points;
    int m_w = 0;
    int m_h = 0;
};

// The default list of every image and the list of the dark image.
extern ErrPoints theErrPoints;
