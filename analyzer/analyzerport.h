#pragma once
// What the main window's workflows read of the analyzer window and ask of it: the run modes,
// the result maps, the results of the point just analysed, the run flag and the hand-over of
// spectra. GUI thread only. The window may be gone (the main window releases it before its
// workflows): every read then answers as a window with nothing checked and no map would.
//
// The results of a point come from the worker's members, which only hold the point's answers
// once every request of it is answered: pointResults() refuses, with a warning, while any is
// outstanding.

#include "analyzed2dres.h"
#include "elemsanalysis.h"
#include "featurevalue.h"
#include "xafsspectrum.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <optional>

class Analyzer;
struct FVSamples;
class XafsView;

// The analysis modes a run records, from the analyzer's mode boxes.
struct RunModes {
    bool lcf = false; // LCF / MLCF
    bool dEdge = false; // edge position
    bool elems = false; // element edge jumps
    bool ra = false; // residual absorption
    bool fv = false; // feature value
};

// The analyzer's maps a run may fill, null where a map is missing.
struct MapSources {
    QList<QList<Analyzed2DRes*>> lcfRowMaps; // per reference row in row order, per map kind
    int lcfKinds = 2; // maps per reference row: 0 amplitude, 1 fraction
    Analyzed2DRes* zansa = nullptr; // "a2d Zansa"
    Analyzed2DRes* dEdge = nullptr; // "a2d dEdge"
    QList<QList<Analyzed2DRes*>> elemRowMaps; // per element row, kinds 0 .. 6
    Analyzed2DRes* elemsCor = nullptr; // "a2d ElemsCor"
    Analyzed2DRes* elemsCorTh = nullptr; // "a2d ElemsCorTh"
    Analyzed2DRes* raDMut = nullptr; // "a2d DMut"
    Analyzed2DRes* raRest = nullptr; // "a2d Rest"
    Analyzed2DRes* raRatio = nullptr; // "a2d Rati"
    Analyzed2DRes* fv = nullptr; // "a2d FV"; no value is ever written into it
    FVSamples* fvSamples = nullptr; // where the feature values go
};

// What the worker and the analyzer hold after one point's answers.
struct PointResults {
    double z = 0; // LCF residual
    double dEdge = 0;
    QList<double> lcfFrac; // one entry per reference row in use, in row order
    QList<double> lcfAmp;
    ElemsResults elems; // one entry per element row in each list
    double raJump = 0;
    double raRest = 0;
    double correlation = 0; // the analyzer's, as it holds it when the point is read
    double corThreshold = 0;
    FeatureValue featureValue;
};

class AnalyzerPort final
{
public:
    AnalyzerPort() = default;
    explicit AnalyzerPort(Analyzer* window);
    void attach(Analyzer* window);
    bool attached() const { return !window.isNull(); }

    // The mode boxes; all false when the main mode Sel2DA is unchecked.
    RunModes runModes() const;
    // Requests one spectrum sends with the form as it is now (see Analyzer).
    int requestsPerSpectrum() const;
    MapSources mapSources() const;
    // Per reference row in row order: it takes part in the fit.
    QList<bool> lcfRowsInUse() const;
    // The map on display, the map of a reference row, the sum-up map; null without a window.
    Analyzed2DRes* currentResMap() const;
    Analyzed2DRes* lcfRefMap(int row, int kind) const;
    Analyzed2DRes* sumUpMap() const;
    // The first reference row whose Show is checked; 0 when none is.
    int firstShownLCFRef() const;
    FVSamples* fvSamples() const;
    // The window's spectrum view "Analyzing Spectrum".
    XafsView* spectrumWindow() const;
    // DispOnTime: the maps are rendered row by row during a run.
    bool rendersWhileRunning() const;

    // The analyzer's run flag (contAccess). The main window's run is the one record of a run
    // in progress; the flag follows it through setRunInProgress, which tells the worker too.
    bool runInProgress() const;
    void setRunInProgress(bool f);
    // A run begins: the edge-shift step reference when it is the comparison target (false, as
    // Analyzer::prepareDEdgeRef), then the parameters the requests carry, read from the form.
    bool prepareDEdgeRef();
    void initAnalyzeSpectrum();
    void setProgress(double perCent);
    void showProgress(const QString& text);
    void updateFVMap();

    // A point of a run; Analyzer::finished tells when its answers are in.
    void analyzeSpectrum(const XafsSpectrum& s, const SuggestElm& sElm);
    // The spectrum at the cursor, analysed and shown in the window.
    void analyzeAndShowSpectrum(const XafsSpectrum& s, const SuggestElm& sElm);
    // Requests of the spectrum in flight not yet answered.
    int outstandingRequests() const;
    // The results of the point whose answers are in. Empty, with a warning, while a request is
    // outstanding (the worker is still writing them) and without a window.
    std::optional<PointResults> pointResults() const;

private:
    QPointer<Analyzer> window;
};
