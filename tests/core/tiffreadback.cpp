/*
 * Opens a TIFF with libtiff, copies its size, strip, sample, photometric, compression and
 * orientation tags into a ReadBack, then decodes each strip in order into one sample buffer and
 * keeps each strip's decoded byte count.
 */
#include "tiffreadback.h"

#include <QFile>

ReadBack readBack(const QString& path)
{
    ReadBack r;
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "r");
    if (!tif)
        return r;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &r.w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &r.h);
    TIFFGetField(tif, TIFFTAG_ROWSPERSTRIP, &r.rowsPerStrip);
    TIFFGetField(tif, TIFFTAG_BITSPERSAMPLE, &r.bps);
    TIFFGetField(tif, TIFFTAG_SAMPLESPERPIXEL, &r.spp);
    TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &r.photometric);
    TIFFGetField(tif, TIFFTAG_COMPRESSION, &r.compression);
    TIFFGetField(tif, TIFFTAG_ORIENTATION, &r.orientation);
    r.strips = TIFFNumberOfStrips(tif);
    r.samples.resize(size_t(r.w) * r.h);
    auto* p = reinterpret_cast<unsigned char*>(r.samples.data());
    r.ok = true;
    // A zero height reads no strip at all; a strip that fails to decode clears ok and is recorded
    // with its negative count.
    for (tstrip_t s = 0; s < r.strips && r.h > 0; ++s) {
        const tmsize_t n = TIFFReadEncodedStrip(tif, s, p, -1);
        if (n < 0)
            r.ok = false;
        r.stripBytes.push_back(n);
        p += n;
    }
    TIFFClose(tif);
    return r;
}
