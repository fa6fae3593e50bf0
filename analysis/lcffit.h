#pragma once

#include "xafsspectrum.h"

#include <QList>
#include <QMetaType>

// What the worker needs of one LCF reference row, copied on the GUI thread in row order.
struct LCFRefInput {
    bool used = false; // Use box checked and a spectrum file selected
    XafsSpectrum spectrum; // the row's spectrum with its shift and its derived curves
};

enum class LcfKind {
    Lcf, // double-normalised fit, only for a positive edge jump
    LcfOld, // the same whatever the edge jump
    Mlcf, // raw absorption by a constant, a linear term and the post-based curves
};

struct LcfOutcome {
    bool solved = false; // a fit was solved (the worker then announces z)
    QList<double> frac; // one entry per used reference; every row's 0 when nothing was solved
    QList<double> amp;
    double z = 0; // relative residual
    XafsSpectrum curve; // the fitted curve; empty when nothing was solved
};

// Linear-combination fit of s over [sE0, eE0] (narrowed to what every used reference covers).
// sElm goes on to the analysis of the fitted curve.
LcfOutcome fitLinearCombination(LcfKind kind, const XafsSpectrum& s, const QList<LCFRefInput>& refs,
    double sE0, double eE0, const SuggestElm& sElm);

Q_DECLARE_METATYPE(LCFRefInput)
