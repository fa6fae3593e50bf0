#include "victline.h"

#include "matrixhelper.h"

#include <cmath>

namespace
{
// Solves the order-n normal equations a·x = b through the LU steps and writes the solution
// components into out. Buffers live on the stack: one small solve per fitted line.
template <int N> bool solveSmall(double (&a)[N][N], const double (&b)[N], double (&out)[N])
{
    double lBuf[N][N], uBuf[N][N];
    double* am[N];
    double* lm[N];
    double* um[N];
    for (int i = 0; i < N; i++) {
        am[i] = a[i];
        lm[i] = lBuf[i];
        um[i] = uBuf[i];
    }
    double y[N], x[N];
    int32_t index[N];
    MatrixHelper mh;
    const bool okLU = mh.makeLU(N, am, lm, um, index);
    const bool okL = mh.solveLV(N, lm, b, y, index);
    const bool okU = mh.solveUV(N, um, y, x, index);
    for (int k = 0; k < N; k++)
        out[k] = x[index[k]];
    return okLU && okL && okU;
}

// Calls f(E, y) for the points that enter a fit's sums: from the first point on, stopping at
// the first one at or beyond `to`, skipping those below `from`.
template <typename F> void forFitPoints(const Spectrum& s, double from, double to, F f)
{
    const int n = s.count();
    const QPointF* p = s.points.constData();
    const double sh = s.shiftOn ? s.shift : 0;
    for (int k = 0; k < n; k++) {
        const double e = p[k].x() - sh;
        if (e >= to)
            break;
        if (e >= from)
            f(e, p[k].y());
    }
}
} // namespace

bool VictLine::fit(const Spectrum& s, double from, double to, int fitType)
{
    type = fitType;
    eFrom = from;
    eTo = to;
    ok = type == 0 ? fitVictoreen(s) : fitStraight(s);
    return ok;
}

bool VictLine::fitVictoreen(const Spectrum& s)
{
    if (s.count() < 4)
        return false;
    double cnt = 0, l3 = 0, l4 = 0, l6 = 0, l7 = 0, l8 = 0, sy = 0, syl3 = 0, syl4 = 0;
    forFitPoints(s, eFrom, eTo, [&](double e, double y) {
        const double l = HcEvAngstrom / e;
        const double q3 = l * l * l;
        const double q4 = q3 * l;
        cnt += 1;
        l3 += q3;
        l4 += q4;
        l6 += q3 * q3;
        l7 += q3 * q4;
        l8 += q4 * q4;
        sy += y;
        syl3 += y * q3;
        syl4 += y * q4;
    });
    double a[3][3] = { { cnt, l3, l4 }, { l3, l6, l7 }, { l4, l7, l8 } };
    const double b[3] = { sy, syl3, syl4 };
    double c[3];
    const bool solved = solveSmall(a, b, c);
    c0 = c[0];
    c1 = c[1];
    c2 = c[2];
    residual(s, true);
    return solved;
}

bool VictLine::fitStraight(const Spectrum& s)
{
    if (s.count() < 3)
        return false;
    int cnt = 0;
    double sx = 0, sx2 = 0, sy = 0, sxy = 0, firstY = 0;
    forFitPoints(s, eFrom, eTo, [&](double e, double y) {
        if (cnt == 0)
            firstY = y;
        cnt++;
        sx += e;
        sx2 += e * e;
        sy += y;
        sxy += e * y;
    });
    bool solved = false;
    if (cnt < 2) {
        slope = 0;
        c0 = cnt == 1 ? firstY : 0;
    } else {
        double a[2][2] = { { sx2, sx }, { sx, double(cnt) } };
        const double b[2] = { sxy, sy };
        double c[2];
        solved = solveSmall(a, b, c);
        slope = c[0];
        c0 = c[1];
    }
    residual(s, false);
    return solved;
}

void VictLine::residual(const Spectrum& s, bool endIncluded)
{
    const int n = s.count();
    const QPointF* p = s.points.constData();
    const double sh = s.shiftOn ? s.shift : 0;
    double sum = 0;
    int cnt = 0;
    for (int k = 0; k < n; k++) {
        const double e = p[k].x() - sh;
        if (!(e >= eFrom && (endIncluded ? e <= eTo : e < eTo)))
            continue;
        double r;
        if (type == 0) {
            const double l = HcEvAngstrom / e;
            const double q3 = l * l * l;
            r = p[k].y() - (c0 + c1 * q3 + c2 * q3 * l);
        } else {
            r = p[k].y() - (c0 + slope * e);
        }
        sum += r * r;
        cnt++;
    }
    npts = cnt;
    rms = cnt > 0 ? std::sqrt(sum / cnt) : 1;
}

void VictLine::genCorrectedInPost(const VictLine& post)
{
    joinTowards(post, true);
}

void VictLine::genCorrectedInPre(const VictLine& pre)
{
    joinTowards(pre, false);
}

void VictLine::joinTowards(const VictLine& other, bool towardsPost)
{
    joined = false;
    if (type != 1)
        return;
    const double t = towardsPost ? eTo : eFrom;
    hd = 0;
    hc = 0;
    a = slope;
    b = c0;
    if (slope > other.slope) {
        // d and c: slope and constant of the post line less those of the pre line.
        const double d = towardsPost ? other.slope - slope : slope - other.slope;
        const double c = towardsPost ? other.c0 - c0 : c0 - other.c0;
        hd = -(2 * d * t + c) / d;
        const double q = (d * t + c) * (d * t + c) / d;
        hc = towardsPost ? q : -q;
        a = other.slope;
        b = other.c0;
    }
    joined = true;
    postSide = towardsPost;
}

bool VictLine::crosses(const VictLine& other, double from, double to) const
{
    if (type != 1 || other.type != 1)
        return false;
    if (slope == other.slope)
        return c0 == other.c0;
    const double e = -(c0 - other.c0) / (slope - other.slope);
    return e >= from && e <= to;
}
