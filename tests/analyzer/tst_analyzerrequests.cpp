// The analyzer's requests and answers, through its real worker thread.

#include "analyzer.h"
#include "analyzerfixture.h"
#include "elemctrl.h"
#include "fieldtext.h"
#include "filedialogs.h"
#include "lcfreference.h"
#include "xafsview.h"

#include <QButtonGroup>
#include <QDir>
#include <QLoggingCategory>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace
{

QList<QCheckBox*> allModes(Analyzer& a)
{
    return { a.Sel2DAMLCFA, a.Sel2DADEdgeA, a.Sel2DAElemA, a.Sel2DARAA, a.Sel2DFVA };
}

// Counts the requests an analyzer sends, per kind.
struct RequestSpies {
    QSignalSpy lcf, dEdge, elems, ra, fv;
    explicit RequestSpies(Analyzer* a)
        : lcf(a, &Analyzer::analyzeSpectrum0)
        , dEdge(a, &Analyzer::analyzeSpectrumDEdge0)
        , elems(a, &Analyzer::analyzeSpectrumElems0)
        , ra(a, &Analyzer::analyzeSpectrumRA)
        , fv(a, &Analyzer::analyzeSpectrumFV)
    {
    }
    int total() const { return int(lcf.count() + dEdge.count() + elems.count() + ra.count() + fv.count()); }
};

// The spectrum a sent edge-shift request carried.
QString dEdgeSpectrumName(const QSignalSpy& spy, int i)
{
    return spy.at(i).at(0).value<XafsSpectrum>().name;
}

} // namespace

class TestAnalyzerRequests final : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString ref1, ref2;

    // Rows 0 and 1 loaded and in use.
    void loadReferences(Analyzer& a)
    {
        a.lcfRefs[0]->setStd(true, 0, ref1, QStringLiteral("0"));
        a.lcfRefs[1]->setStd(true, 0, ref2, QStringLiteral("0"));
        QVERIFY(a.lcfRefs[0]->takesPartInFit() && a.lcfRefs[1]->takesPartInFit());
    }

    // One LCF fit of a spectrum with edges between the references' by the rows as they are:
    // the fractions, then the residual. False when no answer came.
    static bool fitOnce(Analyzer& a, QSignalSpy& finished, QList<double>& result)
    {
        a.analyzeSpectrum(edgeSpectrum(9004), SuggestElm());
        if (!finished.wait())
            return false;
        result = a.proc->lcfFrac;
        result.append(a.proc->z);
        return true;
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(dir.isValid());
        ref1 = dir.filePath(QStringLiteral("ref1.dat"));
        ref2 = dir.filePath(QStringLiteral("ref2.dat"));
        QVERIFY(writeEdgeFile(ref1, 9000, 0.08));
        QVERIFY(writeEdgeFile(ref2, 9010, 0.2));
    }

    // LCF and residual absorption only: two requests, LCF first; finished() after the second
    // answer, once.
    void twoRequests()
    {
        Analyzer a;
        selectModes(a, { a.Sel2DAMLCFA, a.Sel2DARAA });
        QCOMPARE(a.requestsPerSpectrum(), 2);
        QList<QString> order;
        connect(&a, &Analyzer::analyzeSpectrum0, &a, [&] { order << QStringLiteral("lcf"); });
        connect(&a, &Analyzer::analyzeSpectrumRA, &a, [&] { order << QStringLiteral("ra"); });
        QSignalSpy finished(&a, &Analyzer::finished);
        // After the analyzer's own slot, per answer: the count left and finished() so far.
        QList<QPair<int, int>> atAnswers;
        connect(a.proc, &AnalyzeProc::finished, &a, [&] {
            atAnswers.append({ a.pendingCount(), int(finished.count()) });
        });

        a.analyzeSpectrum(edgeSpectrum(), SuggestElm());
        QCOMPARE(order, (QList<QString> { QStringLiteral("lcf"), QStringLiteral("ra") }));
        QCOMPARE(a.pendingCount(), 2);
        QVERIFY(finished.wait());
        settle();
        QCOMPARE(finished.count(), 1);
        QCOMPARE(atAnswers, (QList<QPair<int, int>> { { 1, 0 }, { 0, 1 } }));
        QCOMPARE(a.pendingCount(), 0);
    }

    void allFiveModes()
    {
        Analyzer a;
        loadReferences(a);
        a.setTargetElements(QStringLiteral("Cu Fe"));
        selectModes(a, allModes(a));
        QCOMPARE(a.requestsPerSpectrum(), 5);
        RequestSpies sent(&a);
        QSignalSpy finished(&a, &Analyzer::finished);
        a.analyzeSpectrum(edgeSpectrum(), SuggestElm());
        QCOMPARE(sent.total(), 5);
        QVERIFY(finished.wait());
        settle();
        QCOMPARE(finished.count(), 1);
        QCOMPARE(a.pendingCount(), 0);
        QVERIFY(a.lcfFitSpectrum.count() > 0); // the worker wrote the fitted curve
        QCOMPARE(a.elemRes.size(), 2);
    }

    // With Process Maps chosen, or no mode box, nothing is sent and, outside a run, nothing
    // follows; the SuggestElm is kept.
    void nothingToSend_data()
    {
        QTest::addColumn<bool>("procMaps");
        QTest::newRow("Process Maps chosen") << true;
        QTest::newRow("no mode box") << false;
    }
    void nothingToSend()
    {
        QFETCH(bool, procMaps);
        Analyzer a;
        selectModes(a, procMaps ? QList<QCheckBox*> { a.Sel2DADEdgeA } : QList<QCheckBox*> {});
        if (procMaps)
            a.SelProcMaps->setChecked(true);
        QCOMPARE(a.requestsPerSpectrum(), 0);
        RequestSpies sent(&a);
        QSignalSpy finished(&a, &Analyzer::finished);
        SuggestElm sElm;
        sElm.z = 26;
        a.analyzeSpectrum(edgeSpectrum(), sElm);
        QCOMPARE(a.currentSElm.z, 26);
        settle(100);
        QCOMPARE(sent.total(), 0);
        QCOMPARE(finished.count(), 0);

        // During a run the point finishes through the event loop, never inside the call.
        a.setContAccess(true);
        a.analyzeSpectrum(edgeSpectrum(), sElm);
        QCOMPARE(finished.count(), 0);
        QVERIFY(finished.wait());
        QCOMPARE(finished.count(), 1);
        QCOMPARE(sent.total(), 0);
    }

    // A run of points that send nothing advances one point per turn of the event loop.
    void emptyRunDoesNotRecurse()
    {
        Analyzer a;
        selectModes(a, {});
        a.setContAccess(true);
        int points = 0;
        int depth = 0;
        int deepest = 0;
        connect(&a, &Analyzer::finished, &a, [&] {
            if (++points >= 50)
                return;
            depth++;
            deepest = std::max(deepest, depth);
            a.analyzeSpectrum(a.currentSpectrum, a.currentSElm);
            depth--;
        });
        a.analyzeSpectrum(edgeSpectrum(), SuggestElm());
        QTRY_COMPARE(points, 50);
        QCOMPARE(deepest, 1);
    }

    // A run's first point that meets a cursor spectrum in flight waits for it and gets its own
    // finished(), the only one.
    void runPointMeetsCursorSpectrum()
    {
        Analyzer a;
        selectModes(a, { a.Sel2DADEdgeA, a.Sel2DARAA });
        RequestSpies sent(&a);
        QSignalSpy finished(&a, &Analyzer::finished);
        a.analyzeSpectrum(edgeSpectrum(9000), SuggestElm()); // the cursor
        a.setContAccess(true);
        a.initAnalyzeSpectrum();
        a.analyzeSpectrum(edgeSpectrum(9005), SuggestElm()); // the run's first point
        QCOMPARE(sent.dEdge.count(), 1);
        QVERIFY(finished.wait());
        QCOMPARE(sent.dEdge.count(), 2);
        QCOMPARE(dEdgeSpectrumName(sent.dEdge, 1), QStringLiteral("edge 9005"));
        QCOMPARE(a.pendingCount(), 0);
        settle();
        QCOMPARE(finished.count(), 1);
    }

    // Outside a run the spectra handed in while busy wait; the latest replaces the others.
    void latestWaitingWins()
    {
        Analyzer a;
        selectModes(a, { a.Sel2DADEdgeA });
        RequestSpies sent(&a);
        QSignalSpy finished(&a, &Analyzer::finished);
        for (int e : { 9000, 9001, 9002, 9003 })
            a.analyzeSpectrum(edgeSpectrum(e), SuggestElm());
        QVERIFY(finished.wait());
        settle();
        QCOMPARE(sent.dEdge.count(), 2);
        QCOMPARE(dEdgeSpectrumName(sent.dEdge, 0), QStringLiteral("edge 9000"));
        QCOMPARE(dEdgeSpectrumName(sent.dEdge, 1), QStringLiteral("edge 9003"));
        QCOMPARE(finished.count(), 1);
    }

    // During a run, re-analysis and analyze-and-show store and show but send nothing.
    void runKeepsTheWorker()
    {
        Analyzer a;
        loadReferences(a);
        selectModes(a, { a.Sel2DAMLCFA, a.Sel2DADEdgeA });
        RequestSpies sent(&a);
        QSignalSpy finished(&a, &Analyzer::finished);
        a.setContAccess(true);
        SuggestElm sElm;
        sElm.z = 30;
        a.analyzeAndShowSpectrum(edgeSpectrum(9004), sElm);
        QCOMPARE(a.currentSpectrum.name, QStringLiteral("edge 9004"));
        QCOMPARE(a.currentSElm.z, 30);
        a.reAnalyzeSpectrum();
        a.lcfRefs[0]->DeltaE->setText(QStringLiteral("1.5"));
        emit a.lcfRefs[0]->DeltaE->editingFinished(); // the row reports newDeltaE
        settle(100);
        QCOMPARE(sent.total(), 0);
        QCOMPARE(finished.count(), 0);

        a.setContAccess(false);
        a.reAnalyzeSpectrum();
        QCOMPARE(sent.total(), 2);
        QVERIFY(finished.wait());
        a.analyzeAndShowSpectrum(edgeSpectrum(9006), SuggestElm());
        QCOMPARE(sent.total(), 4);
        QVERIFY(finished.wait());
    }

    // An answer with nothing outstanding leaves the count at 0 and brings no finished().
    void strayAnswer()
    {
        Analyzer a;
        QSignalSpy finished(&a, &Analyzer::finished);
        a.analyze2DFinished();
        a.analyze2DElemsFinished();
        a.analyze2DFVFinished(FeatureValue());
        QCOMPARE(a.pendingCount(), 0);
        QCOMPARE(finished.count(), 0);
    }

    void requestArguments()
    {
        Analyzer a;
        selectModes(a, allModes(a));
        RequestSpies sent(&a);
        a.LCFRange1->setText(QStringLiteral("8950"));
        a.LCFRange2->setText(QStringLiteral("9050"));
        a.MLCF->setChecked(true);
        a.FVElimReg->setText(QStringLiteral("2"));
        a.setFVElimReg();
        SuggestElm sElm;
        sElm.e0 = 9001;
        const XafsSpectrum s = edgeSpectrum();
        a.analyzeSpectrum(s, sElm);
        QSignalSpy finished(&a, &Analyzer::finished);
        QVERIFY(finished.wait());

        const QList<QVariant> lcf = sent.lcf.takeFirst();
        const XafsSpectrum limited = lcf.at(0).value<XafsSpectrum>();
        QCOMPARE(limited.name, QStringLiteral("limited-S"));
        QCOMPARE(limited.points.first().x(), 8950.0); // the ends are kept
        QCOMPARE(limited.points.last().x(), 9050.0);
        QCOMPARE(lcf.at(1).value<QList<LCFRefInput>>().size(), 4);
        QCOMPARE(lcf.at(2).value<XafsSpectrum*>(), &a.lcfFitSpectrum);
        QCOMPARE(lcf.at(3).toBool(), true);
        QCOMPARE(lcf.at(4).toDouble(), 8950.0);
        QCOMPARE(lcf.at(5).toDouble(), 9050.0);
        QCOMPARE(lcf.at(6).value<SuggestElm>().e0, 9001.0);

        const QList<QVariant> dEdge = sent.dEdge.takeFirst();
        QCOMPARE(dEdge.at(2).toBool(), true);
        QCOMPARE(dEdge.at(3).toDouble(), 0.5);
        QCOMPARE(dEdge.at(5).toDouble(), 10.0); // half the full comparison range of 20
        QCOMPARE(dEdge.at(6).toDouble(), 1.0);
        QCOMPARE(dEdge.at(7).toDouble(), 0.1);

        const QList<QVariant> elems = sent.elems.takeFirst();
        QCOMPARE(elems.at(1).value<QList<ElemCondInput>>().size(), 0);
        QCOMPARE(elems.at(2).value<QList<double>*>(), &a.elemRes);
        QCOMPARE(elems.at(3).toInt(), 0); // no target group yet
        QCOMPARE(elems.at(4).value<ElemsBackground>().bgROI, -1.0);

        const QList<QVariant> ra = sent.ra.takeFirst();
        QCOMPARE(ra.at(1).toDouble(), 1.0);
        QCOMPARE(ra.at(2).toDouble(), 8200.0);

        const QList<QVariant> fv = sent.fv.takeFirst();
        QCOMPARE(fv.at(2).toDouble(), 0.01);
        QCOMPARE(fv.at(3).toDouble(), 2.0);
        QCOMPARE(fv.at(4).toBool(), false);
    }

    // The parameter cache: edits count from the next initAnalyzeSpectrum on.
    void parameterCache()
    {
        Analyzer a;
        selectModes(a, { a.Sel2DADEdgeA, a.Sel2DARAA });
        RequestSpies sent(&a);
        QSignalSpy finished(&a, &Analyzer::finished);
        a.DEdgeMidRatio->setText(QStringLiteral("0.3"));
        a.DEdgeCompWith->setChecked(true);
        a.DEdgeCWFullRangeEV->setText(QStringLiteral("abc"));
        a.RAAtEV->setText(QStringLiteral("8300"));
        a.RAFactor->setText(QStringLiteral("2"));
        a.analyzeSpectrum(edgeSpectrum(), SuggestElm());
        QVERIFY(finished.wait());
        QCOMPARE(sent.dEdge.at(0).at(3).toDouble(), 0.5);
        QCOMPARE(sent.ra.at(0).at(2).toDouble(), 8200.0);
        a.initAnalyzeSpectrum();
        a.analyzeSpectrum(edgeSpectrum(), SuggestElm());
        QVERIFY(finished.wait());
        QCOMPARE(sent.dEdge.at(1).at(2).toBool(), false);
        QCOMPARE(sent.dEdge.at(1).at(3).toDouble(), 0.3);
        QCOMPARE(sent.dEdge.at(1).at(5).toDouble(), 0.0); // not a number reads 0
        QCOMPARE(sent.ra.at(1).at(1).toDouble(), 2.0);
        QCOMPARE(sent.ra.at(1).at(2).toDouble(), 8300.0);
    }

    void featureStepSent_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<double>("sent");
        QTest::newRow("0") << QStringLiteral("0") << 0.01;
        QTest::newRow("not a number") << QStringLiteral("abc") << 0.01;
        QTest::newRow("0.5") << QStringLiteral("0.5") << 0.5;
    }
    void featureStepSent()
    {
        QFETCH(QString, field);
        QFETCH(double, sent);
        Analyzer a;
        selectModes(a, { a.Sel2DFVA });
        a.FVeStep->setText(field);
        emit a.FVeStep->editingFinished();
        QSignalSpy fv(&a, &Analyzer::analyzeSpectrumFV);
        QSignalSpy finished(&a, &Analyzer::finished);
        a.analyzeSpectrum(edgeSpectrum(), SuggestElm());
        QCOMPARE(fv.at(0).at(2).toDouble(), sent);
        QVERIFY(finished.wait());
    }

    // The results of a single spectrum reach the form; during a run only the two result fields
    // follow every point.
    void displays()
    {
        Analyzer a;
        loadReferences(a);
        a.setTargetElements(QStringLiteral("Cu Fe"));
        selectModes(a, allModes(a));
        QSignalSpy finished(&a, &Analyzer::finished);
        QSignalSpy updated(a.spectrumView.get(), &XafsView::updated);

        a.setContAccess(true);
        const XafsSpectrum runPoint = edgeSpectrum();
        a.analyzeSpectrum(runPoint, SuggestElm());
        QVERIFY(finished.wait());
        QCOMPARE(a.DispZansa->text(), fieldText(a.proc->z));
        QCOMPARE(a.DispDEdge->text(), fieldText(a.proc->dEdge));
        QVERIFY(a.DispZansa->text() != QStringLiteral("0.0"));
        QVERIFY(a.lcfRefs[0]->R->text().isEmpty());
        QCOMPARE(a.elemRows[0]->DMuT->text(), QStringLiteral("0.0"));
        QCOMPARE(a.FVdM->text(), QStringLiteral("0.0"));
        QCOMPARE(updated.count(), 0);
        // The feature value is kept during runs too: the main window records it.
        const FeatureValue runFv = featureValueOf(runPoint, SuggestElm(), a.fvElimReg);
        QCOMPARE(a.fvSamples.last.height, runFv.height);
        QCOMPARE(a.fvSamples.last.e2, runFv.e2);

        a.setContAccess(false);
        a.analyzeSpectrum(edgeSpectrum(9003), SuggestElm());
        QVERIFY(finished.wait());
        QCOMPARE(updated.count(), 5); // one repaint per answer
        for (int k = 0; k < 2; k++) {
            QCOMPARE(a.lcfRefs[k]->R->text(), QString::asprintf("%5.2f", a.proc->lcfFrac[k] * 100));
            QCOMPARE(a.lcfRefs[k]->T->text(), fieldText(a.proc->lcfAmp[k]));
        }
        QVERIFY(a.lcfRefs[2]->R->text().isEmpty());
        for (int i = 0; i < 2; i++) {
            ElemCtrl* row = a.elemRows[i];
            QCOMPARE(row->DMuT->text(), fieldText(a.proc->jump[i]));
            QCOMPARE(row->dMut, a.proc->jump[i]);
            QCOMPARE(row->Ratio->text(), fieldText(a.proc->n[i]));
            QCOMPARE(row->mp, a.proc->mp[i]);
            QCOMPARE(row->mm, a.proc->mm[i]);
            QCOMPARE(row->DE->text(), fieldText(a.proc->de[i]));
            QCOMPARE(row->ROI->text(), shortRoiText(a.proc->roi[i]));
            QCOMPARE(row->NROI->text(), shortRoiText(a.proc->nroi[i]));
        }
        const FeatureValue fv = a.fvSamples.last;
        QCOMPARE(a.FVdM->text(), fieldText(fv.height));
        QCOMPARE(a.FVdE12->text(), fieldText(fv.e2 - fv.e1));
    }

    void featureTexts()
    {
        Analyzer a;
        FeatureValue fv;
        fv.height = 0.25;
        fv.e1 = 10;
        fv.e2 = 32.5;
        a.analyze2DFVFinished(fv);
        QCOMPARE(a.FVdM->text(), QStringLiteral("0.25"));
        QCOMPARE(a.FVdE12->text(), QStringLiteral("22.5"));
        QCOMPARE(a.FVE2E1->text(), QStringLiteral("(32.5-10)"));
        QCOMPARE(a.fvSamples.last.e2, 32.5);
    }

    // Answers go to the rows of the request, not to the form as it is by then.
    void answersByRequest()
    {
        Analyzer a;
        loadReferences(a);
        a.setTargetElements(QStringLiteral("Cu Fe"));
        selectModes(a, { a.Sel2DAMLCFA, a.Sel2DAElemA });
        QSignalSpy finished(&a, &Analyzer::finished);
        a.analyzeSpectrum(edgeSpectrum(9003), SuggestElm());
        // Before any answer: row 0 leaves the fit, a row is added, the element rows are rebuilt.
        a.lcfRefs[0]->XFS->Use->setChecked(false);
        a.lcfRefs[2]->setStd(true, 0, ref1, QStringLiteral("0"));
        a.addNewRef();
        QPointer<ElemCtrl> oldCu = a.elemRows[1];
        a.setTargetElements(QStringLiteral("Ni"));
        QVERIFY(finished.wait());

        QCOMPARE(a.proc->lcfFrac.size(), 2);
        QCOMPARE(a.lcfRefs[0]->R->text(), QString::asprintf("%5.2f", a.proc->lcfFrac[0] * 100));
        QCOMPARE(a.lcfRefs[1]->R->text(), QString::asprintf("%5.2f", a.proc->lcfFrac[1] * 100));
        QVERIFY(a.lcfRefs[2]->R->text().isEmpty());
        QVERIFY(a.lcfRefs[4]->R->text().isEmpty());
        // The rebuilt row got nothing; the old ones are gone or going.
        QCOMPARE(a.elemRows.size(), 1);
        QCOMPARE(a.elemRows[0]->DMuT->text(), QStringLiteral("0.0"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!oldCu);
    }

    // Rebuilding the element rows during a run waits for its end.
    void elemsRebuiltAfterTheRun()
    {
        Analyzer a;
        a.setTargetElements(QStringLiteral("Cu"));
        QPointer<ElemCtrl> cu = a.elemRows[0];
        QSignalSpy changed(&a, &Analyzer::changedSelection);
        a.setContAccess(true);
        a.setTargetElements(QStringLiteral("Cu Fe Ni"));
        QCOMPARE(a.elemRows.size(), 1);
        QCOMPARE(a.elemRows[0], cu.data());
        QCOMPARE(changed.count(), 0);
        a.setContAccess(true); // still running
        QCOMPARE(a.elemRows.size(), 1);
        a.setContAccess(false);
        QCOMPARE(a.elemRows.size(), 3);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(a.elemRows[0]->Name->text(), QStringLiteral("Fe-K"));
        QVERIFY(a.elemShowGroup && a.mainTargetGroup);
        QCOMPARE(a.mainTargetGroup->checkedId(), 0);
        QCOMPARE(a.elemShowGroup->checkedId(), 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!cu);
        a.setContAccess(false); // nothing more to rebuild
        QCOMPARE(changed.count(), 1);
    }

    void elemRowsFromTheList()
    {
        Analyzer a;
        QSignalSpy changed(&a, &Analyzer::changedSelection);
        a.SortByANo->setChecked(false);
        a.setTargetElements(QStringLiteral("Cu,Fe Xx"));
        QCOMPARE(a.AElemNames->text(), QStringLiteral("Cu,Fe Xx"));
        QCOMPARE(a.elemRows.size(), 2);
        QCOMPARE(a.elemRows[0]->Name->text(), QStringLiteral("Cu-K"));
        QCOMPARE(a.AElemBaseLayout->itemAtPosition(1, 0)->widget(), a.elemRows[1]);
        QCOMPARE(a.elemShowGroup->id(a.elemRows[1]->Show), 1);
        QCOMPARE(a.mainTargetGroup->id(a.elemRows[1]->MainTarget), 1);
        QVERIFY(a.elemRows[0]->MainTarget->isChecked() && a.elemRows[0]->Show->isChecked());
        QCOMPARE(changed.count(), 1);
        // The element marks of the spectrum window follow the rows.
        a.setTargetElements(QString());
        QVERIFY(a.elemRows.isEmpty());
        QCOMPARE(changed.count(), 2);
        a.spectrumView->grab();
        a.AElemNames->setText(QStringLiteral("Fe"));
        emit a.AElemNames->editingFinished();
        QCOMPARE(a.elemRows.size(), 1);
        a.spectrumView->grab();
    }

    void stepReference()
    {
        Analyzer a;
        a.DEdgeCWStepAt->setText(QStringLiteral("9000"));
        a.DEdgeCWStepWeV->setText(QStringLiteral("2"));
        a.DEdgeCWStepDEeV->setText(QStringLiteral("0.5"));
        a.genDEdgeStep();
        QCOMPARE(a.dEdgeRef.name, QStringLiteral("DEdge Step"));
        QCOMPARE(a.dEdgeRef.count(), 4);
        const QList<QPointF> expected { { 8999, 0 }, { 8999.5, 0 }, { 9000, 1 }, { 9000.5, 1 } };
        QCOMPARE(a.dEdgeRef.points, expected);
        QCOMPARE(a.dEdgeRef.eCorr, 0.0);
    }

    void stepRefused_data()
    {
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("step");
        QTest::newRow("step 0") << QStringLiteral("300") << QStringLiteral("0");
        QTest::newRow("step not a number") << QStringLiteral("300") << QStringLiteral("x");
        QTest::newRow("negative step") << QStringLiteral("300") << QStringLiteral("-0.1");
        QTest::newRow("step nan") << QStringLiteral("300") << QStringLiteral("nan");
        QTest::newRow("width inf") << QStringLiteral("inf") << QStringLiteral("0.01");
        QTest::newRow("too many points") << QStringLiteral("300") << QStringLiteral("1e-6");
    }
    void stepRefused()
    {
        QFETCH(QString, width);
        QFETCH(QString, step);
        Analyzer a;
        QVERIFY(a.genDEdgeStep()); // the defaults: 300 eV by 0.01
        QVERIFY(std::abs(a.dEdgeRef.count() - 30000) <= 1);
        a.DEdgeCWStepWeV->setText(width);
        a.DEdgeCWStepDEeV->setText(step);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^No comparison step made: ")));
        QVERIFY(!a.genDEdgeStep());
        QVERIFY(std::abs(a.dEdgeRef.count() - 30000) <= 1);
    }

    // A step far finer than the default is a step all the same.
    void fineStep()
    {
        Analyzer a;
        a.DEdgeCWStepDEeV->setText(QStringLiteral("1e-4"));
        QVERIFY(a.genDEdgeStep());
        QVERIFY(std::abs(a.dEdgeRef.count() - 3000000) <= 1);
        QCOMPARE(a.dEdgeRef.points.at(1500000).y(), 1.0);
        QCOMPARE(a.dEdgeRef.points.at(1499999).y(), 0.0);
    }

    // What a run's edge shift compares with: nothing needed at the mid point; else the step
    // made now, or the file loaded, and never an empty spectrum or an earlier reference that
    // is not the chosen one.
    void referenceForARun_data()
    {
        QTest::addColumn<bool>("midPoint");
        QTest::addColumn<bool>("stepTarget");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("fileLoaded");
        QTest::addColumn<bool>("ready");
        QTest::addColumn<int>("points"); // of dEdgeRef afterwards, -1 for the file's
        QTest::newRow("mid point, no step") << true << true << "300"
                                            << "0" << false << true << 0;
        QTest::newRow("step") << false << true << "2"
                              << "0.5" << false << true << 4;
        QTest::newRow("step 0, no file") << false << true << "300"
                                         << "0" << false << false << 0;
        QTest::newRow("step 0 after a file") << false << true << "300"
                                             << "x" << true << false << -1;
        QTest::newRow("step without width") << false << true << "0"
                                            << "0.5" << true << false << 0;
        QTest::newRow("no file") << false << false << "300"
                                 << "0" << false << false << 0;
        QTest::newRow("file") << false << false << "300"
                              << "0" << true << true << -1;
    }
    void referenceForARun()
    {
        QFETCH(bool, midPoint);
        QFETCH(bool, stepTarget);
        QFETCH(QString, width);
        QFETCH(QString, step);
        QFETCH(bool, fileLoaded);
        QFETCH(bool, ready);
        QFETCH(int, points);
        Analyzer a;
        if (fileLoaded)
            a.DEdgeCWFileSelect->load(ref1);
        const int filePoints = a.dEdgeRef.count();
        a.selectDEdgeMode(midPoint ? 0 : 1);
        a.selectDEdgeCompTarget(stepTarget ? 1 : 0);
        a.DEdgeCWStepWeV->setText(width);
        a.DEdgeCWStepDEeV->setText(step);
        if (stepTarget && !(step.toDouble() > 0))
            QTest::ignoreMessage(
                QtWarningMsg, QRegularExpression(QStringLiteral("^No comparison step made: ")));
        QCOMPARE(a.prepareDEdgeRef(), ready);
        QCOMPARE(a.dEdgeRef.count(), points < 0 ? filePoints : points);
    }

    // A comparison file that fails to load, named in the dialog or by the batch command (which
    // loads through the selector), leaves no comparison spectrum rather than the file loaded
    // before under the new name: a run comparing with the file is refused and a spectrum at the
    // cursor goes to the worker with an empty reference. The next good file loads.
    void failedComparisonFile_data() { addFailedLoadRows(dir.path()); }
    void failedComparisonFile()
    {
        QFETCH(QString, file);
        QFETCH(bool, byBatch);
        QLoggingCategory::setFilterRules(QStringLiteral("plomvexard.analyzer.warning=true"));
        Analyzer a;
        a.selectDEdgeMode(1);
        a.selectDEdgeCompTarget(0);
        selectModes(a, { a.Sel2DADEdgeA });
        a.initAnalyzeSpectrum();
        a.DEdgeCWFileSelect->load(ref2);
        QVERIFY(a.prepareDEdgeRef());
        QVERIFY(a.dEdgeRef.count() > 300);

        const QString bad = dir.filePath(file);
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(QStringLiteral("^Can't load the comparison spectrum \"%1\"$")
                                   .arg(QRegularExpression::escape(bad))));
        if (byBatch)
            a.DEdgeCWFileSelect->load(bad);
        else
            emit a.DEdgeCWFileSelect->fileDialog->fileSelected(bad);
        QCOMPARE(a.DEdgeCWFileSelect->Selected->text(), bad);
        QVERIFY(!a.DEdgeCWFileSelect->hasFile);
        QCOMPARE(a.dEdgeRef.count(), 0);
        QCOMPARE(a.dEdgeRef.dblNormPreBase.count(), 0);
        QVERIFY(!a.prepareDEdgeRef());

        QSignalSpy sent(&a, &Analyzer::analyzeSpectrumDEdge0);
        QSignalSpy finished(&a, &Analyzer::finished);
        a.analyzeSpectrum(edgeSpectrum(9003), SuggestElm());
        QCOMPARE(sent.count(), 1);
        QCOMPARE(sent.at(0).at(4).value<XafsSpectrum>().count(), 0);
        QVERIFY(finished.wait());

        a.DEdgeCWFileSelect->load(ref1);
        QVERIFY(a.prepareDEdgeRef());
        QVERIFY(std::abs(a.dEdgeRef.midx - 9000) < 3);
    }

    // An LCF reference file that fails to load, named in the dialog or by the batch setter
    // (setLCFStd), takes that row out: the next fit is the one without the row, not the one
    // with the file loaded before, and the spectrum window saves the row without a point.
    void failedLCFReference_data()
    {
        QTest::addColumn<bool>("byBatch");
        QTest::newRow("dialog") << false;
        QTest::newRow("batch") << true;
    }
    void failedLCFReference()
    {
        QFETCH(bool, byBatch);
        QLoggingCategory::setFilterRules(QStringLiteral("plomvexard.analyzer.warning=true"));
        Analyzer a;
        loadReferences(a);
        selectModes(a, { a.Sel2DAMLCFA });
        QSignalSpy sent(&a, &Analyzer::analyzeSpectrum0);
        QSignalSpy finished(&a, &Analyzer::finished);
        QList<double> withBoth, withoutRow1, afterFailure;
        QVERIFY(fitOnce(a, finished, withBoth));
        a.lcfRefs[1]->XFS->setUse(false);
        QVERIFY(fitOnce(a, finished, withoutRow1));
        a.lcfRefs[1]->XFS->setUse(true);
        QCOMPARE(withBoth.size(), 3);
        QCOMPARE(withoutRow1.size(), 2);

        const QString missing = dir.filePath(QStringLiteral("missing.dat"));
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(QStringLiteral("^Can't load the reference spectrum ")));
        if (byBatch)
            a.setLCFStd(1, true, 0, missing, QStringLiteral("0"));
        else
            emit a.lcfRefs[1]->XFS->fileDialog->fileSelected(missing);
        QVERIFY(a.lcfRefs[1]->XFS->Use->isChecked());
        QCOMPARE(a.lcfRefs[1]->XFS->Selected->text(), missing);
        sent.clear();
        QVERIFY(fitOnce(a, finished, afterFailure));
        QCOMPARE(afterFailure, withoutRow1);
        QVERIFY(!sent.at(0).at(1).value<QList<LCFRefInput>>().at(1).used);

        QTemporaryDir out;
        a.spectrumView->saveData(out.filePath(QStringLiteral("s.dat")));
        // The window's other spectra: the fitted curve, then the rows in order.
        const QStringList rowFiles = QDir(out.path()).entryList({ QStringLiteral("*other2*") }, QDir::Files);
        QCOMPARE(rowFiles.size(), 1);
        QFile f(out.filePath(rowFiles.at(0)));
        QVERIFY(f.open(QIODevice::ReadOnly | QIODevice::Text));
        int dataRows = 0;
        while (!f.atEnd())
            dataRows += f.readLine().startsWith('#') ? 0 : 1;
        QCOMPARE(dataRows, 0);
    }

    void contAccessReachesTheWorker()
    {
        Analyzer a;
        a.setContAccess(true);
        QVERIFY(a.inRun());
        QTRY_VERIFY(a.proc->contAccess);
        a.setContAccess(false);
        QVERIFY(!a.inRun());
        QTRY_VERIFY(!a.proc->contAccess);
    }

    void asOldReachesTheWorker()
    {
        Analyzer a;
        a.setLCFAsOld(true);
        QTRY_VERIFY(a.proc->lcfOld);
    }
};

QTEST_MAIN(TestAnalyzerRequests)
#include "tst_analyzerrequests.moc"
