#pragma once
// The arithmetic behind the spectrum at the cursor, free of any window: box spectra of the I1
// stack against I0 (interpolated from the I0 stack between the images EnergyOrder brackets, the
// box's pixel count or a total-I0 file) less the dark image and dark-area terms, the raw I1
// sums, the row and column profiles of one image, the energy shift of a point from an
// energy-shift map, and the dark-area values.
//
// Every read is bounds-checked: stacks and dark-value lists of different lengths, images of
// different sizes or offsets and boxes across the image edge read 0 where nothing is stored.
// Counts and coordinates are computed wider than int, so half widths at the int limits are
// defined.

#include "spectrum.h"

#include <QList>
#include <QRectF>
#include <QString>

class Analyzed2DRes;
class TiffData;

// Pixels of a box of half width hw and half height vw: (2|hw| + 1) x (2|vw| + 1), as a double
// since it outgrows every integer type at the int limits.
double boxPixelCount(int hw, int vw);

// The dark image's box sum scaled to a stack's exposure: darkSum / darkExpMs x expMs. A dark
// exposure that is not a positive number, or a result that is not finite, leaves the dark-image
// term out (0): no exposure ratio can be formed, and an infinite term would wipe out the
// spectrum.
double scaledDark(double darkSum, double expMs, double darkExpMs);
bool darkExposureUsable(double darkExpMs);

// mu of one energy: the ratio v / s0 in fluorescence, ln(s0 / v) in transmission. Where no
// value is defined (v·s0 <= 0 in transmission, s0 = 0 in fluorescence, anything not finite)
// transmission gives 1 and fluorescence 0.
double absorption(double v, double s0, bool fluo);

// Whether the I0 column of a total-I0 file holds a usable I0: at least one finite positive
// value. A file without one (two columns, no data line, a counter that read nothing) would set
// every I0 to 0 or below and make every spectrum flat.
bool hasTotalI0Values(const Spectrum& i0);

// What the box spectrum reads; the lists are not owned and must outlive the call.
struct BoxSpectrumInputs {
    const QList<TiffData*>* i1 = nullptr;
    const QList<TiffData*>* i0 = nullptr;
    const TiffData* dark = nullptr;
    double darkExpMs = 50; // exposure times of the dark image and of each stack
    double i1ExpMs = 0;
    double i0ExpMs = 0;
    const QList<double>* i1DarkVals = nullptr; // null while that dark area is off
    const QList<double>* i0DarkVals = nullptr;
    bool useI0 = true;
    bool fluo = false;
    // The I0 column of the total-I0 file; its y values replace I0 while the file holds any
    // point (totalI0Points, the points of the file itself).
    const Spectrum* totalI0 = nullptr;
    int totalI0Points = 0;
    int imgW = -1;
    int imgH = -1;
};

// A total-I0 file by value: its I0 column, its own point count and its name (empty for none).
// A run takes the file in use at its start and builds every point with this copy, whatever file
// is chosen or cleared meanwhile.
struct TotalI0 {
    Spectrum i0;
    int points = 0;
    QString file;
};

// The absorption spectrum of the box centred on (ix, iy): one point (E(i), mu) per I1 image
// in stack order; empty for a centre outside the imgW x imgH image. raw, when given, receives
// the raw I1 box sums of the same box (as rawSpectrum gives them).
Spectrum boxSpectrum(const BoxSpectrumInputs& in, int ix, int iy, int hw, int vw, Spectrum* raw = nullptr);
// The raw I1 box sums of the box, (E(i), sum) per image; empty outside the image.
Spectrum rawSpectrum(const QList<TiffData*>& i1, int imgW, int imgH, int ix, int iy, int hw, int vw);

// What a profile reads: the shown image and, for an I1 image, the I0 stack it is set against.
struct ProfileInputs {
    const TiffData* image = nullptr;
    bool isI1 = true;
    const QList<TiffData*>* i0 = nullptr;
    bool fluo = false;
    int imgW = -1;
    int imgH = -1;
};

// Profile along row iy: (x, value) for x = 0 .. imgW - 1 of the box (half width along, half
// height across) at (x, iy). An I1 image gives mu against the I0 stack interpolated to its
// energy, an I0 image the plain sum. Empty without an image or for a row outside the image.
Spectrum hProfile(const ProfileInputs& in, int iy, int along, int across);
// Profile along column ix: (imgH - y, value) for y = 0 .. imgH - 1, the box half width across
// and half height along.
Spectrum vProfile(const ProfileInputs& in, int ix, int along, int across);

// Where the images sit against the energy-shift map: the detector offsets of both.
struct MapOffsets {
    int imgX0 = 0;
    int imgY0 = 0;
    int eMapX0 = 0;
    int eMapY0 = 0;
};

// The energy shift (eV) at image point (ix, iy): the map value, or its fitted quadratic
// surface when quad is set, at the map position of the point; 0 outside the map's area and for
// a map without grids.
double energyShiftAt(const Analyzed2DRes& map, bool quad, const MapOffsets& off, int ix, int iy);

// The dark-area value of one image: its mean over area less the dark image's mean there (0
// without a dark image; not scaled by exposure).
double darkAreaValue(const TiffData& img, const TiffData* dark, const QRectF& area);
// Appends the values of the images that have none yet (vals shorter than imgs).
void appendDarkAreaValues(
    QList<double>& vals, const QList<TiffData*>& imgs, const TiffData* dark, const QRectF& area);
