#pragma once
// The arithmetic of the analyzer's requests, apart from its widgets.

#include "spectrum.h"
#include "xafsspectrum.h"

// The most points the edge-shift comparison step may have (the defaults give 30,000).
constexpr double MaxStepPoints = 1e6;

// The points of the comparison step: x_i = at - w/2 + i*step for every i with x_i < at + w/2,
// 0 below `at` and 1 from it on. Each x comes from its index, so no rounding accumulates.
// Refused (false, `out` untouched): a width or step that is not finite, a step that is not
// positive, more than MaxStepPoints points. A width of 0 or less gives no point.
bool makeStepPoints(double at, double w, double step, Spectrum& out);

// The LCF input: every point of s with from <= x <= to (stored energies, no shift) as a fresh
// "limited-S" spectrum with straight lines, s's energy correction and the default element;
// it analyses itself.
XafsSpectrum limitedSpectrumOf(const XafsSpectrum& s, double from, double to);

// The feature-value step as sent: never below 0.01.
double featureStepOf(double eStep);
