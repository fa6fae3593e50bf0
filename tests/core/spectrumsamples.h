#pragma once

// Curves shared by the spectrum tests.
#include "spectrum.h"

#include <cmath>
#include <functional>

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
