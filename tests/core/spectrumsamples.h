#pragma once

// Curves shared by the spectrum tests.
#include "spectrum.h"

#include <array>
#include <cmath>
#include <functional>
#include <vector>

// f sampled from `from` to `to` (both included) every `step`.
inline Spectrum sampled(double from, double to, double step, const std::function<double(double)>& f)
{
    Spectrum s;
    const int n = int(std::lround((to - from) / step)) + 1;
    for (int k = 0; k < n; k++) {
        const double e = from + k * step;
        s.append(e, f(e));
    }
    return s;
}

// A K edge at e0 with a pre-edge slope and EXAFS-like wiggles above it.
inline double kEdge(double e, double e0)
{
    const double pre = 0.2 - 2e-5 * (e - e0);
    const double jump = 0.5 + std::atan((e - e0) / 3) / M_PI;
    const double k = e > e0 ? std::sqrt(0.2625 * (e - e0)) : 0;
    return pre + jump * (1 + 0.08 * std::sin(2 * 2.3 * k) * std::exp(-0.01 * k * k));
}

inline bool near(double a, double b, double tol = 1e-9)
{
    return std::fabs(a - b) <= tol * (1 + std::fabs(b));
}

// A K-edge scan at 0.25 eV from `from`: a Victoreen pre-edge background, an arctangent edge at
// 8984 eV and noise of at most ±0.005 from a fixed sequence (seed).
inline Spectrum noisyEdge(unsigned long long seed, double from, int count)
{
    unsigned long long state = seed;
    auto noise = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return double(state >> 11) / 9007199254740992.0 * 2 - 1;
    };
    Spectrum s;
    for (int k = 0; k < count; k++) {
        const double e = from + 0.25 * k;
        const double l = 12398.424360387684 / e;
        s.append(e, 0.16 + 0.04 * l * l * l + 0.5 + std::atan((e - 8984) / 1.5) / M_PI + 0.005 * noise());
    }
    return s;
}

// The least-squares c0 + c1·L³ + c2·L⁴ (L = hc / E) over the points with from <= E < to, by
// Householder reflections in long double on columns scaled to unit length. Backward stable: its
// error is the precision times the condition of the columns, not its square as with normal
// equations, which makes it the reference for the Victoreen fit.
struct VictoreenRef {
    long double c[3];
    long double at(double e) const
    {
        const long double l = 12398.424360387684L / e;
        return c[0] + (l * c[2] + c[1]) * l * l * l;
    }
};
inline VictoreenRef victoreenReference(const Spectrum& s, double from, double to)
{
    std::vector<std::array<long double, 3>> a;
    std::vector<long double> y;
    for (const QPointF& p : s.points) {
        if (p.x() < from || p.x() >= to)
            continue;
        const long double l = 12398.424360387684L / p.x();
        a.push_back({ 1.0L, l * l * l, l * l * l * l });
        y.push_back(p.y());
    }
    const size_t n = a.size();
    long double scale[3];
    for (int j = 0; j < 3; j++) {
        long double sum = 0;
        for (size_t i = 0; i < n; i++)
            sum += a[i][j] * a[i][j];
        scale[j] = std::sqrt(sum);
        for (size_t i = 0; i < n; i++)
            a[i][j] /= scale[j];
    }
    for (int k = 0; k < 3; k++) {
        long double norm = 0;
        for (size_t i = k; i < n; i++)
            norm += a[i][k] * a[i][k];
        norm = std::sqrt(norm);
        const long double alpha = a[k][k] > 0 ? -norm : norm;
        std::vector<long double> v(n, 0);
        for (size_t i = k; i < n; i++)
            v[i] = a[i][k];
        v[k] -= alpha;
        long double vv = 0;
        for (size_t i = k; i < n; i++)
            vv += v[i] * v[i];
        auto reflect = [&](auto column) {
            long double d = 0;
            for (size_t i = k; i < n; i++)
                d += v[i] * column(i);
            d = 2 * d / vv;
            for (size_t i = k; i < n; i++)
                column(i) -= d * v[i];
        };
        for (int j = k; j < 3; j++)
            reflect([&](size_t i) -> long double& { return a[i][j]; });
        reflect([&](size_t i) -> long double& { return y[i]; });
    }
    VictoreenRef r;
    for (int k = 2; k >= 0; k--) {
        long double sum = y[k];
        for (int j = k + 1; j < 3; j++)
            sum -= a[k][j] * r.c[j];
        r.c[k] = sum / a[k][k];
    }
    for (int j = 0; j < 3; j++)
        r.c[j] /= scale[j];
    return r;
}

// The normal equations in 1, L³, L⁴ summed in double, point after point (lanes 1) or in two
// interleaved partial sums (lanes 2), solved as they stand: how the fit used to be computed.
inline std::array<double, 3> victoreenByNormalEquations(const Spectrum& s, double from, double to, int lanes)
{
    double sums[9][2] = {};
    int k = 0;
    for (const QPointF& p : s.points) {
        if (p.x() < from || p.x() >= to)
            continue;
        const double l = 12398.424360387684 / p.x();
        const double q3 = l * l * l, q4 = q3 * l, y = p.y();
        const double terms[9] = { 1, q3, q4, q3 * q3, q3 * q4, q4 * q4, y, y * q3, y * q4 };
        for (int i = 0; i < 9; i++)
            sums[i][k % lanes] += terms[i];
        k++;
    }
    double t[9];
    for (int i = 0; i < 9; i++)
        t[i] = sums[i][0] + sums[i][1];
    // Gaussian elimination with partial pivoting on the 3 x 3 system.
    double m[3][4] = { { t[0], t[1], t[2], t[6] }, { t[1], t[3], t[4], t[7] }, { t[2], t[4], t[5], t[8] } };
    for (int c = 0; c < 3; c++) {
        int piv = c;
        for (int r = c + 1; r < 3; r++)
            if (std::fabs(m[r][c]) > std::fabs(m[piv][c]))
                piv = r;
        std::swap(m[c], m[piv]);
        for (int r = c + 1; r < 3; r++) {
            const double f = m[r][c] / m[c][c];
            for (int j = c; j < 4; j++)
                m[r][j] -= f * m[c][j];
        }
    }
    std::array<double, 3> x {};
    for (int r = 2; r >= 0; r--) {
        double sum = m[r][3];
        for (int j = r + 1; j < 3; j++)
            sum -= m[r][j] * x[size_t(j)];
        x[size_t(r)] = sum / m[r][r];
    }
    return x;
}
