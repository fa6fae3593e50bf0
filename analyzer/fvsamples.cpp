/*
 * Keeps running bounds, sum and sum of squares beside the height and width lists as each feature
 * value is added.
 */
#include "fvsamples.h"

namespace
{

void addValue(QList<double>& list, double& min, double& max, double& sum, double& sumSq, double v)
{
    list.append(v);
    if (v < min)
        min = v;
    if (v > max)
        max = v;
    sum += v;
    sumSq += v * v;
}

} // namespace

void FVSamples::add(const FeatureValue& fv)
{
    addValue(heights, heightMin, heightMax, heightSum, heightSumSq, fv.height);
    addValue(widths, widthMin, widthMax, widthSum, widthSumSq, fv.e2 - fv.e1);
}

void FVSamples::clear()
{
    // last is copied out first because assigning a fresh record resets it too.
    const FeatureValue keep = last;
    *this = FVSamples();
    last = keep;
}
