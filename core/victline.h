#pragma once

#include "spectrum.h"

#include <QList>

// hc in eV·Å: turns an energy into a wavelength for the Victoreen form and a Bragg angle
// into an energy.
constexpr double HcEvAngstrom = 12398.424360387684;

// The two forms of a line, as every value of one is formed: Victoreen c0 + c1·L³ + c2·L⁴ at
// wavelength l, straight c0 + slope·E at energy e.
inline double victoreenValue(double c0, double c1, double c2, double l)
{
    return c0 + (l * c2 + c1) * l * l * l;
}
inline double straightValue(double c0, double slope, double e)
{
    return c0 + slope * e;
}

// Calls f with a function object (k, E) -> hc / E of point k: read from wavelengths when the
// caller has them, else computed.
template <typename F> inline void withWavelengths(const double* wavelengths, F f)
{
    if (wavelengths)
        f([wavelengths](int k, double) { return wavelengths[k]; });
    else
        f([](int, double x) { return HcEvAngstrom / x; });
}

// A pre-edge or post-edge background line: Victoreen c0 + c1·L³ + c2·L⁴ (L = hc / E) when type
// is 0, else the straight line c0 + slope·E. Straight lines are joined across the edge by a
// hyperbola so that the pre line never crosses the post line on the far side.
// The inherited point list stays empty.
class VictLine : public Spectrum
{
public:
    VictLine() = default;

    // Least-squares fit over [eFrom, eTo) of the spectrum's energies; the sums stop at the
    // first point at or beyond eTo, so the points must be in ascending energy. A caller that
    // has checked s.ascending() passes it on, and the ranges are then found by bisection.
    // wavelengths: hc / E of every point of s, when the caller has them (a Victoreen fit then
    // divides by no energy).
    bool fit(const Spectrum& s, double eFrom, double eTo, int type, bool ascending = false,
        const double* wavelengths = nullptr);

    // pre.fit(s, preFrom, preTo, ...) and post.fit(s, postFrom, postTo, ...), the same lines bit for
    // bit; two straight lines on ascending energies are summed in one pass, which overlaps them.
    static void fitPair(VictLine& pre, double preFrom, double preTo, VictLine& post, double postFrom,
        double postTo, const Spectrum& s, int type, bool ascending, const double* wavelengths = nullptr);

    double valueAt(double e) const { return joinAppliesAt(e) ? join().at(e) : form().at(e); }

    // For loops over many energies, valueAt in pieces: at every energy it is either the line's
    // own form or its join curve. joinUsedAt(e): valueAt(e) is the join curve there and may
    // differ from the line's form (a join that reproduces a straight line differs from it only
    // at E = 0, where its hyperbola 0 / E is undefined).
    bool joinUsedAt(double e) const { return joinAppliesAt(e) && !(reproducesLine() && e != 0); }
    // The indices at which joinUsedAt may change along the points of s, which must be in
    // ascending energy; at most three, written into cuts, their number returned.
    int joinCuts(const Spectrum& s, int (&cuts)[3]) const;
    // Calls f with a plain function object: the join curve when useJoin, else the line's own
    // form, called as curve(E) or as curve(E, L) with L = hc / E already at hand (only the
    // Victoreen form reads L). It holds copies of the coefficients, so nothing a loop writes
    // can alias them.
    template <typename F> void withCurve(bool useJoin, F f) const
    {
        if (useJoin)
            f(JoinCurve { join() });
        else if (type == 0)
            f(VictoreenCurve { form() });
        else
            f(StraightCurve { form() });
    }

    // On the pre line: join above eTo towards the post line (or reproduce itself).
    void genCorrectedInPost(const VictLine& post);
    // On the post line: join below eFrom towards the pre line (or reproduce itself).
    void genCorrectedInPre(const VictLine& pre);

    // [c0, slope, c1, c2], the order of the spectrum file header.
    QList<double> coefficients() const { return { c0, slope, c1, c2 }; }
    // Whether two straight lines cross within [from, to].
    bool crosses(const VictLine& other, double from, double to) const;

    bool ok = false;
    int type = 1;
    double c0 = 0;
    double c1 = 0;
    double c2 = 0;
    double slope = 0;
    double rms = 0;
    int npts = 0;
    double eFrom = 0;
    double eTo = 0;
    bool joined = false;
    bool postSide = true; // true: the join applies above eTo; false: below eFrom
    double a = 0; // linear part of the join curve
    double b = 0;
    double hd = 0; // pole offset of the join hyperbola
    double hc = 0; // numerator of the join hyperbola

private:
    // The line's own form and its join curve as plain values. Every evaluation goes through
    // these; loops over many energies work on local copies, which nothing they write can alias.
    struct Form {
        bool victoreen;
        double c0, c1, c2, slope;

        double straightAt(double e) const { return straightValue(c0, slope, e); }
        double victoreenAt(double e) const { return victoreenOf(HcEvAngstrom / e); }
        // The Victoreen form at wavelength l.
        double victoreenOf(double l) const { return victoreenValue(c0, c1, c2, l); }
        double at(double e) const { return victoreen ? victoreenAt(e) : straightAt(e); }
    };
    struct Join {
        double a, b, hc, hd;

        double at(double e) const { return hc / (e + hd) + a * e + b; }
    };
    struct JoinCurve {
        Join j;
        double operator()(double e, double = 0) const { return j.at(e); }
    };
    struct VictoreenCurve {
        Form c;
        double operator()(double e) const { return c.victoreenAt(e); }
        double operator()(double, double l) const { return c.victoreenOf(l); }
    };
    struct StraightCurve {
        Form c;
        double operator()(double e, double = 0) const { return c.straightAt(e); }
    };
    Form form() const { return { type == 0, c0, c1, c2, slope }; }
    Join join() const { return { a, b, hc, hd }; }
    bool joinAppliesAt(double e) const { return joined && (postSide ? e > eTo : e < eFrom); }
    bool reproducesLine() const { return type != 0 && hc == 0 && hd == 0 && a == slope && b == c0; }

    bool fitVictoreen(const Spectrum& s, bool ascending, const double* wavelengths);
    bool fitStraight(const Spectrum& s, bool ascending);
    static void fitStraightPair(VictLine& pre, VictLine& post, const Spectrum& s);
    // rms over the points in [eFrom, eTo] (eTo excluded unless endIncluded); 1 when empty.
    void residual(const Spectrum& s, bool ascending, bool endIncluded, const double* wavelengths);
    // npts and rms from the sum of the squared residuals of cnt points.
    void takeResidual(double sum, int cnt);
    // The join curve that equals this line and its slope at the end of the fitted range on
    // the edge side and tends to the other line away from the edge (or reproduces this one).
    void joinTowards(const VictLine& other, bool towardsPost);
};
