#pragma once
// What the display workflows read of parts of the main window that other workflows own: the
// analyzer window, the energy-shift map, whether a 2D run is in progress, and the fit type of
// the spectrum at the cursor. One place to follow when those parts change.

class Analyzed2DRes;
class Analyzer;
class Body;

// The analyzer window; null while the main window has none.
Analyzer* analyzerOf(Body& body);
// The calibration's energy-shift map, for the view to show and recolour; null while the main
// window has no calibration.
Analyzed2DRes* eShiftMapOf(Body& body);
// A 2D analysis is running: the live analysis of the cursor spectrum is skipped.
bool analysisRunningIn(const Body& body);
// Fit type of the spectrum at the cursor: 0 (Victoreen lines) when the calibration panel asks
// for them, else 1 (straight lines).
int cursorFitType(const Body& body);
