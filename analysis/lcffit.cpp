#include "lcffit.h"

#include "matrixhelper.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

double shiftOf(const Spectrum& s)
{
    return s.shiftOn ? s.shift : 0.0;
}

// One used reference, read at the energies of the spectrum being fitted. The readers walk
// forward from the previous read (the fit and the curve read at rising energies), which gives
// what bisection gives as long as the curve's points ascend; otherwise they bisect.
struct RefCurve {
    explicit RefCurve(const XafsSpectrum& r)
        : ref(&r)
        , preOffset(shiftOf(r) + shiftOf(r.dblNormPreBase))
        , postOffset(shiftOf(r) + shiftOf(r.dblNormPost))
        , preAscending(r.dblNormPreBase.ascending())
        , postAscending(false)
    {
    }
    double pre(double e)
    {
        const double x = e + preOffset;
        return preAscending ? ref->dblNormPreBase.yAtFrom(x, preHint) : ref->dblNormPreBase.yAt(x);
    }
    double post(double e)
    {
        const double x = e + postOffset;
        return postAscending ? ref->dblNormPost.yAtFrom(x, postHint) : ref->dblNormPost.yAt(x);
    }
    // Before each pass over the spectrum.
    void restart() { preHint = postHint = -1; }
    // Lets the post-based reads walk too; only the modified fit reads them, so only it pays
    // for the check.
    void walkPost() { postAscending = ref->dblNormPost.ascending(); }
    double lo() const { return ref->xmin - shiftOf(*ref); }
    double hi() const { return ref->xmax - shiftOf(*ref); }

    const XafsSpectrum* ref;
    double preOffset;
    double postOffset;
    bool preAscending;
    bool postAscending;
    int preHint = -1;
    int postHint = -1;
};

// Normal equations of order m, allocated per fit and released with it.
class NormalEquations final
{
public:
    explicit NormalEquations(int m)
        : w_(m)
        , m_(m)
    {
    }

    void add(const double* v, double obs)
    {
        for (int i = 0; i < m_; ++i) {
            for (int j = 0; j < m_; ++j)
                w_.a[i][j] += v[i] * v[j];
            w_.b[i] += v[i] * obs;
        }
    }

    // The unknowns in order. A singular system gives what the solver leaves (a zero pivot leaves
    // its component undivided); only a solution that is not finite everywhere (infinite or NaN
    // input, overflow) is replaced by zeros, so no such value reaches the results.
    std::vector<double> solve()
    {
        std::vector<double> out(size_t(m_), 0.0);
        if (m_ == 0)
            return out;
        w_.solve();
        for (int k = 0; k < m_; ++k)
            out[size_t(k)] = w_.x[w_.index[k]];
        if (!std::all_of(out.begin(), out.end(), [](double v) { return std::isfinite(v); }))
            std::fill(out.begin(), out.end(), 0.0);
        return out;
    }

private:
    LuWorkspace w_;
    const int m_;
};

const char* curveName(LcfKind kind)
{
    return kind == LcfKind::Mlcf ? "anal-MLCF" : "anal-LCF";
}

// Nothing to fit: every row's fraction and amplitude 0, no residual, no curve, so nothing of an
// earlier spectrum stays behind.
LcfOutcome unsolved(LcfKind kind, const QList<LCFRefInput>& refs, const SuggestElm& sElm)
{
    LcfOutcome o;
    o.frac = QList<double>(refs.size(), 0.0);
    o.amp = o.frac;
    o.curve = XafsSpectrum(Spectrum(), QString::fromLatin1(curveName(kind)), 1, 0, sElm);
    return o;
}

} // namespace

LcfOutcome fitLinearCombination(LcfKind kind, const XafsSpectrum& s, const QList<LCFRefInput>& refs,
    double sE0, double eE0, const SuggestElm& sElm)
{
    if (s.points.isEmpty() || refs.size() < 2)
        return unsolved(kind, refs, sElm);
    if (kind == LcfKind::Lcf && !(s.dMut > 0))
        return unsolved(kind, refs, sElm);

    std::vector<RefCurve> used;
    for (const LCFRefInput& r : refs)
        if (r.used)
            used.emplace_back(r.spectrum);
    const int n = int(used.size());

    // The fit keeps to the request's range and to what every reference covers; the curve only to
    // the latter.
    double fs = sE0, fe = eE0, cs = 0, ce = 1e300;
    for (const RefCurve& r : used) {
        fs = std::max(fs, r.lo());
        fe = std::min(fe, r.hi());
        cs = std::max(cs, r.lo());
        ce = std::min(ce, r.hi());
    }

    const double sShift = shiftOf(s) + s.eCorr;
    const int np = s.count();
    const bool mlcf = kind == LcfKind::Mlcf;
    if (mlcf)
        for (RefCurve& r : used)
            r.walkPost();
    const int m = mlcf ? n + 2 : n;
    NormalEquations eq(m);
    std::vector<double> v(static_cast<size_t>(m));
    for (int i = 0; i < np; ++i) {
        const double e = s.points[i].x() - sShift;
        if (!(fs <= e && e <= fe))
            continue;
        if (mlcf) {
            v[0] = 1;
            v[1] = e;
            for (int k = 0; k < n; ++k)
                v[size_t(k) + 2] = used[size_t(k)].post(e);
            eq.add(v.data(), s.points[i].y());
        } else {
            for (int k = 0; k < n; ++k)
                v[size_t(k)] = used[size_t(k)].pre(e);
            const double y = i < s.dblNormPreBase.count() ? s.dblNormPreBase.points[i].y() : 0.0;
            eq.add(v.data(), y);
        }
    }
    const std::vector<double> unknowns = eq.solve();

    LcfOutcome o;
    o.solved = true;
    if (mlcf) {
        // The fractions are the coefficients over D, the sum of all of them (negative ones
        // included) but at least 0; negative coefficients are then dropped. Where D is 0 the
        // quotients would be infinite or undefined: every fraction is then 0.
        double sum = 0;
        for (int k = 0; k < n; ++k)
            sum += unknowns[size_t(k) + 2];
        const double d = std::max(sum, 0.0);
        for (int k = 0; k < n; ++k) {
            const double c = std::max(unknowns[size_t(k) + 2], 0.0);
            o.amp.append(c);
            o.frac.append(d > 0 ? c / d : 0.0);
        }
    } else {
        const double jump = s.dMut > 0 ? s.dMut : 0.0;
        for (int k = 0; k < n; ++k) {
            o.frac.append(unknowns[size_t(k)]);
            o.amp.append(unknowns[size_t(k)] * jump);
        }
    }

    for (RefCurve& r : used)
        r.restart();
    Spectrum c;
    for (int i = 0; i < np; ++i) {
        const double e = s.points[i].x() - sShift;
        if (!(cs <= e && e <= ce))
            continue;
        double y = 0;
        for (int k = 0; k < n; ++k)
            if (o.frac[k] != 0) // a reference without a share adds nothing, not even its NaN
                y += o.frac[k] * used[size_t(k)].pre(e);
        c.append(e, y);
    }
    o.curve = XafsSpectrum(c, QString::fromLatin1(curveName(kind)), 1, 0, sElm);

    // Relative residual over the inner points of the spectrum's double-normalised curve, read at
    // its own energies (without eCorr); a point whose value is 0 counts as a term of 1.
    const Spectrum& d = s.dblNormPreBase;
    const double curveShift = shiftOf(o.curve);
    const bool curveAscending = o.curve.ascending();
    int hint = -1;
    double sum = 0;
    int count = 0;
    for (int j = 1; j < d.count() - 1; ++j) {
        const double e = d.xAt(j);
        if (!(fs <= e && e <= fe))
            continue;
        const double mu = d.points[j].y();
        const double x = e + curveShift;
        const double fitted = curveAscending ? o.curve.yAtFrom(x, hint) : o.curve.yAt(x);
        const double term = mu == 0 ? 1.0 : (fitted - mu) / mu;
        sum += term * term;
        ++count;
    }
    o.z = (count > 0 ? sum / count : 0.0) / np;
    return o;
}
