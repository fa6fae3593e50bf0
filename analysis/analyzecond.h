#pragma once
// A raster walk over the rectangle of an image that a two-dimensional operation visits: one
// point per binned block of (2*halfX + 1) x (2*halfY + 1) pixels, row after row.
//
// Usage: set() or rewind(), visit the current point, then next(), repeating while next()
// returns true. The first point of every row (and the first row) is visited even when it lies
// at or beyond the area's far edge, so callers that index a grid check the point first
// (inGrid()).

#include <QMetaType>
#include <QRectF>

class AnalyzeCond
{
public:
    int w = 0; // image size, and the size of every grid built from it
    int h = 0;
    int halfX = 0; // binning half-widths, never negative
    int halfY = 0;
    int x0 = 0; // left edge
    int x1 = 0; // right edge, exclusive; x0 <= x1
    int stepX = 1; // at least 1
    int y0 = 0;
    int y1 = 0;
    int stepY = 1;
    int curX = 0;
    int curY = 0;
    bool rowStart = true;

    // A negative step selects the default 2 * half + 1 (adjacent blocks). Negative half-widths
    // act as positive ones, and a step of 0 becomes 1, so the walk always ends.
    void set(int w, int h, int halfX, int halfY, const QRectF& area, int stepX, int stepY);
    void rewind();
    bool next();
    // Writes v into the block of the current point in a grid of w x h cells; cells outside the
    // grid are skipped.
    void fillBlock(double* grid, double v) const;

    // The current point lies inside the w x h grid.
    bool inGrid() const { return curX >= 0 && curX < w && curY >= 0 && curY < h; }
    // Number of points a full walk visits (at least 1 per row and 1 row).
    qint64 pointsPerRow() const;
    qint64 rowCount() const;
};

// Moves ac from its current point (included) to the first point of its raster, in raster order,
// whose centre lies on the w x h image, skipping the others without changing the raster's
// positions: rows above the image and columns left of it are passed in one step, so the cost
// follows the points on the image, not the area. False when no such point is left.
bool toPointOnImage(AnalyzeCond& ac);
// The raster's next point on the image: next(), then toPointOnImage().
bool toNextPointOnImage(AnalyzeCond& ac);

// The cells of a w x h grid covered by the block of columns cx - |hx| ... cx + |hx| and rows
// cy - |hy| ... cy + |hy|; empty when the block misses the grid.
struct GridBlock {
    qint64 c0 = 0, c1 = -1, r0 = 0, r1 = -1; // inclusive bounds

    GridBlock(int w, int h, int cx, int cy, int hx, int hy);
    bool isEmpty() const { return c0 > c1 || r0 > r1; }
    void fill(double* grid, qint64 w, double v) const;
    double sum(const double* grid, qint64 w) const;
};

Q_DECLARE_METATYPE(AnalyzeCond)
