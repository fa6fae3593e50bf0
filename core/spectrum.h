#pragma once

// Two-point linear interpolation; the mean of the two y values when the two x are equal.
// A NaN end point takes the interpolation formula (the equality test is false).
double linearInterpolate(double x, double x0, double y0, double x1, double y1);
