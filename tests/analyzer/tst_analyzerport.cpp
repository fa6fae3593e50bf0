// The analyzer window as the main window's workflows see it, through its port: a point's
// results are read only once every answer of it is in, and a port without its window answers
// as an empty one.

#include "analyzer.h"
#include "analyzerfixture.h"
#include "analyzerport.h"
#include "elementtables.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <memory>
#include <optional>

class TestAnalyzerPort final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QLoggingCategory::setFilterRules(QStringLiteral("plomvexard.analyzer.warning=true"));
        loadVictoreenTable();
    }

    // A point of a run with two requests: while they are outstanding the worker's members still
    // hold the point before, so the read is refused aloud; once finished() came, it is the
    // point's own answers, read without a word.
    void resultsWaitForTheAnswers()
    {
        Analyzer a;
        selectModes(a, { a.Sel2DADEdgeA, a.Sel2DARAA });
        AnalyzerPort port(&a);
        QSignalSpy finished(&a, &Analyzer::finished);
        port.setRunInProgress(true);
        port.initAnalyzeSpectrum();
        port.analyzeSpectrum(edgeSpectrum(9000), SuggestElm());
        QCOMPARE(port.outstandingRequests(), 2);
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(QStringLiteral("^Point results read while 2 requests are outstanding")));
        QVERIFY(!port.pointResults());

        QVERIFY(finished.wait());
        QCOMPARE(port.outstandingRequests(), 0);
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        const std::optional<PointResults> r = port.pointResults();
        QVERIFY(r);
        // Both answers are in: the edge shift and the residual absorption.
        QVERIFY(r->dEdge != 0 && r->raJump != 0);
        QCOMPARE(r->dEdge, a.proc->dEdge);
        QCOMPARE(r->raJump, a.proc->raJump);
        port.setRunInProgress(false);
        QVERIFY(!a.inRun());
    }

    // Never attached, or its window deleted: every read answers as a window with nothing
    // checked, no row and no map, and the requests go nowhere.
    void withoutWindow_data()
    {
        QTest::addColumn<bool>("attachFirst");
        QTest::newRow("never attached") << false;
        QTest::newRow("window deleted") << true;
    }
    void withoutWindow()
    {
        QFETCH(bool, attachFirst);
        AnalyzerPort port;
        if (attachFirst) {
            auto a = std::make_unique<Analyzer>();
            selectModes(*a, { a->Sel2DADEdgeA });
            port.attach(a.get());
            QVERIFY(port.attached() && port.requestsPerSpectrum() == 1 && port.currentResMap());
        }
        QVERIFY(!port.attached());
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        const RunModes m = port.runModes();
        QVERIFY(!m.lcf && !m.dEdge && !m.elems && !m.ra && !m.fv);
        QCOMPARE(port.requestsPerSpectrum(), 0);
        const MapSources src = port.mapSources();
        QVERIFY(src.lcfRowMaps.isEmpty() && src.elemRowMaps.isEmpty() && !src.dEdge && !src.fvSamples);
        QVERIFY(port.lcfRowsInUse().isEmpty());
        QVERIFY(!port.currentResMap() && !port.lcfRefMap(0, 0) && !port.sumUpMap() && !port.fvSamples());
        QVERIFY(!port.spectrumWindow());
        QCOMPARE(port.firstShownLCFRef(), 0);
        QVERIFY(!port.prepareDEdgeRef());
        port.setRunInProgress(true);
        QVERIFY(!port.runInProgress());
        port.analyzeSpectrum(edgeSpectrum(), SuggestElm());
        QCOMPARE(port.outstandingRequests(), 0);
        QVERIFY(!port.pointResults());
    }
};

QTEST_MAIN(TestAnalyzerPort)
#include "tst_analyzerport.moc"
