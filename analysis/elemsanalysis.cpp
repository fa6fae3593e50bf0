#include "elemsanalysis.h"

#include <utility>

namespace
{

// Read-only view of the spectrum on the element analysis' terms: energies less the shift, and
// 0 for any index outside the points (the windows may reach one past either end).
class ElemScan
{
public:
    explicit ElemScan(const Spectrum& s)
        : s_(s)
        , n_(s.count())
    {
    }

    double e(int k) const { return inside(k) ? s_.xAt(k) : 0.0; }
    double y(int k) const { return inside(k) ? s_.points[k].y() : 0.0; }

    // First index whose right-hand mid point passes t; the last index when none does.
    int first(double t) const
    {
        for (int k = 0; k + 1 < n_; ++k)
            if ((e(k) + e(k + 1)) / 2 > t)
                return k;
        return n_ - 1;
    }

    // Mean over the closed index range [a, b]; 0 when b < a.
    double mean(int a, int b) const
    {
        if (b < a)
            return 0;
        double sum = 0;
        for (int k = a; k <= b; ++k)
            sum += y(k);
        return sum / (double(b) - a + 1);
    }

    // Mean energy of the upward half-height crossings between the indices a and b, less e0;
    // 0 when there is none.
    double edgeShift(int a, int b, double half, double e0) const
    {
        double sum = 0;
        int count = 0;
        for (int k = a; k < b; ++k) {
            if (y(k) < half && half <= y(k + 1)) {
                sum += (e(k) + e(k + 1)) / 2;
                ++count;
            }
        }
        return count > 0 ? sum / count - e0 : 0.0;
    }

    // Mean of y - base over the half-open index range [r, q); 0 when it is empty.
    double roi(int r, int q, double base) const
    {
        if (q <= r)
            return 0;
        double sum = 0;
        for (int k = r; k < q; ++k)
            sum += y(k) - base;
        return sum / (double(q) - r);
    }

private:
    bool inside(int k) const { return k >= 0 && k < n_; }

    const Spectrum& s_;
    const int n_;
};

} // namespace

ElemsResults analyzeElems(const Spectrum& s, const QList<ElemCondInput>& elems, int mainT,
    const ElemsBackground& bg, QList<double>& rawJumps)
{
    const ElemScan scan(s);
    ElemsResults r;
    rawJumps.clear();
    for (const ElemCondInput& el : elems) {
        const double mp = scan.mean(scan.first(el.e0 + el.dE), scan.first(el.e0 + 2 * el.dE));
        const double mm = scan.mean(scan.first(el.e0 - 2 * el.dE), scan.first(el.e0 - el.dE));
        const double jump = mp - mm;
        const double half = (mp + mm) / 2;

        double J = bg.bgDMut, M = bg.bgDMut, P = bg.bgDMut;
        double D = bg.bgDE, R = bg.bgROI, NR = bg.bgNROI;
        if (jump > el.thDMut) {
            D = scan.edgeShift(scan.first(el.e0 - el.dE), scan.first(el.e0 + el.dE), half, el.e0);
            const double roi = scan.roi(scan.first(el.roiFrom), scan.first(el.roiTo), mm);
            J = jump;
            P = mp;
            M = mm;
            if (!(el.noNeg && roi < 0)) {
                R = roi;
                // A zero jump passes only a negative threshold; the ROI cannot be normalised by
                // it, so the normalised ROI keeps its background value rather than an infinity.
                if (jump != 0)
                    NR = roi / jump;
            }
        }
        rawJumps.append(jump);
        r.jump.append(J);
        r.mp.append(P);
        r.mm.append(M);
        r.de.append(D);
        r.roi.append(R);
        r.nroi.append(NR);
    }

    // Without a main element (or with one whose jump is 0) the ratios are the jumps themselves.
    double divisor = 1;
    if (mainT >= 0 && mainT < r.jump.size() && r.jump[mainT] != 0)
        divisor = r.jump[mainT];
    for (double j : std::as_const(r.jump))
        r.n.append(j / divisor);
    return r;
}
