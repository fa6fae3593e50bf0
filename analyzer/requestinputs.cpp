#include "requestinputs.h"

#include <algorithm>
#include <cmath>

QString stepPointsProblem(double w, double step)
{
    if (!std::isfinite(w))
        return QStringLiteral("the width %1 eV is not finite").arg(w);
    if (!std::isfinite(step) || !(step > 0))
        return QStringLiteral("the step %1 eV is not a positive number").arg(step);
    if (w / step > MaxStepPoints)
        return QStringLiteral("%1 eV by %2 eV gives more than %3 points").arg(w).arg(step).arg(MaxStepPoints);
    return QString();
}

bool makeStepPoints(double at, double w, double step, Spectrum& out)
{
    if (!stepPointsProblem(w, step).isEmpty())
        return false;
    Spectrum points;
    const double from = at - w / 2;
    const double to = at + w / 2;
    // At most one point per step over the width, and one more for rounding; the bound also ends
    // the walk when a step is too small to move x at all.
    const qint64 most = w > 0 ? qint64(w / step) + 1 : 0;
    for (qint64 i = 0; i <= most; i++) {
        const double x = from + double(i) * step;
        if (!(x < to))
            break;
        points.append(x, x < at ? 0.0 : 1.0);
    }
    out = std::move(points);
    return true;
}

XafsSpectrum limitedSpectrumOf(const XafsSpectrum& s, double from, double to)
{
    Spectrum points;
    for (const QPointF& p : s.points) {
        if (from <= p.x() && p.x() <= to)
            points.append(p.x(), p.y());
    }
    return XafsSpectrum(points, QStringLiteral("limited-S"), 1, s.eCorr, SuggestElm());
}

double featureStepOf(double eStep)
{
    return std::max(0.01, eStep);
}
