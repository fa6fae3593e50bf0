#include "victline.h"

#include "matrixhelper.h"

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The energies of a spectrum's points as the curve reads them, with the ways to find index
// ranges: bisection when the caller knows them ascending, a linear scan otherwise.
struct Energies {
    const QPointF* p;
    int n;
    double sh;
    bool ascending;

    double operator[](int k) const { return p[k].x() - sh; }

    // First index in [lo, hi) where pred holds; pred must switch once from false to true
    // along ascending energies.
    template <typename Pred> int first(int lo, int hi, Pred pred) const
    {
        if (!ascending) {
            while (lo < hi && !pred((*this)[lo]))
                lo++;
            return lo;
        }
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (pred((*this)[mid]))
                hi = mid;
            else
                lo = mid + 1;
        }
        return lo;
    }
};

Energies energiesOf(const Spectrum& s, bool ascending)
{
    return { s.points.constData(), s.count(), s.shiftOn ? s.shift : 0, ascending };
}

// Calls f(E, y, lane) for the points that enter a fit's sums: from the first point on,
// stopping at the first one at or beyond `to`, skipping those below `from`. Alternate points
// go to lanes 0 and 1 so that two partial sums run side by side.
template <bool Ascending, typename F> void visitFitPoints(const Energies& e, double from, double to, F f)
{
    const int stop = e.first(0, e.n, [=](double x) { return x >= to; });
    int k = e.first(0, stop, [=](double x) { return x >= from; });
    // On ascending energies every point of [k, stop) is in range.
    auto visit = [&](int i, int lane) {
        const double x = e[i];
        if (Ascending || x >= from)
            f(x, e.p[i].y(), lane);
    };
    for (; k + 1 < stop; k += 2) {
        visit(k, 0);
        visit(k + 1, 1);
    }
    if (k < stop)
        visit(k, 0);
}

template <typename F> void forFitPoints(const Spectrum& s, bool ascending, double from, double to, F f)
{
    const Energies e = energiesOf(s, ascending);
    if (ascending)
        visitFitPoints<true>(e, from, to, f);
    else
        visitFitPoints<false>(e, from, to, f);
}

// Σ (y - line(E))² and the count over all points with from <= E < to (E <= to when
// endIncluded), in two partial sums.
template <bool Ascending, typename Line>
double squaredResidualsOf(const Energies& e, double from, double to, bool endIncluded, Line line, int& count)
{
    auto inRange = [=](double x) { return x >= from && (endIncluded ? x <= to : x < to); };
    int k = e.first(0, e.n, [=](double x) { return x >= from; });
    int stop = e.n;
    if (Ascending)
        stop = e.first(k, e.n, [=](double x) { return endIncluded ? x > to : x >= to; });
    else
        while (stop > k && !inRange(e[stop - 1]))
            stop--;
    double sum[2] = { 0, 0 };
    int cnt = Ascending ? stop - k : 0;
    auto visit = [&](int i, int lane) {
        const double x = e[i];
        if (Ascending || inRange(x)) {
            const double r = e.p[i].y() - line(x);
            sum[lane] += r * r;
            if (!Ascending)
                cnt++;
        }
    };
    for (; k + 1 < stop; k += 2) {
        visit(k, 0);
        visit(k + 1, 1);
    }
    if (k < stop)
        visit(k, 0);
    count = cnt;
    return sum[0] + sum[1];
}

template <typename Line>
double squaredResiduals(
    const Spectrum& s, bool ascending, double from, double to, bool endIncluded, Line line, int& count)
{
    const Energies e = energiesOf(s, ascending);
    if (ascending)
        return squaredResidualsOf<true>(e, from, to, endIncluded, line, count);
    return squaredResidualsOf<false>(e, from, to, endIncluded, line, count);
}
} // namespace

bool VictLine::fit(const Spectrum& s, double from, double to, int fitType, bool ascending)
{
    type = fitType;
    eFrom = from;
    eTo = to;
    ok = type == 0 ? fitVictoreen(s, ascending) : fitStraight(s, ascending);
    return ok;
}

bool VictLine::fitVictoreen(const Spectrum& s, bool ascending)
{
    if (s.count() < 4)
        return false;
    // Sums n, ΣL³, ΣL⁴, ΣL⁶, ΣL⁷, ΣL⁸, Σy, Σy·L³, Σy·L⁴, in two lanes.
    double sum[9][2] = {};
    forFitPoints(s, ascending, eFrom, eTo, [&](double e, double y, int lane) {
        const double l = HcEvAngstrom / e;
        const double q3 = l * l * l;
        const double q4 = q3 * l;
        const double terms[9] = { 1, q3, q4, q3 * q3, q3 * q4, q4 * q4, y, y * q3, y * q4 };
        for (int i = 0; i < 9; i++)
            sum[i][lane] += terms[i];
    });
    double t[9];
    for (int i = 0; i < 9; i++)
        t[i] = sum[i][0] + sum[i][1];
    double a[3][3] = { { t[0], t[1], t[2] }, { t[1], t[3], t[4] }, { t[2], t[4], t[5] } };
    const double b[3] = { t[6], t[7], t[8] };
    double c[3];
    const bool solved = solveSmall(a, b, c);
    c0 = c[0];
    c1 = c[1];
    c2 = c[2];
    residual(s, ascending, true);
    return solved;
}

bool VictLine::fitStraight(const Spectrum& s, bool ascending)
{
    if (s.count() < 3)
        return false;
    int cnt = 0;
    double firstY = 0;
    double sum[2][4] = {}; // Σx, Σy, Σx², Σx·y in two lanes
    auto add = [&](double e, double y, int lane) {
        if (cnt == 0)
            firstY = y;
        cnt++;
        sum[lane][0] += e;
        sum[lane][1] += y;
        sum[lane][2] += e * e;
        sum[lane][3] += e * y;
    };
#if defined(__SSE2__)
    if (ascending) {
        // On ascending energies the points in range are one run, and its even and odd points
        // are the two lanes: one register holds both, so two points share every instruction.
        const Energies e = energiesOf(s, true);
        const int stop = e.first(0, e.n, [=](double x) { return x >= eTo; });
        int k = e.first(0, stop, [=](double x) { return x >= eFrom; });
        const double* p = reinterpret_cast<const double*>(e.p);
        const __m128d sh = _mm_set1_pd(e.sh);
        __m128d sx = _mm_setzero_pd(), sy = sx, sxx = sx, sxy = sx;
        if (k + 1 < stop)
            firstY = e.p[k].y();
        for (; k + 1 < stop; k += 2) {
            const __m128d p0 = _mm_loadu_pd(p + 2 * k), p1 = _mm_loadu_pd(p + 2 * k + 2);
            const __m128d x = _mm_sub_pd(_mm_unpacklo_pd(p0, p1), sh), y = _mm_unpackhi_pd(p0, p1);
            sx = _mm_add_pd(sx, x);
            sy = _mm_add_pd(sy, y);
            sxx = _mm_add_pd(sxx, _mm_mul_pd(x, x));
            sxy = _mm_add_pd(sxy, _mm_mul_pd(x, y));
            cnt += 2;
        }
        _mm_storeu_pd(sum[0], _mm_unpacklo_pd(sx, sy));
        _mm_storeu_pd(sum[0] + 2, _mm_unpacklo_pd(sxx, sxy));
        _mm_storeu_pd(sum[1], _mm_unpackhi_pd(sx, sy));
        _mm_storeu_pd(sum[1] + 2, _mm_unpackhi_pd(sxx, sxy));
        if (k < stop)
            add(e[k], e.p[k].y(), 0);
    } else
#endif
        forFitPoints(s, ascending, eFrom, eTo, add);
    bool solved = false;
    if (cnt < 2) {
        slope = 0;
        c0 = cnt == 1 ? firstY : 0;
    } else {
        const double sx = sum[0][0] + sum[1][0], sx2 = sum[0][2] + sum[1][2];
        double a[2][2] = { { sx2, sx }, { sx, double(cnt) } };
        const double b[2] = { sum[0][3] + sum[1][3], sum[0][1] + sum[1][1] };
        double c[2];
        solved = solveSmall(a, b, c);
        slope = c[0];
        c0 = c[1];
    }
    residual(s, ascending, false);
    return solved;
}

void VictLine::residual(const Spectrum& s, bool ascending, bool endIncluded)
{
    const double k0 = c0, k1 = c1, k2 = c2, m = slope;
    int cnt = 0;
    double sum;
    if (type == 0) {
        sum = squaredResiduals(
            s, ascending, eFrom, eTo, endIncluded,
            [=](double e) {
                const double l = HcEvAngstrom / e;
                const double q3 = l * l * l;
                return k0 + k1 * q3 + k2 * q3 * l;
            },
            cnt);
    } else {
        sum = squaredResiduals(
            s, ascending, eFrom, eTo, endIncluded, [=](double e) { return k0 + m * e; }, cnt);
    }
    npts = cnt;
    rms = cnt > 0 ? std::sqrt(sum / cnt) : 1;
}

void VictLine::curveAt(const Spectrum& s, bool ascending, QPointF* out) const
{
    const Energies e = energiesOf(s, ascending);
    const int n = e.n;
    const double k0 = c0, k1 = c1, k2 = c2, m = slope;
    if (type != 0) {
        for (int k = 0; k < n; k++) {
            const double x = e[k];
            out[k] = QPointF(x, k0 + m * x);
        }
    } else {
        for (int k = 0; k < n; k++) {
            const double x = e[k];
            const double l = HcEvAngstrom / x;
            out[k] = QPointF(x, k0 + (l * k2 + k1) * l * l * l);
        }
    }
    if (!joined)
        return;

    // The join curve where it applies. A join that reproduces a straight line differs from it
    // only where its hyperbola 0 / E is undefined, at E = 0.
    const double jc = hc, jd = hd, ja = a, jb = b, from = eFrom, to = eTo;
    const bool side = postSide;
    const bool reproduces = type != 0 && jc == 0 && jd == 0 && ja == m && jb == k0;
    auto needsJoin = [=](double x) { return (side ? x > to : x < from) && !(reproduces && x != 0); };
    auto join = [=](double x) { return jc / (x + jd) + ja * x + jb; };
    if (ascending && !reproduces) {
        // One run at the end (above eTo) or at the start (below eFrom): a loop that vectorises.
        const int lo = side ? e.first(0, n, [=](double x) { return x > to; }) : 0;
        const int hi = side ? n : e.first(0, n, [=](double x) { return !(x < from); });
        for (int k = lo; k < hi; k++)
            out[k].ry() = join(out[k].x());
        return;
    }
    int lo = 0, hi = n;
    if (ascending) { // reproduces: only the points at E = 0
        lo = e.first(0, n, [](double x) { return x >= 0; });
        hi = e.first(lo, n, [](double x) { return x > 0; });
    }
    for (int k = lo; k < hi; k++)
        if (needsJoin(out[k].x()))
            out[k].ry() = join(out[k].x());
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
