#pragma once
// The sum-up map: for every analysis point of an area, the box sum of the I1 images whose numbers
// the chosen ranges list, and the file "sumUpImg.png" that shows it. No widgets.

#include "analyzecond.h"

#include <QList>
#include <QString>

class Analyzed2DRes;
class TiffData;

// The image numbers from, from + 1, ..., to - 1.
struct SumUpRange {
    int from = 0;
    int to = 0;
    int unused = 0; // kept for the record's layout; never read
};

// The name the sum-up image is saved under, in the working directory.
QString sumUpImageName();

// Sum of the box sums around (x, y) (half-widths hx, hy) of every image the ranges list, a
// range visiting only the numbers of images that exist; an image in two ranges counts twice.
double sumUpAt(const QList<TiffData*>& images, const QList<SumUpRange>& ranges, int x, int y, int hx, int hy);

// map := cleared and re-created over area, then every point of the area, from its first one, gets
// sumUpAt with the area's half-widths. The points whose blocks reach no image and not the map's
// grid (all 0, writing no cell) are not visited but enter the range and the surface as setData
// would. Without images the map stays empty (no grids, no values).
void sumUpMap(const QList<TiffData*>& images, const QList<SumUpRange>& ranges, const AnalyzeCond& area,
    Analyzed2DRes& map);

// Renders map and writes its image as PNG to path, whole or not at all; false (and a warning)
// when the map has no image or the write fails, an earlier file staying as it was.
bool saveSumUpImage(Analyzed2DRes& map, const QString& path);
