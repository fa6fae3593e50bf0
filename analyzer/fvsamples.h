#pragma once
// The feature values of one 2-D run: the height and the width (e2 - e1) of every analysed point,
// with the smallest, largest, sum and sum of squares of each. The analyzer owns one, the main
// window fills it, the feature-value view draws it. GUI thread only.

#include "featurevalue.h"

#include <QList>

#include <limits>

struct FVSamples {
    QList<double> heights;
    double heightMin = std::numeric_limits<double>::max();
    double heightMax = std::numeric_limits<double>::lowest();
    double heightSum = 0;
    double heightSumSq = 0;
    QList<double> widths;
    double widthMin = std::numeric_limits<double>::max();
    double widthMax = std::numeric_limits<double>::lowest();
    double widthSum = 0;
    double widthSumSq = 0;
    FeatureValue last; // the latest result received

    // Appends fv.height and fv.e2 - fv.e1 and updates the statistics of each.
    void add(const FeatureValue& fv);
    // Empties both lists and resets the statistics; `last` stays.
    void clear();
};
