#pragma once
// The analysis tool window: every choice and parameter of the spectrum analysis, the worker
// thread that analyses each spectrum handed in, the results of the last one, the result maps
// that 2D runs fill and the choice of the map on display. GUI thread only; the worker is
// reached through queued signals alone.
//
// One class, several files by concern: construction, rows and small slots (analyzer.cpp),
// requests and answers (analyzerrequests.cpp), display and scales (analyzerdisplay.cpp), map
// processing (analyzermapproc.cpp), the correlation (analyzercorrelation.cpp) and the setters
// the batch commands drive (analyzersetters.cpp).

#include "analyzed2dres.h"
#include "analyzeproc.h"
#include "empheader.h"
#include "filedialogs.h"
#include "fvview.h"
#include "mapprocessing.h"
#include "requestgate.h"
#include "ui_analyzer.h"
#include "xafsspectrum.h"

#include <QFrame>
#include <QList>
#include <QPointer>

#include <memory>

class ElemCtrl;
struct ElemRowMatch;
class ElementMarks;
class LCFReference;
class QButtonGroup;
class WorkerThread;
class XafsView;

class Analyzer final : public QFrame, public Ui_Analyzer
{
    Q_OBJECT

public:
    explicit Analyzer(QWidget* parent = nullptr);
    ~Analyzer() override;

    // The spectrum window "Analyzing Spectrum"; a window of its own, released first.
    std::unique_ptr<XafsView> spectrumView;
    SuggestElm currentSElm; // of the spectrum last handed in
    QButtonGroup* displayGroup = nullptr;
    QList<LCFReference*> lcfRefs; // in the order added; children of RefBase
    FDGroup fdGroup;
    XafsSpectrum currentSpectrum; // reAnalyzeSpectrum analyses it again
    XafsSpectrum lcfFitSpectrum; // written by the worker's LCF answers
    Analyzed2DRes zansaMap { QStringLiteral("a2d Zansa") };
    Analyzed2DRes dEdgeMap { QStringLiteral("a2d dEdge") };
    // The worker's thread, quit and waited for before anything else is released.
    std::unique_ptr<WorkerThread> procThread;
    AnalyzeProc* proc = nullptr; // lives on procThread, owned by it
    Analyzed2DRes dMutMap { QStringLiteral("a2d DMut") };
    Analyzed2DRes restMap { QStringLiteral("a2d Rest") };
    Analyzed2DRes ratioMap { QStringLiteral("a2d Rati") };
    double raFactor = 1.0; // residual-absorption parameters, read by initAnalyzeSpectrum
    double raAtEV = 8200;
    int mapsPerRef = 2; // map 0 the amplitude ("dMut"), map 1 the fraction ("ratio")
    QList<ElemCtrl*> elemRows;
    QList<double> elemRes; // raw edge jumps, written by the worker's element answers
    QButtonGroup* elemDispGroup = nullptr;
    QButtonGroup* mainTargetGroup = nullptr; // null until element rows exist
    QButtonGroup* elemShowGroup = nullptr;
    double correlation = 0;
    double corTh = 0.999;
    bool corAbove = false;
    Analyzed2DRes elemsCorMap { QStringLiteral("a2d ElemsCor") };
    Analyzed2DRes elemsCorThMap { QStringLiteral("a2d ElemsCorTh") };
    bool corGuard = false;
    QButtonGroup* modeGroup = nullptr;
    Analyzed2DRes fvMap { QStringLiteral("a2d FV") };
    FVSamples fvSamples;
    double fvEStep = 0.01;
    double fvElimReg = 1;
    std::unique_ptr<FVView> fvView; // a window of its own; reads fvSamples
    Analyzed2DRes sumUpMap { QStringLiteral("Sum Up Img") };
    Analyzed2DRes processedMap { QStringLiteral("Processed Map") };
    Analyzed2DRes map1 { QStringLiteral("E-Shift Map 1") };
    Analyzed2DRes map2 { QStringLiteral("E-Shift Map 2") };
    std::unique_ptr<EShiftMapDialog> map1Dialog;
    std::unique_ptr<EShiftMapDialog> map2Dialog;
    XafsSpectrum dEdgeRef; // comparison spectrum of the edge-shift analysis
    bool isMidPoint = true; // edge-shift parameters, read by initAnalyzeSpectrum
    double midRatio = 0.5;
    double cwFullRangeEV = 20;
    double cwInitDEeV = 1;
    double cwMinDEeV = 0.1;
    QButtonGroup* imageTypeGroup = nullptr;
    QButtonGroup* dEdgeModeGroup = nullptr;
    QButtonGroup* cwTargetGroup = nullptr;
    QButtonGroup* mapShowGroup = nullptr;
    QButtonGroup* procTypeGroup = nullptr;

    // A 2D run is in progress (setContAccess): per-spectrum displays are skipped.
    bool inRun() const { return contAccess; }
    // Requests of the spectrum in flight not yet answered; never below 0.
    int pendingCount() const { return gate.pendingCount(); }
    // Requests one spectrum sends with the form as it is now: the checked mode boxes when
    // Sel2DA is checked, else 0. A run that would send none waits for nothing.
    int requestsPerSpectrum() const;

    Analyzed2DRes* currentResMap();
    Analyzed2DRes* lcfRefMap(int refIndex, int mapIndex);
    // The step reference of the edge shift into dEdgeRef; false, with a warning and dEdgeRef
    // as it was, when the width and step give no step.
    bool genDEdgeStep();
    // At the start of a run with the edge-shift mode on: the step reference is made when it is
    // the comparison target. False when the edge shift compares with a reference and has none
    // (the step could not be made, or it or the comparison file holds no point); the caller
    // says so.
    bool prepareDEdgeRef();
    XafsSpectrum limitedSpectrum(const XafsSpectrum& spectrum) const;
    // Setters of the batch commands that are no slots (the slots are below). Values with no
    // button or row do nothing.
    void setCorTh(double v);
    void setDEdgeMidRatio(double v);
    void setDEdgeStepParams(double at, double w, double dE);
    void setDEdgeCompParams(double range, double init, double min);
    void selectDEdgeMode(int m);
    void selectDEdgeCompTarget(int t);
    void selectAnalysisMode(int m);
    void setSubMode(int main, int k, bool f);
    void selectMainMode(int m);
    void selectImageType(int t);
    // The first reference row whose Show is checked; 0 when none is.
    int firstShownLCFRef() const;
    void setSortByANo(bool f);
    void setElemsPrePostDE(double v);
    void selectElemsDispMode(int i);
    void selectElemTarget(const QString& name);
    void selectElemShow(const QString& name);
    void setElemUse(const QString& name, bool f);
    void setElemROI(const QString& name, double from, double to);
    void setElemThDMut(const QString& name, double v);
    void setElemNoNeg(const QString& name, bool f);
    void setBGVDMut(double v);
    void setBGVDMutR(double v);
    void setBGVDE(double v);
    void setBGVROI(double v);
    void setBGVNROI(double v);

    // Puts the main window's sum-up panel in the place of the placeholder SumUpC, names it
    // "SumUpC" and owns it; the placeholder is deleted.
    void setSumUpPanel(QFrame* panel);

signals:
    void askAnalyze();
    void analyzeSpectrum0(const XafsSpectrum& s, const QList<LCFRefInput>& lcfrs0, XafsSpectrum* res,
        bool isMLCF, double sE0, double eE0, const SuggestElm& sElm);
    void analyzeSpectrumDEdge0(const XafsSpectrum& s, const SuggestElm& sElm, bool isMidPoint,
        double midRatio, const XafsSpectrum& ref, double cwRangeEV, double cwInitDEeV, double cwMinDEeV);
    void analyzeSpectrumElems0(const XafsSpectrum& s, const QList<ElemCondInput>& elems, QList<double>* res0,
        int mainT, const ElemsBackground& aec);
    void analyzeSpectrumRA(const XafsSpectrum& s, double raFactor, double atEV);
    void analyzeSpectrumFV(
        const XafsSpectrum& s, const SuggestElm& se, double eStep, double elimReg, bool contAccess);
    void finished();
    void changedSelection();
    void setNewCorrelation(double cor);
    void askSumUp();
    // Answered by the main window within the call: ac describes the analysis area; left as it
    // was when no image is loaded.
    void askAnalyzeCond(AnalyzeCond& ac);
    // Answered by the main window's energy-shift map reader within the call: map and empH are
    // filled, empH.valid tells whether the file was read.
    void loadMap(const QString& fname, Analyzed2DRes& map, EMPHeader& empH);

public slots:
    void addNewRef();
    void analyze2DFinished();
    void analyze2DElemsFinished();
    void analyze2DFVFinished(const FeatureValue& fv);
    void selectedNewRef(int i);
    void colorScaleChanged();
    void newElems();
    void setElemsStd();
    void calcCorrelation();
    void recalcCorMap();
    void newCorTh();
    void setCorrelation(double cor);
    void processMaps();
    void captureAsMap1();
    void captureAsMap2();
    void noticedNewZ(double z);
    void noticedNewDEdge(double dEdge);
    void toggledDEdgeCompWith(bool f);
    void toggledCWFile(bool f);
    void selectedNewDEdgeCWFile(const QString& fname);
    void setFVEStep();
    void setFVElimReg();
    void show();
    void showXv();
    void setContAccess(bool f);
    void initAnalyzeSpectrum();
    void analyzeSpectrum(const XafsSpectrum& s, const SuggestElm& sElm);
    void reAnalyzeSpectrum();
    void analyzeAndShowSpectrum(const XafsSpectrum& s, const SuggestElm& sElm);
    void setProgress(double perCent);
    void setLCFMode(int f);
    void setLCFAsOld(bool f);
    void setLCFRange(double fromEV, double toEV);
    void setLCFStd(int no, bool use, double dE, const QString& fname, const QString& isVic);
    void selectImage(int id);
    void setRaEnergy(double eng);
    void setRaFactor(double factor);
    void setDMutScaleMax(double max);
    void setDMutScaleMin(double min);
    void setRatioScaleMax(double max);
    void setRatioScaleMin(double min);
    void setFixedScale(bool f);
    void setUseUpperLimit(bool f);
    void setUpperLimitV(double v);
    void setNormalize(bool f);
    void setEnergyCorrection(bool f);
    void setTargetElements(const QString& elements);
    XafsView* xafsView();
    void updateFVMap();

private:
    struct Handed {
        XafsSpectrum s;
        SuggestElm sElm;
    };
    // What the requests of the spectrum in flight were sent with: answers write back to these
    // rows, whatever the form says by the time they come.
    struct InFlight {
        QList<QPointer<LCFReference>> lcfUsed; // the rows marked used, in row order
        QList<QPointer<ElemCtrl>> elemRows;
    };

    void setupGroups();
    void setupWorker();
    void setupConnections();
    void setupCorrelation();
    void setupMapProcessing();
    void loadMapFile(Analyzed2DRes& map, QLineEdit* nameField, const QString& fname);
    MapProcType mapProcType() const;
    ElemRowMatch findElemRows(const QString& name) const;
    void rebuildElems();
    void startSpectrum(const XafsSpectrum& s, const SuggestElm& sElm);
    void sendRequests(const XafsSpectrum& s, const SuggestElm& sElm);
    QList<LCFRefInput> lcfInputs();
    QList<ElemCondInput> elemInputs() const;
    int mainTargetIndex() const;
    void answered();
    void writeElemResults();
    ElemCtrl* shownElemRow() const;

    bool contAccess = false; // set only through setContAccess, which tells the worker too
    bool elemsRebuildDeferred = false; // newElems asked for during a run
    bool corRecalcDeferred = false; // recalcCorMap asked for during a run
    RequestGate<Handed> gate;
    InFlight inFlight;
    std::unique_ptr<ElementMarks> elemMarks; // the spectrum window's view of elemRows
};

// Registers what the analysis worker's requests carry (registerAnalysisMetaTypes) and the
// analyzer's own types under the names the rest of the application uses; none of the latter
// crosses a thread.
void registerAnalyzerMetaTypes();
