#pragma once

#include <QList>

#include <cmath>
#include <cstdint>

// Dense linear algebra for the small least-squares systems of the fits. A matrix of order n is
// an array of n row pointers to n doubles each. Rows are never moved: after makeLU logical row
// l lives in physical row index[l], and solution component k is read as x[index[k]].
// Stateless; every buffer handed out belongs to the caller, who returns it with the matching
// free operation.
class MatrixHelper final
{
public:
    double** allocMatrix(int n);
    double* allocVector(int n);
    int32_t* allocIndex(int n);
    void freeMatrix(int n, double** m);
    void freeVector(double* v);
    void freeIndex(int32_t* index);
    void allocMatrixAndVector(int n, double**& m, double*& v);
    void freeMatrixAndVector(int n, double** m, double* v);

    void zeroMatrix(int n, double** m);
    void zeroVector(int n, double* v);
    void zeroIndex(int n, int32_t* index);
    void setIdentity(int n, double** m);
    void copyMatrix(int n, double** src, double** dst);
    void copyVector(int n, const double* src, double* dst);
    bool matrixHasNaN(int n, double** m);
    bool vectorHasNaN(int n, const double* v);
    void mulMatrixVector(int n, double** m, const double* v, double* out);

    // LU decomposition with partial pivoting through index; a is left unchanged. A zero pivot
    // does not stop it: the column stays uneliminated and the result is false.
    bool makeLU(int n, double** a, double** l, double** u, int32_t* index);
    // Forward substitution y from b.
    bool solveLV(int n, double** l, const double* b, double* y, const int32_t* index);
    // Back substitution x from y; false (component left undivided) on a zero diagonal.
    bool solveUV(int n, double** u, const double* y, double* x, const int32_t* index);
    // All three steps; returns the result of makeLU only (x unwritten when it fails).
    bool solve(int n, double** a, const double* b, double* x, int32_t* index);
    // solve, then b[k] := solution component k. b is left as given when makeLU fails.
    bool solveInPlace(int n, double** a, double* b);

    // Debug output to the standard output.
    void printMatrix(int n, double** m, const char* label);
    void printPermutedMatrix(int n, double** m, const int32_t* index, const char* label);
    void printVector(int n, const double* v, const char* label);
    void printPermutedVector(int n, const double* v, const int32_t* index, const char* label);
    void printIndex(int n, const int32_t* index, const char* label);
};

// Defined here so that a small solve of a known order is inlined and unrolled where it is used.
inline void MatrixHelper::copyMatrix(int n, double** src, double** dst)
{
    for (int i = 0; i < n; i++)
        copyVector(n, src[i], dst[i]);
}

inline void MatrixHelper::copyVector(int n, const double* src, double* dst)
{
    for (int i = 0; i < n; i++)
        dst[i] = src[i];
}

inline bool MatrixHelper::makeLU(int n, double** a, double** l, double** u, int32_t* index)
{
    for (int i = 0; i < n; i++)
        index[i] = i;
    copyMatrix(n, a, l);
    bool ok = true;
    for (int k = 0; k < n; k++) {
        int pivot = k;
        double best = 0;
        for (int m = k; m < n; m++) {
            const double v = std::fabs(l[index[m]][k]);
            if (v > best) { // NaN never wins, so an all-NaN column keeps its pivot in place
                best = v;
                pivot = m;
            }
        }
        const int32_t t = index[k];
        index[k] = index[pivot];
        index[pivot] = t;

        const int r = index[k];
        const double p = l[r][k];
        if (p == 0) {
            ok = false;
            continue;
        }
        for (int f = k + 1; f < n; f++) {
            double* row = l[index[f]];
            row[k] /= p;
            const double mult = row[k];
            for (int h = k + 1; h < n; h++)
                row[h] -= mult * l[r][h];
        }
    }
    for (int t = 0; t < n; t++) {
        const int r = index[t];
        for (int m = 0; m < n; m++) {
            if (m < t) {
                u[r][m] = 0;
            } else {
                u[r][m] = l[r][m];
                l[r][m] = 0;
            }
        }
        l[r][t] = 1;
    }
    return ok;
}

inline bool MatrixHelper::solveLV(int n, double** l, const double* b, double* y, const int32_t* index)
{
    copyVector(n, b, y);
    bool ok = true;
    for (int i = 0; i < n - 1; i++) {
        const int r = index[i];
        const double d = l[r][i];
        if (d == 0) {
            ok = false;
            continue;
        }
        y[r] /= d;
        for (int j = i + 1; j < n; j++) {
            const int s = index[j];
            y[s] -= y[r] * l[s][i];
        }
    }
    return ok;
}

inline bool MatrixHelper::solveUV(int n, double** u, const double* y, double* x, const int32_t* index)
{
    copyVector(n, y, x);
    bool ok = true;
    for (int t = n - 1; t >= 0; t--) {
        const int r = index[t];
        const double d = u[r][t];
        if (d == 0) {
            ok = false;
            continue;
        }
        x[r] /= d;
        for (int s = t - 1; s >= 0; s--) {
            const int q = index[s];
            x[q] -= x[r] * u[q][t];
        }
    }
    return ok;
}

// Least-squares accumulator for c_0 + c_1 x + ... + c_(n-1) x^(n-1).
// The buffers of one least-squares solve of order n, taken in the fits' order (a, l, u; b, y, x;
// index) and released together. a and b start at zero.
class LuWorkspace final
{
public:
    explicit LuWorkspace(int n);
    ~LuWorkspace();
    LuWorkspace(const LuWorkspace&) = delete;
    LuWorkspace& operator=(const LuWorkspace&) = delete;

    // makeLU, then forward and back substitution; the result of makeLU. Solution component k
    // is x[index[k]] afterwards (only meaningful when the result is true).
    bool solve();

    const int n;
    double** a = nullptr;
    double** l = nullptr;
    double** u = nullptr;
    double* b = nullptr;
    double* y = nullptr;
    double* x = nullptr;
    int32_t* index = nullptr;

private:
    MatrixHelper mh;
};

class PolyFit final
{
public:
    explicit PolyFit(int n = 2, bool autoSolve = false);

    void add(double x, double y);
    // Solves the normal equations; false (coefficients unchanged) when they are singular.
    bool solve();
    // rms of the residuals of the current coefficients, from the sums; stored in lastRms.
    double rmsOf();

    int n;
    QList<double> coefficients;
    QList<double> xPowSums; // sum of x^k, k = 0 .. 2n-1
    QList<double> yxPowSums; // sum of y x^k, k = 0 .. n-1
    double sumY2 = 0;
    int count = 0;
    bool autoSolve;
    QList<double> rmsHistory; // one entry per add() when autoSolve: rms, or -1 when unsolvable
    double lastRms = 0;
};
