// Arbitrary lines as a text detector image ("#QMRN-CTImg").

#include "imagefuzzing.h"

using namespace imagefuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes("#QMRN-CTImg");
    bytes.append(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString path
        = writeInput(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    TiffData t;
    // A few header lines may name any size; every pixel is a line to parse, so text images
    // stay smaller than the binary formats' limit to keep each input well inside the timeout.
    if (t.readTextHeader(path) >= 0 && qint64(t.width) * t.height > MaxFuzzPixels / 16)
        return 0;
    const bool loaded = t.load(path, nullptr);
    checkImage(t, loaded);
    return 0;
}
