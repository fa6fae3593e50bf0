#include "analyzeproc.h"

#include "analysislog.h"

#include <QPointer>
#include <QThread>

#include <cmath>
#include <utility>

namespace
{

double shiftOf(const Spectrum& s)
{
    return s.shiftOn ? s.shift : 0.0;
}

// The shift search scans 2·range/step shifts per pass and divides the step by ten until it falls
// below minStep. A minimum step that is not positive, or a range or step that is not finite,
// would never end; a pass of absurdly many shifts would not end in practice. The answer must
// come either way, so such a search is not run.
bool shiftSearchEnds(double range, double step, double minStep)
{
    constexpr double maxShiftsPerPass = XafsSpectrum::MaxShiftsPerPass;
    if (!std::isfinite(range) || !std::isfinite(step) || !std::isfinite(minStep) || !(minStep > 0))
        return false;
    return !(step >= minStep) || range < 0 || range / step <= maxShiftsPerPass;
}

} // namespace

AnalyzeProc::AnalyzeProc(QObject* answerContext)
{
    if (answerContext)
        setAnswerContext(answerContext);
}

void AnalyzeProc::setAnswerContext(QObject* context)
{
    Q_ASSERT_X(thread() == QThread::currentThread() && context->thread() == QThread::currentThread(),
        "AnalyzeProc::setAnswerContext", "set the context before moving the worker to its thread");
    Q_ASSERT_X(!m_answerQueued, "AnalyzeProc::setAnswerContext", "the context is set once");
    m_answerQueued = true;
    // A connection to the context, not a pointer to it: Qt removes the connection and the
    // events it has queued when the context dies, so a dead requester is never written. The
    // worker itself is deleted on the context's thread, where this guard is read.
    connect(
        this, &AnalyzeProc::answerReady, context,
        [self = QPointer<AnalyzeProc>(this)](const std::function<void()>& deliver) {
            if (self)
                deliver();
        },
        Qt::QueuedConnection);
}

void AnalyzeProc::answer(std::function<void()> deliver)
{
    if (m_answerQueued)
        emit answerReady(deliver, QPrivateSignal());
    else
        deliver();
}

void AnalyzeProc::setContAccess(bool f)
{
    contAccess = f;
}

void AnalyzeProc::analyzeSpectrum0(const XafsSpectrum& s, const QList<LCFRefInput>& lcfrs0, XafsSpectrum* res,
    bool isMLCF, double sE0, double eE0, const SuggestElm& sElm)
{
    if (isMLCF)
        analyzeSpectrumByMLCF(s, lcfrs0, res, sE0, eE0, sElm);
    else if (lcfOld)
        analyzeSpectrumByLCF_Old(s, lcfrs0, res, sE0, eE0, sElm);
    else
        analyzeSpectrumByLCF(s, lcfrs0, res, sE0, eE0, sElm);
}

void AnalyzeProc::analyzeSpectrumByLCF(const XafsSpectrum& s, const QList<LCFRefInput>& lcfrs0,
    XafsSpectrum* res, double sE0, double eE0, const SuggestElm& sElm)
{
    runLcf(LcfKind::Lcf, s, lcfrs0, res, sE0, eE0, sElm);
}

void AnalyzeProc::analyzeSpectrumByLCF_Old(const XafsSpectrum& s, const QList<LCFRefInput>& lcfrs0,
    XafsSpectrum* res, double sE0, double eE0, const SuggestElm& sElm)
{
    runLcf(LcfKind::LcfOld, s, lcfrs0, res, sE0, eE0, sElm);
}

void AnalyzeProc::analyzeSpectrumByMLCF(const XafsSpectrum& s, const QList<LCFRefInput>& lcfrs0,
    XafsSpectrum* res, double sE0, double eE0, const SuggestElm& sElm)
{
    runLcf(LcfKind::Mlcf, s, lcfrs0, res, sE0, eE0, sElm);
}

void AnalyzeProc::runLcf(LcfKind kind, const XafsSpectrum& s, const QList<LCFRefInput>& refs,
    XafsSpectrum* res, double sE0, double eE0, const SuggestElm& sElm)
{
    LcfOutcome o = fitLinearCombination(kind, s, refs, sE0, eE0, sElm);
    lcfFrac = std::move(o.frac);
    lcfAmp = std::move(o.amp);
    z = o.z;
    answer([this, res, curve = std::move(o.curve), solved = o.solved, z = z]() mutable {
        if (res)
            *res = std::move(curve);
        if (solved)
            emit newZ(z);
        emit finished();
    });
}

void AnalyzeProc::analyzeSpectrumDEdge0(const XafsSpectrum& s, const SuggestElm& sElm, bool isMidPoint,
    double midRatio, const XafsSpectrum& ref, double cwRangeEV, double cwInitDEeV, double cwMinDEeV)
{
    if (isMidPoint) {
        // Exact equality on purpose: only the ratio the spectrum was analysed at reuses its edge.
        const double x = midRatio == s.midRatio ? s.midx : s.midPoint(midRatio);
        dEdge = x - s.eCorr - sElm.e0;
    } else {
        const double x = shiftSearchEnds(cwRangeEV, cwInitDEeV, cwMinDEeV)
            ? s.seekShift(ref, cwRangeEV, cwInitDEeV, cwMinDEeV)
            : 0.0;
        dEdge = x - s.eCorr;
    }
    answer([this, d = dEdge] {
        emit newDEdge(d);
        emit finished();
    });
}

void AnalyzeProc::analyzeSpectrumElems0(const XafsSpectrum& s, const QList<ElemCondInput>& elems,
    QList<double>* res0, int mainT, const ElemsBackground& aec)
{
    QList<double> rawJumps;
    ElemsResults r = analyzeElems(s, elems, mainT, aec, rawJumps);
    jump = std::move(r.jump);
    n = std::move(r.n);
    mp = std::move(r.mp);
    mm = std::move(r.mm);
    de = std::move(r.de);
    roi = std::move(r.roi);
    nroi = std::move(r.nroi);
    answer([this, res0, rawJumps = std::move(rawJumps)]() mutable {
        if (res0)
            *res0 = std::move(rawJumps);
        emit finishedAElems();
    });
}

void AnalyzeProc::analyzeSpectrumRA(const XafsSpectrum& s, double raFactor, double atEV)
{
    // atEV is a stored energy like every energy the requester sends; the lines were fitted on
    // stored energies less the shift, so they are read at atEV less the shift, once.
    const double e = atEV - shiftOf(s);
    const double pre = s.pre.valueAt(e);
    raJump = s.post.valueAt(e) - pre;
    raScaled = raJump * raFactor;
    raRest = pre - raScaled;
    answer([this] { emit finished(); });
}

void AnalyzeProc::analyzeSpectrumFV(
    const XafsSpectrum& s, const SuggestElm& se, double eStep, double elimReg, bool inRun)
{
    Q_UNUSED(eStep);
    Q_UNUSED(inRun);
    answer([this, fv = featureValueOf(s, se, elimReg)] { emit finishedAFV(fv); });
}

void AnalyzeProc::setLcfOld(bool f)
{
    lcfOld = f;
    qCDebug(lcAnalysis) << "lcf old flg" << (f ? "true" : "false");
}

void registerAnalysisMetaTypes()
{
    qRegisterMetaType<XafsSpectrum>("XafsSpectrum");
    qRegisterMetaType<SuggestElm>("SuggestElm");
    qRegisterMetaType<XafsSpectrum*>("XafsSpectrum*");
    qRegisterMetaType<FeatureValue>("FeatureValue");
    qRegisterMetaType<LCFRefInput>("LCFRefInput");
    qRegisterMetaType<QList<LCFRefInput>>("QList<LCFRefInput>");
    qRegisterMetaType<ElemCondInput>("ElemCondInput");
    qRegisterMetaType<QList<ElemCondInput>>("QList<ElemCondInput>");
    qRegisterMetaType<ElemsBackground>("ElemsBackground");
    qRegisterMetaType<QList<double>*>("QList<double>*");
}
