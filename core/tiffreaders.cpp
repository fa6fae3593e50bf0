// The three detector-image readers of TiffData (TIFF, raw "IM", text "#QMRN-CTImg") and the
// error-point repair.

#include "corelog.h"
#include "errpoints.h"
#include "textutils.h"
#include "tiffdata.h"
#include "tiffopen.h"

#include <QFile>
#include <QSet>
#include <QTextStream>
#include <QtEndian>

#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

namespace
{

const QString TextImageMark = QStringLiteral("#QMRN-CTImg");

// A number of a header truncated toward zero; NaN gives 0, values beyond int saturate.
qint64 truncatedInt(double v)
{
    if (std::isnan(v))
        return 0;
    return qint64(qBound(double(INT_MIN), v, double(INT_MAX)));
}

quint16 le16(const uchar* b, int at)
{
    return quint16(b[at] | (b[at + 1] << 8));
}

// An EXIF rational tag as a double. libtiff hands these out as float or as double depending on
// its version; a get into the wrong type reads garbage or writes past the variable.
double exifDouble(TIFF* tif, uint32_t tag, double def)
{
    const TIFFField* field = TIFFFieldWithTag(tif, tag);
    if (!field)
        return def;
    if (TIFFFieldSetGetSize(field) == sizeof(float)) {
        float v = 0.0f;
        return TIFFGetField(tif, tag, &v) ? double(v) : def;
    }
    if (TIFFFieldSetGetSize(field) == sizeof(double)) {
        double v = 0.0;
        return TIFFGetField(tif, tag, &v) ? v : def;
    }
    return def;
}

quint64 pointKey(qint64 x, qint64 y)
{
    return (quint64(quint32(x)) << 32) | quint32(y);
}

} // namespace

void TiffData::resetRange()
{
    min = std::numeric_limits<double>::max();
    max = -std::numeric_limits<double>::max();
}

// Every reader starts from an empty record, so a second load replaces the first one's samples
// instead of appending rows past the size the display buffer is made for.
void TiffData::resetForLoad()
{
    freeRows();
    storage = StorageNone;
    fileName.clear();
    bytesPerPixel = 2;
    width = 0;
    height = 0;
    x0 = 0;
    y0 = 0;
    scanline = 0;
    exposureMs = 100.0;
    resetRange();
}

bool TiffData::sizeAcceptable() const
{
    if (width > 0 && height > 0 && qint64(width) * height <= MaxPixels)
        return true;
    qCWarning(lcCore) << "Image size out of range" << width << height << fileName;
    return false;
}

template <typename T> void TiffData::updateRange(const T* row)
{
    // std::min/max keep the first operand for NaN, so NaN samples never become an extreme.
    T lo = std::numeric_limits<T>::max();
    T hi = std::numeric_limits<T>::lowest();
    if constexpr (std::is_same_v<T, quint16>) {
        // Flipping the top bit maps unsigned order onto signed order, and signed 16-bit min/max
        // are single vector instructions (unsigned ones are not, before SSE4.1).
        qint16 slo = std::numeric_limits<qint16>::max();
        qint16 shi = std::numeric_limits<qint16>::lowest();
        for (qint32 c = 0; c < width; ++c) {
            const auto s = qint16(row[c] ^ 0x8000u);
            slo = std::min(slo, s);
            shi = std::max(shi, s);
        }
        lo = quint16(quint16(slo) ^ 0x8000u);
        hi = quint16(quint16(shi) ^ 0x8000u);
    } else {
        for (qint32 c = 0; c < width; ++c) {
            lo = std::min(lo, row[c]);
            hi = std::max(hi, row[c]);
        }
    }
    if (lo <= hi) {
        if (double(lo) < min)
            min = lo;
        if (double(hi) > max)
            max = hi;
    }
}

bool TiffData::load(const QString& fname, ErrPoints* errPs)
{
    if (errPs)
        this->errPs = errPs;
    QFile f(fname);
    if (!f.open(QIODevice::ReadOnly)) {
        qCWarning(lcCore) << "Can not open (1)" << fname;
        return false;
    }
    const QByteArray head = f.read(15);
    f.close();
    if (head.size() < 15) {
        qCWarning(lcCore) << "Error on reading file (1)" << fname;
        return false;
    }
    if (head.startsWith("II") || head.startsWith("MM"))
        return readTiff(fname);
    if (head.startsWith("IM"))
        return readRaw(fname);
    if (QString::fromUtf8(head).startsWith(TextImageMark))
        return readText(fname);
    qCWarning(lcCore) << "Unknown image format" << fname;
    return false;
}

// Rows are cut from blocks of about a huge page each, so that an image of a million pixels
// takes a few blocks instead of a thousand allocations, and a file whose rows stop short has
// taken little more memory than the rows it delivered.
void* TiffData::newRow()
{
    qint64 sampleBytes = 0;
    switch (storage) {
    case StorageTiff16:
    case StorageRaw16:
        sampleBytes = 2;
        break;
    case StorageRaw32:
    case StorageFloat:
        sampleBytes = 4;
        break;
    default:
        return nullptr;
    }
    const qint64 rowBytes = qint64(width) * sampleBytes;
    const qint64 i = rows.size();
    if (rowBytes <= 0 || i >= height)
        return nullptr;
    const qint64 perBlock = qMax<qint64>(1, qint64(ImageMemory::HugePage) / rowBytes);
    if (i % perBlock == 0) {
        // Loader threads must not throw on a shortage: an empty block refuses the file.
        ImageMemory block = ImageMemory::allocate(size_t(qMin<qint64>(perBlock, height - i) * rowBytes));
        if (!block)
            return nullptr;
        rowBlocks.append(std::move(block));
    }
    return rowBlocks.constLast().get() + (i % perBlock) * rowBytes;
}

bool TiffData::appendRow(void*& row)
{
    row = newRow();
    if (!row)
        return false;
    rows.append(row); // owned by the record before anything can fail
    return true;
}

// Negative signed samples (detector gaps, dead pixels) become 0; the range follows the stored
// values.
void TiffData::finishTiffRow(void* row, bool isSigned)
{
    if (storage == StorageTiff16) {
        updateRange(static_cast<const quint16*>(row));
        return;
    }
    if (storage == StorageFloat) {
        updateRange(static_cast<const float*>(row));
        return;
    }
    auto* s = static_cast<quint32*>(row);
    if (isSigned) {
        for (qint32 c = 0; c < width; ++c)
            s[c] = (s[c] & 0x80000000u) ? 0u : s[c];
    }
    updateRange(s);
}

bool TiffData::readTiff(const QString& fname)
{
    resetForLoad();
    TIFF* tif = openTiffFile(fname, "r");
    if (!tif)
        return false;
    fileName = fname;
    auto refuse = [&](const char* why) {
        qCWarning(lcCore) << "Can not read TIFF" << fname << why;
        if (tif)
            TIFFClose(tif);
        freeRows();
        storage = StorageNone;
        return false;
    };

    toff_t exifOffset = 0;
    if (TIFFGetField(tif, TIFFTAG_EXIFIFD, &exifOffset)) {
        if (TIFFReadEXIFDirectory(tif, exifOffset))
            exposureMs = exifDouble(tif, EXIFTAG_EXPOSURETIME, 0.1) * 1000.0;
        // Sizes and scanlines come from the image directory; libtiff has left it even when the
        // EXIF directory could not be read.
        if (!TIFFSetDirectory(tif, 0))
            return refuse("(image directory lost)");
    }

    uint32_t w = 0, h = 0;
    uint16_t spp = 1, bps = 1, format = SAMPLEFORMAT_UINT, photometric = PHOTOMETRIC_MINISBLACK;
    uint16_t compression = COMPRESSION_NONE;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &spp);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bps);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &format);
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);

    if (spp != 1 || (photometric != PHOTOMETRIC_MINISBLACK && photometric != PHOTOMETRIC_MINISWHITE))
        return refuse("(not one grey sample per pixel)");
    if (!TIFFIsCODECConfigured(compression))
        return refuse("(compression not supported)");
    int bytes = 4;
    bool isSigned = false;
    if (bps == 16 && format == SAMPLEFORMAT_UINT) {
        storage = StorageTiff16;
        bytes = 2;
    } else if (bps == 32 && (format == SAMPLEFORMAT_UINT || format == SAMPLEFORMAT_INT)) {
        storage = StorageRaw32;
        isSigned = format == SAMPLEFORMAT_INT;
    } else if (bps == 32 && format == SAMPLEFORMAT_IEEEFP) {
        storage = StorageFloat;
    } else {
        return refuse("(sample type not supported)");
    }
    if (w > uint32_t(INT_MAX) || h > uint32_t(INT_MAX))
        return refuse("(size out of range)");
    width = qint32(w);
    height = qint32(h);
    if (!sizeAcceptable())
        return refuse("(size out of range)");
    const tmsize_t rowBytes = tmsize_t(width) * bytes;
    scanline = qint32(rowBytes);

    if (TIFFIsTiled(tif)) {
        const char* failure = readTiles(tif, bytes, isSigned);
        if (failure)
            return refuse(failure);
    } else {
        if (TIFFScanlineSize(tif) != rowBytes)
            return refuse("(scanline size does not match the width)");
        for (qint32 i = 0; i < height; ++i) {
            void* row = nullptr;
            if (!appendRow(row))
                return refuse("(out of memory)");
            // A failed read (a truncated file, a corrupt strip) would leave garbage in the row.
            if (TIFFReadScanline(tif, row, uint32_t(i), 0) < 0) {
                qCWarning(lcCore) << "Error on reading TIFF scanline" << i << fname;
                return refuse("(scanline read failed)");
            }
            finishTiffRow(row, isSigned);
        }
    }
    TIFFClose(tif);
    tif = nullptr;

    repairIfInUse();
    if (!genImg())
        return refuse("(out of memory)");
    return true;
}

// Tiles are cut into the rows of the same storage as strips; null when all went well, else the
// reason for refusing the file.
const char* TiffData::readTiles(TIFF* tif, int bytes, bool isSigned)
{
    uint32_t tw = 0, th = 0;
    TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tw);
    TIFFGetField(tif, TIFFTAG_TILELENGTH, &th);
    if (tw == 0 || th == 0 || qint64(tw) * th > MaxTilePixels)
        return "(tile size out of range)";
    const tmsize_t tileRowBytes = tmsize_t(tw) * bytes;
    if (TIFFTileRowSize(tif) != tileRowBytes || TIFFTileSize(tif) != tileRowBytes * tmsize_t(th))
        return "(tile size does not match the tile width)";
    for (qint32 i = 0; i < height; ++i) {
        void* row = nullptr;
        if (!appendRow(row))
            return "(out of memory)";
    }
    const std::unique_ptr<unsigned char, decltype(&_TIFFfree)> tile(
        static_cast<unsigned char*>(_TIFFmalloc(tileRowBytes * tmsize_t(th))), &_TIFFfree);
    if (!tile)
        return "(out of memory)";
    for (qint64 ty = 0; ty < height; ty += th) {
        for (qint64 tx = 0; tx < width; tx += tw) {
            if (TIFFReadTile(tif, tile.get(), uint32_t(tx), uint32_t(ty), 0, 0) < 0) {
                qCWarning(lcCore) << "Error on reading TIFF tile at" << tx << ty << fileName;
                return "(tile read failed)";
            }
            const size_t n = size_t(qMin<qint64>(tw, width - tx) * bytes);
            const qint64 tileRows = qMin<qint64>(th, height - ty);
            for (qint64 y = 0; y < tileRows; ++y)
                std::memcpy(static_cast<unsigned char*>(rows.at(ty + y)) + tx * bytes,
                    tile.get() + y * tileRowBytes, n);
        }
    }
    for (void* row : std::as_const(rows))
        finishTiffRow(row, isSigned);
    return nullptr;
}

unsigned TiffData::readRawHeader(const QString& fname)
{
    resetForLoad();
    QFile f(fname);
    if (!f.open(QIODevice::ReadOnly)) {
        qCWarning(lcCore) << "Can not open" << fname << "[" << int(f.error()) << "]";
        return 0;
    }
    const QByteArray head = f.read(40);
    // The five fields end at byte 12.
    if (head.size() < 12) {
        qCWarning(lcCore) << "Error on reading (4)" << fname;
        return 0;
    }
    const auto* b = reinterpret_cast<const uchar*>(head.constData());
    const quint16 commentLength = le16(b, 2);
    width = le16(b, 4);
    height = le16(b, 6);
    x0 = le16(b, 8);
    y0 = le16(b, 10);
    // Read as bytes: a text-mode read could change the length of a binary header.
    QByteArray comment;
    if (f.seek(64))
        comment = f.read(commentLength);
    f.close();

    bool ok = false;
    const int bpp
        = commentValue(comment, QStringLiteral("BytesPerPixel="), ',', QStringLiteral("2")).toInt(&ok);
    bytesPerPixel = ok && bpp >= SHRT_MIN && bpp <= SHRT_MAX ? qint16(bpp) : 0;

    const QStringList parts
        = commentValue(comment, QStringLiteral("ExposureTime="), ',', QStringLiteral("0.1"))
              .simplified()
              .split(u' ');
    const double number = parts.at(0).toDouble();
    if (parts.size() == 1) {
        exposureMs = number * 1000.0;
    } else {
        const QString& unit = parts.at(1);
        if (unit == QLatin1String("us"))
            exposureMs = number * 0.001;
        else if (unit == QLatin1String("ms"))
            exposureMs = number;
        else if (unit == QLatin1String("s") || unit.isEmpty())
            exposureMs = number * 1000.0;
        else
            exposureMs = number;
    }
    return 64u + commentLength;
}

bool TiffData::readRaw(const QString& fname)
{
    const unsigned offset = readRawHeader(fname);
    if (offset == 0)
        return false;
    fileName = fname;
    resetRange();
    if (!sizeAcceptable())
        return false;
    QFile f(fname);
    if (!f.open(QIODevice::ReadOnly)) {
        qCWarning(lcCore) << "Can not open (2)" << fname;
        return false;
    }
    f.seek(offset);
    const bool wide = bytesPerPixel == 4;
    const qint64 rowBytes = qint64(width) * (wide ? 4 : 2);
    // Set before the first row so that a failure releases the rows as their type.
    storage = wide ? StorageRaw32 : StorageRaw16;
    const auto fail = [&] {
        freeRows();
        storage = StorageNone;
        return false;
    };
    for (qint32 i = 0; i < height; ++i) {
        void* row = nullptr;
        if (!appendRow(row)) {
            qCWarning(lcCore) << "Out of memory reading" << fname;
            return fail();
        }
        if (f.read(static_cast<char*>(row), rowBytes) != rowBytes) {
            qCWarning(lcCore) << "invalid file size. expected (h,w) = " << height << width;
            qCWarning(lcCore) << (wide ? "Error on reading (2)" : "Error on reading (3)") << fname;
            return fail();
        }
        if (wide) {
            auto* s = static_cast<quint32*>(row);
            qFromLittleEndian<quint32>(s, width, s);
            updateRange(s);
        } else {
            auto* s = static_cast<quint16*>(row);
            qFromLittleEndian<quint16>(s, width, s);
            updateRange(s);
        }
    }
    f.close();
    repairIfInUse();
    if (!genImg()) {
        qCWarning(lcCore) << "Out of memory reading" << fname;
        return fail();
    }
    return true;
}

int TiffData::readTextHeader(const QString& fname)
{
    resetForLoad();
    QFile f(fname);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qCWarning(lcCore) << "Can not open" << fname << "[" << int(f.error()) << "]";
        return -1;
    }
    QTextStream in(&f);
    qint64 rx0 = 0, rx1 = 0, ry0 = 0, ry1 = 0;
    int count = 0;
    QString line;
    while (in.readLineInto(&line)) {
        QString marker, key, separator, value;
        QString rest = nextItem(line, marker);
        rest = nextItem(rest, key);
        rest = nextItem(rest, separator);
        nextItem(rest, value);
        // The blank keeps an empty line from counting as a header line.
        marker += u' ';
        if (!marker.startsWith(u'#'))
            break;
        qCDebug(lcCore) << "ksv" << key << separator << value;
        const QString k = key.toUpper();
        if (k == QLatin1String("RANGE_X0"))
            rx0 = truncatedInt(value.toDouble());
        else if (k == QLatin1String("RANGE_X1"))
            rx1 = truncatedInt(value.toDouble());
        else if (k == QLatin1String("RANGE_Y0"))
            ry0 = truncatedInt(value.toDouble());
        else if (k == QLatin1String("RANGE_Y1"))
            ry1 = truncatedInt(value.toDouble());
        ++count;
    }
    const qint64 w = rx1 - rx0;
    const qint64 h = ry1 - ry0;
    qCDebug(lcCore) << "rrr" << rx0 << rx1 << ry0 << ry1 << w << h;
    if (w <= 0 || h <= 0)
        return -1;
    // A few header lines can name any size; only what fits an image is allocated.
    if (w > INT_MAX || h > INT_MAX || w * h > MaxPixels) {
        qCWarning(lcCore) << "Image size out of range" << w << h << fname;
        return -1;
    }
    width = qint32(w);
    height = qint32(h);
    storage = StorageFloat;
    return count;
}

bool TiffData::readText(const QString& fname)
{
    const int count = readTextHeader(fname);
    if (count < 0)
        return false;
    fileName = fname;
    resetRange();
    QFile f(fname);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qCWarning(lcCore) << "Can not open (2)" << fname;
        return false;
    }
    const auto fail = [&] {
        qCWarning(lcCore) << "Out of memory reading" << fname;
        freeRows();
        storage = StorageNone;
        return false;
    };
    QTextStream in(&f);
    QString line;
    for (int i = 0; i < count; ++i)
        in.readLineInto(&line);
    bool ended = false;
    for (qint32 r = 0; r < height; ++r) {
        void* buffer = nullptr;
        if (!appendRow(buffer))
            return fail();
        auto* row = static_cast<float*>(buffer);
        for (qint32 c = 0; c < width; ++c) {
            // Missing pixel lines read as 0; once the file has ended nothing is left to parse.
            if (ended || !in.readLineInto(&line)) {
                ended = true;
                row[c] = 0.0f;
                continue;
            }
            QString item;
            QString rest = nextItem(line, item);
            rest = nextItem(rest, item);
            nextItem(rest, item);
            row[c] = float(qMax(0.0, item.toDouble() * 500.0));
        }
        updateRange(row);
    }
    f.close();
    if (!genImg())
        return fail();
    return true;
}

QString commentValue(const QByteArray& comment, const QString& key, char separator, const QString& def)
{
    const QByteArray k = key.toLatin1();
    const qsizetype at = comment.indexOf(k);
    if (at < 0)
        return def;
    const qsizetype from = at + k.size();
    const qsizetype to = comment.indexOf(separator, from);
    return QString::fromUtf8(comment.mid(from, to < 0 ? -1 : to - from));
}

// The image's own list gates the repair, for every format that has detector positions: the
// list and its use flag are the ones the file panel hands to load (the image's default list is
// theErrPoints, so an image loaded without a list follows the process-wide mask).
void TiffData::repairIfInUse()
{
    if (!errPs)
        return;
    const ErrPoints::Snapshot list = errPs->snapshot();
    if (list.use)
        repairFrom(list.use, list.points);
}

void TiffData::repairErrPoints()
{
    if (!errPs)
        return;
    const ErrPoints::Snapshot list = errPs->snapshot();
    repairFrom(list.use, list.points);
}

template <typename Excluded> double TiffData::meanOfNeighbours(int x, int y, const Excluded& excluded) const
{
    static constexpr int Offsets[8][2]
        = { { -1, -1 }, { -1, 0 }, { -1, 1 }, { 0, -1 }, { 0, 1 }, { 1, -1 }, { 1, 0 }, { 1, 1 } };
    const qint64 storedRows = qMin<qint64>(height, rows.size());
    double sum = 0.0;
    int n = 0;
    for (const auto& o : Offsets) {
        const qint64 nx = qint64(x) + o[0];
        const qint64 ny = qint64(y) + o[1];
        if (nx - dx < 0 || nx - dx >= width || ny - dy < 0 || ny - dy >= storedRows)
            continue;
        if (excluded(nx + x0, ny + y0))
            continue;
        sum += pixel(int(nx), int(ny));
        ++n;
    }
    return n > 0 ? sum / n : 0.0;
}

double TiffData::repairedValue(int x, int y) const
{
    const ErrPoints::Snapshot list = errPs ? errPs->snapshot() : ErrPoints::Snapshot();
    return meanOfNeighbours(x, y, [&](qint64 px, qint64 py) {
        if (!list.use)
            return false;
        for (const QPoint& p : list.points) {
            if (p.x() == px && p.y() == py)
                return true;
        }
        return false;
    });
}

void TiffData::repairFrom(bool use, const QList<QPoint>& points)
{
    // Neighbours on the list are left out of the mean while the list is in use; a hash keeps
    // that test fast for long lists.
    QSet<quint64> listed;
    if (use) {
        listed.reserve(points.size());
        for (const QPoint& p : points)
            listed.insert(pointKey(p.x(), p.y()));
    }
    const auto excluded = [&](qint64 px, qint64 py) {
        return use && px >= INT_MIN && px <= INT_MAX && py >= INT_MIN && py <= INT_MAX
            && listed.contains(pointKey(px, py));
    };
    const qint64 storedRows = qMin<qint64>(height, rows.size());
    // Written in place in list order: a listed neighbour that counts enters with its value at
    // that moment.
    for (const QPoint& p : points) {
        const qint64 x = qint64(p.x()) - x0;
        const qint64 y = qint64(p.y()) - y0;
        if (x - dx < 0 || x - dx >= width || y - dy < 0 || y - dy >= storedRows)
            continue;
        if (x < INT_MIN || x > INT_MAX || y < INT_MIN || y > INT_MAX)
            continue;
        setPixel(int(x), int(y), meanOfNeighbours(int(x), int(y), excluded));
    }
}
