#include "tiffwriter.h"

#include "tiffopen.h"

#include <climits>
#include <vector>

namespace
{

// A constant image is built in memory; a size beyond this is a caller's mistake, not an image.
constexpr quint64 MaxConstantSamples = quint64(1) << 28;

} // namespace

bool TiffWriter::write(const QString& fname, unsigned w, int h, const quint16* data)
{
    if (h > 0 && w > 0 && !data)
        return false;
    TIFF* tif = openTiffFile(fname, "w");
    if (!tif)
        return false;
    bool ok = TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, w)
        && TIFFSetField(tif, TIFFTAG_IMAGELENGTH, unsigned(qMax(h, 0)))
        && TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE)
        && TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK)
        && TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, w) && TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1)
        && TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 16)
        && TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG)
        && TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    if (ok && h > 0) {
        uint32_t rps = 0;
        TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rps);
        // A strip of no rows would never reach the last row.
        ok = rps > 0;
        const auto* p = reinterpret_cast<const unsigned char*>(data);
        quint64 written = 0;
        for (tstrip_t i = 0; ok && written < quint64(h); ++i) {
            const auto rows = uint32_t(qMin<quint64>(rps, quint64(h) - written));
            const tmsize_t size = TIFFVStripSize(tif, rows);
            if (size < 0 || TIFFWriteEncodedStrip(tif, i, const_cast<unsigned char*>(p), size) < 0)
                ok = false;
            p += size;
            written += rps;
        }
    }
    TIFFClose(tif);
    return ok;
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
