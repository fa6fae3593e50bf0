// Arbitrary bytes as a TIFF detector image, with an error-point list in use.

#include "imagefuzzing.h"

using namespace imagefuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = writeInput(data, size);
    // Compressed strips can unpack to far more than the input: skip sizes a run should not hold.
    if (TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "r")) {
        uint32_t w = 0, h = 0;
        TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
        TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
        TIFFClose(tif);
        if (qint64(w) * h > MaxFuzzPixels)
            return 0;
    }
    ErrPoints list;
    list.setPoints({ QPoint(0, 0), QPoint(1, 0), QPoint(3, 2), QPoint(-1, 5) });
    list.setUse(true);
    TiffData t;
    const bool loaded = t.load(path, &list);
    checkImage(t, loaded);
    return 0;
}
