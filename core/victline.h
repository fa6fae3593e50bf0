#pragma once

#include "spectrum.h"

#include <QList>

// hc in eV·Å: turns an energy into a wavelength for the Victoreen form and a Bragg angle
// into an energy.
constexpr double HcEvAngstrom = 12398.424360387684;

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
    bool fit(const Spectrum& s, double eFrom, double eTo, int type, bool ascending = false);

    double valueAt(double e) const
    {
        if (joined && (postSide ? e > eTo : e < eFrom))
            return hc / (e + hd) + a * e + b;
        if (type != 0)
            return c0 + slope * e;
        const double l = HcEvAngstrom / e;
        return c0 + (l * c2 + c1) * l * l * l;
    }

    // out[k] := (X_k, valueAt(X_k)) for every point k of s (out holds s.count() points): the
    // values valueAt gives, in loops that vectorise. ascending as for fit().
    void curveAt(const Spectrum& s, bool ascending, QPointF* out) const;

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
    bool fitVictoreen(const Spectrum& s, bool ascending);
    bool fitStraight(const Spectrum& s, bool ascending);
    // rms over the points in [eFrom, eTo] (eTo excluded unless endIncluded); 1 when empty.
    void residual(const Spectrum& s, bool ascending, bool endIncluded);
    // The join curve that equals this line and its slope at the end of the fitted range on
    // the edge side and tends to the other line away from the edge (or reproduces this one).
    void joinTowards(const VictLine& other, bool towardsPost);
};
