/*
 * Implements the alignment arithmetic on ProcGrid, a row-major grid of doubles. edgeImage reads a
 * TiffData into a grid, and binaryImage thresholds it. The similarity, the comparison picture and
 * the hill climb first pass their grids through checkGrids, then sum only over the Overlap of a
 * shift, so no index leaves either grid. Each climb step calls similarityAtShift for eight
 * neighbours. storeImageShift and clearImageShifts write shifts into the images' dx and dy.
 */
#include "procgrid.h"

#include "mainwindowlog.h"
#include "tiffdata.h"

#include <QColor>

#include <algorithm>
#include <cmath>

ProcGrid::ProcGrid(int w, int h)
    : width(std::max(w, 0))
    , height(std::max(h, 0))
{
    // The product is taken in size_t so that width times height does not overflow int.
    values.assign(size_t(width) * size_t(height), 0.0);
}

void ProcGrid::copyFrom(const ProcGrid& other)
{
    width = other.width;
    height = other.height;
    values = other.values;
    computeExtremes();
}

void ProcGrid::computeExtremes()
{
    // Starting from the opposite extremes lets the first value set both; an empty grid keeps them.
    min = std::numeric_limits<double>::max();
    max = -std::numeric_limits<double>::max();
    for (const double v : values) {
        min = std::min(min, v);
        max = std::max(max, v);
    }
}

ProcGrid edgeImage(const TiffData& img, int w, int h)
{
    ProcGrid g(w, h);
    // x - 1 and x + 1 stay within the int range: x lies in 0 to w - 1.
    const auto p = [&img](int x, int y) { return img.pixel(x, y); };
    for (int y = 0; y < g.height; ++y) {
        for (int x = 0; x < g.width; ++x) {
            const double gx = (p(x + 1, y - 1) + p(x + 1, y) + p(x + 1, y + 1))
                - (p(x - 1, y - 1) + p(x - 1, y) + p(x - 1, y + 1));
            const double gy = (p(x - 1, y + 1) + p(x, y + 1) + p(x + 1, y + 1))
                - (p(x - 1, y - 1) + p(x, y - 1) + p(x + 1, y - 1));
            // Example: a vertical step from 0 on the left to 1 on the right gives gx = 3 and gy =
            // 0, so the point takes 3.
            g.at(x, y) = std::max(std::abs(gx), std::abs(gy));
        }
    }
    g.computeExtremes();
    return g;
}

ProcGrid binaryImage(const ProcGrid& edges, double threshold)
{
    ProcGrid b(edges.width, edges.height);
    for (size_t i = 0; i < b.values.size(); ++i)
        b.values[i] = threshold < edges.values[i] ? 1.0 : 0.0;
    b.computeExtremes();
    return b;
}

double thresholdAt(int pos, double min, double max)
{
    return pos / 1000.0 * (max - min) + min;
}

int sliderPositionOf(double threshold, double min, double max)
{
    const double q = (threshold - min) / (max - min) * 1000;
    // Example over 0 to 10: threshold 5 gives 500, and 10 gives 1000, which is clamped to 999. The
    // int-range test keeps the cast below defined.
    if (!std::isfinite(q) || q <= double(std::numeric_limits<int>::min()) - 1
        || q >= double(std::numeric_limits<int>::max()) + 1)
        return 0;
    return std::clamp(int(q), 0, 999);
}

GridCheck checkGrids(const ProcGrid* bin, const ProcGrid* ref)
{
    if (!bin)
        return GridCheck::NoBin;
    if (!ref)
        return GridCheck::NoRef;
    if (!bin->sameSize(*ref))
        return GridCheck::SizeMismatch;
    return GridCheck::Ok;
}

QString gridCheckText(GridCheck check)
{
    switch (check) {
    case GridCheck::NoBin:
        return QStringLiteral("no bin image");
    case GridCheck::NoRef:
        return QStringLiteral("no ref bin image");
    case GridCheck::SizeMismatch:
        return QStringLiteral("size mis-match");
    case GridCheck::Ok:
        break;
    }
    return QString();
}

namespace
{

// The grids compared, or their debug line.
GridCheck checkedGrids(const ProcGrid* bin, const ProcGrid* ref)
{
    const GridCheck check = checkGrids(bin, ref);
    if (check != GridCheck::Ok)
        qCDebug(lcMainWindow).noquote() << gridCheckText(check);
    return check;
}

// The sums of the similarity and the points they run over.
struct CosineSums {
    double rc = 0.0;
    double rr = 0.0;
    double cc = 0.0;

    void add(double r, double c)
    {
        rc += r * c;
        rr += r * r;
        cc += c * c;
    }
    double similarity() const
    {
        const double d = rr * cc;
        // For binary grids the sums count points. With 4 ones in ref, 4 in bin and 3 of them
        // shared, the result is 3 / sqrt(16) = 0.75.
        return d > 0 ? rc / std::sqrt(d) : 0.0;
    }
};

// The columns (or rows) x of 0 <= x < n for which x - s lies in 0 to n - 1 as well.
struct Overlap {
    qint64 from;
    qint64 to; // exclusive
    // With n 10 and s 3, x runs 3 to 9 and x - s runs 0 to 6. With s -3, x runs 0 to 6. With s 12,
    // both ends clamp to 10, an empty range.
    Overlap(qint64 n, qint64 s)
        : from(std::clamp<qint64>(s, 0, n))
        , to(std::clamp<qint64>(n + s, 0, n))
    {
    }
};

} // namespace

Similarity similarityAtShift(const ProcGrid* ref, const ProcGrid* bin, qint64 sx, qint64 sy)
{
    Similarity s { checkedGrids(bin, ref), 0.0 };
    if (!s.ok())
        return s;
    // Points outside the overlap add nothing; shifts beyond the image leave it empty.
    const Overlap ox(bin->width, sx), oy(bin->height, sy);
    CosineSums sums;
    for (qint64 y = oy.from; y < oy.to; ++y)
        for (qint64 x = ox.from; x < ox.to; ++x)
            sums.add(ref->at(x, y), bin->at(x - sx, y - sy));
    s.value = sums.similarity();
    return s;
}

Comparison comparisonPicture(const ProcGrid* ref, const ProcGrid* bin, qint64 sx, qint64 sy)
{
    Comparison c;
    c.similarity.check = checkedGrids(bin, ref);
    if (!c.similarity.ok())
        return c;
    c.picture = QImage(bin->width, bin->height, QImage::Format_RGB888);
    // Blue marks points outside the overlap; inside it, blue is set to 0 below.
    c.picture.fill(QColor(0, 0, 255));
    const Overlap ox(bin->width, sx), oy(bin->height, sy);
    CosineSums sums;
    for (qint64 y = oy.from; y < oy.to; ++y) {
        uchar* line = c.picture.scanLine(int(y));
        for (qint64 x = ox.from; x < ox.to; ++x) {
            const double r = ref->at(x, y);
            const double v = bin->at(x - sx, y - sy);
            sums.add(r, v);
            uchar* px = line + 3 * x;
            // Red carries ref and green carries bin. For binary grids, yellow is an edge in both,
            // red or green an edge in one only, and black an edge in neither.
            px[0] = uchar(std::clamp(255 * r, 0.0, 255.0));
            px[1] = uchar(std::clamp(255 * v, 0.0, 255.0));
            px[2] = 0;
        }
    }
    c.similarity.value = sums.similarity();
    return c;
}

QImage gridPicture(const ProcGrid& grid, const ColorMapping::Snapshot& colors)
{
    QImage img(grid.width, grid.height, QImage::Format_RGB888);
    const double range = grid.max - grid.min;
    for (int y = 0; y < grid.height; ++y) {
        uchar* line = img.scanLine(y);
        for (int x = 0; x < grid.width; ++x) {
            // A flat grid maps every point to 0.
            const double t = range > 0 ? (grid.at(x, y) - grid.min) / range : 0.0;
            const QColor col = colors.colorOfValue(t);
            line[3 * x] = uchar(col.red());
            line[3 * x + 1] = uchar(col.green());
            line[3 * x + 2] = uchar(col.blue());
        }
    }
    return img;
}

ClimbResult hillClimb(const ProcGrid* ref, const ProcGrid* bin, const QPoint& start)
{
    static constexpr int Neighbours[8][2]
        = { { 1, 1 }, { 1, 0 }, { 1, -1 }, { 0, -1 }, { -1, -1 }, { -1, 0 }, { -1, 1 }, { 0, 1 } };
    ClimbResult res { similarityAtShift(ref, bin, start.x(), start.y()), start };
    if (!res.similarity.ok())
        return res;
    qint64 cx = start.x(), cy = start.y();
    double best = res.similarity.value;
    for (;;) {
        int chosen = -1;
        for (int k = 0; k < 8; ++k) {
            const double s = similarityAtShift(ref, bin, cx + Neighbours[k][0], cy + Neighbours[k][1]).value;
            // best rises during the scan, so the neighbour kept is the one of greatest similarity;
            // the strict comparison keeps the earlier one among equals.
            if (s > best) {
                best = s;
                chosen = k;
            }
        }
        // Each step strictly raises best, so the climb stops at a shift none of whose neighbours
        // improves on it.
        if (chosen < 0)
            break;
        cx += Neighbours[chosen][0];
        cy += Neighbours[chosen][1];
    }
    // Only a shift of positive similarity is ever chosen, and that lies within the image size.
    res.shift = QPoint(int(cx), int(cy));
    res.similarity.value = best;
    return res;
}

bool storeImageShift(const QList<TiffData*>& stack, int index, int sx, int sy)
{
    // A null entry is rejected as well.
    if (index < 0 || index >= stack.size() || !stack.at(index))
        return false;
    stack.at(index)->dx = sx;
    stack.at(index)->dy = sy;
    return true;
}

void clearImageShifts(const QList<TiffData*>& stack)
{
    for (TiffData* img : stack) {
        // Null entries are skipped.
        if (img) {
            img->dx = 0;
            img->dy = 0;
        }
    }
}
