#pragma once
// The names of the files the main window saves, all derived from the one name the user or the
// batch gives, and the texts that announce a saved file to the STARS server.

#include <QRectF>
#include <QSize>
#include <QString>

#include <optional>

class AnalyzeCond;

// An image save: the image under the given suffix (".png" when it has none), its colour bar
// beside it as {base}-cBar and the viewing window as {base}.info. Absolute paths.
struct SaveImageNames {
    QString image;
    QString colorBar;
    QString info;
};
SaveImageNames saveImageNames(const QString& fname);

// {base}-NUM.{suffix}: the name save_image_w_num hands to the image save. A number holding a
// path separator would put the file outside the chosen folder: refused (nullopt, logged).
std::optional<QString> numberedImageName(const QString& fname, const QString& num);

// {base}.png, whatever the given suffix: a screen picture is always a PNG.
QString screenName(const QString& fname);

// {dir}/{base}-EXT.{suffix} of a result map, the suffix "tif" or "dat" by the format chosen.
QString resultMapName(const QString& fname, int ext, const QString& suffix);
// The colour bar beside a TIFF map: {base}-EXT--cBar.{suffix}, in the format of fname's suffix
// when that suffix names an image format (suffixIsImage); else in the format of the map written,
// {base}-EXT--cBar.tif. Empty (nothing to write) when fname has no suffix.
QString resultMapColorBarName(const QString& fname, int ext, bool suffixIsImage);

// {base}-J-I.{suffix}: map i of LCF reference row j.
QString referenceMapName(const QString& fname, int row, int map);

// {base}.dat, whatever the given suffix: the spectra of every point.
QString eachSpectraName(const QString& fname);

// The ".info" file of a saved image: the view window in image coordinates.
QByteArray imageInfoText(const QRectF& viewWindow);

// The size of the TIFF a map's samples make: the columns and rows of the analysed points on the
// image (all of the area's when it lies on the image) or the whole image. Empty when that is no image (0 or
// negative sides) or when it holds more samples than the sampleCount the samples were made with.
QSize tiffSaveSize(const AnalyzeCond& area, bool asAnalyzed, qint64 sampleCount);

// "KIND NAME", the event text announcing a saved file.
QString savedEventText(const QString& kind, const QString& name);
