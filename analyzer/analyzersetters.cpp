// The setters the batch commands drive. Each writes the form as a user's edit would leave it,
// with typed arguments (the executor converts the texts). A line edit is written through its
// text, which runs no editingFinished slot; a setter that needs its slot runs it itself. Values
// with no button or row are ignored.

#include "analyzer.h"

#include "aelemsconds.h"
#include "elemctrl.h"
#include "elemrowlookup.h"
#include "fieldtext.h"
#include "lcfreference.h"

#include <QButtonGroup>

void Analyzer::setLCFStd(int no, bool use, double dE, const QString& fname, const QString& isVic)
{
    if (no < 0 || no >= lcfRefs.size())
        return;
    lcfRefs[no]->setStd(use, dE, fname, isVic);
}

void Analyzer::setLCFRange(double fromEV, double toEV)
{
    LCFRange1->setText(fieldText(fromEV));
    LCFRange2->setText(fieldText(toEV));
}

// Ids are the reference rows' indices, then the fixed display buttons from the number of rows
// at construction on. Rows added later share ids with the fixed buttons; the button added first
// wins, so a batch written for the four rows of a new window keeps its meaning (4 is ShowDEdge).
void Analyzer::selectImage(int id)
{
    const QList<QAbstractButton*> buttons = displayGroup->buttons();
    for (QAbstractButton* b : buttons) {
        if (displayGroup->id(b) == id) {
            b->setChecked(true);
            break;
        }
    }
    emit changedSelection();
}

void Analyzer::setRaEnergy(double eng)
{
    RAAtEV->setText(fieldText(eng));
}

void Analyzer::setRaFactor(double factor)
{
    RAFactor->setText(fieldText(factor));
}

void Analyzer::setDMutScaleMax(double max)
{
    DMutScaleMax->setText(fieldText(max));
    colorScaleChanged();
}

void Analyzer::setDMutScaleMin(double min)
{
    DMutScaleMin->setText(fieldText(min));
    colorScaleChanged();
}

void Analyzer::setRatioScaleMax(double max)
{
    RatioScaleMax->setText(fieldText(max));
    colorScaleChanged();
}

void Analyzer::setRatioScaleMin(double min)
{
    RatioScaleMin->setText(fieldText(min));
    colorScaleChanged();
}

void Analyzer::setDEdgeMidRatio(double v)
{
    DEdgeMidRatio->setText(fieldText(v));
}

void Analyzer::setDEdgeStepParams(double at, double w, double dE)
{
    DEdgeCWStepAt->setText(fieldText(at));
    DEdgeCWStepWeV->setText(fieldText(w));
    DEdgeCWStepDEeV->setText(fieldText(dE));
}

void Analyzer::setDEdgeCompParams(double range, double init, double min)
{
    DEdgeCWFullRangeEV->setText(fieldText(range));
    DEdgeCWInitDEeV->setText(fieldText(init));
    DEdgeCWMinDEeV->setText(fieldText(min));
}

namespace
{

// Checks button i of the list; nothing for an i outside it.
bool checkNth(std::initializer_list<QAbstractButton*> buttons, int i)
{
    if (i < 0 || i >= int(buttons.size()))
        return false;
    buttons.begin()[i]->setChecked(true);
    return true;
}

} // namespace

void Analyzer::selectDEdgeMode(int m)
{
    checkNth({ DEdgeMidPoint, DEdgeCompWith }, m);
}

void Analyzer::selectDEdgeCompTarget(int t)
{
    checkNth({ DEdgeCWFile, DEdgeCWStep }, t);
}

// Boxes are only checked here, never unchecked.
void Analyzer::selectAnalysisMode(int m)
{
    QAbstractButton* sub = nullptr;
    switch (m) {
    case 0:
        sub = Sel2DAMLCFA;
        break;
    case 1:
        sub = Sel2DARAA;
        break;
    case 2:
        sub = Sel2DAElemA;
        break;
    case 5:
        sub = Sel2DADEdgeA;
        break;
    case 3:
        SelSumUp->setChecked(true);
        return;
    case 4:
        SelProcMaps->setChecked(true);
        return;
    default:
        return;
    }
    Sel2DA->setChecked(true);
    sub->setChecked(true);
}

void Analyzer::setSubMode(int main, int k, bool f)
{
    if (main != 0)
        return;
    QCheckBox* const boxes[] = { Sel2DADEdgeA, Sel2DAMLCFA, Sel2DAElemA, Sel2DARAA, Sel2DFVA };
    if (k >= 0 && k < int(std::size(boxes)))
        boxes[k]->setChecked(f);
}

void Analyzer::selectMainMode(int m)
{
    checkNth({ Sel2DA, SelProcMaps }, m);
}

void Analyzer::selectImageType(int t)
{
    // A change of SelRatio runs colorScaleChanged through its toggled signal.
    checkNth({ SelRatio, SelDMut }, t);
}

int Analyzer::firstShownLCFRef() const
{
    for (int i = 0; i < lcfRefs.size(); i++) {
        if (lcfRefs[i]->Show->isChecked())
            return i;
    }
    return 0;
}

void Analyzer::setSortByANo(bool f)
{
    SortByANo->setChecked(f);
}

void Analyzer::setElemsPrePostDE(double v)
{
    for (ElemCtrl* row : std::as_const(elemRows))
        row->PrePostDE->setText(fieldText(v));
}

void Analyzer::selectElemsDispMode(int i)
{
    checkNth({ ShowElemsDMut0, ShowElemsDMutN, ShowElemsCorr, ShowElemsCorrTh, ShowElemsMutPlus,
                 ShowElemsMutMinus, ShowElemsDE, ShowElemsROI, ShowElemsNROI },
        i);
    emit changedSelection();
}

ElemRowMatch Analyzer::findElemRows(const QString& name) const
{
    QStringList names;
    names.reserve(elemRows.size());
    for (const ElemCtrl* row : elemRows)
        names.append(row->Name->text());
    return lookupElemRows(names, name);
}

void Analyzer::selectElemTarget(const QString& name)
{
    const int i = findElemRows(name).first();
    if (i < 0)
        return;
    elemRows[i]->MainTarget->setChecked(true);
    emit changedSelection();
}

// Announced only without a match by name, whether the index found a row or not.
void Analyzer::selectElemShow(const QString& name)
{
    const ElemRowMatch m = findElemRows(name);
    const int i = m.first();
    if (i >= 0)
        elemRows[i]->Show->setChecked(true);
    if (!m.matchedByName())
        emit changedSelection();
}

void Analyzer::setElemUse(const QString& name, bool f)
{
    const int i = findElemRows(name).first();
    if (i >= 0)
        elemRows[i]->Use->setChecked(f);
}

void Analyzer::setElemROI(const QString& name, double from, double to)
{
    for (int i : findElemRows(name).byName) {
        elemRows[i]->ROIs->setText(fieldText(from));
        elemRows[i]->ROIe->setText(fieldText(to));
    }
}

void Analyzer::setElemThDMut(const QString& name, double v)
{
    for (int i : findElemRows(name).byName)
        elemRows[i]->ThDMut->setText(fieldText(v));
}

void Analyzer::setElemNoNeg(const QString& name, bool f)
{
    for (int i : findElemRows(name).byName)
        elemRows[i]->NoNeg->setChecked(f);
}

void Analyzer::setBGVDMut(double v)
{
    AElemsCds->BGVDMut->setText(fieldText(v));
}

void Analyzer::setBGVDMutR(double v)
{
    AElemsCds->BGVDMutR->setText(fieldText(v));
}

void Analyzer::setBGVDE(double v)
{
    AElemsCds->BGVDE->setText(fieldText(v));
}

void Analyzer::setBGVROI(double v)
{
    AElemsCds->BGVROI->setText(fieldText(v));
}

void Analyzer::setBGVNROI(double v)
{
    AElemsCds->BGVNROI->setText(fieldText(v));
}
