#pragma once

#include "spectrum.h"

#include <QList>
#include <QMetaType>

// What the worker needs of one element row, copied on the GUI thread (the worker never reads
// the row itself). Energies in eV; roiFrom and roiTo are absolute, dE is relative to e0.
struct ElemCondInput {
    double e0 = 0; // edge energy
    double dE = 0; // averaging distance
    double thDMut = 0; // edge-jump threshold
    double roiFrom = 0;
    double roiTo = 0;
    bool noNeg = false; // a negative ROI mean is not accepted
};

// The values stored for an element that stays below its threshold (and, for the two ROI
// values, for a refused negative ROI).
struct ElemsBackground {
    double bgDMut = 0; // jump, mp and mm
    double bgDE = 0; // de
    double bgROI = -1; // roi
    double bgNROI = -1; // nroi
};

// The seven per-element result lists, one entry per element row in row order.
struct ElemsResults {
    QList<double> jump; // edge jump
    QList<double> n; // jump relative to the main element's
    QList<double> mp; // mean above the edge
    QList<double> mm; // mean below the edge
    QList<double> de; // edge shift against e0
    QList<double> roi; // region-of-interest mean above mm
    QList<double> nroi; // roi / jump
};

// Edge jumps of every element in s (its raw points, read at x - shift when the shift is on).
// rawJumps receives the measured jump of every element whatever its threshold. mainT is the
// index of the main element; any other value (-1: none chosen) leaves the ratios undivided.
ElemsResults analyzeElems(const Spectrum& s, const QList<ElemCondInput>& elems, int mainT,
    const ElemsBackground& bg, QList<double>& rawJumps);

Q_DECLARE_METATYPE(ElemCondInput)
Q_DECLARE_METATYPE(ElemsBackground)
