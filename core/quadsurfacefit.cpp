#include "quadsurfacefit.h"

#include "matrixhelper.h"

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

bool QuadSurfaceFit::solve()
{
    const double rows[6][6] = {
        { x4, x2y2, x3y, x3, x2y, x2 },
        { x2y2, y4, xy3, xy2, y3, y2 },
        { x3y, xy3, x2y2, x2y, xy2, xy },
        { x3, xy2, x2y, x2, xy, sx },
        { x2y, y3, xy2, xy, y2, sy },
        { x2, y2, xy, sx, sy, count },
    };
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
    const bool ok = mh.solveInPlace(6, m, b);
    // A singular system has no surface: zero coefficients correct nothing, where the
    // untouched right-hand side would read as a meaningless surface.
    for (int i = 0; i < 6; i++)
        coef[i] = ok ? b[i] : 0;
    mh.freeMatrixAndVector(6, m, b);
    return ok;
}
