#pragma once
// The dark check without a window: a histogram of every pixel value of a stack, and the
// pixels that stay above a threshold in every image, compared with an error-point mask. The
// results go to files of fixed names in a directory (the working directory for the main
// window). Pixels are read through TiffData::pixel: each image's shift applies and positions
// shifted outside the image read 0.

#include <QByteArray>
#include <QDir>
#include <QList>
#include <QPoint>
#include <QString>
#include <QtGlobal>

class ErrPoints;
class TiffData;

// Counts of pixel values in bins + 1 entries over min (0) to max; values at or above max land
// in the last entry. Counts are 64-bit: a large stack holds more pixels than an int counts.
class DarkHistogram final
{
public:
    // Bin counts above this are cut to it (with a debug line): every entry costs memory and a
    // line of the file, and a million bins resolve any 16-bit or float value range.
    static constexpr int MaxBins = 1000000;

    // False, with a debug line, for a maximum not above the minimum 0 (that includes NaN) or
    // fewer than 1 bin; the histogram is then empty and add() counts nothing.
    bool init(double max, int bins);
    bool isValid() const { return !counts.isEmpty(); }
    // Index int((n - 1) * ((v - min) / (max - min))) of n entries, clamped to the table as a
    // double before the conversion: values below min (float images) count in entry 0, NaN too.
    void add(double v);
    // The file's text: "# min, max = (min, max)  bins = n - 1", then "i<tab>lower<tab>count"
    // per entry, the lower bound growing by (max - min) / (n - 1) from min.
    QByteArray text() const;
    // Writes text() to fname whole; false (logged) when it could not be written.
    bool save(const QString& fname) const;

    QList<qint64> counts;
    double max = 0.0;
    double min = 0.0;
};

// Every pixel of every image of stack, in load order, rows outer, columns inner. Invalid (and
// nothing counted) when init refuses max or bins.
DarkHistogram darkHistogram(const QList<TiffData*>& stack, double max, int bins);

// A pixel position and the sum of its values over the images.
struct DarkPoint {
    int x = 0;
    int y = 0;
    double v = 0.0;
};

// The pixels above th in image 0 that stay above th in every further image, their sums, and
// the point count after each image (nums[k] after image k). Empty for an empty stack.
struct DarkPointLists {
    QList<DarkPoint> points;
    QList<qsizetype> nums;
    int width = 0; // of image 0
    int height = 0;
};
DarkPointLists darkPointLists(const QList<TiffData*>& stack, double th);

// Positions of points not in mask, in point order; positions of mask not among points, in mask
// order. Both look up through a set.
QList<QPoint> pointsNotInMask(const QList<DarkPoint>& points, const QList<QPoint>& mask);
QList<QPoint> maskNotInPoints(const QList<QPoint>& mask, const QList<DarkPoint>& points);

// The texts of the four point files.
QByteArray darkPointsText(const DarkPointLists& lists);
QByteArray darkPointNumsText(const DarkPointLists& lists);
QByteArray positionsText(const QList<QPoint>& positions);

// The file names the dark check writes into its directory.
extern const QString DarkHistogramFile; // "dark-hg-all.dat"
extern const QStringList DarkPointFiles; // the four point files, in the order written

// Writes the four point files into dir, comparing with mask's positions whatever its use flag.
// Without points nothing is written and nothing is removed. False when a file could not be
// written (logged).
bool writeDarkPointFiles(const QDir& dir, const DarkPointLists& lists, const ErrPoints& mask);

// The whole check: the histogram into dir, then the point lists. Nothing for an empty stack.
bool darkCheck(const QDir& dir, const QList<TiffData*>& stack, double histMax, int bins, double th,
    const ErrPoints& mask);
