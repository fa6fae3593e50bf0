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

// The largest kernel half-width used: a kernel of this half-width already spans the whole
// density grid from any point of it, and the work grows with its square.
constexpr int FVMaxKernelHalfWidth = 512;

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

// One row of the separable kernel for half-width m and border value b: k[d + m] =
// exp(ln(b) / m² · d²), so k[j + m] · k[i + m] is the weight at (i, j): 1 at the centre, b at a
// distance of m along a row or column, b² at the corners. m is limited to
// 0..FVMaxKernelHalfWidth; m = 0 gives the single weight 1; b not above 0 (or not a number)
// gives the limit of b -> 0, weight at the centre only; b above 1 is taken as 1, a flat kernel,
// so the weights never grow with distance.
std::vector<double> fvKernelRow(int m, double b);

// size x size ARGB32 picture, transparent white, one opaque blue pixel per sample at its
// mapped position truncated toward zero; positions outside the picture are not drawn. A null
// record draws no point.
QImage fvPointImage(const FVSamples* s, const ChCoord& c, int size);

// Scratch grids of the density picture, kept by its owner between updates: a few megabytes
// that would otherwise come fresh from the system, and be faulted in, at every update.
struct FVDensityWork {
    std::vector<double> across; // kernels spread along the rows, one row per reachable position
    std::vector<char> rowUsed; // rows of `across` that hold anything
    std::vector<double> grid; // the density cells
};

// size x size ARGB32 density picture. Every sample adds the kernel (fvKernelRow) around its
// truncated position into a grid of size x size cells; a cell gets green
// v = grid / (top · colourRange) · 255 truncated and limited to 255, with red 255 and blue 0,
// top being the largest cell. A cell without density is red (so is every cell when top is 0:
// no samples, or none near the grid); a colourRange that is not a positive number gives every
// cell with density the top colour.
QImage fvDensityImage(const FVSamples* s, const ChCoord& c, int size, int halfWidth, double border,
    double colourRange, FVDensityWork& work);
