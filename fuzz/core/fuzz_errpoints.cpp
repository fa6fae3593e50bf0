// Arbitrary bytes as an error-point file, then that list repairing a small raw image.

#include "imagefuzzing.h"

#include <QtEndian>

using namespace imagefuzzing;

namespace
{

// A 9 x 7 raw image at detector position (2, 1).
QByteArray rawImage()
{
    QByteArray b(64, '\0');
    auto* d = reinterpret_cast<uchar*>(b.data());
    d[0] = 'I';
    d[1] = 'M';
    qToLittleEndian<quint16>(9, d + 4);
    qToLittleEndian<quint16>(7, d + 6);
    qToLittleEndian<quint16>(2, d + 8);
    qToLittleEndian<quint16>(1, d + 10);
    for (int i = 0; i < 9 * 7; ++i) {
        uchar s[2];
        qToLittleEndian<quint16>(quint16(i * 997), s);
        b.append(reinterpret_cast<const char*>(s), 2);
    }
    return b;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ErrPoints list;
    list.load(writeInput(data, size), size % 3 == 0);
    const ErrPoints::Snapshot s = list.snapshot();
    check(s.points.size() == list.points().size() && s.use == list.use());
    for (const QPoint& p : s.points)
        check(list.contains(p.x(), p.y()));
    list.setUse(true);

    static const QByteArray image = rawImage();
    TiffData t;
    const bool loaded = t.load(
        writeInput(reinterpret_cast<const uint8_t*>(image.constData()), size_t(image.size())), &list);
    check(loaded);
    checkImage(t, loaded);
    return 0;
}
