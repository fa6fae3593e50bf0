/*
 * Answers the main window's workflows from the analyzer window's widgets and members, reached
 * through a QPointer that turns null when the window is destroyed. Each method tests that pointer
 * first: reads then fall back to empty lists, null maps, false or 0, and commands are dropped. The
 * window is given at construction or later through attach, which also accepts null to detach.
 */
#include "analyzerport.h"

#include "analyzer.h"
#include "analyzerlog.h"
#include "elemctrl.h"
#include "lcfreference.h"

AnalyzerPort::AnalyzerPort(Analyzer* window)
    : window(window)
{
}

void AnalyzerPort::attach(Analyzer* w)
{
    window = w;
}

RunModes AnalyzerPort::runModes() const
{
    RunModes m;
    const Analyzer* a = window;
    // Without the main mode every box reads as false, whatever is checked, matching
    // requestsPerSpectrum's 0.
    if (!a || !a->Sel2DA->isChecked())
        return m;
    m.lcf = a->Sel2DAMLCFA->isChecked();
    m.dEdge = a->Sel2DADEdgeA->isChecked();
    m.elems = a->Sel2DAElemA->isChecked();
    m.ra = a->Sel2DARAA->isChecked();
    m.fv = a->Sel2DFVA->isChecked();
    return m;
}

int AnalyzerPort::requestsPerSpectrum() const
{
    return window ? window->requestsPerSpectrum() : 0;
}

MapSources AnalyzerPort::mapSources() const
{
    MapSources s;
    Analyzer* a = window;
    if (!a)
        return s;
    // The window's count replaces the struct's default of 2.
    s.lcfKinds = a->mapsPerRef;
    for (int j = 0; j < a->lcfRefs.size(); j++) {
        QList<Analyzed2DRes*> kinds;
        for (int k = 0; k < a->mapsPerRef; k++)
            kinds.append(a->lcfRefMap(j, k));
        s.lcfRowMaps.append(kinds);
    }
    s.zansa = &a->zansaMap;
    s.dEdge = &a->dEdgeMap;
    for (ElemCtrl* row : std::as_const(a->elemRows)) {
        QList<Analyzed2DRes*> kinds;
        // These point into the row's own map array, so they go stale when a rebuild discards the
        // row.
        for (Analyzed2DRes& m : row->maps)
            kinds.append(&m);
        s.elemRowMaps.append(kinds);
    }
    s.elemsCor = &a->elemsCorMap;
    s.elemsCorTh = &a->elemsCorThMap;
    s.raDMut = &a->dMutMap;
    s.raRest = &a->restMap;
    s.raRatio = &a->ratioMap;
    s.fv = &a->fvMap;
    s.fvSamples = &a->fvSamples;
    return s;
}

QList<bool> AnalyzerPort::lcfRowsInUse() const
{
    QList<bool> used;
    if (!window)
        return used;
    used.reserve(window->lcfRefs.size());
    for (const LCFReference* row : std::as_const(window->lcfRefs))
        used.append(row->takesPartInFit());
    return used;
}

Analyzed2DRes* AnalyzerPort::currentResMap() const
{
    return window ? window->currentResMap() : nullptr;
}

Analyzed2DRes* AnalyzerPort::lcfRefMap(int row, int kind) const
{
    return window ? window->lcfRefMap(row, kind) : nullptr;
}

Analyzed2DRes* AnalyzerPort::sumUpMap() const
{
    return window ? &window->sumUpMap : nullptr;
}

int AnalyzerPort::firstShownLCFRef() const
{
    return window ? window->firstShownLCFRef() : 0;
}

FVSamples* AnalyzerPort::fvSamples() const
{
    return window ? &window->fvSamples : nullptr;
}

XafsView* AnalyzerPort::spectrumWindow() const
{
    return window ? window->xafsView() : nullptr;
}

bool AnalyzerPort::rendersWhileRunning() const
{
    return window && window->DispOnTime->isChecked();
}

bool AnalyzerPort::runInProgress() const
{
    return window && window->inRun();
}

void AnalyzerPort::setRunInProgress(bool f)
{
    // Only a change reaches the worker and runs the rebuilds deferred during the run.
    if (window && window->inRun() != f)
        window->setContAccess(f);
}

bool AnalyzerPort::prepareDEdgeRef()
{
    // Without a window the run start is refused, as it is for a missing reference.
    return window && window->prepareDEdgeRef();
}

void AnalyzerPort::initAnalyzeSpectrum()
{
    if (window)
        window->initAnalyzeSpectrum();
}

void AnalyzerPort::setProgress(double perCent)
{
    if (window)
        window->setProgress(perCent);
}

void AnalyzerPort::showProgress(const QString& text)
{
    // Writes the window's Progress text directly, without touching the percentage.
    if (window)
        window->Progress->setText(text);
}

void AnalyzerPort::updateFVMap()
{
    if (window)
        window->updateFVMap();
}

void AnalyzerPort::analyzeSpectrum(const XafsSpectrum& s, const SuggestElm& sElm)
{
    if (window)
        window->analyzeSpectrum(s, sElm);
}

void AnalyzerPort::analyzeAndShowSpectrum(const XafsSpectrum& s, const SuggestElm& sElm)
{
    if (window)
        window->analyzeAndShowSpectrum(s, sElm);
}

int AnalyzerPort::outstandingRequests() const
{
    return window ? window->pendingCount() : 0;
}

std::optional<PointResults> AnalyzerPort::pointResults() const
{
    const Analyzer* a = window;
    if (!a)
        return std::nullopt;
    // Checked before any field is copied, so a refused read returns nothing partial.
    if (a->pendingCount() > 0) {
        qCWarning(lcAnalyzer) << "Point results read while" << a->pendingCount()
                              << "requests are outstanding: not recorded";
        return std::nullopt;
    }
    PointResults r;
    // Without a worker the per-point fields keep their defaults, while the analyzer's own values
    // below are still filled.
    if (const AnalyzeProc* p = a->proc) {
        r.z = p->z;
        r.dEdge = p->dEdge;
        r.lcfFrac = p->lcfFrac;
        r.lcfAmp = p->lcfAmp;
        r.elems = ElemsResults { p->jump, p->n, p->mp, p->mm, p->de, p->roi, p->nroi };
        r.raJump = p->raJump;
        r.raRest = p->raRest;
    }
    r.correlation = a->correlation;
    r.corThreshold = a->corTh;
    // Set by every feature-value answer, so this is the last one received, in a run or not.
    r.featureValue = a->fvSamples.last;
    return r;
}
