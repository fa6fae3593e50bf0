#pragma once
// The arithmetic of the image-alignment panel, without a window: a grid of doubles the size of
// an image, its edge image and binary image, the cosine similarity of a binary image moved by a
// shift against a reference, the pictures the panel shows and the hill climb over shifts.
//
// Shifts are 64-bit here: the panel's shift fields hold any int the user types, and
// x - sx or cx + dx must not overflow. The climb only ever moves to a shift of positive
// similarity, which lies within the image size, so the shift it returns fits an int.

#include "colormapping.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QtGlobal>

#include <limits>
#include <vector>

class TiffData;

class ProcGrid final
{
public:
    ProcGrid() = default;
    // A w x h grid of zeros; extremes not computed yet (min DBL_MAX, max -DBL_MAX). Negative
    // sizes count as 0.
    ProcGrid(int w, int h);

    // Size and values of other, extremes recomputed.
    void copyFrom(const ProcGrid& other);
    // min and max over the values; they stay DBL_MAX and -DBL_MAX for an empty grid.
    void computeExtremes();

    double at(qint64 x, qint64 y) const { return values[size_t(y * width + x)]; }
    double& at(qint64 x, qint64 y) { return values[size_t(y * width + x)]; }
    bool contains(qint64 x, qint64 y) const { return x >= 0 && x < width && y >= 0 && y < height; }
    bool sameSize(const ProcGrid& other) const { return width == other.width && height == other.height; }

    std::vector<double> values; // row by row, x fastest
    int width = 0;
    int height = 0;
    double min = std::numeric_limits<double>::max();
    double max = -std::numeric_limits<double>::max();
};

// max(|Gx|, |Gy|) of the Prewitt sums over the w x h pixels of img read through
// TiffData::pixel (the image's own shift applied, 0 outside, so the border sees 0 for its
// missing neighbours); extremes computed.
ProcGrid edgeImage(const TiffData& img, int w, int h);
// 1 where threshold < value (strictly), 0 elsewhere; extremes computed.
ProcGrid binaryImage(const ProcGrid& edges, double threshold);

// The threshold at slider position pos (0 to 999) over the edge range min to max.
double thresholdAt(int pos, double min, double max);
// The slider position of threshold over min to max: 0 when the quotient is no finite int (a
// flat range of 0 included), else clamped to 0 to 999.
int sliderPositionOf(double threshold, double min, double max);

// Why two grids cannot be compared; the debug line of each.
enum class GridCheck { Ok, NoBin, NoRef, SizeMismatch };
GridCheck checkGrids(const ProcGrid* bin, const ProcGrid* ref);
// "no bin image", "no ref bin image", "size mis-match"; empty for Ok.
QString gridCheckText(GridCheck check);

// Cosine similarity of ref against bin seen moved by (sx, sy): over every point (x, y) for
// which (x - sx, y - sy) lies inside bin, r = ref(x, y), c = bin(x - sx, y - sy);
// sum(r c) / sqrt(sum(r^2) sum(c^2)), 0 when that product is not positive. Grids missing or of
// different sizes give no value (and their debug line).
struct Similarity {
    GridCheck check = GridCheck::Ok;
    double value = 0.0;
    bool ok() const { return check == GridCheck::Ok; }
};
Similarity similarityAtShift(const ProcGrid* ref, const ProcGrid* bin, qint64 sx, qint64 sy);

// The comparison picture (RGB888, the grids' size): blue where (x - sx, y - sy) falls outside
// bin, else (255 r, 255 c, 0); with the similarity of the same sums. Nothing for grids that
// cannot be compared.
struct Comparison {
    Similarity similarity;
    QImage picture;
};
Comparison comparisonPicture(const ProcGrid* ref, const ProcGrid* bin, qint64 sx, qint64 sy);
// The grid coloured through the colour map (RGB888): (v - min) / (max - min) per point; a grid
// whose values are all equal takes the table's first colour.
QImage gridPicture(const ProcGrid& grid, const ColorMapping::Snapshot& colors);

// The hill climb over the eight neighbouring shifts, in the order (1, 1), (1, 0), (1, -1),
// (0, -1), (-1, -1), (-1, 0), (-1, 1), (0, 1): each step moves to the neighbour of strictly
// greatest similarity (the first in that order among equals) until none improves. It starts
// from a fresh evaluation at the start shift, so an image that matches worse than the previous
// one still climbs.
struct ClimbResult {
    Similarity similarity; // at shift; not ok for grids that cannot be compared
    QPoint shift; // the start shift when nothing was compared
};
ClimbResult hillClimb(const ProcGrid* ref, const ProcGrid* bin, const QPoint& start);

// The shift of the image at index of stack := (sx, sy), replacing the one it had; false, with
// nothing changed, when index designates no image.
bool storeImageShift(const QList<TiffData*>& stack, int index, int sx, int sy);
// The shift of every image of stack := (0, 0).
void clearImageShifts(const QList<TiffData*>& stack);
