#pragma once
// The writers behind the main window's saves. Each writes its file whole or not at all (a
// temporary file beside the target, renamed on success), logs a failure with the file name and
// returns it as false; none of them needs the main window.

#include <QByteArray>
#include <QRectF>
#include <QString>
#include <QStringList>

class Analyzed2DRes;
class QImage;

// The format the image writer uses for the suffix of path ("png", "jpg", "tif", ...); empty
// when it knows none, which makes the save fail.
QByteArray imageFormatFor(const QString& path);
// The image in the format its suffix names.
bool saveImageWhole(const QImage& image, const QString& path);
// The ".info" file of a saved image.
bool saveImageInfoFile(const QString& path, const QRectF& viewWindow);
// The map's displayed grid as a 16-bit greyscale TIFF, scaled over (scaleMin, scaleMax) when
// fixedScale is set, else over its own range; the analysed grid or the whole image by asAnalyzed.
bool saveMapAsTiff(const QString& path, Analyzed2DRes& map, bool fixedScale, double scaleMin, double scaleMax,
    bool asAnalyzed);
// "flat.dat" (every sample 1) and "dark.dat" (every sample 0), w x h, in dir (the working
// directory when empty). Nothing is written before an image size is known (w or h below 1).
// Returns the files not written, by absolute path.
QStringList saveFlatDark(const QString& dir, int w, int h);
