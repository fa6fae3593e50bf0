#pragma once

// Least-squares fit of z = c0·x² + c1·y² + c2·x·y + c3·x + c4·y + c5, accumulated sample by
// sample into the sums of the normal equations; no sample is stored. The coefficient order is
// fixed: readers evaluate the surface from coef directly.
class QuadSurfaceFit final
{
public:
    QuadSurfaceFit() = default;

    void clear();
    void add(double x, double y, double z);
    // Adds (x, y, z) for every x of one set and every y of another, in one step, from the sums of
    // their powers 0 to 4 (xs[k] = Σx^k, ys[k] = Σy^k).
    void addGrid(const double xs[5], const double ys[5], double z);
    // Solves into coef; false (and coef all 0) when the system is singular.
    bool solve();
    // The surface of the last solve at (x, y).
    double at(double x, double y) const
    {
        return coef[0] * x * x + coef[1] * y * y + coef[2] * x * y + coef[3] * x + coef[4] * y + coef[5];
    }

    double coef[6] = {}; // x², y², x·y, x, y, 1

private:
    // Σx⁴, Σx³y, Σx²y², Σxy³, Σy⁴, Σx³, Σx²y, Σxy², Σy³, Σx², Σxy, Σy², Σx, Σy, count
    double x4 = 0, x3y = 0, x2y2 = 0, xy3 = 0, y4 = 0, x3 = 0, x2y = 0, xy2 = 0, y3 = 0, x2 = 0, xy = 0,
           y2 = 0, sx = 0, sy = 0, count = 0;
    // Σz·x², Σz·y², Σz·x·y, Σz·x, Σz·y, Σz
    double zx2 = 0, zy2 = 0, zxy = 0, zx = 0, zy = 0, sz = 0;
};
