#pragma once

#include <QPointF>

// The per-point terms of a line fit, formed apart from their sums: here the compiler runs several
// points at a time, which it cannot where the sums are kept in order.

// The centred basis of a Victoreen fit: with u = L - lc,
// b1 = u·(p1 + u·(p2 + u)) and b2 = u·u·(q1 + u·(q2 + u)).
struct VictoreenBasis {
    double lc, p1, p2, q1, q2;
};

// The most points whose terms are formed at once.
constexpr int FitTermsBlock = 64;

// Writes b1, b2, b1², b1·b2, b2², y, y·b1, y·b2 of the points lo .. hi - 1 (at most
// FitTermsBlock) of p into eight rows of out, FitTermsBlock values each, a point's term i at
// out[i·FitTermsBlock + k - lo]: whole vectors of points are stored at once. L is
// wavelengths[k], or hc / (E - sh) when wavelengths is null.
void victoreenFitTerms(const QPointF* p, double sh, const double* wavelengths, int lo, int hi,
    const VictoreenBasis& basis, double* out);

// Writes (y - (c0 + c1·L³ + c2·L⁴))² of the points lo .. hi - 1 (at most FitTermsBlock) of p
// into out[k - lo], L as for victoreenFitTerms.
void victoreenResidualTerms(const QPointF* p, double sh, const double* wavelengths, double c0, double c1,
    double c2, int lo, int hi, double* out);

// Writes (y - (c0 + slope·E))² of the points lo .. hi - 1 of p into out[k - lo], E = x - sh.
void straightResidualTerms(const QPointF* p, double sh, double c0, double slope, int lo, int hi, double* out);
