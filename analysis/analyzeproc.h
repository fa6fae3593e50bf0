#pragma once

#include "elemsanalysis.h"
#include "featurevalue.h"
#include "lcffit.h"
#include "xafsspectrum.h"

#include <QList>
#include <QObject>

// The analysis worker: lives on its own thread and analyses one spectrum per queued request.
// Every request ends with exactly one completion signal (finished, finishedAElems or
// finishedAFV), whatever its data. The result members are written here and read by the
// requester only in the slot that receives the completion signal.
// Each answer goes back as one event to the thread of the requester (the object whose signal
// carried the request): there the result objects named in the request (the fitted curve behind
// res, the jump list behind res0) are assigned and the answer signals are emitted, so a paint
// on that thread never meets a list half rewritten, and one request costs one event each way.
// Those objects must belong to the requester's thread. A request without a sending object, such
// as a direct call, is answered at once on the calling thread.
class AnalyzeProc final : public QObject
{
    Q_OBJECT

public:
    AnalyzeProc() = default;
    ~AnalyzeProc() override = default;

    bool contAccess = false; // a two-dimensional run is in progress; no result depends on it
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
        const XafsSpectrum& s, const SuggestElm& se, double eStep, double elimReg, bool contAccess);
    void setLcfOld(bool f);

private:
    void runLcf(LcfKind kind, const XafsSpectrum& s, const QList<LCFRefInput>& refs, XafsSpectrum* res,
        double sE0, double eE0, const SuggestElm& sElm);
    template <typename F> void answer(F&& deliver);
};

// Registers every type that crosses to and from the worker in queued signals; call once before
// the first request.
void registerAnalysisMetaTypes();
