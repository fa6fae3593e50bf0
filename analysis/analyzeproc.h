#pragma once

#include "elemsanalysis.h"
#include "featurevalue.h"
#include "lcffit.h"
#include "xafsspectrum.h"

#include <QList>
#include <QObject>

#include <atomic>
#include <functional>

// The analysis worker: lives on its own thread and analyses one spectrum per queued request.
// Every request ends with exactly one completion signal (finished, finishedAElems or
// finishedAFV), whatever its data. The result members are written here and read by the
// requester only in the slot that receives the completion signal.
//
// Answers go to the answer context, an object the owner names before it moves the worker to
// its thread (normally the requester itself, on the GUI thread). Each answer travels as one
// queued event to the context's thread: there the result objects named in the request (the
// fitted curve behind res, the jump list behind res0) are assigned and the answer signals are
// emitted, so a paint on that thread never meets a list half rewritten. The result objects
// must belong to the context's thread and live as long as the context. When the context is
// destroyed, Qt drops its pending answers with it: nothing is written and nothing emitted.
// Without a context (a worker used directly, without a thread) answers are delivered at once
// on the calling thread.
//
// Teardown (WorkerThread does it): quit the thread, wait for it, then delete the worker on the
// owner's thread, which must be the context's thread; an answer still queued then is dropped.
class AnalyzeProc final : public QObject
{
    Q_OBJECT

public:
    // The context must live on the calling thread; it cannot change once the worker runs.
    explicit AnalyzeProc(QObject* answerContext = nullptr);
    ~AnalyzeProc() override = default;

    // Sets the answer context; call before moveToThread, at most once.
    void setAnswerContext(QObject* context);

    // A two-dimensional run is in progress; no result depends on it. Atomic: the main window
    // writes it on the GUI thread while the worker may read it.
    std::atomic<bool> contAccess { false };
    double z = 0; // residual of the last LCF or MLCF fit
    double dEdge = 0; // edge shift of the last edge-position request
    QList<double> lcfFrac; // one entry per used reference row, in row order
    QList<double> lcfAmp;
    // The seven element lists, one entry per element row.
    QList<double> jump;
    QList<double> n;
    QList<double> mp;
    QList<double> mm;
    QList<double> de;
    QList<double> roi;
    QList<double> nroi;
    bool lcfOld = false; // LCF requests run the old variant
    double raJump = 0; // residual absorption: edge jump at the chosen energy
    double raScaled = 0; // raJump times the factor
    double raRest = 0; // pre-edge value less raScaled

signals:
    void finished();
    void finishedAElems();
    void finishedAFV(FeatureValue fv);
    void newZ(double z);
    void newDEdge(double dEdge);
    // Internal: carries one answer to the answer context's thread.
    void answerReady(const std::function<void()>& deliver, QPrivateSignal);

public slots:
    void setContAccess(bool f);
    void analyzeSpectrum0(const XafsSpectrum& s, const QList<LCFRefInput>& lcfrs0, XafsSpectrum* res,
        bool isMLCF, double sE0, double eE0, const SuggestElm& sElm);
    void analyzeSpectrumByLCF(const XafsSpectrum& s, const QList<LCFRefInput>& lcfrs0, XafsSpectrum* res,
        double sE0, double eE0, const SuggestElm& sElm);
    void analyzeSpectrumByLCF_Old(const XafsSpectrum& s, const QList<LCFRefInput>& lcfrs0, XafsSpectrum* res,
        double sE0, double eE0, const SuggestElm& sElm);
    void analyzeSpectrumByMLCF(const XafsSpectrum& s, const QList<LCFRefInput>& lcfrs0, XafsSpectrum* res,
        double sE0, double eE0, const SuggestElm& sElm);
    void analyzeSpectrumDEdge0(const XafsSpectrum& s, const SuggestElm& sElm, bool isMidPoint,
        double midRatio, const XafsSpectrum& ref, double cwRangeEV, double cwInitDEeV, double cwMinDEeV);
    void analyzeSpectrumElems0(const XafsSpectrum& s, const QList<ElemCondInput>& elems, QList<double>* res0,
        int mainT, const ElemsBackground& aec);
    void analyzeSpectrumRA(const XafsSpectrum& s, double raFactor, double atEV);
    void analyzeSpectrumFV(
        const XafsSpectrum& s, const SuggestElm& se, double eStep, double elimReg, bool inRun);
    void setLcfOld(bool f);

private:
    void runLcf(LcfKind kind, const XafsSpectrum& s, const QList<LCFRefInput>& refs, XafsSpectrum* res,
        double sE0, double eE0, const SuggestElm& sElm);
    void answer(std::function<void()> deliver);

    bool m_answerQueued = false; // an answer context is set
};

// Registers every type that crosses to and from the worker in queued signals; call once before
// the first request.
void registerAnalysisMetaTypes();
