#pragma once
// The energy calibration of every pixel, without a window: the shift of one point against the
// standard spectrum, the statistics of a run, and CalibRun, which walks a run's raster point by
// point. The main window drives a run one queued step per event-loop turn and shows what it
// reports; everything here runs on the caller's (the GUI) thread.

#include "analyzecond.h"
#include "xafsspectrum.h"

#include <QString>

#include <functional>

class Analyzed2DRes;
class Spectrum;

// How the shift of a point is found.
enum class CalibType {
    DMidx, // edge energy of the point minus that of the standard
    InnerP, // best normalised inner product of the two spectra (XafsSpectrum::seekShift)
};

// The panel's conditions of a run.
struct CalibConds {
    CalibType type = CalibType::DMidx;
    int fitType = 1; // of the point spectra: 1 straight lines ("Simple"), 0 Victoreen
    double range = 20; // inner P.: search range, first step and smallest step, eV
    double step = 1;
    double minStep = 0.1;
    SuggestElm sElm;
};

// Why a run with these conditions against this standard cannot start; empty when it can. A
// standard without points or with no positive edge energy would make every shift about the
// edge energy itself; inner P. steps that are not positive (or a range no scan would finish)
// would find no shift at any point.
QString calibStartProblem(const XafsSpectrum& standard, const CalibConds& conds);

// The shift s = E(point) - E(standard) in eV of the point whose raw spectrum is raw; the point's
// spectrum is made from raw (named "Body-Calib", no energy correction) and analysed. prepared,
// when given, is standard prepared for the inner-product search.
double calibShift(const Spectrum& raw, const XafsSpectrum& standard, const CalibConds& conds,
    const ShiftReference* prepared = nullptr);

// Progress of a raster at its current row in percent: (curY - y0) / (y1 - y0) · 100; 0 for an
// area of no height.
double calibProgress(const AnalyzeCond& raster);

// The shifts of a run's calibrated points.
struct CalibStats {
    double min = 1e300;
    double max = -1e300;
    double sum = 0;
    int count = 0;

    void add(double s);
    double mean() const; // 0 without points
};

// What the panel shows at the end of a run; all 0 when no point was calibrated.
struct CalibSummary {
    double min = 0;
    double max = 0;
    double mean = 0;
    double sigma = 0; // root-mean-square deviation from the mean
    int count = 0;
};

// Root-mean-square deviation from mean of the map over the points of raster that lie inside the
// image raster was laid on (walked from its first point, the others never visited), divided by
// count; the values are the map's own, or its quadratic surface (solved first) when useSurface
// is set; a point outside the map's grid counts 0. 0 when count is 0.
double calibDeviation(Analyzed2DRes& map, const AnalyzeCond& raster, double mean, int count, bool useSurface);

// One calibration run over a raster. start() re-creates the map over the raster; each step
// calibrates points and writes each shift into the analyze-bin block around its point. Points
// whose centre lies outside the image are passed over without being visited (their spectra
// would be empty), so a run costs its points on the image however far its raster reaches. The
// chain bookkeeping keeps exactly one queued step in flight: a step left queued by a stopped
// run drives the next run instead of starting a second chain beside it.
class CalibRun final
{
public:
    // The raw spectrum of the box around (x, y), at the view bin; (x, y) lies inside the image.
    using PointSpectrum = std::function<Spectrum(int x, int y)>;
    // Called with the progress in percent at the first point calibrated in each raster row.
    using Progress = std::function<void(double percent)>;

    enum class Step {
        Idle, // no run: the step did nothing (a stale queued step)
        More, // points are left: queue the next step
        Done, // the last point is done: finish the run
    };

    // Starts a run over raster (its w x h the image size) against a copy of standard: the map is
    // re-created over raster with every value 0, the statistics reset. False (nothing changed,
    // the reason in *why) when calibStartProblem refuses.
    bool start(const AnalyzeCond& raster, const XafsSpectrum& standard, const CalibConds& conds,
        Analyzed2DRes& map, QString* why = nullptr);
    // Stops without finishing: the map keeps the points done.
    void stop() { running = false; }
    bool isRunning() const { return running; }

    // True when the caller must queue a step now; false when one is still queued.
    bool queueStep();
    // Calibrates the current point and moves on to the next one on the image; with a positive
    // budget (ns) further points until the budget is spent or the raster ends. A run without a
    // point on the image is Done at its first step. Marks the queued step as taken.
    Step step(
        const PointSpectrum& spectrumAt, Analyzed2DRes& map, const Progress& progress, qint64 budgetNs = 0);
    // Ends a run whose last step said Done: the summary, the deviation taken over the run's own
    // raster (see calibDeviation).
    CalibSummary finish(Analyzed2DRes& map, bool useSurface);

    const AnalyzeCond& raster() const { return cond; }
    const CalibStats& stats() const { return sums; }
    const XafsSpectrum& standard() const { return stdSpectrum; }

private:
    bool calibrateCurrent(const PointSpectrum& spectrumAt, Analyzed2DRes& map, const Progress& progress);

    bool running = false;
    bool stepQueued = false;
    AnalyzeCond cond; // the raster, its cursor on the next point on the image to calibrate
    bool pointLeft = false; // cond's cursor stands on such a point
    bool newRow = true; // that point is the first calibrated in its row
    XafsSpectrum stdSpectrum;
    ShiftReference stdPrepared; // stdSpectrum prepared once for the run's shift searches
    CalibConds conds;
    CalibStats sums;
};
