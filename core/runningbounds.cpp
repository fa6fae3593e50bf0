#include "runningbounds.h"

#include "vectorvariant.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

void widenBoundsScalar(Bounds& b, const double* v, int n, int stride)
{
    for (int k = 0; k < n; k++) {
        const double x = v[k * stride];
        b.lo = x < b.lo ? x : b.lo;
        b.hi = x > b.hi ? x : b.hi;
    }
}

int firstIndexOfScalar(const double* v, int n, double x)
{
    int k = 0;
    while (k < n && !(v[k] == x))
        k++;
    return k;
}

bool nonDecreasingScalar(const double* v, int n, int stride, double offset)
{
    for (int k = 1; k < n; k++)
        if (!(v[k * stride] - offset >= v[(k - 1) * stride] - offset))
            return false;
    return true;
}

namespace
{
// nonDecreasing over a fixed stride: every step looked at, the steps down gathered in one
// word as wide as a value, which lets the compiler compare several steps at once.
template <int Stride> bool nonDecreasingOver(const double* v, int n, double offset)
{
    long long down = 0;
    for (int k = 1; k < n; k++)
        down |= !(v[k * Stride] - offset >= v[(k - 1) * Stride] - offset);
    return down == 0;
}
} // namespace

bool nonDecreasing(const double* v, int n, int stride, double offset)
{
    bool result = true;
    withWidestVectors([&] {
        if (stride == 1)
            result = nonDecreasingOver<1>(v, n, offset);
        else if (stride == 2)
            result = nonDecreasingOver<2>(v, n, offset);
        else
            result = nonDecreasingScalar(v, n, stride, offset);
    });
    return result;
}

#if defined(__SSE2__)

namespace
{
// Values k and k + 1, never reading past value k + 1.
__m128d pairAt(const double* v, int k, int stride)
{
    return _mm_loadh_pd(_mm_load_sd(v + k * stride), v + (k + 1) * stride);
}
} // namespace

void widenBounds(Bounds& b, const double* v, int n, int stride)
{
    // minpd(x, lo) is x < lo ? x : lo, and maxpd likewise: the scalar comparisons two at a time,
    // in two registers each so that no comparison waits on the one before.
    __m128d lo[2] = { _mm_set1_pd(b.lo), _mm_set1_pd(b.lo) };
    __m128d hi[2] = { _mm_set1_pd(b.hi), _mm_set1_pd(b.hi) };
    int k = 0;
    for (; k + 3 < n; k += 4) {
        for (int r = 0; r < 2; r++) {
            const __m128d x = pairAt(v, k + 2 * r, stride);
            lo[r] = _mm_min_pd(x, lo[r]);
            hi[r] = _mm_max_pd(x, hi[r]);
        }
    }
    double l[4], h[4];
    _mm_storeu_pd(l, lo[0]);
    _mm_storeu_pd(l + 2, lo[1]);
    _mm_storeu_pd(h, hi[0]);
    _mm_storeu_pd(h + 2, hi[1]);
    // No lane holds a NaN, so the lanes combine in any order.
    for (int i = 0; i < 4; i++) {
        b.lo = l[i] < b.lo ? l[i] : b.lo;
        b.hi = h[i] > b.hi ? h[i] : b.hi;
    }
    widenBoundsScalar(b, v + k * stride, n - k, stride);
}

#else

void widenBounds(Bounds& b, const double* v, int n, int stride)
{
    widenBoundsScalar(b, v, n, stride);
}

#endif
