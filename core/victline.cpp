#include "victline.h"

#include "fitterms.h"
#include "matrixhelper.h"
#include "runningbounds.h"
#include "vectorvariant.h"

#include <algorithm>
#include <cmath>
#include <vector>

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
        // Each step picks its half by a selection rather than a jump: where the energy falls
        // among the points is not something the processor can guess.
        int len = hi - lo;
        while (len > 0) {
            const int half = len / 2;
            const bool above = !pred((*this)[lo + half]);
            lo = above ? lo + half + 1 : lo;
            len = above ? len - half - 1 : half;
        }
        return lo;
    }
};

Energies energiesOf(const Spectrum& s, bool ascending)
{
    return { s.points.constData(), s.count(), s.shiftOn ? s.shift : 0, ascending };
}

// Calls f(lo, hi) for every run of consecutive points of [from, to) whose energy passes `in`.
// On ascending energies the caller has found the range by bisection and all of it passes.
template <typename In, typename F> void forRuns(const Energies& e, int from, int to, In in, F f)
{
    if (e.ascending) {
        if (from < to)
            f(from, to);
        return;
    }
    for (int k = from; k < to;) {
        while (k < to && !in(e[k]))
            k++;
        const int lo = k;
        while (k < to && in(e[k]))
            k++;
        if (lo < k)
            f(lo, k);
    }
}

// Sums of N terms over points, each kept in Lanes independent partial sums: a point adds to
// one lane, the next point to the next, so the compiler can keep the lanes in vector registers
// without reordering any one sum. A term's sums in the lanes lie together, so that the terms of
// consecutive points add to them as one vector, read as they lie in rows of terms formed apart.
constexpr int Lanes = 2;
template <int N> class LaneSums
{
public:
    // Adds terms(k, E, y, t), which writes the N terms of point k into t, for the points in
    // [lo, hi).
    template <typename Terms> void add(const Energies& e, int lo, int hi, Terms terms)
    {
        if constexpr (N == 1) {
            // One sum: each lane in a variable of its own. Side by side in an array, the
            // compiler may pair them in a vector it keeps in memory, every addition then
            // waiting on a store.
            const QPointF* p = e.p;
            const double sh = e.sh;
            double first = sums[0][0], second = sums[0][1];
            auto termAt = [&](int k) {
                double t[1];
                terms(k, p[k].x() - sh, p[k].y(), t);
                return t[0];
            };
            int k = lo;
            for (; k + 2 <= hi; k += 2) {
                first += termAt(k);
                second += termAt(k + 1);
            }
            if (k < hi)
                first += termAt(k);
            sums[0][0] = first;
            sums[0][1] = second;
            return;
        }
        double acc[N][Lanes];
        std::copy(&sums[0][0], &sums[0][0] + N * Lanes, &acc[0][0]);
        const QPointF* p = e.p;
        const double sh = e.sh;
        auto addPoint = [&](int lane, int k) {
            double t[N];
            terms(k, p[k].x() - sh, p[k].y(), t);
            for (int i = 0; i < N; i++)
                acc[i][lane] += t[i];
        };
        int k = lo;
        for (; k + Lanes <= hi; k += Lanes)
            for (int lane = 0; lane < Lanes; lane++)
                addPoint(lane, k + lane);
        for (int lane = 0; k < hi; k++, lane++)
            addPoint(lane, k);
        std::copy(&acc[0][0], &acc[0][0] + N * Lanes, &sums[0][0]);
    }
    // Adds termsHere for [lo, hi) to these sums and termsThere for [thereLo, thereHi) to there,
    // every sum in the order add would give it, the points of both in one loop: each sum waits
    // on its own additions only, and the processor overlaps the two.
    template <typename TermsHere, typename TermsThere>
    void addAlongside(LaneSums& there, const Energies& e, int lo, int hi, TermsHere termsHere, int thereLo,
        int thereHi, TermsThere termsThere)
    {
        double acc[N][Lanes], accThere[N][Lanes];
        std::copy(&sums[0][0], &sums[0][0] + N * Lanes, &acc[0][0]);
        std::copy(&there.sums[0][0], &there.sums[0][0] + N * Lanes, &accThere[0][0]);
        const int both = std::max(0, std::min(hi - lo, thereHi - thereLo)) / Lanes * Lanes;
        for (int j = 0; j < both; j += Lanes) {
            addRound(acc, e, lo + j, termsHere);
            addRound(accThere, e, thereLo + j, termsThere);
        }
        // Both stopped after whole rounds of the lanes: the rest adds as it would have.
        addRest(acc, e, addRounds(acc, e, lo + both, hi, termsHere), hi, termsHere);
        addRest(
            accThere, e, addRounds(accThere, e, thereLo + both, thereHi, termsThere), thereHi, termsThere);
        std::copy(&acc[0][0], &acc[0][0] + N * Lanes, &sums[0][0]);
        std::copy(&accThere[0][0], &accThere[0][0] + N * Lanes, &there.sums[0][0]);
    }
    double total(int i) const
    {
        double t = 0;
        for (int lane = 0; lane < Lanes; lane++)
            t += sums[i][lane];
        return t;
    }

private:
    // Adds the terms of point k to lane `lane` of acc.
    template <typename Terms>
    static void addPoint(double (&acc)[N][Lanes], const Energies& e, int lane, int k, Terms terms)
    {
        double t[N];
        terms(k, e.p[k].x() - e.sh, e.p[k].y(), t);
        for (int i = 0; i < N; i++)
            acc[i][lane] += t[i];
    }
    // One round of the lanes: the points from k on, one to each lane.
    template <typename Terms>
    static void addRound(double (&acc)[N][Lanes], const Energies& e, int k, Terms terms)
    {
        for (int lane = 0; lane < Lanes; lane++)
            addPoint(acc, e, lane, k + lane, terms);
    }
    // Whole rounds from lo on within [lo, hi); returns where they stopped.
    template <typename Terms>
    static int addRounds(double (&acc)[N][Lanes], const Energies& e, int lo, int hi, Terms terms)
    {
        int k = lo;
        for (; k + Lanes <= hi; k += Lanes)
            addRound(acc, e, k, terms);
        return k;
    }
    // The points [k, hi), fewer than Lanes, from the first lane on.
    template <typename Terms>
    static void addRest(double (&acc)[N][Lanes], const Energies& e, int k, int hi, Terms terms)
    {
        for (int lane = 0; k < hi; k++, lane++)
            addPoint(acc, e, lane, k, terms);
    }

    double sums[N][Lanes] = {};
};

// Σx, Σy, Σx², Σx·y of a straight line's points, each in the two lanes LaneSums<4> keeps them in
// with straightFitTerms and added in the same order, laid out as the points lie in memory: the
// (x, y) of two consecutive points add to one row as one vector, and the same times x to the
// other, so that no vector is built from single values.
class StraightSums
{
public:
    // As LaneSums<4>::addAlongside with straightFitTerms on both.
    static void addAlongside(
        StraightSums& here, const Energies& e, int lo, int hi, StraightSums& there, int thereLo, int thereHi)
    {
        Rows a = here.rows, b = there.rows;
        const int both = std::max(0, std::min(hi - lo, thereHi - thereLo)) / 2 * 2;
        for (int j = 0; j < both; j += 2) {
            a.addRound(e, lo + j);
            b.addRound(e, thereLo + j);
        }
        a.addRest(e, lo + both, hi);
        b.addRest(e, thereLo + both, thereHi);
        here.rows = a;
        there.rows = b;
    }
    // Term i of straightFitTerms summed, the lanes added as LaneSums::total adds them.
    double total(int i) const
    {
        const double* row = i < 2 ? rows.plain : rows.timesX;
        double t = 0;
        t += row[i % 2];
        t += row[2 + i % 2];
        return t;
    }

private:
    struct Rows {
        double plain[4] = {}; // Σx, Σy of lane 0, then of lane 1
        double timesX[4] = {}; // Σx·x, Σy·x of lane 0, then of lane 1

        // Points k and k + 1, to lanes 0 and 1.
        void addRound(const Energies& e, int k)
        {
            const double* v = reinterpret_cast<const double*>(e.p + k);
            double d[4];
            for (int j = 0; j < 4; j++)
                d[j] = v[j] - (j % 2 == 0 ? e.sh : 0.0);
            for (int j = 0; j < 4; j++)
                plain[j] += d[j];
            for (int j = 0; j < 4; j++)
                timesX[j] += d[j] * d[j & ~1];
        }
        // Whole rounds from k on within [k, hi), then the one point left to lane 0.
        void addRest(const Energies& e, int k, int hi)
        {
            for (; k + 2 <= hi; k += 2)
                addRound(e, k);
            if (k < hi) {
                const double x = e[k], y = e.p[k].y();
                plain[0] += x;
                plain[1] += y;
                timesX[0] += x * x;
                timesX[1] += y * x;
            }
        }
    };
    Rows rows;
};

// Adds the N terms of the points [lo, hi) to sums, formed a block at a time by
// rowTerms(from, to, rows), which writes term i of point k to rows[i·FitTermsBlock + k - from]:
// a plain loop over the points that the compiler runs several points at a time. The blocks hold
// an even number of points, so every point adds to the lane it would in one pass.
template <int N, typename RowTerms>
void addInBlocks(LaneSums<N>& sums, const Energies& e, int lo, int hi, RowTerms rowTerms)
{
    constexpr int Block = FitTermsBlock;
    static_assert(Block % Lanes == 0, "blocks keep the lanes of their points");
    double rows[N * Block];
    for (int from = lo; from < hi; from += Block) {
        const int to = std::min(from + Block, hi);
        rowTerms(from, to, rows);
        sums.add(e, from, to, [&](int k, double, double, double* t) {
            for (int i = 0; i < N; i++)
                t[i] = rows[Block * i + (k - from)];
        });
    }
}

// The points that enter a fit's sums: from the first point on, stopping at the first one at or
// beyond `to`, skipping those below `from`. Gives the index range to walk.
void fitRange(const Energies& e, double from, double to, int& lo, int& hi)
{
    hi = e.first(0, e.n, [=](double x) { return x >= to; });
    lo = e.first(0, hi, [=](double x) { return x >= from; });
}

// The points whose squared residuals sum for the range from <= E < to (E <= to when
// endIncluded): the index range to walk, all of it in range on ascending energies.
void residualRange(const Energies& e, double from, double to, bool endIncluded, int& lo, int& hi)
{
    lo = e.first(0, e.n, [=](double x) { return x >= from; });
    hi = e.ascending ? e.first(lo, e.n, [=](double x) { return endIncluded ? x > to : x >= to; }) : e.n;
}

// A point's terms of a straight line's sums: Σx, Σy, Σx², Σx·y.
void straightFitTerms(int, double x, double y, double* t)
{
    t[0] = x;
    t[1] = y;
    t[2] = x * x;
    t[3] = x * y;
}

// A point's squared residual from the straight line c0 + slope·E.
auto straightResidualTerm(double c0, double slope)
{
    return [c0, slope](int, double x, double y, double* t) {
        const double r = y - straightValue(c0, slope, x);
        t[0] = r * r;
    };
}

// The straight line through the cnt points from lo on with the sums of straightFitTerms: its
// slope and constant, and whether the normal equations were solved.
template <typename Sums>
bool solveStraight(const Energies& e, int lo, int cnt, const Sums& sums, double& slope, double& c0)
{
    if (cnt < 2) {
        // The first point of the range is the one point there is.
        slope = 0;
        c0 = cnt == 1 ? e.p[lo].y() : 0;
        return false;
    }
    double a[2][2] = { { sums.total(2), sums.total(0) }, { sums.total(0), double(cnt) } };
    const double b[2] = { sums.total(3), sums.total(1) };
    double c[2];
    const bool solved = solveSmall(a, b, c);
    slope = c[0];
    c0 = c[1];
    return solved;
}

// Σ (y - line)² and the count over all points with from <= E < to (E <= to when endIncluded),
// for the straight line c0 + slope·E, or when victoreen the Victoreen line c0 + c1·L³ + c2·L⁴,
// L read from wavelengths (hc / E when null). A Victoreen line's terms are formed a block at a
// time; a straight line's cost less than storing them.
double squaredResiduals(const Spectrum& s, bool ascending, double from, double to, bool endIncluded,
    bool victoreen, const double (&c)[4], const double* wavelengths, int& count)
{
    const Energies e = energiesOf(s, ascending);
    auto inRange = [=](double x) { return x >= from && (endIncluded ? x <= to : x < to); };
    int lo, hi;
    residualRange(e, from, to, endIncluded, lo, hi);
    LaneSums<1> sum;
    count = 0;
    forRuns(e, lo, hi, inRange, [&](int runLo, int runHi) {
        count += runHi - runLo;
        if (!victoreen) {
            sum.add(e, runLo, runHi, straightResidualTerm(c[0], c[3]));
            return;
        }
        addInBlocks(sum, e, runLo, runHi, [&](int blockLo, int blockHi, double* rows) {
            victoreenResidualTerms(e.p, e.sh, wavelengths, c[0], c[1], c[2], blockLo, blockHi, rows);
        });
    });
    return sum.total(0);
}
} // namespace

bool VictLine::fit(
    const Spectrum& s, double from, double to, int fitType, bool ascending, const double* wavelengths)
{
    type = fitType;
    eFrom = from;
    eTo = to;
    withWidestVectors(
        [&] { ok = type == 0 ? fitVictoreen(s, ascending, wavelengths) : fitStraight(s, ascending); });
    return ok;
}

bool VictLine::fitVictoreen(const Spectrum& s, bool ascending, const double* wavelengths)
{
    if (s.count() < 4)
        return false;
    const Energies e = energiesOf(s, ascending);
    int lo, hi;
    fitRange(e, eFrom, eTo, lo, hi);
    const double from = eFrom;
    auto in = [=](double x) { return x >= from; };

    // Over a pre- or post-edge window 1, L³ and L⁴ are nearly collinear, and normal equations
    // in them leave the answer to rounding. The same fit in a basis centred on the window's
    // wavelengths is well conditioned: with lc the middle of their range and u = L - lc,
    //   b1 = L³ - lc³                    = u·(3lc² + u·(3lc + u))
    //   b2 = L⁴ - 4/3·lc·L³ + 1/3·lc⁴     = u²·(2lc² + u·(8/3·lc + u))
    // span the same functions with 1, are evaluated without cancellation, and
    // y = d0 + d1·b1 + d2·b2 converts back to c0 + c1·L³ + c2·L⁴ exactly.
    int cnt = 0;
    Bounds range;
    if (ascending) {
        // The ends: subtracting the shift keeps the order of the stored energies, so their
        // bounds less the shift are the ends' energies as read.
        cnt = hi - lo;
        if (cnt > 0) {
            range.lo = e.p[lo].x();
            range.hi = e.p[hi - 1].x();
        }
    } else {
        const double* stored = reinterpret_cast<const double*>(e.p);
        forRuns(e, lo, hi, in, [&](int runLo, int runHi) {
            cnt += runHi - runLo;
            widenBounds(range, stored + 2 * runLo, runHi - runLo, 2);
        });
    }
    // The stored energies' bounds less the shift are the bounds of the energies as read.
    double lc = (HcEvAngstrom / (range.lo - e.sh) + HcEvAngstrom / (range.hi - e.sh)) / 2;
    // No point, or energies without a finite wavelength: the fit is singular anyway, and any
    // finite centre will do.
    if (cnt == 0 || !std::isfinite(lc))
        lc = 0;
    const double p1 = 3 * lc * lc, p2 = 3 * lc, q1 = 2 * lc * lc, q2 = 8.0 / 3 * lc;

    // Sums Σb1, Σb2, Σb1², Σb1·b2, Σb2², Σy, Σy·b1, Σy·b2.
    LaneSums<8> sums;
    const VictoreenBasis basis { lc, p1, p2, q1, q2 };
    forRuns(e, lo, hi, in, [&](int runLo, int runHi) {
        addInBlocks(sums, e, runLo, runHi, [&](int from, int to, double* rows) {
            victoreenFitTerms(e.p, e.sh, wavelengths, from, to, basis, rows);
        });
    });
    double a[3][3] = { { double(cnt), sums.total(0), sums.total(1) },
        { sums.total(0), sums.total(2), sums.total(3) }, { sums.total(1), sums.total(3), sums.total(4) } };
    const double b[3] = { sums.total(5), sums.total(6), sums.total(7) };
    double d[3];
    const bool solved = solveSmall(a, b, d);
    c2 = d[2];
    c1 = d[1] - 4.0 / 3 * lc * c2;
    c0 = d[0] - d[1] * lc * lc * lc + c2 * lc * lc * lc * lc / 3;
    residual(s, ascending, true, wavelengths);
    return solved;
}

bool VictLine::fitStraight(const Spectrum& s, bool ascending)
{
    if (s.count() < 3)
        return false;
    const Energies e = energiesOf(s, ascending);
    int lo, hi;
    fitRange(e, eFrom, eTo, lo, hi);
    const double from = eFrom;
    int cnt = 0;
    LaneSums<4> sums;
    forRuns(
        e, lo, hi, [=](double x) { return x >= from; },
        [&](int runLo, int runHi) {
            cnt += runHi - runLo;
            sums.add(e, runLo, runHi, straightFitTerms);
        });
    const bool solved = solveStraight(e, lo, cnt, sums, slope, c0);
    residual(s, ascending, false, nullptr);
    return solved;
}

void VictLine::fitPair(VictLine& pre, double preFrom, double preTo, VictLine& post, double postFrom,
    double postTo, const Spectrum& s, int fitType, bool ascending, const double* wavelengths)
{
    if (fitType != 1 || !ascending) {
        pre.fit(s, preFrom, preTo, fitType, ascending, wavelengths);
        post.fit(s, postFrom, postTo, fitType, ascending, wavelengths);
        return;
    }
    pre.type = post.type = fitType;
    pre.eFrom = preFrom;
    pre.eTo = preTo;
    post.eFrom = postFrom;
    post.eTo = postTo;
    withWidestVectors([&] { fitStraightPair(pre, post, s); });
}

void VictLine::fitStraightPair(VictLine& pre, VictLine& post, const Spectrum& s)
{
    // What fitStraight does for each line, on ascending energies; each sum is formed in the order
    // it would be there.
    if (s.count() < 3) {
        pre.ok = post.ok = false;
        return;
    }
    const Energies e = energiesOf(s, true);
    int preLo, preHi, postLo, postHi;
    fitRange(e, pre.eFrom, pre.eTo, preLo, preHi);
    fitRange(e, post.eFrom, post.eTo, postLo, postHi);
    StraightSums preSums, postSums;
    StraightSums::addAlongside(preSums, e, preLo, preHi, postSums, postLo, postHi);
    pre.ok = solveStraight(e, preLo, preHi - preLo, preSums, pre.slope, pre.c0);
    post.ok = solveStraight(e, postLo, postHi - postLo, postSums, post.slope, post.c0);

    residualRange(e, pre.eFrom, pre.eTo, false, preLo, preHi);
    residualRange(e, post.eFrom, post.eTo, false, postLo, postHi);
    // The squares are formed apart, several points at a time; only their sums wait on each other.
    thread_local std::vector<double> squareRows;
    if (squareRows.size() < 2 * size_t(e.n))
        squareRows.resize(2 * size_t(e.n));
    double* const preRow = squareRows.data();
    double* const postRow = preRow + e.n;
    straightResidualTerms(e.p, e.sh, pre.c0, pre.slope, preLo, preHi, preRow);
    straightResidualTerms(e.p, e.sh, post.c0, post.slope, postLo, postHi, postRow);
    auto squareFrom = [](const double* row, int lo) {
        return [row, lo](int k, double, double, double* t) { t[0] = row[k - lo]; };
    };
    LaneSums<1> preSquares, postSquares;
    preSquares.addAlongside(
        postSquares, e, preLo, preHi, squareFrom(preRow, preLo), postLo, postHi, squareFrom(postRow, postLo));
    pre.takeResidual(preSquares.total(0), preHi - preLo);
    post.takeResidual(postSquares.total(0), postHi - postLo);
}

void VictLine::residual(const Spectrum& s, bool ascending, bool endIncluded, const double* wavelengths)
{
    // The line's own form: the join is never used here.
    int cnt = 0;
    const double c[4] = { c0, c1, c2, slope };
    const double sum
        = squaredResiduals(s, ascending, eFrom, eTo, endIncluded, type == 0, c, wavelengths, cnt);
    takeResidual(sum, cnt);
}

void VictLine::takeResidual(double sum, int cnt)
{
    npts = cnt;
    rms = cnt > 0 ? std::sqrt(sum / cnt) : 1;
}

int VictLine::joinCuts(const Spectrum& s, int (&cuts)[3]) const
{
    if (!joined)
        return 0;
    const Energies e = energiesOf(s, true);
    const double from = eFrom, to = eTo;
    int count = 0;
    cuts[count++] = postSide ? e.first(0, e.n, [=](double x) { return x > to; })
                             : e.first(0, e.n, [=](double x) { return !(x < from); });
    if (reproducesLine()) {
        cuts[count++] = e.first(0, e.n, [](double x) { return x >= 0; });
        cuts[count++] = e.first(0, e.n, [](double x) { return x > 0; });
    }
    return count;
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
