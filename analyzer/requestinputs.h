#pragma once
// The arithmetic of the analyzer's requests, apart from its widgets.

#include "spectrum.h"
#include "xafsspectrum.h"

// The most points the edge-shift comparison step may have. The count is the width over the step,
// both typed by the user, and nothing else bounds it: the step and its analysis keep about 100
// bytes a point on the GUI thread, and every edge-shift request of a run reads the whole step
// once more. Ten million points (about a gigabyte) take a step of 1e-4 eV over 1000 eV, finer
// than any monochromator resolves; a count past it is a typing slip, not a reference.
constexpr double MaxStepPoints = 1e7;

// Why the comparison step of that width and step cannot be made, or empty when it can: a width
// or step that is not finite, a step that is not positive, more than MaxStepPoints points.
QString stepPointsProblem(double w, double step);

// The points of the comparison step: x_i = at - w/2 + i*step for every i with x_i < at + w/2,
// 0 below `at` and 1 from it on. Each x comes from its index, so no rounding accumulates.
// Refused (false, `out` untouched) where stepPointsProblem names a problem. A width of 0 or
// less gives no point.
bool makeStepPoints(double at, double w, double step, Spectrum& out);

// The LCF input: every point of s with from <= x <= to (stored energies, no shift) as a fresh
// "limited-S" spectrum with straight lines, s's energy correction and the default element;
// it analyses itself.
XafsSpectrum limitedSpectrumOf(const XafsSpectrum& s, double from, double to);

// The feature-value step as sent: never below 0.01.
double featureStepOf(double eStep);
