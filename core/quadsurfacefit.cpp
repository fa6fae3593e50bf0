/*
 * Least-squares fit of the quadratic surface, kept as running power sums. add feeds one sample and
 * addGrid a whole product grid. solve builds the symmetric 6×6 normal equations from those sums,
 * solves them through MatrixHelper into coef, and releases the buffers before returning.
 */
#include "quadsurfacefit.h"

#include "matrixhelper.h"

// Assigning a default-constructed fit zeroes every sum and every coefficient in one step.
void QuadSurfaceFit::clear()
{
    *this = QuadSurfaceFit();
}

void QuadSurfaceFit::add(double x, double y, double z)
{
    const double xx = x * x, yy = y * y, xyv = x * y;
    x4 += xx * xx;
    x3y += xx * xyv;
    x2y2 += xx * yy;
    xy3 += xyv * yy;
    y4 += yy * yy;
    x3 += xx * x;
    x2y += xx * y;
    xy2 += x * yy;
    y3 += yy * y;
    x2 += xx;
    xy += xyv;
    y2 += yy;
    sx += x;
    sy += y;
    count += 1;
    zx2 += z * xx;
    zy2 += z * yy;
    zxy += z * xyv;
    zx += z * x;
    zy += z * y;
    sz += z;
}

void QuadSurfaceFit::addGrid(const double xs[5], const double ys[5], double z)
{
    // Σ over the grid of x^a·y^b is Σx^a · Σy^b.
    const auto sum = [&](int a, int b) { return xs[a] * ys[b]; };
    x4 += sum(4, 0);
    x3y += sum(3, 1);
    x2y2 += sum(2, 2);
    xy3 += sum(1, 3);
    y4 += sum(0, 4);
    x3 += sum(3, 0);
    x2y += sum(2, 1);
    xy2 += sum(1, 2);
    y3 += sum(0, 3);
    x2 += sum(2, 0);
    xy += sum(1, 1);
    y2 += sum(0, 2);
    sx += sum(1, 0);
    sy += sum(0, 1);
    // Σx⁰·Σy⁰ is the number of grid points: for example, 3 x values and 4 y values add 12.
    count += sum(0, 0);
    zx2 += z * sum(2, 0);
    zy2 += z * sum(0, 2);
    zxy += z * sum(1, 1);
    zx += z * sum(1, 0);
    zy += z * sum(0, 1);
    sz += z * sum(0, 0);
}

bool QuadSurfaceFit::solve()
{
    // Row i holds the sums of basis function i times each basis function, in coef order (x², y²,
    // xy, x, y, 1). For example, row 0 is x²·x² = x⁴, x²·y², x²·xy = x³y, x³, x²y and x².
    const double rows[6][6] = {
        { x4, x2y2, x3y, x3, x2y, x2 },
        { x2y2, y4, xy3, xy2, y3, y2 },
        { x3y, xy3, x2y2, x2y, xy2, xy },
        { x3, xy2, x2y, x2, xy, sx },
        { x2y, y3, xy2, xy, y2, sy },
        { x2, y2, xy, sx, sy, count },
    };
    // Σz times each basis function, in the same order as the rows.
    const double rhs[6] = { zx2, zy2, zxy, zx, zy, sz };
    MatrixHelper mh;
    double** m = nullptr;
    double* b = nullptr;
    mh.allocMatrixAndVector(6, m, b);
    for (int i = 0; i < 6; i++) {
        for (int j = 0; j < 6; j++)
            m[i][j] = rows[i][j];
        b[i] = rhs[i];
    }
    // On success b[k] becomes coefficient k; on failure b keeps the right-hand side.
    const bool ok = mh.solveInPlace(6, m, b);
    // A singular system has no surface: zero coefficients correct nothing, where the
    // untouched right-hand side would read as a meaningless surface.
    for (int i = 0; i < 6; i++)
        coef[i] = ok ? b[i] : 0;
    mh.freeMatrixAndVector(6, m, b);
    return ok;
}
