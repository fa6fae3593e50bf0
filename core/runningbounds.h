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

// The first k in [0, n) with v[k] == x, or n when there is none.
int firstIndexOf(const double* v, int n, double x);
int firstIndexOfScalar(const double* v, int n, double x);

// Whether v[k·stride] - offset >= v[(k - 1)·stride] - offset for every k in 1 .. n - 1, the
// values read as a curve with that offset; false when any of them is NaN.
bool nonDecreasing(const double* v, int n, int stride, double offset);
bool nonDecreasingScalar(const double* v, int n, int stride, double offset);
