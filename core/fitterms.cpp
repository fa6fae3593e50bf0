/*
 * Forms the per-point terms of Victoreen and straight-line fits into caller buffers, one block of
 * points per call; summing them and solving happen elsewhere. Each loop body depends only on its
 * own point. The bodies run inside withWidestVectors, and the wavelength source is chosen once per
 * call through withWavelengths.
 */
#include "fitterms.h"

#include "vectorvariant.h"
#include "victline.h"

namespace
{
template <typename Wavelength>
void victoreenTermsOf(const QPointF* p, double sh, Wavelength wavelength, int lo, int hi, VictoreenBasis c,
    double* __restrict out)
{
    for (int k = lo; k < hi; k++) {
        const double x = p[k].x() - sh, y = p[k].y();
        const double u = wavelength(k, x) - c.lc;
        // In full, b1 = u³ + p2·u² + p1·u and b2 = u⁴ + q2·u³ + q1·u², written in Horner form.
        const double b1 = u * (c.p1 + u * (c.p2 + u));
        const double b2 = u * u * (c.q1 + u * (c.q2 + u));
        // For lo 64 and k 70, t is out + 6, so b1 goes to out[6] and b2 to out[70].
        double* t = out + (k - lo);
        t[0] = b1;
        t[FitTermsBlock] = b2;
        t[2 * FitTermsBlock] = b1 * b1;
        t[3 * FitTermsBlock] = b1 * b2;
        t[4 * FitTermsBlock] = b2 * b2;
        t[5 * FitTermsBlock] = y;
        t[6 * FitTermsBlock] = y * b1;
        t[7 * FitTermsBlock] = y * b2;
    }
}
} // namespace

void victoreenFitTerms(const QPointF* p, double sh, const double* wavelengths, int lo, int hi,
    const VictoreenBasis& basis, double* out)
{
    // A local copy captured by value, so the loop reads the basis from the lambda and not through
    // the caller's reference.
    const VictoreenBasis c = basis;
    withWidestVectors([=] {
        withWavelengths(
            wavelengths, [=](auto wavelength) { victoreenTermsOf(p, sh, wavelength, lo, hi, c, out); });
    });
}

void victoreenResidualTerms(const QPointF* p, double sh, const double* wavelengths, double c0, double c1,
    double c2, int lo, int hi, double* out)
{
    withWidestVectors([=] {
        withWavelengths(wavelengths, [=](auto wavelength) {
            double* __restrict rows = out;
            for (int k = lo; k < hi; k++) {
                const double x = p[k].x() - sh;
                const double r = p[k].y() - victoreenValue(c0, c1, c2, wavelength(k, x));
                // Stored squared, one value per point; adding them up is left to the caller.
                rows[k - lo] = r * r;
            }
        });
    });
}

void straightResidualTerms(const QPointF* p, double sh, double c0, double slope, int lo, int hi, double* out)
{
    withWidestVectors([=] {
        double* __restrict rows = out;
        for (int k = lo; k < hi; k++) {
            const double r = p[k].y() - straightValue(c0, slope, p[k].x() - sh);
            rows[k - lo] = r * r;
        }
    });
}
