// Arbitrary bytes after the "IM" mark as a raw detector image.

#include "imagefuzzing.h"

using namespace imagefuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes("IM");
    if (size > 2)
        bytes.append(reinterpret_cast<const char*>(data) + 2, qsizetype(size - 2));
    const QString path
        = writeInput(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    ErrPoints list;
    list.setPoints({ QPoint(100, 50), QPoint(101, 51), QPoint(0, 0) });
    list.setUse(size % 2 == 0);
    TiffData t;
    // Rows are read one by one from the file, so the input bounds what is allocated.
    const bool loaded = t.load(path, &list);
    checkImage(t, loaded);
    return 0;
}
