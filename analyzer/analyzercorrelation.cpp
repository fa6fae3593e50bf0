// The correlation of the element rows' ratios with their standard ratios: for the spectrum just
// analysed (shown in ElemsCorrelation) and for every point of the last 2D run (the two
// correlation maps).

#include "analyzer.h"

#include "analyzerlog.h"
#include "correlation.h"
#include "elemctrl.h"
#include "fieldtext.h"

#include <QVarLengthArray>

void Analyzer::setupCorrelation()
{
    corGuard = false;
    setCorTh(0.999);
    connect(SetSTD, &QPushButton::clicked, this, &Analyzer::setElemsStd);
    connect(CorTh, &QLineEdit::editingFinished, this, &Analyzer::newCorTh);
    connect(ReCalcCor, &QPushButton::clicked, this, &Analyzer::recalcCorMap);
    connect(this, &Analyzer::setNewCorrelation, this, &Analyzer::setCorrelation);
}

void Analyzer::calcCorrelation()
{
    if (elemRows.isEmpty())
        return;
    QVarLengthArray<double, 16> r, s;
    for (const ElemCtrl* row : std::as_const(elemRows)) {
        if (!row->Use->isChecked())
            continue;
        r.append(row->ratio);
        s.append(row->stdRatio);
    }
    // Undefined (no used row, all ratios or standards 0): the shown correlation stays.
    if (const std::optional<double> c = cosineCorrelation(r.constData(), s.constData(), int(r.size())))
        emit setNewCorrelation(*c);
}

void Analyzer::setCorrelation(double cor)
{
    correlation = cor;
    if (corGuard)
        return;
    corGuard = true;
    ElemsCorrelation->setText(fieldText(cor));
    const bool above = cor > corTh;
    if (above != corAbove) {
        ElemsCorrelation->setStyleSheet(correlationStyleSheet(above));
        corAbove = above;
    }
    corGuard = false;
}

void Analyzer::setCorTh(double v)
{
    CorTh->setText(fieldText(v));
    corTh = v;
    // The colour of ElemsCorrelation waits for the next correlation.
    recalcCorMap();
}

void Analyzer::newCorTh()
{
    setCorTh(CorTh->text().toDouble());
}

void Analyzer::setElemsStd()
{
    for (ElemCtrl* row : std::as_const(elemRows))
        row->setStd();
    recalcCorMap();
}

void Analyzer::recalcCorMap()
{
    // During a run the ratio maps are still being written and the run writes the correlation
    // maps itself: the recalculation waits for the run's end (setContAccess).
    if (contAccess) {
        corRecalcDeferred = true;
        qCDebug(lcAnalyzer) << "correlation maps recalculated at the end of the run";
        return;
    }
    corRecalcDeferred = false;

    QList<CorrelationRow> used;
    for (const ElemCtrl* row : std::as_const(elemRows)) {
        if (row->Use->isChecked())
            used.append({ &row->maps[ElemMapRatio], row->stdRatio });
    }
    fillCorrelationMaps(elemsCorMap.area, used, !elemRows.isEmpty(), corTh, elemsCorMap, elemsCorThMap,
        [this](const QString& progress) { Progress->setText(progress); });
    setProgress(100);
    elemsCorMap.genImg();
    elemsCorThMap.genImg();
    emit changedSelection();
}
