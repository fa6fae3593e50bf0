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
    // A few header lines may name any size; missing pixel lines read 0, so skip what a run
    // should not fill.
    if (t.readTextHeader(path) >= 0 && qint64(t.width) * t.height > MaxFuzzPixels)
        return 0;
    const bool loaded = t.load(path, nullptr);
    checkImage(t, loaded);
    return 0;
}
