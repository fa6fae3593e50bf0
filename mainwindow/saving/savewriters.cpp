/*
 * Turns the viewed image, its ".info" text, an analysed map and the flat and dark calibration
 * frames into files. Image saves pick their format from the path's suffix through imageFormatFor
 * and hand a QImageWriter to saveFileWhole; map and calibration saves build 16-bit samples and go
 * through writeTiff. Failures come back as false, or as the list of paths not written, with a
 * warning where the cause is known here.
 */
#include "savewriters.h"

#include "analyzed2dres.h"
#include "mainwindowlog.h"
#include "savefile.h"
#include "savenames.h"
#include "tiffwriter.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>

#include <algorithm>
#include <climits>
#include <memory>
#include <new>

namespace
{
// The TIFF writer is silent when libtiff refuses the image; the file system's failures it logs.
bool writeTiff(const QString& path, int w, int h, const quint16* samples)
{
    if (TiffWriter().write(path, unsigned(w), h, samples))
        return true;
    qCWarning(lcMainWindow).noquote() << "Can't save" << path;
    return false;
}
} // namespace

QByteArray imageFormatFor(const QString& path)
{
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    // The suffix is lower-cased, so "SCAN.PNG" asks for "png"; a name with no suffix, such as
    // "scan", yields an empty format, which saveImageWhole refuses.
    if (suffix.isEmpty() || !QImageWriter::supportedImageFormats().contains(suffix))
        return QByteArray();
    return suffix;
}

bool saveImageWhole(const QImage& image, const QString& path)
{
    const QByteArray format = imageFormatFor(path);
    if (format.isEmpty()) {
        qCWarning(lcMainWindow).noquote() << "Can't save" << path << ": no image format for its suffix";
        return false;
    }
    if (image.isNull()) {
        qCWarning(lcMainWindow).noquote() << "Can't save" << path << ": no image";
        return false;
    }
    QString why;
    const bool ok = saveFileWhole(
        path,
        [&](QIODevice& dev) {
            QImageWriter writer(&dev, format);
            if (writer.write(image))
                return true;
            // The writer's reason is kept for the warning after saveFileWhole returns; it stays
            // empty when the writer did not fail, so the warning below appears only when there is
            // a reason to give.
            why = writer.errorString();
            return false;
        },
        nullptr);
    if (!ok && !why.isEmpty())
        qCWarning(lcMainWindow).noquote() << "Can't save" << path << why;
    return ok;
}

bool saveImageInfoFile(const QString& path, const QRectF& viewWindow)
{
    return saveFileWhole(path, imageInfoText(viewWindow), nullptr, SaveMode::Text);
}

bool saveMapAsTiff(const QString& path, Analyzed2DRes& map, bool fixedScale, double scaleMin, double scaleMax,
    bool asAnalyzed)
{
    const std::unique_ptr<quint16[]> samples
        = map.tiffDataForSave(fixedScale, scaleMin, scaleMax, asAnalyzed);
    if (!samples) {
        qCWarning(lcMainWindow).noquote() << "Can't save" << path << ": the map has no samples";
        return false;
    }
    // The size is derived apart from the samples; an empty one is refused so the TIFF writer never
    // receives a zero width or height.
    const QSize size = tiffSaveSize(map.area, asAnalyzed, map.sampleCount);
    if (size.isEmpty()) {
        qCWarning(lcMainWindow).noquote() << "Can't save" << path << ": the map's area holds no image";
        return false;
    }
    return writeTiff(path, size.width(), size.height(), samples.get());
}

QStringList saveFlatDark(const QString& dir, int w, int h)
{
    const QDir folder(dir.isEmpty() ? QStringLiteral(".") : dir);
    const QString flat = folder.absoluteFilePath(QStringLiteral("flat.dat"));
    const QString dark = folder.absoluteFilePath(QStringLiteral("dark.dat"));
    // Before the first image the size is -1 x -1, which the writer would take as billions.
    if (w < 1 || h < 1 || qint64(w) * h > INT_MAX) {
        qCWarning(lcMainWindow).noquote()
            << "Can't save" << flat << "and" << dark << ": no image size" << w << "x" << h;
        // Both names are returned, since neither file is written.
        return { flat, dark };
    }
    // The check above keeps this product within int, e.g. 2048 x 2048 gives 4194304 samples.
    const qint64 n = qint64(w) * h;
    // With nothrow, a failed allocation gives null, which is reported below, instead of throwing.
    const std::unique_ptr<quint16[]> samples(new (std::nothrow) quint16[size_t(n)]);
    if (!samples) {
        qCWarning(lcMainWindow).noquote() << "Can't save" << flat << "and" << dark << ": out of memory";
        return { flat, dark };
    }
    QStringList notWritten;
    // One buffer serves both files: it holds 1s for the flat frame, then is refilled with 0s for
    // the dark one, so flat must be written before the refill.
    std::fill_n(samples.get(), n, quint16(1));
    if (!writeTiff(flat, w, h, samples.get()))
        notWritten << flat;
    std::fill_n(samples.get(), n, quint16(0));
    if (!writeTiff(dark, w, h, samples.get()))
        notWritten << dark;
    return notWritten;
}
