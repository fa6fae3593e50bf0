#include "spectrum.h"

double linearInterpolate(double x, double x0, double y0, double x1, double y1)
{
    if (x0 == x1)
        return (y0 + y1) * 0.5;
    return y0 + (x - x0) * ((y1 - y0) / (x1 - x0));
}
