#pragma once
// The spectra of every analysis point of an area in one text file: a header with the area,
// then one line per point with its position (and energy shift) and the pairs of its spectrum.

#include "analyzecond.h"

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QString>

#include <functional>

class Spectrum;

enum class EachSpectraKind { NormalizedXafs, RawXafs, Raw };

// What a point contributes: its energy shift (not written for Raw) and its (E, value) pairs;
// no pairs for a point whose box lies outside the images.
struct EachSpectraPoint {
    double eShift = 0.0;
    QList<QPointF> pairs;
};

// The seven header lines, each ended by a line feed.
QByteArray eachSpectraHeader(EachSpectraKind kind, const AnalyzeCond& area);
// One point's line with its line feed.
QByteArray eachSpectraLine(EachSpectraKind kind, int x, int y, const EachSpectraPoint& point);
// How far the walk is at row y, in percent; 0 for an area of no height.
double eachSpectraProgress(const AnalyzeCond& area, int y);
// The pairs of the normalised variant: the energies of the point's spectrum with the values of
// its double-normalised one; all values 0 when that has fewer points (they would not match).
QList<QPointF> normalizedPairs(const Spectrum& spectrum, const Spectrum& dblNorm);

// Writes the file at path whole or not at all, asking pointAt for every point of the area in
// raster order. False (and logged with the name) when the file cannot be written.
bool writeEachSpectra(const QString& path, EachSpectraKind kind, const AnalyzeCond& area,
    const std::function<EachSpectraPoint(int x, int y)>& pointAt);
