// Which result map is on display, and the colour scales of the maps.

#include "analyzer.h"

#include "elemctrl.h"
#include "fieldtext.h"
#include "lcfreference.h"

#include <QButtonGroup>

Analyzed2DRes* Analyzer::lcfRefMap(int refIndex, int mapIndex)
{
    if (refIndex < 0 || refIndex >= lcfRefs.size())
        return nullptr;
    const QList<Analyzed2DRes*>& maps = lcfRefs[refIndex]->maps;
    if (maps.isEmpty())
        return nullptr;
    return mapIndex >= 0 && mapIndex < maps.size() ? maps[mapIndex] : maps[0];
}

// The element row whose Show is checked, when any.
ElemCtrl* Analyzer::shownElemRow() const
{
    const QAbstractButton* shown = elemShowGroup ? elemShowGroup->checkedButton() : nullptr;
    for (ElemCtrl* row : elemRows) {
        if (shown && row->Show == shown)
            return row;
    }
    return nullptr;
}

// The choices apply in order, a later one replacing an earlier; the exclusive groups make at most
// one apply at each step. A reference row is recognised by its button, never by its id alone:
// rows added after construction share ids with the fixed display buttons.
Analyzed2DRes* Analyzer::currentResMap()
{
    Analyzed2DRes* res = nullptr;
    const QAbstractButton* checked = displayGroup->checkedButton();
    for (int i = 0; i < lcfRefs.size(); i++) {
        if (checked && lcfRefs[i]->Show == checked)
            res = lcfRefMap(i, SelDMut->isChecked() ? 0 : SelRatio->isChecked() ? 1 : 0);
    }
    if (ShowZ->isChecked())
        res = &zansaMap;
    if (ShowDEdge->isChecked())
        res = &dEdgeMap;
    if (ShowDMuT->isChecked() && dMutMap.imgValid)
        res = &dMutMap;
    if (ShowRest->isChecked() && restMap.imgValid)
        res = &restMap;
    if (ShowRatio->isChecked() && ratioMap.imgValid)
        res = &ratioMap;
    if (ShowResElemsA->isChecked() && !elemRows.isEmpty()) {
        ElemCtrl* e = shownElemRow();
        const auto rowMap = [&](QRadioButton* button, ElemMap kind) {
            if (e && button->isChecked())
                res = &e->maps[kind];
        };
        rowMap(ShowElemsDMut0, ElemMapJump);
        rowMap(ShowElemsDMutN, ElemMapRatio);
        if (ShowElemsCorrTh->isChecked())
            res = &elemsCorThMap;
        else if (ShowElemsCorr->isChecked())
            res = &elemsCorMap;
        rowMap(ShowElemsMutPlus, ElemMapMP);
        rowMap(ShowElemsMutMinus, ElemMapMM);
        rowMap(ShowElemsDE, ElemMapDE);
        rowMap(ShowElemsROI, ElemMapROI);
        rowMap(ShowElemsNROI, ElemMapNROI);
    }
    if (SelSumUp->isChecked())
        res = &sumUpMap;
    if (SelProcMaps->isChecked()) {
        if (ShowMap1->isChecked())
            res = &map1;
        if (ShowMap2->isChecked())
            res = &map2;
        if (ShowProcessedMap->isChecked())
            res = &processedMap;
    }
    return res;
}

// Each map operation regenerates the map's image, and the scale ones also set the colour bar's
// range: after this the bar holds the last map's range until the main window redisplays.
void Analyzer::colorScaleChanged()
{
    const bool fixed = FixedScale->isChecked();
    const double dMutMin = DMutScaleMin->text().toDouble();
    const double dMutMax = DMutScaleMax->text().toDouble();
    const double ratioMin = RatioScaleMin->text().toDouble();
    const double ratioMax = RatioScaleMax->text().toDouble();
    const bool useLimit = UseUpperLimit->isChecked();
    const double limit = UpperLimitV->text().toDouble();

    const auto apply = [&](Analyzed2DRes* map, double lo, double hi) {
        map->setFixedScale(fixed);
        map->setScale(lo, hi);
        map->setUpperLimit(useLimit, limit);
    };
    for (LCFReference* row : std::as_const(lcfRefs)) {
        if (row->maps.size() > 0)
            apply(row->maps[0], dMutMin, dMutMax);
        if (row->maps.size() > 1)
            apply(row->maps[1], ratioMin, ratioMax);
    }
    for (Analyzed2DRes* map : { &zansaMap, &dEdgeMap, &dMutMap, &restMap })
        apply(map, dMutMin, dMutMax);
    apply(&ratioMap, ratioMin, ratioMax);
    for (ElemCtrl* row : std::as_const(elemRows)) {
        for (Analyzed2DRes& map : row->maps)
            map.setFixedScale(fixed);
        for (Analyzed2DRes& map : row->maps)
            map.setScale(dMutMin, dMutMax);
        for (Analyzed2DRes& map : row->maps)
            map.setUpperLimit(useLimit, limit);
    }
    emit changedSelection();
}

void Analyzer::setFixedScale(bool f)
{
    FixedScale->setChecked(f);
    colorScaleChanged();
}

void Analyzer::setUseUpperLimit(bool f)
{
    UseUpperLimit->setChecked(f);
    colorScaleChanged();
}

void Analyzer::setUpperLimitV(double v)
{
    UpperLimitV->setText(fieldText(v));
    colorScaleChanged();
}

void Analyzer::selectedNewRef(int i)
{
    Q_UNUSED(i);
    emit changedSelection();
}
