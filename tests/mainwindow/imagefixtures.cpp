/*
 * Writes small image files of each loadable kind with every sample set to one value, and makes a
 * named pipe that blocks a loader on demand. The raw and text writers build their bytes in memory
 * and hand them to writeBytesFile, and the TIFF writer passes a filled sample list to TiffWriter.
 * HeldFile creates the pipe in its constructor. waitForReader then polls a non-blocking open of
 * the write end until a reader appears or the time runs out, and release or the destructor closes
 * that end.
 */
#include "imagefixtures.h"

#include "tiffwriter.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QThread>
#include <QtEndian>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool writeBytesFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // False if the open fails or fewer bytes were written than given.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

bool writeTiffImage(const QString& path, int w, int h, quint16 value)
{
    // The product is taken in qsizetype so that w * h is computed in that wider type.
    const QList<quint16> samples(qsizetype(w) * h, value);
    TiffWriter writer;
    return writer.write(path, unsigned(w), h, samples.constData());
}

bool writeRawImage(const QString& path, int w, int h, quint16 value, const QByteArray& comment)
{
    // A 64-byte zeroed header: "IM", then the comment length, width and height as 16-bit
    // little-endian values at offsets 2, 4 and 6. The quint16 casts keep only the low 16 bits of
    // each. The comment and then w * h 16-bit samples follow.
    QByteArray b(64, '\0');
    auto* d = reinterpret_cast<uchar*>(b.data());
    d[0] = 'I';
    d[1] = 'M';
    qToLittleEndian<quint16>(quint16(comment.size()), d + 2);
    qToLittleEndian<quint16>(quint16(w), d + 4);
    qToLittleEndian<quint16>(quint16(h), d + 6);
    b += comment;
    for (int i = 0; i < w * h; ++i) {
        uchar s[2];
        qToLittleEndian<quint16>(value, s);
        b.append(reinterpret_cast<const char*>(s), 2);
    }
    return writeBytesFile(path, b);
}

bool writeTextImage(const QString& path, int w, int h, double value)
{
    QByteArray b = "#QMRN-CTImg 1.0\n";
    b += "# RANGE_X0 = 0\n# RANGE_X1 = " + QByteArray::number(w) + "\n";
    b += "# RANGE_Y0 = 0\n# RANGE_Y1 = " + QByteArray::number(h) + "\n";
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            b += QByteArray::number(x) + " " + QByteArray::number(y) + " " + QByteArray::number(value) + "\n";
    }
    return writeBytesFile(path, b);
}

HeldFile::HeldFile(const QString& path)
    : path(path)
    , made(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0)
{
}

HeldFile::~HeldFile()
{
    release();
}

bool HeldFile::waitForReader(int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    // Polls every millisecond. A later call after success returns at once because fd is already
    // open.
    while (fd < 0 && t.elapsed() < timeoutMs) {
        // Without a reader a non-blocking open for writing fails at once.
        fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
        if (fd < 0)
            QThread::msleep(1);
    }
    return fd >= 0;
}

void HeldFile::release()
{
    if (fd >= 0)
        ::close(fd);
    // fd is reset so a second release or the destructor does nothing.
    fd = -1;
}
