#pragma once
// The two pictures of the feature-value view, computed without a widget: the samples as blue
// points on a transparent image, and a kernel-density picture of the same points running from
// red (no density) to yellow (a share `colourRange` of the largest density, or more).
//
// Both write their pixels directly. Samples whose height or width is not finite, or whose
// mapping through the coordinates is not finite, are left out of both pictures.

#include "chcoord.h"
#include "fvsamples.h"

#include <QImage>

#include <vector>

// Height (across) and width (up) ranges of the pictures: the record's bounds, or, on an axis
// whose bounds are not finite or not ordered, the bounds of the finite samples.
struct FVRange {
    double heightMin = 0;
    double heightMax = 0;
    double widthMin = 0;
    double widthMax = 0;
};
FVRange fvPlotRange(const FVSamples& s);

// Maps the size x size picture onto the range: heightMin at x = 0 to heightMax at x = size,
// widthMax at y = 0 (top) to widthMin at y = size.
void setFVCoord(ChCoord& c, const FVRange& r, int size);

// The kernel along one axis for half-width m and border value b: weight(d) = exp(ln(b) / m² · d²)
// for |d| <= m and 0 beyond, so weight(i) · weight(j) is the weight at (i, j): 1 at the centre, b
// at a distance of m along a row or column, b² at the corners. m below 1 gives the single weight
// 1; b not above 0 (or not a number) gives the limit b -> 0, weight at the centre only; b above 1
// is taken as 1, a flat kernel, so the weights never grow with distance. Within m a weight is
// never below b, so it never underflows to 0: the kernel reaches exactly m, however large.
class FVKernel
{
public:
    FVKernel(int halfWidth, double border);

    // How far the kernel reaches: m, or 0 for a kernel of the centre only.
    long long reach() const { return reach_; }
    // The weight at offset d (either sign): looked up where tabulated, computed beyond.
    double weight(long long d) const
    {
        d = d < 0 ? -d : d;
        if (d < static_cast<long long>(table.size()))
            return table[size_t(d)];
        return d <= reach_ ? compute(d) : 0.0;
    }

    // Adds the weight at offset x - centre to out[x] for every x from `from` to `to`.
    void addAlong(double* out, long long from, long long to, long long centre) const;

    // Tabulates the offsets 0..tabled (within the reach); a picture of side n needs n.
    void tabulate(long long tabled);

private:
    double compute(long long d) const;

    long long reach_ = 0;
    double lnB = 0;
    std::vector<double> table;
};

// size x size ARGB32 picture, transparent white, one opaque blue pixel per sample at its
// mapped position truncated toward zero; positions outside the picture are not drawn. A null
// record draws no point.
QImage fvPointImage(const FVSamples* s, const ChCoord& c, int size);

// Scratch space of the density picture, kept by its owner between updates: the grid alone is
// two megabytes that would otherwise come fresh from the system, and be faulted in, at every
// update.
struct FVDensityWork {
    struct Spot {
        long long row;
        long long col;
    };
    std::vector<Spot> spots; // truncated positions of the samples within reach, by row
    std::vector<double> across; // the kernels of one row of spots spread along it
    std::vector<double> grid; // the density cells
};

// size x size ARGB32 density picture. Every sample adds the kernel (FVKernel) around its
// truncated position into a grid of size x size cells; a cell gets green
// v = grid / (top · colourRange) · 255 truncated toward zero and limited to 255, with red 255 and
// blue 0, top being the largest cell. A v below 0 (a negative colour range) draws nothing: the
// cell stays transparent white. A cell without density is red (so is every cell when top is 0:
// no samples, or none near the grid); a colour range of 0 or not a number gives every cell with
// density the top colour. The work is that of the part of every kernel that falls on the grid:
// a sample farther than the kernel's reach from the grid adds nothing and costs nothing.
QImage fvDensityImage(const FVSamples* s, const ChCoord& c, int size, int halfWidth, double border,
    double colourRange, FVDensityWork& work);
