/*
 * Checks the Analyzer window as built and as it reacts: its size, views and worker thread, each
 * line edit and button by object name with its text, alignment, read-only state and style, the
 * labels, button groups and reference rows, then small setters, button signals, the sum-up panel
 * swap, meta types, and the worker thread when the window is closed or destroyed. QtTest runs the
 * slots in the order declared, so window, lineEdits, buttons and labelsAndFrames read the one
 * window made in initTestCase, and every later slot calls renew first because it changes the
 * window. The last two tests drive real analysis with edgeSpectrum and selectModes from the
 * fixture.
 */
#include "aelemsconds.h"
#include "analyzer.h"
#include "analyzerfixture.h"
#include "elemctrl.h"
#include "lcfreference.h"
#include "xafsview.h"

#include <QButtonGroup>
#include <QMetaType>
#include <QPointer>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace
{

// Style sheets of the read-only result fields and of the map name fields; they are compared as
// exact strings, so spacing and punctuation count.
const QString Yellow = QStringLiteral("background-color: rgb(255, 254, 210);");
const QString Pale = QStringLiteral("background-color: rgb(255, 255, 222);");
// The indicator style given to each display radio button that picks a whole map.
const QString Indicator = QStringLiteral(
    "::indicator:unchecked { background-color: #ccddcc; border-radius: 5px; border: 2px solid #999999; }"
    "::indicator:checked   { background-color: #ffffaa; border-radius: 5px; border: 2px solid #ffaa00; }");

} // namespace

class TestAnalyzerForm final : public QObject
{
    Q_OBJECT

    std::unique_ptr<Analyzer> a;

    void renew()
    {
        // The old window is destroyed before the new one is made, so two windows and their worker
        // threads never exist at once.
        a.reset();
        a = std::make_unique<Analyzer>();
    }

    template <typename W> W* child(const QString& name) const
    {
        // The recursive search finds widgets nested inside frames and boxes; it gives null for an
        // unknown name, which the callers report with QVERIFY2 and the name.
        return a->findChild<W*>(name, Qt::FindChildrenRecursively);
    }

private slots:
    // The table tests only read a new window, so they share one; the others start afresh.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        renew();
    }
    void cleanupTestCase() { a.reset(); }

    void window()
    {
        QCOMPARE(a->windowTitle(), QStringLiteral("Analyzer"));
        QCOMPARE(a->width(), 1366); // within a screen 1366 pixels wide
        QVERIFY(!a->parentWidget());
        QCOMPARE(a->spectrumView->windowTitle(), QStringLiteral("Analyzing Spectrum"));
        QVERIFY(!a->spectrumView->parentWidget());
        QCOMPARE(a->xafsView(), a->spectrumView.get());
        // The fitted curve's pen comes first: lcfFitSpectrum is the window's first other spectrum.
        QCOMPARE(a->spectrumView->pens.size(), 1);
        QCOMPARE(a->spectrumView->pens[0].color(), QColor(255, 128, 192));
        QCOMPARE(a->spectrumView->pens[0].width(), 2);
        QVERIFY(a->fvView && !a->fvView->parentWidget());
        QCOMPARE(a->fvView->samples, &a->fvSamples);
        QVERIFY(a->procThread && a->proc);
        // The worker object has been moved off the window's thread, so the form stays responsive
        // while it analyses.
        QVERIFY(a->proc->thread() != a->thread());
        // Two maps per reference row: maps[0] for the DMut image type and maps[1] for Ratio, as
        // the display tests use them.
        QCOMPARE(a->mapsPerRef, 2);
        QVERIFY(!a->inRun());
    }

    void lineEdits_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("numeric");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("style");
        const auto row = [](const char* name, const char* text, bool numeric = true, bool readOnly = false,
                             const QString& style = QString()) {
            // The row name is also the object name looked up, so each row names one widget of the
            // form.
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(text) << numeric
                                << readOnly << style;
        };
        row("DispDEdge", "0.0", true, true, Yellow);
        row("DEdgeMidRatio", "0.5");
        row("DEdgeCWFullRangeEV", "20");
        row("DEdgeCWInitDEeV", "1");
        row("DEdgeCWMinDEeV", "0.1");
        row("DEdgeCWStepAt", "9000");
        row("DEdgeCWStepWeV", "300");
        row("DEdgeCWStepDEeV", "0.01");
        row("DispZansa", "0.0", true, true, Yellow);
        row("LCFRange1", "0");
        row("LCFRange2", "30000");
        row("RatioScaleMax", "1.0");
        row("RatioScaleMin", "0.0");
        row("DMutScaleMax", "1.0");
        row("DMutScaleMin", "0.0");
        row("UpperLimitV", "10");
        row("AElemNames", "", false);
        row("ElemsCorrelation", "1.0");
        row("RAAtEV", "8200");
        row("RAFactor", "1.0");
        row("FVeStep", "0.01");
        row("FVElimReg", "1");
        row("FVdM", "0.0", true, true, Yellow);
        row("FVdE12", "0.0", true, true, Yellow);
        row("Map1Name", "", false, false, Pale);
        row("Map2Name", "", false, false, Pale);
    }
    void lineEdits()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(bool, numeric);
        QFETCH(bool, readOnly);
        QFETCH(QString, style);
        auto* e = child<QLineEdit>(name);
        QVERIFY2(e, qPrintable(name));
        QCOMPARE(e->text(), text);
        // Numeric fields are recognised by their right alignment; text fields such as AElemNames
        // are not right-aligned.
        QCOMPARE(bool(e->alignment() & Qt::AlignRight), numeric);
        QCOMPARE(e->isReadOnly(), readOnly);
        QCOMPARE(e->styleSheet(), style);
    }

    void buttons_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QString>("style");
        const auto row = [](const char* name, const char* type, const char* text, bool checked = false,
                             const QString& style = QString()) {
            // Texts are read as UTF-8, unlike the Latin-1 names and types.
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(type)
                                << QString::fromUtf8(text) << checked << style;
        };
        row("Sel2DA", "QRadioButton", "2D Analysis", true);
        row("AskAnalyze", "QPushButton", "Analyze");
        row("DispOnTime", "QCheckBox", "Disp. on Time");
        row("Sel2DADEdgeA", "QCheckBox", "Exec. Gen dEge Map");
        row("ShowDEdge", "QRadioButton", "Show dEge Map", true, Indicator);
        row("DEdgeMidPoint", "QRadioButton", "Mid Point", true);
        row("DEdgeCompWith", "QRadioButton", "Comp. with");
        row("DEdgeCWFile", "QRadioButton", "File", true);
        row("DEdgeCWStep", "QRadioButton", "Step at");
        row("Sel2DAMLCFA", "QCheckBox", "Exec. LCF / MLCF Analysis");
        row("AsOldLCF", "QCheckBox", "as Old");
        row("MLCF", "QCheckBox", "MLCF");
        row("ShowZ", "QRadioButton", "Show Zansa Map", false, Indicator);
        row("AddRef", "QPushButton", "Add Ref");
        row("ShowView", "QPushButton", "Show View");
        row("SelRatio", "QRadioButton", "Ratio");
        row("SelDMut", "QRadioButton", "DMut", true);
        row("FixedScale", "QCheckBox", "Fixed Scale");
        row("UseUpperLimit", "QCheckBox", "Upper Limit V.");
        row("Sel2DAElemA", "QCheckBox", "Element Analysis");
        row("SortByANo", "QCheckBox", "Sort by A. No.", true);
        row("SetSTD", "QPushButton", "Set STD");
        row("ShowResElemsA", "QRadioButton", "Show Res. Elems A.", false, Indicator);
        row("ShowElemsDMut0", "QRadioButton", "dMut of The Elem.", true);
        row("ShowElemsDMutN", "QRadioButton", "N. dMut of The Elem.");
        row("ShowElemsCorr", "QRadioButton", "Correlation");
        row("ShowElemsCorrTh", "QRadioButton", "Cor. Th");
        row("ShowElemsMutPlus", "QRadioButton", "Mut+");
        row("ShowElemsMutMinus", "QRadioButton", "Mut-");
        row("ShowElemsDE", "QRadioButton", "dE");
        row("ShowElemsROI", "QRadioButton", "ROI");
        row("ShowElemsNROI", "QRadioButton", "N.ROI");
        row("ReCalcCor", "QPushButton", "ReCalc Cor.");
        row("Sel2DARAA", "QCheckBox", "Residual Absorption Analysis");
        row("ShowDMuT", "QRadioButton", "Show dmut", false, Indicator);
        row("ShowRest", "QRadioButton", "Show the Rest", false, Indicator);
        row("ShowRatio", "QRadioButton", "Show Ratio", false, Indicator);
        row("Sel2DFVA", "QCheckBox", "Feature Val. Analysis");
        row("showFVMap_", "QPushButton", "Show FV Map");
        row("SelFVofRS", "QRadioButton", "Melbrant.F.V", true);
        row("AskSumUp", "QPushButton", "Sum Up");
        row("SelSumUp", "QCheckBox", "Sum Up");
        row("SelMap1", "QPushButton", "Select Map 1");
        row("CaptureAsMap1", "QPushButton", "Capture");
        row("SelMap2", "QPushButton", "Select Map 2");
        row("CaptureAsMap2", "QPushButton", "Capture");
        row("ShowMap1", "QRadioButton", "Map1");
        row("ShowMap2", "QRadioButton", "Map2");
        row("ShowProcessedMap", "QRadioButton", "Processed", true);
        row("SelProcMaps", "QRadioButton", "Process Maps");
        row("AskProcessMaps", "QPushButton", "Process");
        row("ProcTypeSub", "QRadioButton", "Sub.", true);
        row("ProcTypeMask", "QRadioButton", "Mask");
        row("ProcTypeDiv", "QRadioButton", "Div.");
    }
    void buttons()
    {
        QFETCH(QString, name);
        QFETCH(QString, type);
        QFETCH(QString, text);
        QFETCH(bool, checked);
        QFETCH(QString, style);
        auto* b = child<QAbstractButton>(name);
        QVERIFY2(b, qPrintable(name));
        // className compares the exact class, so a QCheckBox where a QRadioButton is expected
        // fails even though both are buttons.
        QCOMPARE(QString::fromLatin1(b->metaObject()->className()), type);
        QCOMPARE(b->text(), text);
        QCOMPARE(b->isChecked(), checked);
        QCOMPARE(b->styleSheet(), style);
    }

    void labelsAndFrames()
    {
        // The form's "0%" is replaced at once: the constructor's threshold recalculates the (empty)
        // correlation maps.
        QCOMPARE(a->Progress->text(), QStringLiteral("100.00"));
        QCOMPARE(a->Progress->width(), 60);
        QVERIFY(a->Progress->alignment() & Qt::AlignHCenter);
        QCOMPARE(a->FVE2E1->text(), QStringLiteral("E2-E1"));
        QCOMPARE(a->FVE2E1->styleSheet(), Yellow);
        // The compare-with box holds both the file and the step controls, so enabling or disabling
        // it reaches all of them together.
        QVERIFY(a->DEdgeCWSelectBox->isAncestorOf(a->DEdgeCWFileSelect));
        QVERIFY(a->DEdgeCWSelectBox->isAncestorOf(a->DEdgeCWStepDEeV));
        QCOMPARE(a->AElemsCds->windowTitle(), QStringLiteral("Analyze Elems Conditions"));
        QVERIFY(a->AElemBaseLayout && a->RefBaseLayout);
        QVERIFY(a->SumUpC);
        // Every label text of the form, spelled as the users know them.
        QStringList labels;
        // Only membership is checked: the list may hold more labels, and repeated texts such as
        // "[eV]" need appear only once.
        for (const QLabel* l : a->findChildren<QLabel*>())
            labels << l->text();
        for (const char* t : { "dEdge at Cursor", "[eV]", "Mid Ratio (a)", "(Mid = ( Post - Pre ) * a + Pre",
                 "Seek Min. Params: Comp. Range", "Init. Step", "Min. Step", "Comp. Target",
                 "(Step Gen Params: ", "SW", "dE", "[eV] )", "(", ")", "Zansa at Cursor",
                 "Fitting Range: ", "-", "Reference Spectra", "Image Type:", "Max.", "Min.",
                 "Target Element Names", "Correlation", "Cor. Th.", "Show Map of", "Res = mut(",
                 " [eV])- dmut x", "Step[eV]", "Elim Reg[eV].", "dM", "dE12" })
            QVERIFY2(labels.contains(QString::fromLatin1(t)), t);
    }

    void groups()
    {
        // From here on each test changes the window, so it starts from a fresh one rather than the
        // shared one.
        renew();
        // Reference rows 0..3, then the fixed buttons from 4 on.
        const QList<QAbstractButton*> fixed { a->ShowDEdge, a->ShowZ, a->ShowResElemsA, a->ShowDMuT,
            a->ShowRest, a->ShowRatio, a->SelSumUp };
        for (int i = 0; i < 4; i++)
            QCOMPARE(a->displayGroup->id(a->lcfRefs[i]->Show), i);
        // The fixed buttons follow the four rows, so ShowDEdge gets id 4, the id a fifth reference
        // row also gets.
        for (int i = 0; i < fixed.size(); i++)
            QCOMPARE(a->displayGroup->id(fixed[i]), 4 + i);
        QCOMPARE(a->displayGroup->checkedButton(), a->ShowDEdge);
        for (QButtonGroup* g : { a->displayGroup, a->modeGroup, a->imageTypeGroup, a->dEdgeModeGroup,
                 a->cwTargetGroup, a->elemDispGroup, a->mapShowGroup, a->procTypeGroup })
            QVERIFY(g->exclusive());
        QCOMPARE(a->modeGroup->checkedButton(), a->Sel2DA);
        QCOMPARE(a->imageTypeGroup->checkedButton(), a->SelDMut);
        // Nine element display kinds, one for each ShowElems button listed in buttons_data.
        QCOMPARE(a->elemDispGroup->buttons().size(), 9);
        QCOMPARE(a->procTypeGroup->checkedButton(), a->ProcTypeSub);
        // A new window has no target elements yet, and both of these groups are still null.
        QVERIFY(!a->mainTargetGroup && !a->elemShowGroup);

        // The sum-up box is a member of the exclusive group: checking it unchecks the others,
        // clicking it again leaves it checked.
        QSignalSpy changed(a.get(), &Analyzer::changedSelection);
        a->SelSumUp->click();
        QVERIFY(a->SelSumUp->isChecked());
        QVERIFY(!a->ShowDEdge->isChecked());
        a->SelSumUp->click();
        QVERIFY(a->SelSumUp->isChecked());
        // changedSelection fires on each click, the second included, although the second leaves
        // the selection as it was.
        QCOMPARE(changed.count(), 2);
        a->ShowZ->click();
        QVERIFY(!a->SelSumUp->isChecked());
    }

    void referenceRows()
    {
        renew();
        QCOMPARE(a->lcfRefs.size(), 4);
        for (int i = 0; i < 4; i++) {
            LCFReference* row = a->lcfRefs[i];
            QCOMPARE(row->XFS->Select->text(), QStringLiteral("Select Ref%1").arg(i + 1));
            // Only the first two rows start in use, and the row's use flag follows its Use box.
            QCOMPARE(row->XFS->Use->isChecked(), i < 2);
            QCOMPARE(row->use, i < 2);
            QVERIFY(!row->XFS->Use->isHidden());
            QVERIFY(a->RefBase->isAncestorOf(row));
            QCOMPARE(a->RefBaseLayout->itemAtPosition(i, 0)->widget(), row);
            // Each row's file dialog joins the window's dialog group.
            QVERIFY(a->fdGroup.dialogs.contains(row->XFS->fileDialog.get()));
        }
        const int height = a->height();
        a->AddRef->click();
        QCOMPARE(a->lcfRefs.size(), 5);
        QCOMPARE(a->lcfRefs[4]->XFS->Select->text(), QStringLiteral("Select Ref5"));
        QVERIFY(!a->lcfRefs[4]->XFS->Use->isChecked());
        QVERIFY(!a->lcfRefs[4]->use);
        // Each added row makes the window 22 pixels taller while the width stays at 1366.
        QCOMPARE(a->height(), height + 22);
        QCOMPARE(a->width(), 1366);
        QCOMPARE(a->RefBaseLayout->itemAtPosition(4, 0)->widget(), a->lcfRefs[4]);
        // A fifth row takes id 4, the id ShowDEdge already holds.
        QCOMPARE(a->displayGroup->id(a->lcfRefs[4]->Show), 4);
    }

    void edgeShiftBox()
    {
        renew();
        QVERIFY(a->DEdgeCWSelectBox->isEnabled());
        a->DEdgeCompWith->setChecked(true);
        // The compare-with box stays enabled whichever edge mode is chosen.
        QVERIFY(a->DEdgeCWSelectBox->isEnabled());
        a->DEdgeMidPoint->setChecked(true);
        QVERIFY(a->DEdgeCWSelectBox->isEnabled());
        a->DEdgeCWStep->setChecked(true);
        // File and Step are exclusive choices, so choosing Step unchecks File.
        QVERIFY(!a->DEdgeCWFile->isChecked());
    }

    void smallSetters()
    {
        renew();
        // Mode 1 checks MLCF; modes 0 and 2 both uncheck it.
        a->setLCFMode(1);
        QVERIFY(a->MLCF->isChecked());
        a->setLCFMode(0);
        QVERIFY(!a->MLCF->isChecked());
        a->setLCFMode(1);
        a->setLCFMode(2);
        QVERIFY(!a->MLCF->isChecked());
        a->setLCFAsOld(true);
        QVERIFY(a->AsOldLCF->isChecked());
        a->setProgress(5);
        // The text has two decimals and is padded to five characters, so 5 becomes " 5.00", while
        // 100 needs six and is not cut.
        QCOMPARE(a->Progress->text(), QStringLiteral(" 5.00"));
        a->setProgress(100);
        QCOMPARE(a->Progress->text(), QStringLiteral("100.00"));
        a->setNormalize(false);
        QVERIFY(!a->spectrumView->Normalized->isChecked());
        a->setEnergyCorrection(true);
        QVERIFY(a->spectrumView->ECorrect->isChecked());
        a->FVeStep->setText(QStringLiteral("0.5"));
        QCOMPARE(a->fvEStep, 0.01); // taken when its editing finishes
        a->setFVEStep();
        QCOMPARE(a->fvEStep, 0.5);
        a->FVElimReg->setText(QStringLiteral("x"));
        a->setFVElimReg();
        // A text that is not a number sets fvElimReg to 0.
        QCOMPARE(a->fvElimReg, 0.0);
    }

    void signalsOfButtons()
    {
        renew();
        QSignalSpy analyze(a.get(), &Analyzer::askAnalyze);
        QSignalSpy sumUp(a.get(), &Analyzer::askSumUp);
        a->AskAnalyze->click();
        a->AskSumUp->click();
        QCOMPARE(analyze.count(), 1);
        QCOMPARE(sumUp.count(), 1);
        // ShowView and the FV map button each show their own top-level view.
        a->ShowView->click();
        QVERIFY(a->spectrumView->isVisible());
        a->showFVMap_->click();
        QVERIFY(a->fvView->isVisible());
        a->show();
        QVERIFY(a->isVisible());
        a->spectrumView->hide();
        // Showing the window shows the spectrum view again, even after it was hidden on its own.
        a->show();
        QVERIFY(a->spectrumView->isVisible());
    }

    void sumUpPanel()
    {
        renew();
        auto* panel = new QFrame;
        // QPointer clears itself when the frame is deleted, so checking it after the swap shows
        // that the placeholder is gone.
        QPointer<QFrame> placeholder = a->SumUpC;
        const int index = a->sumUpLayout->indexOf(placeholder);
        a->setSumUpPanel(panel);
        QVERIFY(!placeholder);
        QCOMPARE(a->SumUpC, panel);
        QCOMPARE(panel->objectName(), QStringLiteral("SumUpC"));
        // The new panel takes the placeholder's index in the layout and its object name, so it
        // sits where the old one was.
        QCOMPARE(a->sumUpLayout->indexOf(panel), index);
        QVERIFY(a->isAncestorOf(panel));
        QCOMPARE(a->findChild<QFrame*>(QStringLiteral("SumUpC")), panel);
        // A null panel is ignored and the current panel stays.
        a->setSumUpPanel(nullptr);
        QCOMPARE(a->SumUpC, panel);
    }

    void metaTypes()
    {
        registerAnalyzerMetaTypes();
        // After registration each listed name, the QVector spellings included, resolves to the
        // same meta type as the QList type it stands for.
        QCOMPARE(QMetaType::fromName("QVector<LCFReferencd*>"), QMetaType::fromType<QList<LCFReference*>>());
        QCOMPARE(QMetaType::fromName("QVector<ElemCtrl*>"), QMetaType::fromType<QList<ElemCtrl*>>());
        QCOMPARE(QMetaType::fromName("AElemsConds*"), QMetaType::fromType<AElemsConds*>());
        for (const char* name :
            { "XafsSpectrum", "SuggestElm", "XafsSpectrum*", "FeatureValue", "ElemsBackground" })
            QVERIFY2(QMetaType::fromName(name).isValid(), name);
    }

    // Closing the window is only hiding it: the worker keeps answering.
    void closingKeepsWorking()
    {
        renew();
        a->show();
        a->close();
        selectModes(*a, { a->Sel2DADEdgeA });
        QSignalSpy finished(a.get(), &Analyzer::finished);
        // Only the dEdge mode is on, so a single request goes to the worker; finished.wait() waits
        // up to its default five seconds for the answer.
        a->analyzeSpectrum(edgeSpectrum(), SuggestElm());
        QVERIFY(finished.wait());
    }

    // Destroyed with requests in flight: the thread is stopped before anything it writes goes.
    void destroyedWhileBusy()
    {
        renew();
        // Every mode is on with two target elements, and three spectra are sent, so many requests
        // are outstanding at once.
        selectModes(*a, { a->Sel2DAMLCFA, a->Sel2DADEdgeA, a->Sel2DAElemA, a->Sel2DARAA, a->Sel2DFVA });
        a->setTargetElements(QStringLiteral("Cu Fe"));
        for (int i = 0; i < 3; i++)
            a->analyzeSpectrum(edgeSpectrum(9000 + i), SuggestElm());
        QVERIFY(a->pendingCount() == 5);
        // renew destroys the busy window while its requests are still outstanding; the test passes
        // if that ends without a crash.
        renew();
        selectModes(*a, { a->Sel2DARAA });
        a->analyzeSpectrum(edgeSpectrum(), SuggestElm());
        // a.reset() destroys a window with one residual-absorption request in flight, and the last
        // renew leaves a window for cleanupTestCase to destroy.
        a.reset();
        renew();
    }
};

// QTEST_MAIN creates the application object the Analyzer window, its views and its worker thread
// need.
QTEST_MAIN(TestAnalyzerForm)
#include "tst_analyzerform.moc"
