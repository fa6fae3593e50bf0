#pragma once
// Reductions and searches over many doubles: running bounds (a conditional minimum and maximum)
// and the first place of a value, which the compiler does not vectorise by itself without
// dropping the NaN rules, and an order test. The scalar forms define the results; the fast
// forms use vector instructions where the target has them, and the tests hold the two to the
// same answers.

// Bounds as a point list keeps them: nothing yet is (1e300, -1e300).
struct Bounds {
    double lo = 1e300;
    double hi = -1e300;
};

// Widens b over the n values v[0], v[stride], v[2·stride], ... (stride 1, or 2 for one
// coordinate of a point list): a value below lo becomes lo and one above hi becomes hi, as
// taking them one by one would leave them. A NaN never becomes a bound. The fast form may give
// a zero bound the other sign.
void widenBounds(Bounds& b, const double* v, int n, int stride);
void widenBoundsScalar(Bounds& b, const double* v, int n, int stride);

// widenBounds over a[0 .. n-1] into ba and over b[0 .. n-1] into bb, in one pass, defined here
// so that it is compiled into the caller's variant. The values are taken into rows of lanes, a
// row at a time, by one plain loop along the lanes that the compiler runs a vector at a time,
// the lanes of both arrays kept in registers so that no comparison waits long on the one
// before. No lane takes a NaN, so the lanes combine in any order (a zero bound may take
// the other sign).
inline void widenBoundsOfPair(Bounds& ba, const double* a, Bounds& bb, const double* b, int n)
{
    constexpr int Width = 8;
    double loA[Width], hiA[Width], loB[Width], hiB[Width];
    for (int j = 0; j < Width; j++) {
        loA[j] = ba.lo;
        hiA[j] = ba.hi;
        loB[j] = bb.lo;
        hiB[j] = bb.hi;
    }
    int k = 0;
    for (; k + Width <= n; k += Width) {
#pragma GCC unroll 1
        for (int j = 0; j < Width; j++) {
            const double x = a[k + j], y = b[k + j];
            loA[j] = x < loA[j] ? x : loA[j];
            hiA[j] = x > hiA[j] ? x : hiA[j];
            loB[j] = y < loB[j] ? y : loB[j];
            hiB[j] = y > hiB[j] ? y : hiB[j];
        }
    }
    // Combined in variables of their own, not through ba and bb, which the compiler would
    // store and load again at every step.
    double la = ba.lo, ha = ba.hi, lb = bb.lo, hb = bb.hi;
    for (; k < n; k++) {
        la = a[k] < la ? a[k] : la;
        ha = a[k] > ha ? a[k] : ha;
        lb = b[k] < lb ? b[k] : lb;
        hb = b[k] > hb ? b[k] : hb;
    }
    for (int j = 0; j < Width; j++) {
        la = loA[j] < la ? loA[j] : la;
        ha = hiA[j] > ha ? hiA[j] : ha;
        lb = loB[j] < lb ? loB[j] : lb;
        hb = hiB[j] > hb ? hiB[j] : hb;
    }
    ba = { la, ha };
    bb = { lb, hb };
}

// The first k in [0, n) with v[k] == x, or n when there is none.
int firstIndexOfScalar(const double* v, int n, double x);

// firstIndexOf, defined here so that it is compiled into the caller's variant: blocks of 16
// values are compared whole, the matches gathered in one word as wide as a value (which lets
// the compiler compare a vector at a time), and only the block that holds x is looked through.
inline int firstIndexOf(const double* v, int n, double x)
{
    constexpr int Block = 16;
    int k = 0;
    for (; k + Block <= n; k += Block) {
        long long hit = 0;
#pragma GCC unroll 1
        for (int j = 0; j < Block; j++)
            hit |= v[k + j] == x;
        if (hit != 0)
            break;
    }
    while (k < n && !(v[k] == x))
        k++;
    return k;
}

// Whether v[k·stride] - offset >= v[(k - 1)·stride] - offset for every k in 1 .. n - 1, the
// values read as a curve with that offset; false when any of them is NaN.
bool nonDecreasing(const double* v, int n, int stride, double offset);
bool nonDecreasingScalar(const double* v, int n, int stride, double offset);
