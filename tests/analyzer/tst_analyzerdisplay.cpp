// The map on display and the colour scales of the maps.

#include "analyzer.h"
#include "colormapping.h"
#include "colortables.h"
#include "elemctrl.h"
#include "lcfreference.h"

#include <QButtonGroup>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

namespace
{

// Gives a map an area and one value, so that it holds a valid image.
void fill(Analyzed2DRes& map)
{
    // The condition sets the map's size before data goes in; setData then writes one point and
    // genImg builds the image, after which currentResMap can return this map instead of nullptr,
    // as fixedMaps relies on.
    AnalyzeCond ac;
    ac.set(4, 4, 0, 0, QRectF(0, 0, 4, 4), -1, -1);
    map.setAnalyzeCond(ac);
    map.setData(1, 1, 0, 0, 0.5);
    map.genImg();
}

void uncheckAll(QButtonGroup* g)
{
    // An exclusive group will not let its checked button be unchecked, so exclusivity is switched
    // off for the loop and back on after, leaving no button checked.
    g->setExclusive(false);
    for (QAbstractButton* b : g->buttons())
        b->setChecked(false);
    g->setExclusive(true);
}

} // namespace

class TestAnalyzerDisplay final : public QObject
{
    Q_OBJECT

    std::unique_ptr<Analyzer> a;

private slots:
    // Test mode keeps QStandardPaths lookups made by the window out of the user's real locations.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // A new window for each test, so a selection made in one test never carries into the next;
    // cleanup destroys it before the next init.
    void init() { a = std::make_unique<Analyzer>(); }
    void cleanup() { a.reset(); }

    void afterConstruction()
    {
        QCOMPARE(a->currentResMap(), &a->dEdgeMap);
        QCOMPARE(a->dEdgeMap.name, QStringLiteral("a2d dEdge"));
        QCOMPARE(a->zansaMap.name, QStringLiteral("a2d Zansa"));
        QCOMPARE(a->ratioMap.name, QStringLiteral("a2d Rati"));
        QCOMPARE(a->sumUpMap.name, QStringLiteral("Sum Up Img"));
        QCOMPARE(a->map1.name, QStringLiteral("E-Shift Map 1"));
    }

    void referenceRowMaps()
    {
        QSignalSpy changed(a.get(), &Analyzer::changedSelection);
        a->lcfRefs[1]->Show->click();
        QCOMPARE(changed.count(), 1);
        // With the default DMut image type a reference row shows its maps[0]; choosing Ratio
        // switches the same row to maps[1].
        QCOMPARE(a->currentResMap(), a->lcfRefs[1]->maps[0]);
        a->SelRatio->setChecked(true);
        QCOMPARE(a->currentResMap(), a->lcfRefs[1]->maps[1]);
        // Kind 1 picks maps[1], and every other kind, 2 and -1 included, falls back to maps[0]; a
        // row outside 0..3 gives nullptr until addNewRef makes row 4.
        QCOMPARE(a->lcfRefMap(1, 0), a->lcfRefs[1]->maps[0]);
        QCOMPARE(a->lcfRefMap(1, 1), a->lcfRefs[1]->maps[1]);
        QCOMPARE(a->lcfRefMap(1, 2), a->lcfRefs[1]->maps[0]);
        QCOMPARE(a->lcfRefMap(1, -1), a->lcfRefs[1]->maps[0]);
        QCOMPARE(a->lcfRefMap(-1, 0), nullptr);
        QCOMPARE(a->lcfRefMap(4, 0), nullptr);
        a->addNewRef();
        QCOMPARE(a->lcfRefMap(4, 1), a->lcfRefs[4]->maps[1]);
    }

    // The fifth row's Show and ShowDEdge share id 4: the checked button decides.
    void sharedIds()
    {
        a->addNewRef();
        QCOMPARE(a->displayGroup->id(a->lcfRefs[4]->Show), a->displayGroup->id(a->ShowDEdge));
        // Because the ids collide, the window must go by which button is checked: Show picks row
        // 4's map, ShowDEdge the dEdge map.
        a->lcfRefs[4]->Show->click();
        QCOMPARE(a->currentResMap(), a->lcfRefs[4]->maps[0]);
        a->ShowDEdge->click();
        QCOMPARE(a->currentResMap(), &a->dEdgeMap);
        a->lcfRefs[0]->Show->click();
        QCOMPARE(a->currentResMap(), a->lcfRefs[0]->maps[0]);
    }

    void fixedMaps()
    {
        a->addNewRef();
        a->addNewRef();
        a->ShowZ->click();
        QCOMPARE(a->currentResMap(), &a->zansaMap);
        for (QRadioButton* b : { a->ShowDMuT, a->ShowRest, a->ShowRatio }) {
            b->click();
            // Each of the three buttons checks its own map, and none has an image yet, so each
            // click in turn gives nullptr.
            QCOMPARE(a->currentResMap(), nullptr); // no residual-absorption image yet
        }
        // ShowRatio is still the checked button, so filling ratioMap alone makes it the current
        // map without another click.
        fill(a->ratioMap);
        QCOMPARE(a->currentResMap(), &a->ratioMap);
        fill(a->dMutMap);
        a->ShowDMuT->click();
        QCOMPARE(a->currentResMap(), &a->dMutMap);
        fill(a->restMap);
        a->ShowRest->click();
        QCOMPARE(a->currentResMap(), &a->restMap);
        // SelSumUp belongs to the same display group, so clicking it takes over from ShowRest.
        a->SelSumUp->click();
        QCOMPARE(a->currentResMap(), &a->sumUpMap);
    }

    void processedMapsWin()
    {
        a->SelSumUp->click();
        a->SelProcMaps->setChecked(true);
        // Process Maps mode takes precedence over the sum-up choice; the Map1 and Map2 buttons
        // then each emit changedSelection once, two in all.
        QCOMPARE(a->currentResMap(), &a->processedMap);
        QSignalSpy changed(a.get(), &Analyzer::changedSelection);
        a->ShowMap1->click();
        QCOMPARE(a->currentResMap(), &a->map1);
        a->ShowMap2->click();
        QCOMPARE(a->currentResMap(), &a->map2);
        QCOMPARE(changed.count(), 2);
    }

    void elementMaps_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("kind"); // -1 elemsCorMap, -2 elemsCorThMap
        QTest::newRow("dMut") << QStringLiteral("ShowElemsDMut0") << int(ElemMapJump);
        QTest::newRow("N") << QStringLiteral("ShowElemsDMutN") << int(ElemMapRatio);
        QTest::newRow("correlation") << QStringLiteral("ShowElemsCorr") << -1;
        QTest::newRow("thresholded") << QStringLiteral("ShowElemsCorrTh") << -2;
        QTest::newRow("Mut+") << QStringLiteral("ShowElemsMutPlus") << int(ElemMapMP);
        QTest::newRow("Mut-") << QStringLiteral("ShowElemsMutMinus") << int(ElemMapMM);
        QTest::newRow("dE") << QStringLiteral("ShowElemsDE") << int(ElemMapDE);
        QTest::newRow("ROI") << QStringLiteral("ShowElemsROI") << int(ElemMapROI);
        QTest::newRow("N.ROI") << QStringLiteral("ShowElemsNROI") << int(ElemMapNROI);
    }
    void elementMaps()
    {
        QFETCH(QString, button);
        QFETCH(int, kind);
        auto* b = a->findChild<QRadioButton*>(button);
        QVERIFY(b);
        // ShowResElemsA selects the element display; the fetched button then picks which kind of
        // element map.
        a->ShowResElemsA->click();
        b->click();
        // No element row: the element choice does not apply.
        QCOMPARE(a->currentResMap(), nullptr);

        a->setTargetElements(QStringLiteral("Fe Cu"));
        a->elemRows[1]->Show->click();
        // Plain kinds index the shown row's maps by their ElemMap value; the two correlation kinds
        // are maps of the whole window, not of a row.
        Analyzed2DRes* expected = kind == -1 ? &a->elemsCorMap
            : kind == -2                     ? &a->elemsCorThMap
                                             : &a->elemRows[1]->maps[kind];
        QCOMPARE(a->currentResMap(), expected);

        // No row shown: the correlation maps still are.
        uncheckAll(a->elemShowGroup);
        QCOMPARE(a->currentResMap(), kind < 0 ? expected : nullptr);
    }

    void elementClicksAnnounce()
    {
        a->setTargetElements(QStringLiteral("Fe Cu"));
        QSignalSpy changed(a.get(), &Analyzer::changedSelection);
        // The element kind button and the row's Show button each emit changedSelection once.
        a->ShowElemsDE->click();
        a->elemRows[1]->Show->click();
        QCOMPARE(changed.count(), 2);
    }

    void colourScales()
    {
        ColorMapping bar;
        // The window writes the scale range into theColorBar; it points at this local bar only for
        // the test and is set back to nullptr at the end, before the bar is destroyed.
        theColorBar = &bar;
        a->setTargetElements(QStringLiteral("Cu"));
        a->RatioScaleMax->setText(QStringLiteral("2"));
        a->DMutScaleMin->setText(QStringLiteral("-1"));
        a->DMutScaleMax->setText(QStringLiteral("3"));
        QSignalSpy changed(a.get(), &Analyzer::changedSelection);
        a->FixedScale->setChecked(true); // toggled: colorScaleChanged
        QCOMPARE(changed.count(), 1);

        const auto scaled = [](const Analyzed2DRes* m, double lo, double hi) {
            // Exact equality holds because every bound comes from a short decimal text such as "2"
            // or "-1".
            return m->fixedScale && m->scaleMin == lo && m->scaleMax == hi;
        };
        for (LCFReference* row : std::as_const(a->lcfRefs)) {
            // DMut bounds (-1 to 3) go to each maps[0] and the dEdge-like maps; Ratio bounds, the
            // default minimum "0.0" and the maximum 2, go to each maps[1] and ratioMap.
            QVERIFY(scaled(row->maps[0], -1, 3));
            QVERIFY(scaled(row->maps[1], 0, 2));
        }
        for (const Analyzed2DRes* m : { &a->zansaMap, &a->dEdgeMap, &a->dMutMap, &a->restMap })
            QVERIFY2(scaled(m, -1, 3), qPrintable(m->name));
        QVERIFY(scaled(&a->ratioMap, 0, 2));
        for (const Analyzed2DRes& m : a->elemRows[0]->maps)
            QVERIFY(scaled(&m, -1, 3));
        // Not handled.
        for (const Analyzed2DRes* m : { &a->elemsCorMap, &a->elemsCorThMap, &a->fvMap, &a->sumUpMap, &a->map1,
                 &a->map2, &a->processedMap })
            QVERIFY2(!m->fixedScale && m->scaleMin == 1e300, qPrintable(m->name));
        // The bar holds the range of the last map handled, an element map.
        QCOMPARE(bar.valueMin(), -1.0);
        QCOMPARE(bar.valueMax(), 3.0);

        a->UseUpperLimit->setChecked(true);
        // setUpperLimitV writes the field text and passes the value to each map, element maps
        // included.
        a->setUpperLimitV(12.5);
        QCOMPARE(a->UpperLimitV->text(), QStringLiteral("12.5"));
        for (const Analyzed2DRes* m :
            { a->lcfRefs[0]->maps[1], &a->zansaMap, &a->ratioMap, &a->elemRows[0]->maps[6] })
            QVERIFY(m->useLimit && m->limitVal == 12.5);
        a->setUseUpperLimit(false);
        QVERIFY(!a->zansaMap.useLimit);
        // setFixedScale(false) unchecks the box and clears the flag on the maps as well.
        a->setFixedScale(false);
        QVERIFY(!a->FixedScale->isChecked() && !a->ratioMap.fixedScale);

        // Each line edit finishing its edit applies the scales again.
        const int before = int(changed.count());
        for (QLineEdit* e :
            { a->DMutScaleMax, a->DMutScaleMin, a->RatioScaleMax, a->RatioScaleMin, a->UpperLimitV })
            emit e->editingFinished();
        a->SelRatio->setChecked(true);
        // Five editingFinished signals and the SelRatio toggle give six changedSelection
        // emissions.
        QCOMPARE(changed.count(), before + 6);
        theColorBar = nullptr;
    }
};

// QTEST_MAIN creates the application object the Analyzer window and its views need.
QTEST_MAIN(TestAnalyzerDisplay)
#include "tst_analyzerdisplay.moc"
