#include "tiffwriter.h"

#include "savefile.h"

#include <QByteArray>
#include <QFile>

#include <tiffio.h>

#include <climits>
#include <cstring>
#include <vector>

namespace
{

// A constant image is built in memory; a size beyond this is a caller's mistake, not an image.
constexpr quint64 MaxConstantSamples = quint64(1) << 28;

// The TIFF is built in memory and then saved whole: a failure anywhere, also in the directory
// that libtiff writes only when it closes the file, leaves the old file in place.
struct MemoryTiff {
    QByteArray bytes;
    qint64 pos = 0;
    bool failed = false;

    static MemoryTiff* of(thandle_t h) { return static_cast<MemoryTiff*>(h); }

    static tmsize_t read(thandle_t h, void* buf, tmsize_t size)
    {
        MemoryTiff* m = of(h);
        const qint64 n = qBound(qint64(0), qint64(m->bytes.size() - m->pos), qint64(size));
        std::memcpy(buf, m->bytes.constData() + m->pos, size_t(n));
        m->pos += n;
        return tmsize_t(n);
    }
    static tmsize_t write(thandle_t h, void* buf, tmsize_t size)
    {
        MemoryTiff* m = of(h);
        const qint64 end = m->pos + size;
        // Far beyond any map or calibration image; keeps every offset inside a classic TIFF.
        if (size < 0 || end > qint64(INT_MAX)) {
            m->failed = true;
            return -1;
        }
        if (end > m->bytes.size())
            m->bytes.resize(end); // bytes skipped by a seek past the end are written as 0
        std::memcpy(m->bytes.data() + m->pos, buf, size_t(size));
        m->pos = end;
        return size;
    }
    static toff_t seek(thandle_t h, toff_t off, int whence)
    {
        MemoryTiff* m = of(h);
        qint64 base = 0;
        if (whence == SEEK_CUR)
            base = m->pos;
        else if (whence == SEEK_END)
            base = m->bytes.size();
        const qint64 to = base + qint64(off);
        if (to < 0 || to > qint64(INT_MAX))
            return toff_t(-1);
        if (to > m->bytes.size())
            m->bytes.resize(to, '\0');
        m->pos = to;
        return toff_t(to);
    }
    static int close(thandle_t) { return 0; }
    static toff_t size(thandle_t h) { return toff_t(of(h)->bytes.size()); }
    static int map(thandle_t, void**, toff_t*) { return 0; }
    static void unmap(thandle_t, void*, toff_t) { }
};

// Tags and strips into an open TIFF; false when libtiff refuses any of them.
bool encode(TIFF* tif, unsigned w, int h, const quint16* data)
{
    bool ok = TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, w)
        && TIFFSetField(tif, TIFFTAG_IMAGELENGTH, unsigned(qMax(h, 0)))
        && TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE)
        && TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK)
        && TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, w) && TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1)
        && TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 16)
        && TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG)
        && TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    if (!ok || h <= 0)
        return ok;
    uint32_t rps = 0;
    TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rps);
    // A strip of no rows would never reach the last row.
    if (rps == 0)
        return false;
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    quint64 written = 0;
    for (tstrip_t i = 0; written < quint64(h); ++i) {
        const auto rows = uint32_t(qMin<quint64>(rps, quint64(h) - written));
        const tmsize_t size = TIFFVStripSize(tif, rows);
        if (size < 0 || TIFFWriteEncodedStrip(tif, i, const_cast<unsigned char*>(p), size) < 0)
            return false;
        p += size;
        written += rps;
    }
    return true;
}

} // namespace

bool TiffWriter::write(const QString& fname, unsigned w, int h, const quint16* data)
{
    if (h > 0 && (w == 0 || !data))
        return false;
    MemoryTiff memory;
    TIFF* tif = TIFFClientOpen(QFile::encodeName(fname).constData(), "w", &memory, &MemoryTiff::read,
        &MemoryTiff::write, &MemoryTiff::seek, &MemoryTiff::close, &MemoryTiff::size, &MemoryTiff::map,
        &MemoryTiff::unmap);
    if (!tif)
        return false;
    // The directory is written by the flush; a failure there is seen only here.
    const bool ok = encode(tif, w, h, data) && TIFFFlush(tif) == 1;
    TIFFClose(tif);
    if (!ok || memory.failed)
        return false;
    return saveFileWhole(fname, memory.bytes);
}

void TiffWriter::writeConstant(const QString& fname, unsigned w, unsigned h, quint16 value)
{
    const quint64 n = quint64(w) * h;
    if (n > MaxConstantSamples)
        return;
    const std::vector<quint16> samples(n, value);
    write(fname, w, int(qMin<unsigned>(h, INT_MAX)), samples.data());
}

void TiffWriter::writeFlat(const QString& fname, unsigned w, unsigned h)
{
    writeConstant(fname, w, h, 1);
}

void TiffWriter::writeDark(const QString& fname, int w, int h)
{
    // A negative size would turn into a huge unsigned one.
    writeConstant(fname, unsigned(qMax(w, 0)), unsigned(qMax(h, 0)), 0);
}
