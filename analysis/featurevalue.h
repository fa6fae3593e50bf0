#pragma once

#include "xafsspectrum.h"

#include <QMetaType>

// The two near-edge features of one spectrum: the first local maximum after the edge that stands
// above the post-edge line (its height above the pre-edge line, at stored energy e1), and the
// first clear rise beyond it (at stored energy e2). Crosses threads by value.
struct FeatureValue {
    double height = 0;
    double e1 = 0;
    double e2 = 0;
};

// s must have been analysed (smoothed values and lines). elimReg is the distance in eV beyond
// e1 before the rise is looked for.
FeatureValue featureValueOf(const XafsSpectrum& s, const SuggestElm& se, double elimReg);

Q_DECLARE_METATYPE(FeatureValue)
