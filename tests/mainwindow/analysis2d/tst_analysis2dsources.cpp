// What a 2D run reads of a real analyzer window through its port: its modes, its maps in the
// run's order, the reference rows in use and the results of a point.
#include "analysis2d.h"
#include "analyzer.h"
#include "analyzerport.h"
#include "elemctrl.h"
#include "elementtables.h"
#include "lcfreference.h"

#include <QStandardPaths>
#include <QTest>

// Checks what a 2D run reads from a live Analyzer through AnalyzerPort. Each test builds its own
// Analyzer, sets its checkboxes or stored values, wraps it in a port and compares the port's
// answers with the analyzer's own members, often by address. Qt runs initTestCase before the other
// slots, so its setup holds for every test.
class TestAnalysis2DSources final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Test mode keeps QStandardPaths files apart from the user's real locations.
        QStandardPaths::setTestModeEnabled(true);
        loadVictoreenTable();
    }

    void modes()
    {
        Analyzer a;
        const AnalyzerPort port(&a);
        a.Sel2DA->setChecked(true);
        // Clearing all five boxes first means only the two checked below can show up in the modes.
        for (QCheckBox* box : { a.Sel2DAMLCFA, a.Sel2DADEdgeA, a.Sel2DAElemA, a.Sel2DARAA, a.Sel2DFVA })
            box->setChecked(false);
        a.Sel2DAElemA->setChecked(true);
        a.Sel2DFVA->setChecked(true);
        RunModes m = port.runModes();
        QVERIFY(!m.lcf && !m.dEdge && m.elems && !m.ra && m.fv);
        a.SelProcMaps->setChecked(true); // the other main mode
        m = port.runModes();
        QVERIFY(!m.lcf && !m.dEdge && !m.elems && !m.ra && !m.fv);
    }

    // Two element rows: 16 maps, "a2d ElemsCor" at 14; the reference rows' maps kind-major.
    void maps()
    {
        Analyzer a;
        a.setTargetElements(QStringLiteral("Cu Fe"));
        // At least three reference rows, so indices n-1 and n fall in different kinds.
        while (a.lcfRefs.size() < 3)
            a.addNewRef();
        const AnalyzerPort port(&a);
        const MapSources src = port.mapSources();
        QCOMPARE(src.lcfRowMaps.size(), a.lcfRefs.size());
        QCOMPARE(src.elemRowMaps.size(), 2);
        RunMaps maps;
        // All five modes on, so every map group is prepared.
        RunModes all { true, true, true, true, true };
        prepareRunMaps(maps, all, src, AnalyzeCond());
        QCOMPARE(maps.elemMaps.size(), 16);
        QCOMPARE(maps.elemMaps[14]->name, QStringLiteral("a2d ElemsCor"));
        QCOMPARE(maps.elemMaps[15]->name, QStringLiteral("a2d ElemsCorTh"));
        // Element maps are kind-major too: index 0 is row 0's jump, 1 is row 1's jump, 2 is row
        // 0's ratio.
        QCOMPARE(maps.elemMaps[1].data(), &a.elemRows[1]->maps[ElemMapJump]);
        QCOMPARE(maps.elemMaps[2].data(), &a.elemRows[0]->maps[ElemMapRatio]);
        const int n = int(a.lcfRefs.size());
        QCOMPARE(maps.lcfMaps.size(), 2 * n);
        // With n rows, index n-1 is the last row's kind 0 and index n is row 0's kind 1.
        QCOMPARE(maps.lcfMaps[n - 1].data(), a.lcfRefMap(n - 1, 0));
        QCOMPARE(maps.lcfMaps[n].data(), a.lcfRefMap(0, 1));
        QCOMPARE(maps.zansa.data(), &a.zansaMap);
        QCOMPARE(maps.raRatioMap.data(), &a.ratioMap);
        QCOMPARE(maps.fv.data(), &a.fvMap);
        QCOMPARE(src.fvSamples, &a.fvSamples);
        // Rows without a loaded file take no part.
        QCOMPARE(port.lcfRowsInUse(), QList<bool>(n, false));
    }

    void results()
    {
        Analyzer a;
        a.proc->z = 0.25;
        a.proc->lcfAmp = { 1, 2 };
        a.proc->jump = { 3 };
        a.proc->nroi = { 4, 5 };
        a.proc->raRest = 6;
        a.correlation = 0.5;
        a.fvSamples.last = { 7, 1, 3 };
        const std::optional<PointResults> read = AnalyzerPort(&a).pointResults();
        QVERIFY(read);
        const PointResults& r = *read;
        QCOMPARE(r.z, 0.25);
        QCOMPARE(r.lcfAmp, (QList<double> { 1, 2 }));
        QCOMPARE(r.elems.jump, QList<double> { 3 });
        QCOMPARE(r.elems.nroi, (QList<double> { 4, 5 }));
        QCOMPARE(r.raRest, 6.0);
        QCOMPARE(r.correlation, 0.5);
        // corTh is left at its default, so this only checks that it is passed through.
        QCOMPARE(r.corThreshold, a.corTh);
        // The height is the first entry of the last sample, here 7.
        QCOMPARE(r.featureValue.height, 7.0);
    }
};

QTEST_MAIN(TestAnalysis2DSources)
#include "tst_analysis2dsources.moc"
