// The road of every analysis: a spectrum handed in becomes one queued request per checked mode;
// the answers come back here, are shown when no run is in progress, and the last one of a
// spectrum brings finished().

#include "analyzer.h"

#include "aelemsconds.h"
#include "analyzerlog.h"
#include "elemctrl.h"
#include "fieldtext.h"
#include "lcfreference.h"
#include "referencefile.h"
#include "requestinputs.h"
#include "xafsview.h"

#include <QButtonGroup>

int Analyzer::requestsPerSpectrum() const
{
    if (!Sel2DA->isChecked())
        return 0;
    int n = 0;
    for (const QCheckBox* box : { Sel2DAMLCFA, Sel2DADEdgeA, Sel2DAElemA, Sel2DARAA, Sel2DFVA })
        n += box->isChecked() ? 1 : 0;
    return n;
}

void Analyzer::analyzeSpectrum(const XafsSpectrum& s, const SuggestElm& sElm)
{
    currentSElm = sElm;
    // One spectrum in flight: the worker's result members are read by the answers.
    if (gate.busy()) {
        gate.hold({ s, sElm });
        return;
    }
    startSpectrum(s, sElm);
}

void Analyzer::startSpectrum(const XafsSpectrum& s, const SuggestElm& sElm)
{
    switch (gate.start(requestsPerSpectrum(), contAccess)) {
    case RequestGate<Handed>::Start::Send:
        sendRequests(s, sElm);
        break;
    case RequestGate<Handed>::Start::PostFinished:
        // The run waits for finished(); emitted here it would start the next point inside this
        // call, and a run without requests would recurse point by point.
        QMetaObject::invokeMethod(
            this, [this] { emit finished(); }, Qt::QueuedConnection);
        break;
    case RequestGate<Handed>::Start::Nothing:
        break;
    }
}

void Analyzer::sendRequests(const XafsSpectrum& s, const SuggestElm& sElm)
{
    inFlight = InFlight();
    if (Sel2DAMLCFA->isChecked()) {
        const double from = LCFRange1->text().toDouble();
        const double to = LCFRange2->text().toDouble();
        emit analyzeSpectrum0(
            limitedSpectrumOf(s, from, to), lcfInputs(), &lcfFitSpectrum, MLCF->isChecked(), from, to, sElm);
    }
    if (Sel2DADEdgeA->isChecked()) {
        emit analyzeSpectrumDEdge0(
            s, sElm, isMidPoint, midRatio, dEdgeRef, 0.5 * cwFullRangeEV, cwInitDEeV, cwMinDEeV);
    }
    if (Sel2DAElemA->isChecked()) {
        inFlight.elemRows.reserve(elemRows.size());
        for (ElemCtrl* row : std::as_const(elemRows))
            inFlight.elemRows.append(row);
        emit analyzeSpectrumElems0(s, elemInputs(), &elemRes, mainTargetIndex(), AElemsCds->background());
    }
    if (Sel2DARAA->isChecked())
        emit analyzeSpectrumRA(s, raFactor, raAtEV);
    if (Sel2DFVA->isChecked())
        emit analyzeSpectrumFV(s, sElm, featureStepOf(fvEStep), fvElimReg, contAccess);
}

QList<LCFRefInput> Analyzer::lcfInputs()
{
    QList<LCFRefInput> refs;
    refs.reserve(lcfRefs.size());
    for (LCFReference* row : std::as_const(lcfRefs)) {
        refs.append(row->refInput());
        if (refs.last().used)
            inFlight.lcfUsed.append(row);
    }
    return refs;
}

QList<ElemCondInput> Analyzer::elemInputs() const
{
    QList<ElemCondInput> elems;
    elems.reserve(elemRows.size());
    for (const ElemCtrl* row : elemRows)
        elems.append(row->condInput());
    return elems;
}

int Analyzer::mainTargetIndex() const
{
    return mainTargetGroup ? mainTargetGroup->checkedId() : 0;
}

XafsSpectrum Analyzer::limitedSpectrum(const XafsSpectrum& spectrum) const
{
    return limitedSpectrumOf(spectrum, LCFRange1->text().toDouble(), LCFRange2->text().toDouble());
}

void Analyzer::reAnalyzeSpectrum()
{
    // During a run the worker belongs to the run's points.
    if (contAccess)
        return;
    analyzeSpectrum(currentSpectrum, currentSElm);
}

void Analyzer::analyzeAndShowSpectrum(const XafsSpectrum& s, const SuggestElm& sElm)
{
    currentSpectrum = s;
    if (contAccess)
        currentSElm = sElm;
    else
        analyzeSpectrum(currentSpectrum, sElm);
    spectrumView->setXafsSpectrum(currentSpectrum);
}

void Analyzer::initAnalyzeSpectrum()
{
    isMidPoint = DEdgeMidPoint->isChecked();
    midRatio = DEdgeMidRatio->text().toDouble();
    cwFullRangeEV = DEdgeCWFullRangeEV->text().toDouble();
    cwInitDEeV = DEdgeCWInitDEeV->text().toDouble();
    cwMinDEeV = DEdgeCWMinDEeV->text().toDouble();
    raFactor = RAFactor->text().toDouble();
    raAtEV = RAAtEV->text().toDouble();
}

void Analyzer::setFVEStep()
{
    fvEStep = FVeStep->text().toDouble();
}

void Analyzer::setFVElimReg()
{
    fvElimReg = FVElimReg->text().toDouble();
}

void Analyzer::selectedNewDEdgeCWFile(const QString& fname)
{
    // A file that fails leaves no comparison spectrum: a run comparing with the file is then
    // refused (prepareDEdgeRef) rather than compared with the file chosen before.
    const bool loaded = loadReference(dEdgeRef, fname);
    if (loaded)
        dEdgeRef.analyze(dEdgeRef.fitType);
    else
        qCWarning(lcAnalyzer) << "Can't load the comparison spectrum" << fname;
    DEdgeCWFileSelect->fileNameValid(loaded);
}

bool Analyzer::genDEdgeStep()
{
    const double w = DEdgeCWStepWeV->text().toDouble();
    const double step = DEdgeCWStepDEeV->text().toDouble();
    const double at = DEdgeCWStepAt->text().toDouble();
    Spectrum points;
    if (!makeStepPoints(at, w, step, points)) {
        qCWarning(lcAnalyzer).noquote() << "No comparison step made:" << stepPointsProblem(w, step);
        return false;
    }
    dEdgeRef = XafsSpectrum(points, QStringLiteral("DEdge Step"), 1, 0, SuggestElm());
    return true;
}

bool Analyzer::prepareDEdgeRef()
{
    const bool stepMade = !DEdgeCWStep->isChecked() || genDEdgeStep();
    if (DEdgeMidPoint->isChecked())
        return true;
    // Compared with nothing, every point's shift would come out as its absolute edge energy.
    return stepMade && !dEdgeRef.points.isEmpty();
}

void Analyzer::setContAccess(bool f)
{
    contAccess = f;
    QMetaObject::invokeMethod(
        proc, [p = proc, f] { p->setContAccess(f); }, Qt::QueuedConnection);
    // The correlation first: a rebuild discards the rows whose ratio maps it reads.
    if (!f && corRecalcDeferred)
        recalcCorMap();
    if (!f && elemsRebuildDeferred)
        rebuildElems();
}

void Analyzer::answered()
{
    switch (gate.answer()) {
    case RequestGate<Handed>::Answer::Outstanding:
        break;
    case RequestGate<Handed>::Answer::Finished:
        emit finished();
        break;
    case RequestGate<Handed>::Answer::StartWaiting: {
        // The spectrum in flight gets no finished(): whoever waits, waits for this one.
        const Handed h = gate.takeWaiting();
        startSpectrum(h.s, h.sElm);
        break;
    }
    case RequestGate<Handed>::Answer::Stray:
        qCDebug(lcAnalyzer) << "an answer came with no request outstanding";
        break;
    }
}

void Analyzer::analyze2DFinished()
{
    if (!contAccess)
        spectrumView->update();
    answered();
}

void Analyzer::analyze2DElemsFinished()
{
    if (!contAccess) {
        writeElemResults();
        calcCorrelation();
        spectrumView->update();
    }
    answered();
}

// Row i of the request gets entry i of each of the worker's lists, when both still exist.
void Analyzer::writeElemResults()
{
    const auto entry = [](const QList<double>& list, int i, double& to) {
        if (i >= list.size())
            return false;
        to = list[i];
        return true;
    };
    for (int i = 0; i < inFlight.elemRows.size(); i++) {
        ElemCtrl* row = inFlight.elemRows[i];
        if (!row || !elemRows.contains(row))
            continue;
        double v = 0;
        if (entry(proc->jump, i, row->dMut))
            row->DMuT->setText(fieldText(row->dMut));
        if (entry(proc->n, i, row->ratio))
            row->Ratio->setText(fieldText(row->ratio));
        entry(proc->mp, i, row->mp);
        entry(proc->mm, i, row->mm);
        if (entry(proc->de, i, v))
            row->DE->setText(fieldText(v));
        if (entry(proc->roi, i, v))
            row->setROI(v);
        if (entry(proc->nroi, i, v))
            row->setNROI(v);
    }
}

void Analyzer::analyze2DFVFinished(const FeatureValue& fv)
{
    fvSamples.last = fv;
    if (!contAccess) {
        FVdM->setText(fieldText(fv.height));
        FVdE12->setText(fieldText(fv.e2 - fv.e1));
        FVE2E1->setText(QStringLiteral("(%1-%2)").arg(fieldText(fv.e2), fieldText(fv.e1)));
        spectrumView->update();
    }
    answered();
}

void Analyzer::noticedNewZ(double z)
{
    DispZansa->setText(fieldText(z));
    if (contAccess)
        return;
    // The k-th row marked used when the request left, whatever the Use boxes say now.
    for (int k = 0; k < inFlight.lcfUsed.size(); k++) {
        LCFReference* row = inFlight.lcfUsed[k];
        if (!row)
            continue;
        if (k < proc->lcfFrac.size())
            row->setFraction(proc->lcfFrac[k]);
        if (k < proc->lcfAmp.size())
            row->setAmplitude(proc->lcfAmp[k]);
    }
}

void Analyzer::noticedNewDEdge(double dEdge)
{
    DispDEdge->setText(fieldText(dEdge));
}
