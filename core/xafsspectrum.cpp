#include "xafsspectrum.h"

#include "corelog.h"
#include "runningbounds.h"
#include "vectorvariant.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

namespace
{
// The level pre + ratio·(post - pre) between the two lines' values at one energy.
double levelBetween(double pre, double post, double ratio)
{
    return pre + ratio * (post - pre);
}

// Whether the smoothed curve s passes the level at inner point k: s[k - 1] < level < s[k + 1].
bool bracketsLevel(const double* s, int k, double level)
{
    return (s[k - 1] < level) & (level < s[k + 1]);
}

// The first index of the largest of the n values v[0 .. n-1] when it is positive, else -1.
// The largest value first, then the first place it occurs: a search that tracked the place on
// the way would wait on every comparison. Equal positive values are the same value, so the
// largest is found in any order: the values are taken into a row of lanes, a row at a time, by
// one plain loop along the lanes that the compiler runs a vector at a time, the lanes kept in
// registers. Lanes start at zero and a NaN never passes a comparison, so none enters.
int firstOfLargest(const double* v, int n)
{
    constexpr int Width = 8;
    double lane[Width] = {};
    int k = 0;
    for (; k + Width <= n; k += Width) {
#pragma GCC unroll 1
        for (int j = 0; j < Width; j++)
            lane[j] = v[k + j] > lane[j] ? v[k + j] : lane[j];
    }
    double largest = 0;
    for (; k < n; k++)
        largest = v[k] > largest ? v[k] : largest;
    for (int j = 0; j < Width; j++)
        largest = lane[j] > largest ? lane[j] : largest;
    return largest > 0 ? firstIndexOf(v, n, largest) : -1;
}

// Calls f(lo, hi, preJoin, postJoin) for consecutive runs of the points of sp, covering them
// all, over each of which both lines keep one curve (their join curve where the flag is set,
// else their own form). On ascending energies the runs come from the lines' cuts, found by
// bisection; otherwise from one look at every point.
template <typename F> void forEachLineRun(const XafsSpectrum& sp, bool sorted, F f)
{
    const int n = sp.count();
    auto state = [&](int k) {
        const double e = sp.xAt(k);
        return std::make_pair(sp.pre.joinUsedAt(e), sp.post.joinUsedAt(e));
    };
    if (!sorted) {
        for (int lo = 0, hi; lo < n; lo = hi) {
            const auto st = state(lo);
            for (hi = lo + 1; hi < n && state(hi) == st;)
                hi++;
            f(lo, hi, st.first, st.second);
        }
        return;
    }
    int cuts[8] = { 0, n };
    int count = 2;
    int lineCuts[3];
    for (const VictLine* line : { &sp.pre, &sp.post }) {
        const int m = line->joinCuts(sp, lineCuts);
        for (int i = 0; i < m; i++)
            cuts[count++] = lineCuts[i];
    }
    for (int i = 1; i < count; i++) // insertion sort of at most eight
        for (int j = i; j > 0 && cuts[j - 1] > cuts[j]; j--)
            std::swap(cuts[j - 1], cuts[j]);
    for (int i = 0; i + 1 < count; i++) {
        if (cuts[i] < cuts[i + 1]) {
            const auto st = state(cuts[i]);
            f(cuts[i], cuts[i + 1], st.first, st.second);
        }
    }
}

// Where n points for list can be written: the list's own when it holds n points that no
// other list shares, else scratch (grown as needed).
QPointF* writablePoints(QList<QPointF>& list, int n, std::vector<QPointF>& scratch)
{
    if (list.size() == n && list.isDetached())
        return list.data();
    if (scratch.size() < size_t(n))
        scratch.resize(size_t(n));
    return scratch.data();
}

// Makes list the n points at written, unless they were written into the list itself.
void adoptPoints(QList<QPointF>& list, const QPointF* written, int n)
{
    if (written != list.constData())
        list = QList<QPointF>(
            QList<QPointF>::const_iterator(written), QList<QPointF>::const_iterator(written + n));
}

// Writes (X_k, (mu - pre) / (post - pre)) and (X_k, (mu - post) / (post - pre)) for every
// point k of sp into preBase and post, with their bounds as appending the points would
// leave them. Plain divisions: where the lines meet the value is infinite or undefined.
// On the way it looks for the point where the smoothed curve s crosses the half-way level
// pre + 0.5·(post - pre), as midPoint does, and returns its index (-1 when none).
// work holds n doubles; when wavelengthsInWork, they are hc / E of every point on entry.
int normalise(const XafsSpectrum& sp, const double* s, bool sorted, bool wavelengthsInWork, Spectrum& preBase,
    Spectrum& post, double* work)
{
    const int n = sp.count();
    // Lists that already hold n points of their own are written in place (a spectrum analysed
    // again); new ones are written into scratch and copied in at the end, which costs less
    // than filling them with zeros first (a spectrum built for a new point).
    thread_local std::vector<QPointF> scratchA, scratchB;
    QPointF* outA = writablePoints(preBase.points, n, scratchA);
    QPointF* outB = writablePoints(post.points, n, scratchB);
    const QPointF* p = sp.points.constData();
    const double sh = sp.shiftOn ? sp.shift : 0;
    // The normalised values of up to Stretch points at a time also go side by side into arrays
    // of this function's own, where their bounds are then found a vector at a time (picked out
    // of the points, a pair at a time). Being its own, they can overlap nothing else the loop
    // reads or writes, and the loop needs no test for it.
    constexpr int Stretch = 1024;
    double sideStore[2 * Stretch];
    double* const sideA = sideStore;
    double* const sideB = sideStore + Stretch;
    Bounds boundsA, boundsB;
    Bounds* const bA = &boundsA;
    Bounds* const bB = &boundsB;

    // One pass per run, with the two lines' curves of the run: the normalised values, and for
    // every inner point the rise s[k + 1] - s[k - 1] of the smoothed curve when it brackets the
    // half-way level pre + 0.5·(post - pre) (s[k - 1] < level < s[k + 1], so the rise is
    // positive), else 0. Every step is the same arithmetic on one point, so the loop
    // vectorises. The end points have a neighbour on one side only and never bracket.
    // The loop's pointers and values are copied into it, so that nothing it writes can alias them.
    // Two Victoreen lines share one wavelength per point (straight lines and joins leave it
    // unused, and the compiler drops it), read from work before the point's rise replaces it:
    // no further array for the loop to keep apart from those it writes.
    auto pass = [&sp, p, sh, n, s, outA, outB, sideA, sideB, bA, bB, work, sorted](auto stored) {
        forEachLineRun(sp, sorted,
            [&sp, p, sh, n, s, outA, outB, sideA, sideB, bA, bB, work](
                int lo, int hi, bool preJoin, bool postJoin) {
                sp.pre.withCurve(preJoin,
                    [&sp, p, sh, n, s, outA, outB, sideA, sideB, bA, bB, work, lo, hi, postJoin](auto preAt) {
                        sp.post.withCurve(postJoin,
                            [p, sh, n, s, outA, outB, sideA, sideB, bA, bB, work, lo, hi, preAt](
                                auto postAt) {
                                auto normaliseAt = [=](int k, double& a, double& b) {
                                    const double e = p[k].x() - sh, mu = p[k].y();
                                    const double l = decltype(stored)::value ? work[k] : HcEvAngstrom / e;
                                    const double pr = preAt(e, l), po = postAt(e, l);
                                    a = (mu - pr) / (po - pr);
                                    b = (mu - po) / (po - pr);
                                    outA[k] = QPointF(e, a);
                                    outB[k] = QPointF(e, b);
                                    return levelBetween(pr, po, 0.5);
                                };
                                const int innerLo = std::max(lo, 1), innerHi = std::min(hi, n - 1);
                                for (int from = innerLo; from < innerHi; from += Stretch) {
                                    const int to = std::min(from + Stretch, innerHi);
                                    for (int k = from; k < to; k++) {
                                        const double rise = s[k + 1] - s[k - 1];
                                        const double level = normaliseAt(k, sideA[k - from], sideB[k - from]);
                                        work[k] = bracketsLevel(s, k, level) ? rise : 0.0;
                                    }
                                    widenBoundsOfPair(*bA, sideA, *bB, sideB, to - from);
                                }
                                // A single point is both ends: visited once, since the visit
                                // overwrites the wavelength it reads.
                                const int ends[2] = { 0, n - 1 };
                                for (int j = 0; j < (n > 1 ? 2 : 1); j++) {
                                    const int end = ends[j];
                                    if (end >= lo && end < hi) {
                                        double a, b;
                                        normaliseAt(end, a, b);
                                        widenBoundsScalar(*bA, &a, 1, 1);
                                        widenBoundsScalar(*bB, &b, 1, 1);
                                        work[end] = 0;
                                    }
                                }
                            });
                    });
            });
    };
    if (wavelengthsInWork)
        pass(std::true_type());
    else
        pass(std::false_type());

    preBase.ymin = boundsA.lo;
    preBase.ymax = boundsA.hi;
    post.ymin = boundsB.lo;
    post.ymax = boundsB.hi;
    // Both lists hold the same energies; on ascending ones the ends are the bounds.
    if (sorted) {
        preBase.xmin = outA[0].x();
        preBase.xmax = outA[n - 1].x();
    } else {
        Bounds x;
        widenBounds(x, reinterpret_cast<const double*>(outA), n, 2);
        preBase.xmin = x.lo;
        preBase.xmax = x.hi;
    }
    post.xmin = preBase.xmin;
    post.xmax = preBase.xmax;
    adoptPoints(preBase.points, outA, n);
    adoptPoints(post.points, outB, n);
    // The first of the largest rises among the bracketing points.
    return firstOfLargest(work, n);
}

// The first i in [from, to) with the largest s[i + 1] - s[i]; -1 when no rise is positive.
// work holds to - from doubles.
int largestRise(const double* s, int from, int to, double* work)
{
    for (int i = from; i < to; i++)
        work[i - from] = s[i + 1] - s[i];
    const int at = firstOfLargest(work, to - from);
    return at < 0 ? -1 : from + at;
}
} // namespace

XafsSpectrum::XafsSpectrum(
    const Spectrum& raw, const QString& name, int fitType, double eCorr, const SuggestElm& sElm)
    : Spectrum(raw)
    , name(name)
    , sElm(sElm)
    , fitType(fitType)
    , preTo(sElm.use ? sElm.dEmin : -10)
    , postFrom(sElm.use ? sElm.dEmax : 10)
    , eCorr(eCorr)
{
    analyze(fitType);
}

// The settings are copied into a new spectrum rather than the data reset field by field, so a
// field added later starts empty unless it is named here as a setting.
void XafsSpectrum::clearData()
{
    XafsSpectrum empty;
    empty.name = std::move(name);
    empty.sElm = sElm;
    empty.fitType = fitType;
    empty.preTo = preTo;
    empty.postFrom = postFrom;
    empty.midRatio = midRatio;
    empty.eCorr = eCorr;
    empty.shiftOn = shiftOn;
    empty.shift = shift;
    *this = std::move(empty);
}

void XafsSpectrum::analyze(int type)
{
    withWidestVectors([this, type] { analyzeHere(type); });
}

void XafsSpectrum::analyzeHere(int type)
{
    const int n = count();
    if (n == 0)
        return;
    // Scan files and sums come in ascending energy; knowing it once lets every range below
    // be found by bisection.
    const bool sorted = smoothAscending(2);
    const double* s = smoothedY.constData();

    // Edge search window as point indices: the first gap whose middle lies past each limit.
    int start = 0;
    int end = n - 1;
    if (sElm.use) {
        const double lowE = sElm.e0 + sElm.dEmin;
        const double highE = sElm.e0 + sElm.dEmax;
        start = end = n - 1;
        bool startFound = false;
        for (int k = 0; k <= n - 2; k++) {
            const double mid = (xAt(k) + xAt(k + 1)) / 2;
            if (!startFound && mid > lowE) {
                start = k;
                startFound = true;
            }
            if (mid > highE) {
                end = k;
                break;
            }
        }
    }

    // Room for one value per point, on the stack for the usual sizes of a scan.
    double stackWork[1024];
    std::vector<double> heapWork;
    double* work = stackWork;
    if (n > 1024) {
        heapWork.resize(static_cast<size_t>(n));
        work = heapWork.data();
    }

    // Largest rise of the smoothed curve; the first point when nothing rises.
    midx = xAt(std::max(largestRise(s, start, end, work), 0));

    // Victoreen lines read hc / E at every point of their fits, residuals and normalised values:
    // divided once here, into work, which normalise overwrites as it reads them.
    const double* wavelengths = nullptr;
    if (type == 0) {
        const QPointF* p = points.constData();
        const double sh = shiftOn ? shift : 0;
        double* l = work;
        for (int k = 0; k < n; k++)
            l[k] = HcEvAngstrom / (p[k].x() - sh);
        wavelengths = l;
    }

    fitLinesOn(midx, type, sorted, wavelengths);

    const int at = normalise(*this, s, sorted, wavelengths != nullptr, dblNormPreBase, dblNormPost, work);
    midRatio = 0.5;
    midx = refinedCrossing(at, levelOf(0.5));
    dMut = post.valueAt(midx) - pre.valueAt(midx);

    outOfRange = false;
    noisy = false;
    if (sElm.use) {
        outOfRange = midx > sElm.e0 + sElm.dEmax || midx < sElm.e0 + sElm.dEmin;
        noisy = dMut < sElm.noiseFactor * post.rms && dMut < sElm.noiseFactor * pre.rms;
        if (outOfRange || noisy) {
            midx = sElm.e0;
            dMut = 0;
        }
    }
}

bool XafsSpectrum::fitLines(double edge, int type)
{
    return fitLinesOn(edge, type, ascending(), nullptr);
}

bool XafsSpectrum::fitLinesOn(double edge, int type, bool sorted, const double* wavelengths)
{
    const int n = count();
    const double first = n > 0 ? xAt(0) : 0;
    const double last = n > 0 ? xAt(n - 1) : 0;
    VictLine::fitPair(
        pre, first, edge + preTo, post, edge + postFrom, last, *this, type, sorted, wavelengths);
    // The lines as they stand, including a join left from an earlier analysis.
    const double g = post.valueAt(edge) - pre.valueAt(edge);
    if (g < 0) {
        // Post line below pre line at the edge: part them so that post ends 0.1·|g| above.
        pre.c0 -= 0.55 * std::fabs(g);
        post.c0 += 0.55 * std::fabs(g);
    }
    pre.genCorrectedInPost(post);
    post.genCorrectedInPre(pre);
    return pre.ok && post.ok;
}

std::function<double(int)> XafsSpectrum::levelOf(double ratio) const
{
    return [this, ratio](int k) {
        const double e = xAt(k);
        return levelBetween(pre.valueAt(e), post.valueAt(e), ratio);
    };
}

double XafsSpectrum::midPoint(double ratio) const
{
    const auto level = levelOf(ratio);
    const int n = count();
    // Without a smoothed curve of this spectrum there is no crossing to look for.
    if (n < 3 || smoothedY.size() != n)
        return midx;
    const double* s = smoothedY.constData();
    int at = -1;
    double bestRise = 0;
    for (int i = 1; i <= n - 2; i++) {
        // A bracketing point has a positive rise; only a larger rise than the best so far
        // can replace it, so the level is looked at for those alone.
        const double rise = s[i + 1] - s[i - 1];
        if (!(rise > 0) || (at >= 0 && !(rise > bestRise)))
            continue;
        const double l = level(i);
        if (!bracketsLevel(s, i, l))
            continue;
        at = i;
        bestRise = rise;
    }
    return refinedCrossing(at, level);
}

double XafsSpectrum::refinedCrossing(int at, const std::function<double(int)>& level) const
{
    // Without a point bracketing the level there is no crossing to refine: the edge estimate
    // stands.
    if (at < 0)
        return midx;
    const double* s = smoothedY.constData();
    const double c = xAt(at - 1), h = xAt(at), t = xAt(at + 1);
    const double dc = level(at - 1) - s[at - 1];
    const double dh = level(at) - s[at];
    const double dt = level(at + 1) - s[at + 1];
    // Each estimate is the zero of the line through two (E, D) pairs; a flat pair has none.
    double sum = 0;
    int used = 0;
    if (dc != dh) {
        sum += c + (h - c) * dc / (dc - dh);
        used++;
    }
    if (dh != dt) {
        sum += h + (t - h) * dh / (dh - dt);
        used++;
    }
    if (dc != dt) {
        sum += c + (t - c) * dc / (dc - dt);
        used++;
    }
    return used > 0 ? sum / used : h;
}

double XafsSpectrum::midPointAt(double ratio)
{
    midRatio = ratio;
    return midPoint(ratio);
}

ShiftReference::ShiftReference(const XafsSpectrum& ref)
    : curve(ref.dblNormPreBase)
    , midx(ref.midx)
    , xmin(ref.xmin)
    , xmax(ref.xmax)
{
    const int n = curve.count();
    // Finite ascending energies: a zero slope then adds nothing on a flat segment.
    prepared = n >= 2 && curve.ascending() && std::isfinite(curve.xAt(0)) && std::isfinite(curve.xAt(n - 1));
    if (!prepared)
        return;
    x.resize(size_t(n));
    for (int k = 0; k < n; k++)
        x[size_t(k)] = curve.xAt(k);
    // Spectrum::yAt reads an energy on the segment below the first point above it, held to
    // the end segments, and on the first segment at or below the first point even where that
    // point repeats: the first segment is left just above the first point.
    const QPointF* p = curve.points.constData();
    segments.resize(size_t(n - 1));
    for (size_t k = 0; k + 1 < size_t(n); k++) {
        const double y0 = p[k].y(), y1 = p[k + 1].y();
        const bool flat = x[k] == x[k + 1];
        // The slope linearInterpolate forms, taken once per segment.
        segments[k] = { x[k], flat ? (y0 + y1) * 0.5 : y0, flat ? 0 : (y1 - y0) / (x[k + 1] - x[k]),
            k + 2 < size_t(n) ? x[k + 1] : std::numeric_limits<double>::infinity() };
    }
    if (n > 2 && !(segments[0].next > x[0]))
        segments[0].next = std::nextafter(x[0], std::numeric_limits<double>::infinity());
}

double ShiftReference::at(double e, int& hint) const
{
    if (!prepared || std::isnan(e))
        return curve.yAt(e);
    const int n = int(x.size());
    int lo;
    if (!(e > x[0])) {
        lo = 0;
    } else if (!(e < x[size_t(n - 1)])) {
        lo = n - 2;
    } else if (hint >= 0 && hint <= n - 2 && x[size_t(hint)] <= e) {
        // x[lo] <= e < x[lo + 1] has one solution on ascending energies: walk to it.
        lo = hint;
        while (x[size_t(lo + 1)] <= e)
            lo++;
    } else {
        lo = int(std::upper_bound(x.begin(), x.end(), e) - x.begin()) - 1;
    }
    hint = lo;
    return segments[size_t(lo)].at(e);
}

// The correlations of one spectrum with one reference at many shifts. In the finer passes the
// points are taken one by one, and each adds to the sums of every shift that reads it: at
// rising shifts the point's energy less the shift falls, and the reference's segment under it
// is found by a short walk up from the one under the last shift, itself walked along the
// points. In the coarse passes each shift walks along its points in turn. Every shift's sums
// run point by point in order either way, so every value is the one a plain loop over the
// points gives.
class ShiftSearch
{
public:
    // At most this many shifts per call of correlations().
    static constexpr int Batch = 64;
    // The least length of run, in shifts, that is summed in runs: a shorter run costs more to
    // set up than its shifts take one by one.
    static constexpr double RunThreshold = 6;

    ShiftSearch(const XafsSpectrum& s, const ShiftReference& ref)
        : ref(ref)
        , n(s.count())
        , x(size_t(n))
        , m(size_t(n))
        , mm(size_t(n))
    {
        const QPointF* p = s.points.constData();
        const QPointF* norm = s.dblNormPreBase.points.constData();
        const int nm = std::min(n, int(s.dblNormPreBase.count()));
        for (int k = 0; k < n; k++)
            x[size_t(k)] = p[k].x(); // the stored energy: this spectrum's own shift is not applied
        for (int k = 0; k < nm; k++) {
            m[size_t(k)] = norm[k].y();
            mm[size_t(k)] = m[size_t(k)] * m[size_t(k)];
        }
        // Ascending finite energies less a finite shift stay ascending, so the shifts that read
        // a point form one run, and the reference can be walked along the points.
        walkable = ref.prepared && n > 0 && nonDecreasing(x.data(), n, 1, 0) && std::isfinite(x[0])
            && std::isfinite(x[size_t(n - 1)]);
    }

    // The correlations at shifts[0 .. count) (count <= Batch) into out.
    void correlations(const double* shifts, int count, double* out) const
    {
        bool walked = walkable && count > 0;
        for (int j = 0; walked && j < count; j++)
            walked = std::isfinite(shifts[j]) && (j == 0 || shifts[j] >= shifts[j - 1]);
        if (!walked) {
            for (int j = 0; j < count; j++)
                out[j] = pointByPoint(shifts[j]);
            return;
        }
        withWidestVectors([&] { walk(shifts, count, out); });
    }

private:
    // correlations() of finite rising shifts on ascending energies.
    void walk(const double* shifts, int count, double* out) const
    {
        double smt[Batch] = {}, stt[Batch] = {};
        // The points shift j reads are [first[j], end[j]): its energy less the shift lies
        // within the reference's bounds.
        int first[Batch], end[Batch];
        const double xmin = ref.xmin, xmax = ref.xmax, top = shifts[count - 1];
        // Shifts per unit of energy, for a first guess at the end of a run: the shifts of a
        // pass rise by nearly equal steps.
        const double span = top - shifts[0];
        const double perShift = count > 1 && span > 0 ? (count - 1) / span : 0;
        // The shifts that read point k are [from, to): its energy less the shift lies within
        // the reference's bounds. Both ends only rise along the points.
        int from = 0, to = 0;
        // Where the shifts step across whole segments (the coarse passes), shift by shift: each
        // shift walks the reference up along its points, mostly a segment per point in a
        // pattern the processor foresees, and keeps its sums in registers. Taken point by
        // point, the shifts' energies would cross the segments in no steady pattern.
        const double meanWidth = (ref.x.back() - ref.x.front()) / double(ref.x.size() - 1);
        const bool shiftByShift = meanWidth * perShift < RunThreshold;
        // The segment under point k at the last shift.
        const ShiftReference::Segment* low = ref.segments.data();
        for (int k = 0; k < n; k++) {
            const double xk = x[size_t(k)];
            while (from < count && !(xk - shifts[from] <= xmax))
                end[from++] = k;
            while (to < count && xk - shifts[to] >= xmin)
                first[to++] = k;
            if (shiftByShift)
                continue;
            low = ShiftReference::segmentFrom(low, xk - top);
            const double mk = m[size_t(k)];
            // Downwards from the last shift, the shifts read the segments upwards. Where a
            // segment is wide against the steps of the shifts (the fine passes), they read it in
            // long runs that are summed several shifts at a time; elsewhere shift by shift.
            if ((low->next - low->x) * perShift >= RunThreshold) {
                const ShiftReference::Segment* sl = low;
                for (int j = to - 1; j >= from;) {
                    sl = ShiftReference::segmentFrom(sl, xk - shifts[j]);
                    const int start = runStart(shifts, from, j, xk, sl->next, perShift);
                    addRun(*sl, xk, mk, shifts + start, j + 1 - start, smt + start, stt + start);
                    j = start - 1;
                }
            } else {
                const ShiftReference::Segment* sl = low;
                for (int j = to - 1; j >= from; j--) {
                    const double o = xk - shifts[j];
                    sl = ShiftReference::segmentFrom(sl, o);
                    const double tk = sl->at(o);
                    smt[j] += mk * tk;
                    stt[j] += tk * tk;
                }
            }
        }
        for (int j = from; j < count; j++)
            end[j] = n;
        for (int j = to; j < count; j++)
            first[j] = n;
        if (shiftByShift)
            walkShiftByShift(shifts, count, first, end, smt, stt);
        // The squares of the points are summed apart, once for all the shifts that start
        // reading on the same point: a running sum from that point, in order, read off where each
        // shift's points end.
        for (int j = 0; j < count;) {
            const int k0 = first[j];
            double smm = 0;
            for (int k = k0; j < count && first[j] == k0; j++) {
                for (; k < end[j]; k++)
                    smm += mm[size_t(k)];
                out[j] = cosine(smt[j], stt[j], smm);
            }
        }
    }

    // The sums of every shift over its points [first[j], end[j]), shift by shift, each in
    // registers.
    void walkShiftByShift(
        const double* shifts, int count, const int* first, const int* end, double* smt, double* stt) const
    {
        for (int j = 0; j < count; j++) {
            const ShiftReference::Segment* sl = ref.segments.data();
            double mt = 0, tt = 0;
            for (int k = first[j]; k < end[j]; k++) {
                const double o = x[size_t(k)] - shifts[j];
                sl = ShiftReference::segmentFrom(sl, o);
                const double tk = sl->at(o);
                mt += m[size_t(k)] * tk;
                tt += tk * tk;
            }
            smt[j] = mt;
            stt[j] = tt;
        }
    }

    // The least j in [from, last] with xk - shifts[j] below next, given that last qualifies:
    // the energies read fall as j rises, so the qualifying shifts are one run. Mostly it is all
    // of them; else its length is guessed from the shifts per unit of energy and set right by
    // single steps.
    static int runStart(const double* shifts, int from, int last, double xk, double next, double perShift)
    {
        if (xk - shifts[from] < next)
            return from;
        double reach = (shifts[last] - (xk - next)) * perShift;
        if (!(reach < last - from))
            reach = last - from;
        if (!(reach > 0))
            reach = 0;
        int first = last - int(reach);
        while (first > from && xk - shifts[first - 1] < next)
            first--;
        while (!(xk - shifts[first] < next))
            first++;
        return first;
    }

    // Point (xk, mk) added to the sums of count shifts that all read segment s. A plain loop
    // over the shifts, which the compiler runs several shifts at a time; each value is formed
    // as Segment::at forms it.
    static void addRun(const ShiftReference::Segment& s, double xk, double mk,
        const double* __restrict shifts, int count, double* __restrict smt, double* __restrict stt)
    {
        const double x0 = s.x, base = s.base, slope = s.slope;
        for (int i = 0; i < count; i++) {
            const double tk = base + ((xk - shifts[i]) - x0) * slope;
            smt[i] += mk * tk;
            stt[i] += tk * tk;
        }
    }

    static double cosine(double smt, double stt, double smm)
    {
        return smm > 0 && stt > 0 ? smt / std::sqrt(stt * smm) : 0;
    }

    // The correlation at shift read point by point: for points not in ascending order, a
    // reference that cannot be walked or shifts that are not finite and rising.
    double pointByPoint(double shift) const
    {
        double smt = 0, stt = 0, smm = 0;
        int hint = -1;
        for (int k = 0; k < n; k++) {
            const double o = x[size_t(k)] - shift;
            if (!(o >= ref.xmin && o <= ref.xmax))
                continue;
            const double mk = m[size_t(k)];
            const double tk = ref.at(o, hint);
            smt += mk * tk;
            stt += tk * tk;
            smm += mk * mk;
        }
        return cosine(smt, stt, smm);
    }

    const ShiftReference& ref;
    int n;
    std::vector<double> x, m, mm; // mm: the squares of m
    bool walkable;
};

double XafsSpectrum::correlation(double shift, const XafsSpectrum& ref) const
{
    const ShiftReference prepared(ref);
    ShiftSearch search(*this, prepared);
    double c = 0;
    search.correlations(&shift, 1, &c);
    return c;
}

double XafsSpectrum::seekShift(const XafsSpectrum& ref, double range, double step, double minStep) const
{
    return seekShift(ShiftReference(ref), range, step, minStep);
}

double XafsSpectrum::seekShift(const ShiftReference& ref, double range, double step, double minStep) const
{
    if (!(step >= minStep))
        return 0;
    // A step that never shrinks below a minimum of 0 or less, or a non-finite argument,
    // would scan without end.
    if (!(minStep > 0) || !std::isfinite(step) || !std::isfinite(range) || range / step > MaxShiftsPerPass) {
        qCWarning(lcCore) << "seekShift: no scan for range" << range << "step" << step << "minimum step"
                          << minStep;
        return 0;
    }
    ShiftSearch search(*this, ref);
    const double centre = midx - ref.midx;
    double best = -1e300;
    double bestShift = 0;
    double shifts[ShiftSearch::Batch];
    int pending = 0;
    // The shifts are taken a batch at a time and compared in the order they were formed.
    auto compare = [&] {
        double c[ShiftSearch::Batch];
        search.correlations(shifts, pending, c);
        for (int j = 0; j < pending; j++) {
            if (c[j] > best) {
                best = c[j];
                bestShift = shifts[j];
            }
        }
        pending = 0;
    };
    for (;;) {
        if (range >= 0) {
            for (double g = -range; g <= range; g += step) {
                shifts[pending++] = centre + g;
                if (pending == ShiftSearch::Batch)
                    compare();
            }
            if (pending > 0)
                compare();
        }
        range *= 0.1;
        step *= 0.1;
        if (!(step >= minStep))
            return bestShift;
    }
}
