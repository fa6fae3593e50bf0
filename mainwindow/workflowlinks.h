#pragma once
// What the display workflows read of parts of the main window that other workflows own: the
// analyzer window (through its port), the energy-shift map, whether a 2D run is in progress,
// and the fit type of the spectrum at the cursor. One place to follow when those parts change.

class Analyzed2DRes;
class AnalyzerPort;
class Body;

// The analyzer window's port; it answers as an empty window while the main window has none.
AnalyzerPort& analyzerOf(Body& body);
// The calibration's energy-shift map, for the view to show and recolour; null while the main
// window has no calibration.
Analyzed2DRes* eShiftMapOf(Body& body);
// A 2D analysis is running: the live analysis of the cursor spectrum is skipped.
bool analysisRunningIn(const Body& body);
// Fit type of the spectrum at the cursor: 0 (Victoreen lines) when the calibration panel asks
// for them, else 1 (straight lines).
int cursorFitType(const Body& body);
