#pragma once
// One detector image: the samples of one file (TIFF, raw "IM" or text image), its X-ray
// energy, exposure time, shift, sample range and 8-bit grey display image. Created with new,
// filled by load and deleted by its owner; a stack (QList of pointers ordered by rising energy)
// owns its images and is emptied with deleteTiffDataList.

#include "imagememory.h"

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QRectF>
#include <QString>
#include <QtGlobal>

#include <limits>
#include <memory>

class ColorMapping;
class ErrPoints;
class QImage;

class TiffData final
{
public:
    // Storage kinds of the samples.
    enum Storage {
        StorageTiff16 = 0, // unsigned 16-bit TIFF rows (strips or tiles)
        StorageRaw16 = 1, // unsigned 16-bit arrays
        // Unsigned 32-bit arrays: raw 4-byte samples and 32-bit TIFF samples. Signed 32-bit
        // TIFF frames mark module gaps and dead pixels with negative values; those are stored
        // as 0, so they add nothing to box sums, as positions outside the image do.
        StorageRaw32 = 2,
        StorageFloat = 3, // float arrays (text images, 32-bit float TIFF)
        StorageNone = 4, // no samples
    };
    // Images larger than this are refused before anything is allocated (16384 x 16384).
    static constexpr qint64 MaxPixels = qint64(1) << 28;

    TiffData();
    ~TiffData();
    TiffData(const TiffData&) = delete;
    TiffData& operator=(const TiffData&) = delete;

    // Reads the file, choosing the reader by its first bytes; a non-null errPs replaces the
    // image's list. A second load replaces the first one's content. False: the image is unusable.
    bool load(const QString& fname, ErrPoints* errPs);
    bool readTiff(const QString& fname);
    bool readRaw(const QString& fname);
    bool readText(const QString& fname);
    // Offset of the raw pixel data (64 + comment length), 0 on failure.
    unsigned readRawHeader(const QString& fname);
    // Number of header lines, -1 on failure.
    int readTextHeader(const QString& fname);
    // Replaces every listed pixel by the mean of its neighbours.
    void repairErrPoints();
    double repairedValue(int x, int y) const;

    // The sample stored at (x - dx, y - dy); 0 outside the image.
    double pixel(int x, int y) const;
    // Stores at (x - dx, y - dy); integer kinds truncate toward zero and saturate at their range.
    void setPixel(int x, int y, double value);
    // Rebuilds the display image through theColorBar; null when the image is empty.
    QImage* genImg();
    // Copies min and max into colorBar's value range and has it repaint its strip.
    void updateColorBar();
    // Box sum of (2|a| + 1) columns by (2|b| + 1) rows centred on (x, y); outside adds 0.
    double sumAround(int x, int y, int a, int b) const;
    // Mean over a rectangle whose bounds are inclusive: (w + 1) x (h + 1) positions.
    double meanInRect(const QRectF& r) const;
    // Releases the samples, the display image and its buffer.
    void freeRows();

    qint32 displayFormat = 24;
    QString fileName;
    qint16 bytesPerPixel = 2;
    qint32 width = 0;
    qint32 height = 0;
    qint32 x0 = 0;
    qint32 y0 = 0;
    ErrPoints* errPs; // not owned
    qint32 scanline = 0;
    double min = std::numeric_limits<double>::max();
    double max = -std::numeric_limits<double>::max();
    // height buffers of width samples, type by storage. A reader cuts them from blocks of its
    // own; rows appended by hand are arrays of the storage's type (freeRows deletes them).
    QList<void*> rows;
    double energy = 0.0;
    ColorMapping* colorBar = nullptr; // not owned
    ImageMemory displayBuf;
    std::unique_ptr<QImage> image; // over displayBuf; declared after it, so deleted before it
    double exposureMs = 100.0;
    qint32 dx = 0;
    qint32 dy = 0;
    qint32 storage = StorageNone;

private:
    // The rows a reader made, each block holding whole rows.
    QList<ImageMemory> rowBlocks;

    // Tiles larger than this are refused: a tile is read whole into one buffer.
    static constexpr qint64 MaxTilePixels = qint64(1) << 24;

    void* newRow();
    bool appendRow(void*& row);
    void finishTiffRow(void* row, bool isSigned);
    const char* readTiles(struct tiff* tif, int bytes, bool isSigned);
    void resetForLoad();
    void resetRange();
    bool sizeAcceptable() const;
    template <typename T> void updateRange(const T* row);
    template <typename Excluded> double meanOfNeighbours(int x, int y, const Excluded& excluded) const;
    void repairFrom(bool use, const QList<QPoint>& points);
    void repairIfInUse();
};

// The value of key in a raw-format comment: the bytes after its first occurrence up to the next
// separator (or the end), as UTF-8; def when the key is absent.
QString commentValue(const QByteArray& comment, const QString& key, char separator, const QString& def);

// The images of a stack ordered by rising energy (stable, NaN energies last), so that an I0
// interpolation brackets the right pair whatever order the files were loaded in. The stack is
// not copied: it must outlive the order and keep its images meanwhile.
class EnergyOrder final
{
public:
    explicit EnergyOrder(const QList<TiffData*>& stack);

    // The positions in the stack of the two images whose energies bracket e (the first two
    // or the last two outside the range); lo == hi for a stack of one; false when empty.
    bool bracket(double e, qsizetype& lo, qsizetype& hi) const;
    // The box sum at energy e interpolated linearly between the bracketing pair (extrapolated
    // outside the range); the one image's sum for one image; 1 for an empty stack.
    double sumAt(double e, int x, int y, int a, int b) const;

private:
    const QList<TiffData*>& stack;
    QList<qsizetype> order;
};

// EnergyOrder(stack).sumAt(e, x, y, a, b), for a single energy.
double sumAtEnergy(const QList<TiffData*>& stack, double e, int x, int y, int a, int b);
// Deletes every image of list (null entries skipped) and empties it.
void deleteTiffDataList(QList<TiffData*>& list);

inline double TiffData::pixel(int x, int y) const
{
    const qint64 r = qint64(y) - dy;
    const qint64 c = qint64(x) - dx;
    if (r < 0 || r >= height || c < 0 || c >= width || r >= rows.size())
        return 0.0;
    const void* row = rows.at(r);
    switch (storage) {
    case StorageTiff16:
    case StorageRaw16:
        return static_cast<const quint16*>(row)[c];
    case StorageRaw32:
        return static_cast<const quint32*>(row)[c];
    case StorageFloat:
        return static_cast<const float*>(row)[c];
    default:
        return 0.0;
    }
}
