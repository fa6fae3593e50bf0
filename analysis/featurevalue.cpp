#include "featurevalue.h"

#include <algorithm>

namespace
{

// First index whose right-hand mid point (stored energies) passes t; the last one when none.
int firstPast(const Spectrum& s, int n, double t)
{
    for (int k = 0; k + 1 < n; ++k)
        if ((s.points[k].x() + s.points[k + 1].x()) / 2 > t)
            return k;
    return n - 1;
}

} // namespace

FeatureValue featureValueOf(const XafsSpectrum& s, const SuggestElm& se, double elimReg)
{
    // Only points that have a smoothed value take part, so an unanalysed spectrum reads nothing
    // beyond its lists.
    const int n = int(std::min(s.points.size(), s.smoothedY.size()));
    const QList<double>& sm = s.smoothedY;
    const double shift = s.shiftOn ? s.shift : 0.0;
    const int start = firstPast(s, n, se.e0 - 10);
    const int end = firstPast(s, n, se.e0 + 50);

    FeatureValue fv;
    int riseFrom = 0;
    for (int i = std::max(start, 2); i < end && i < n - 2; ++i) {
        const double x = s.points[i].x();
        if (sm[i] > sm[i + 1] && sm[i + 1] > sm[i + 2] && sm[i] > s.post.valueAt(x - shift)) {
            fv.height = sm[i] - s.pre.valueAt(x - shift);
            fv.e1 = x;
            riseFrom = i;
            break;
        }
    }

    const double threshold = fv.e1 + elimReg;
    for (int k = riseFrom; k < end && k + 2 <= n - 1; ++k) {
        if (s.points[k].x() > threshold && sm[k + 1] > sm[k] && sm[k + 2] > sm[k + 1]) {
            fv.e2 = s.points[k].x();
            break;
        }
    }
    return fv;
}
