#pragma once
// What the image-reader fuzz targets share: the input as a file, quiet logs, and the checks
// every loaded image must pass.

#include "errpoints.h"
#include "tiffdata.h"

#include <QByteArray>
#include <QImage>
#include <QTemporaryFile>

#include <tiffio.h>

#include <cstdlib>
#include <memory>

namespace imagefuzzing
{

// Inputs may name images far larger than a fuzz run should allocate; the readers accept up
// to TiffData::MaxPixels, the targets skip what lies above this.
constexpr qint64 MaxFuzzPixels = qint64(1) << 22;

inline void check(bool condition)
{
    if (!condition)
        std::abort();
}

inline void quietMessage(QtMsgType, const QMessageLogContext&, const QString&) { }

// One temporary file for the whole run, rewritten with every input.
inline QString writeInput(const uint8_t* data, size_t size)
{
    static QTemporaryFile* file = [] {
        qInstallMessageHandler(quietMessage);
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
        auto* f = new QTemporaryFile;
        check(f->open());
        return f;
    }();
    file->resize(0);
    file->seek(0);
    file->write(reinterpret_cast<const char*>(data), qint64(size));
    file->flush();
    return file->fileName();
}

// A loaded image is whole: every row there, sums and the display image inside their buffers.
inline void checkImage(TiffData& t, bool loaded)
{
    if (!loaded) {
        check(t.image == nullptr || t.rows.size() == t.height);
        return;
    }
    check(t.width > 0 && t.height > 0 && t.rows.size() == t.height);
    check(t.storage >= TiffData::StorageTiff16 && t.storage <= TiffData::StorageFloat);
    check(t.image && t.image->width() == t.width && t.image->height() == t.height);
    const int w = t.width, h = t.height;
    t.pixel(w - 1, h - 1);
    t.sumAround(w / 2, h / 2, 2, 3);
    t.meanInRect(QRectF(-1, -1, w + 1, h + 1));
    t.dx = 3;
    t.dy = -2;
    t.setPixel(w, 0, 1e12);
    t.repairErrPoints();
    t.genImg();
    check(t.image != nullptr);
}

} // namespace imagefuzzing
