/*
 * Square matrices are arrays of row pointers with each row allocated on its own, while vectors and
 * index arrays are plain new[] arrays, so each allocation needs the matching free with the same n.
 * solve builds L and U with makeLU and runs the two substitutions. LuWorkspace holds those arrays
 * for one solve, and PolyFit fills it with least-squares normal equations gathered point by point.
 */
#include "matrixhelper.h"

#include <cmath>
#include <cstdio>

double** MatrixHelper::allocMatrix(int n)
{
    // A negative size gives empty arrays rather than a failed new; the rows are not zeroed.
    if (n < 0)
        n = 0;
    double** m = new double*[n];
    for (int i = 0; i < n; i++)
        m[i] = new double[n];
    return m;
}

double* MatrixHelper::allocVector(int n)
{
    return new double[n > 0 ? n : 0];
}

int32_t* MatrixHelper::allocIndex(int n)
{
    return new int32_t[n > 0 ? n : 0];
}

void MatrixHelper::freeMatrix(int n, double** m)
{
    // n must be the size the matrix was made with, since only that many rows are deleted.
    if (!m)
        return;
    for (int i = 0; i < n; i++)
        delete[] m[i];
    delete[] m;
}

void MatrixHelper::freeVector(double* v)
{
    delete[] v;
}

void MatrixHelper::freeIndex(int32_t* index)
{
    delete[] index;
}

void MatrixHelper::allocMatrixAndVector(int n, double**& m, double*& v)
{
    m = allocMatrix(n);
    v = allocVector(n);
}

void MatrixHelper::freeMatrixAndVector(int n, double** m, double* v)
{
    freeMatrix(n, m);
    freeVector(v);
}

void MatrixHelper::zeroMatrix(int n, double** m)
{
    for (int i = 0; i < n; i++)
        zeroVector(n, m[i]);
}

void MatrixHelper::zeroVector(int n, double* v)
{
    for (int i = 0; i < n; i++)
        v[i] = 0;
}

void MatrixHelper::zeroIndex(int n, int32_t* index)
{
    for (int i = 0; i < n; i++)
        index[i] = 0;
}

void MatrixHelper::setIdentity(int n, double** m)
{
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++)
            m[i][j] = i == j ? 1 : 0;
}

bool MatrixHelper::matrixHasNaN(int n, double** m)
{
    for (int i = 0; i < n; i++)
        if (vectorHasNaN(n, m[i]))
            return true;
    return false;
}

bool MatrixHelper::vectorHasNaN(int n, const double* v)
{
    for (int i = 0; i < n; i++)
        if (std::isnan(v[i]))
            return true;
    return false;
}

void MatrixHelper::mulMatrixVector(int n, double** m, const double* v, double* out)
{
    for (int i = 0; i < n; i++) {
        double s = 0;
        for (int j = 0; j < n; j++)
            s += m[i][j] * v[j];
        out[i] = s;
    }
}

bool MatrixHelper::solve(int n, double** a, const double* b, double* x, int32_t* index)
{
    double** l = allocMatrix(n);
    double** u = allocMatrix(n);
    // l and u are made afresh on every call; y and the two substitutions follow only when the
    // decomposition succeeds.
    const bool ok = makeLU(n, a, l, u, index);
    if (ok) {
        double* y = allocVector(n);
        solveLV(n, l, b, y, index);
        solveUV(n, u, y, x, index);
        freeVector(y);
    }
    freeMatrix(n, l);
    freeMatrix(n, u);
    return ok;
}

bool MatrixHelper::solveInPlace(int n, double** a, double* b)
{
    double* x = allocVector(n);
    int32_t* index = allocIndex(n);
    const bool ok = solve(n, a, b, x, index);
    if (ok) {
        // The solution is read through index, as PolyFit::solve reads it, and written over b.
        for (int k = 0; k < n; k++)
            b[k] = x[index[k]];
    }
    freeVector(x);
    freeIndex(index);
    return ok;
}

namespace
{
// Rows or elements are taken through index when one is given.
void printRows(int n, double** m, const int32_t* index, const char* label)
{
    printf("# %s = \n# ", label);
    for (int i = 0; i < n; i++) {
        // Every printed line starts with "# ", and rows taken through index show the matrix in
        // that row order.
        const double* row = m[index ? index[i] : i];
        for (int j = 0; j < n; j++)
            printf("%g ", row[j]);
        printf("\n# ");
    }
    printf("\n");
}

void printElements(int n, const double* v, const int32_t* index, const char* label)
{
    printf("# %s = \n# ", label);
    for (int i = 0; i < n; i++)
        printf("%g ", v[index ? index[i] : i]);
    printf("\n# \n");
}
} // namespace

void MatrixHelper::printMatrix(int n, double** m, const char* label)
{
    printRows(n, m, nullptr, label);
}

void MatrixHelper::printPermutedMatrix(int n, double** m, const int32_t* index, const char* label)
{
    printRows(n, m, index, label);
}

void MatrixHelper::printVector(int n, const double* v, const char* label)
{
    printElements(n, v, nullptr, label);
}

void MatrixHelper::printPermutedVector(int n, const double* v, const int32_t* index, const char* label)
{
    printElements(n, v, index, label);
}

void MatrixHelper::printIndex(int n, const int32_t* index, const char* label)
{
    printf("# %s = \n# ", label);
    for (int i = 0; i < n; i++)
        printf("%d ", index[i]);
    printf("\n# \n");
}

// A size below 1 becomes 1; xPowSums holds the power sums of x from x⁰ to x^(2n-1).
PolyFit::PolyFit(int n, bool autoSolve)
    : n(n > 0 ? n : 1)
    , coefficients(this->n, 0.0)
    , xPowSums(2 * this->n, 0.0)
    , yxPowSums(this->n, 0.0)
    , autoSolve(autoSolve)
{
}

void PolyFit::add(double x, double y)
{
    // t runs through x⁰ to x^(2n-1): for n 2 and x 2, xPowSums gains 1, 2, 4, 8 and yxPowSums
    // gains y and 2y.
    double t = 1;
    for (int k = 0; k < n; k++) {
        xPowSums[k] += t;
        yxPowSums[k] += t * y;
        t *= x;
    }
    for (int k = n; k < 2 * n; k++) {
        xPowSums[k] += t;
        t *= x;
    }
    sumY2 += y * y;
    count++;
    // With autoSolve, each point re-solves the fit and appends the new rms, or -1 when the solve
    // fails, so rmsHistory has one entry per point added.
    if (autoSolve)
        rmsHistory.append(solve() ? rmsOf() : -1);
}

LuWorkspace::LuWorkspace(int n_)
    : n(n_)
{
    // A size of 0 or less allocates nothing; the destructor and solve check the same condition.
    if (n <= 0)
        return;
    a = mh.allocMatrix(n);
    l = mh.allocMatrix(n);
    u = mh.allocMatrix(n);
    b = mh.allocVector(n);
    y = mh.allocVector(n);
    x = mh.allocVector(n);
    index = mh.allocIndex(n);
    // Only a and b start at zero; l, u, y, x and index are left for makeLU and the substitutions
    // to fill.
    mh.zeroMatrix(n, a);
    mh.zeroVector(n, b);
}

LuWorkspace::~LuWorkspace()
{
    if (n <= 0)
        return;
    mh.freeMatrix(n, a);
    mh.freeMatrix(n, l);
    mh.freeMatrix(n, u);
    mh.freeVector(b);
    mh.freeVector(y);
    mh.freeVector(x);
    mh.freeIndex(index);
}

bool LuWorkspace::solve()
{
    if (n <= 0)
        return false;
    const bool ok = mh.makeLU(n, a, l, u, index);
    mh.solveLV(n, l, b, y, index);
    mh.solveUV(n, u, y, x, index);
    return ok;
}

bool PolyFit::solve()
{
    LuWorkspace w(n);
    // These are the normal equations a[i][j] = Σx^(i+j) and b[i] = Σy·x^i, a Hankel matrix, for
    // the polynomial c0 + c1·x + … + c(n-1)·x^(n-1).
    for (int i = 0; i < n; i++) {
        for (int j = 0; j < n; j++)
            w.a[i][j] = xPowSums[i + j];
        w.b[i] = yxPowSums[i];
    }
    if (!w.solve())
        return false;
    for (int k = 0; k < n; k++)
        coefficients[k] = w.x[w.index[k]];
    return true;
}

double PolyFit::rmsOf()
{
    // Expands Σ(y - f(x))² into Σy² - 2·Σc_i·Σy·x^i + Σc_i·c_j·Σx^(i+j), so the residual needs
    // only the stored sums and no points.
    double s = sumY2;
    for (int i = 0; i < n; i++) {
        double inner = -2 * yxPowSums[i];
        for (int j = 0; j < n; j++)
            inner += coefficients[j] * xPowSums[i + j];
        s += coefficients[i] * inner;
    }
    // Rounding in that difference can leave s at or below 0, and an empty fit has count 0; in
    // either case the rms is 0.
    lastRms = count > 0 && s > 0 ? std::sqrt(s / count) : 0;
    return lastRms;
}
