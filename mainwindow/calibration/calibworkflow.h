#pragma once
// The main window's side of the energy calibration: the calibration panel and its links, the
// standard spectrum in use, the raster of the last calibration or map file, and the energy-shift
// map with its offsets, which only this workflow writes: by calibrating, reading, clearing and
// smoothing it. The map file is read whole before anything changes, so a refused file leaves
// map, panel fields and offsets as they were. Everything runs on the GUI thread.

#include "analyzecond.h"
#include "analyzed2dres.h"
#include "calibration.h"
#include "cursorspectrum.h"
#include "empheader.h"
#include "xafsspectrum.h"

#include <QObject>
#include <QString>

#include <memory>

class BatchReports;
class CalibCtrl;
class CalibHost;
class QTextStream;
class StackLoading;

class CalibWorkflow final : public QObject
{
    Q_OBJECT

public:
    // The stacks and their geometry are read through the loading, which also takes the image
    // size a map file gives while no image is loaded. The completions go out through reports.
    CalibWorkflow(CalibHost& host, StackLoading& stacks, BatchReports& reports);
    ~CalibWorkflow() override;

    // Makes the panel (hidden, no parent); the main window links it.
    void setupCalibCtrl();
    CalibCtrl* panel() const { return calibCtrl.get(); }
    // Fit type of the spectra taken from the stacks: 0 (Victoreen lines) when the panel asks
    // for them for the targets, else 1 (straight lines).
    int targetFitType() const;

    // Starts a calibration over the view window (or selection), or stops the running one.
    // ended follows a refusal, a stop and the end of a run; so does the report (calib_exec's
    // id) to the batch command that called, and to the one that started the run.
    void execCalibration();
    // Calibrates the points of one slice of time and queues the next slice, or finishes. The
    // spectra are built from the stacks with in (the form read once per slice).
    void calibNextPoint(const BoxSpectrumInputs& in);
    // quadSurfFitted: the map is replaced by its fitted quadratic surface.
    void finishCalib(bool quadSurfFitted);
    // Stops a running calibration; the map keeps the points done.
    void stopCalibration();

    // The panel's new standard becomes the one in use.
    void newStdFile();
    // Empties the map; the geometry fields and the map offsets go to 0.
    void clearShiftMap();
    // Replaces the map's glitches (shifts more than 40 eV off its mean) by their neighbours.
    void normalizeEShift();

    // Writes the energy-shift map, or the given one, as an ".emp" file; EMPFileName names the
    // file when it was written.
    void saveEMap(const QString& fname);
    void saveEMap(const QString& fname, const Analyzed2DRes& map);
    void loadEMap(const QString& fname);
    // Reads the file into map when it is accepted, empH as far as it was read (its valid says
    // whether the map was taken). Done when it returns, on every outcome.
    void loadMap(const QString& fname, Analyzed2DRes& map, EMPHeader& empH);
    EMPHeader loadMapHeader(QTextStream& in);

    // The energy-shift map, one shift in eV per image pixel, and the detector offsets of the
    // images it was made from. The rest of the window reads them as Body::eShiftMap,
    // Body::eMapX0 and Body::eMapY0.
    Analyzed2DRes eShiftMap { QStringLiteral("a2d esm") };
    int eMapX0 = 0;
    int eMapY0 = 0;
    // The standard in use: the panel's last one that loaded (edge energy 0 before).
    XafsSpectrum calibStd;
    // The raster of the last calibration or map file: the geometry the file describes.
    AnalyzeCond calibCond;
    // The edge energy the map's shifts were found at: the standard's at a calibration, the
    // file's (or the panel's) at a load. A save takes the panel's edge energy when it is
    // positive, else this one.
    double eMapSourceEdge = 0;
    CalibRun calibRun;
    // The total-I0 file in use when the run started: every slice builds its spectra with it.
    TotalI0 runTotalI0;

    // Time one queued step may spend calibrating points before it yields to the event loop.
    qint64 stepBudgetNs = 4'000'000;

signals:
    // The run's own chain: the next slice is due (the main window queues it), the last slice is
    // done, and its progress in percent.
    void nextSliceDue();
    void lastSliceDone();
    void progress(double percent);
    // A calibration ended, was stopped or could not start.
    void ended();

private:
    // A refusal, a stop or the end of a run: ended, then the reports owed.
    void endRun();

    CalibHost& host;
    StackLoading& stacks;
    BatchReports& reports;
    std::unique_ptr<CalibCtrl> calibCtrl;
};
