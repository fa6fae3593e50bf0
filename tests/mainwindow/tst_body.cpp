// A freshly built main window: the form as designed, the process-wide colour bar, the image
// state, and closing.

#include "analyzer.h"
#include "analyzer2.h"
#include "batchctrl.h"
#include "batchsession.h"
#include "body.h"
#include "bodyconfig.h"
#include "cmdline.h"
#include "cmdtables.h"
#include "cmdtickets.h"
#include "colorbar.h"
#include "colortables.h"
#include "crosssview.h"
#include "globals.h"
#include "imgdispa.h"
#include "selectdatafiles.h"
#include "starsstandin.h"
#include "sumupctrl.h"
#include "vpushbutton.h"
#include "xafsfileselect.h"
#include "xafsview.h"

#include <QApplication>
#include <QMetaType>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QToolButton>

#include <memory>

namespace
{
// The first cast that succeeds decides which text is read, so VPushButton's rotated text is tried
// before the plain button text. A widget of none of these kinds yields "<no text>", which matches
// no expected text in the table, so that row fails.
QString textOf(QObject* o)
{
    if (auto* v = qobject_cast<VPushButton*>(o))
        return v->rotatedText();
    if (auto* b = qobject_cast<QAbstractButton*>(o))
        return b->text();
    if (auto* l = qobject_cast<QLabel*>(o))
        return l->text();
    if (auto* e = qobject_cast<QLineEdit*>(o))
        return e->text();
    return QStringLiteral("<no text>");
}
} // namespace

// Each test slot gets a fresh Body: init builds one through makeBody and cleanup destroys it.
// Tests that need another configuration or a different global flag reset the window and rebuild it
// themselves.
class TestBody final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setCommandTablesInit(&initExCmdTables);
        QVERIFY(dir.isValid());
        QVERIFY(standin.listen());
    }
    // Every test starts on a window built from the default configuration, with no extra lines.
    void init() { makeBody(QByteArray()); }
    // Destroys the window after each test, so tests that rebuild or reset it themselves leave
    // nothing behind.
    void cleanup() { body.reset(); }

    // The window is top-level, with its designed title and size of 1011 by 1024, and a menu bar
    // that holds no actions.
    void window()
    {
        QCOMPARE(body->objectName(), QStringLiteral("Body"));
        QCOMPARE(body->windowTitle(), QStringLiteral("Plomvexard"));
        QCOMPARE(body->size(), QSize(1011, 1024));
        QVERIFY(body->menuBar());
        QVERIFY(body->menuBar()->actions().isEmpty());
        QVERIFY(body->parent() == nullptr);
    }

    // Every text the form sets, by object name (one window for the whole table).
    void texts()
    {
        // Each row pairs an object name with its expected text. An empty expected text means the
        // widget starts blank, not that it has no text.
        const char* rows[][2] = {
            { "UseI0", "Use" },
            { "FluoType", "Fluo. Type" },
            { "SelectDark", "Dark Data" },
            { "ClearDark", "Clear" },
            { "DarkFileName", "" },
            { "DarkExpTime", "50" },
            { "SelectBG", "BG Data" },
            { "ShowBG", "Show" },
            { "UseSuggestElm", "Suggest Elm." },
            { "SuggestingElm", "Cu" },
            { "DPreE", "-20" },
            { "DPostS", "20" },
            { "ThJumpSigma", "1" },
            { "ShowData", "Data" },
            { "ShowI0", "I0" },
            { "ShowShiftMap", "Eng. Shift" },
            { "ShowResAnalysis", "Res. Analysis" },
            { "ShowStatistics", "Show Stats" },
            { "ShowXafsView", "Show Spectrum" },
            { "ShowImgProc", "Show Img. Proc." },
            { "OpenCalibCtrl", "Show Cali. Ctrl." },
            { "ShowAnalyzer", "Show Analyzer" },
            { "ShowAnalyzer2", "Show Analyser2" },
            { "CBarAll", "Set All" },
            { "vHWidth_", "10" },
            { "vVWidth_", "10" },
            { "aHWidth_", "10" },
            { "aVWidth_", "10" },
            { "Prev", "..." },
            { "Next", "..." },
            { "ImgNo", "0" },
            { "ZoomIn", "Zoom in" },
            { "ResetScale", "Reset Scale" },
            { "resetMax_", "Max" },
            { "Value", "0.0" },
            { "PosX", "0" },
            { "PosY", "0" },
            { "PosMem", "Mem." },
            { "PosLbl", "A00" },
            { "PosGo", "Go" },
            { "PosDel", "Del" },
            { "Value2", "0" },
            { "DarkValue", "0.0" },
            { "EShiftFromStd", "0.0" },
            { "EShiftOnTbl", "0.0" },
            { "QuadSurfFittedEShift", "Q.S. Fitted" },
            { "BoxSize", "" },
            { "BatchCtrlB", "Batch Ctrl." },
            { "CheckVals", "Chk Vals" },
            { "SaveImage", "Save Image" },
            { "SaveData", "Save Data" },
            { "SaveDataCfgB", "Cfg." },
            { "SaveFlatDark", "Save Flat Dark" },
            { "SaveEachSpectrum", "Save Each Spectrum" },
            { "SaveAsNormalizedXAFS", "Normalized XAFS" },
            { "SaveAsRawXAFS", "Raw XAFS" },
            { "SaveAsRaw", "Raw" },
            { "NormalizeEShift", "NES" },
            { "ShowProcImg", "" },
            { "DeGlitch", "de Glitch" },
            { "DeGlitchFactor", "2.0" },
            { "DeGlitchRatio", "0.1" },
            { "ExecFourierA", "Exec F.A." },
        };
        // On a mismatch the failure message gives the object name and the text actually found.
        for (const auto& r : rows) {
            const QString name = QString::fromLatin1(r[0]);
            // findChild searches every descendant, so widgets nested inside tool-box pages and
            // layouts are found as well.
            QObject* w = body->findChild<QWidget*>(name);
            // QVERIFY2 leaves the test on failure, so textOf is never called on a missing widget.
            QVERIFY2(w, r[0]);
            QVERIFY2(
                textOf(w) == QString::fromLatin1(r[1]), qPrintable(name + QStringLiteral(": ") + textOf(w)));
        }
    }

    void checkedStates()
    {
        // These buttons start checked and those in the next loop start unchecked, as the form sets
        // them.
        for (const char* name : { "UseI0", "ShowData", "resetMax_", "SaveAsNormalizedXAFS" })
            QVERIFY2(body->findChild<QAbstractButton*>(QLatin1String(name))->isChecked(), name);
        for (const char* name : { "FluoType", "UseSuggestElm", "QuadSurfFittedEShift", "ShowProcImg",
                 "ShowI0", "ShowShiftMap", "ShowResAnalysis", "SaveAsRawXAFS", "SaveAsRaw" })
            QVERIFY2(!body->findChild<QAbstractButton*>(QLatin1String(name))->isChecked(), name);
        // Auto-exclusive radio buttons under one parent act as a group. So checking ShowI0 must
        // uncheck ShowData, which started checked.
        for (QRadioButton* r : { body->ShowData, body->ShowI0, body->ShowShiftMap, body->ShowResAnalysis })
            QVERIFY(r->autoExclusive());
        // One display mode at a time.
        body->ShowI0->setChecked(true);
        QVERIFY(!body->ShowData->isChecked());
    }

    void stylesAndAlignment()
    {
        // Read-only value fields use the yellow background and the position edits use white.
        const QString yellow = QStringLiteral("background-color: rgb(255, 255, 222);");
        const QString white = QStringLiteral("background-color: rgb(255, 255, 255);");
        QCOMPARE(body->ImgNo->styleSheet(), yellow);
        QCOMPARE(body->Value->styleSheet(), yellow);
        QCOMPARE(body->PosX->styleSheet(), white);
        QCOMPARE(body->PosY->styleSheet(), white);
        QCOMPARE(body->PosLbl->styleSheet(), white);
        QVERIFY(body->ImgNo->isReadOnly());
        QVERIFY(!body->ImgNo->toolTip().isEmpty());
        // The alignment is tested with a bitwise AND because it may also carry a vertical flag.
        // SuggestingEeV is checked here although the text table leaves it out.
        for (QLineEdit* e :
            { body->DarkExpTime, body->SuggestingEeV, body->DPreE, body->DPostS, body->ThJumpSigma,
                body->vHWidth_, body->vVWidth_, body->aHWidth_, body->aVWidth_, body->ImgNo, body->Value,
                body->PosX, body->PosY, body->DeGlitchFactor, body->DeGlitchRatio })
            QVERIFY2(e->alignment() & Qt::AlignRight, qPrintable(e->objectName()));
        QCOMPARE(body->NormalizeEShift->toolTip(), QStringLiteral("Deglitch E-Shift Map"));
        QCOMPARE(body->DeGlitch->toolTip(), QStringLiteral("Deglitch Selected Map"));
        QCOMPARE(body->Prev->arrowType(), Qt::LeftArrow);
        QCOMPARE(body->Next->arrowType(), Qt::RightArrow);
        QCOMPARE(body->SeekBar->orientation(), Qt::Horizontal);
        // The position selector starts with no entries.
        QCOMPARE(body->PosSelect->count(), 0);
    }

    void suggestingEdge()
    {
        // The edge choices are K, L1, L2 and L3, in that order, with K selected.
        QCOMPARE(body->SuggestingEdge->count(), 4);
        const QStringList edges { QStringLiteral("K"), QStringLiteral("L1"), QStringLiteral("L2"),
            QStringLiteral("L3") };
        for (int i = 0; i < edges.size(); ++i)
            QCOMPARE(body->SuggestingEdge->itemText(i), edges[i]);
        QCOMPARE(body->SuggestingEdge->currentIndex(), 0);
    }

    void toolBox()
    {
        // The tool box has four pages and opens on the first one.
        QCOMPARE(body->ToolBox->count(), 4);
        QCOMPARE(body->ToolBox->currentIndex(), 0);
        const QStringList titles { QStringLiteral("Save Img/Data"), QStringLiteral("Save Proc. Data"),
            QStringLiteral("DeGlitch"), QStringLiteral("Extra") };
        const QList<QList<QWidget*>> pages {
            { body->SaveImage, body->SaveData, body->SaveDataCfgB, body->SaveFlatDark },
            { body->SaveEachSpectrum, body->SaveAsNormalizedXAFS, body->SaveAsRawXAFS, body->SaveAsRaw },
            { body->NormalizeEShift, body->ShowProcImg, body->DeGlitch, body->DeGlitchFactor,
                body->DeGlitchRatio },
            { body->ExecFourierA },
        };
        // The bound of 4 matches the page count checked above and the sizes of titles and pages.
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(body->ToolBox->itemText(i), titles[i]);
            // isAncestorOf follows the parent chain, so a widget inside a frame or sub-layout on
            // the page still passes.
            for (QWidget* w : pages[i])
                QVERIFY2(body->ToolBox->widget(i)->isAncestorOf(w), qPrintable(w->objectName()));
        }
    }

    void customWidgets()
    {
        // qobject_cast returns null unless the widget really is of the named class. This shows the
        // form builds these custom classes and not plain placeholders.
        QVERIFY(qobject_cast<SelectDataFiles*>(body->SelectI1Files));
        QVERIFY(qobject_cast<SelectDataFiles*>(body->SelectI0Files));
        QVERIFY(qobject_cast<ImgDispA*>(body->dispA));
        QVERIFY(qobject_cast<ColorBar*>(body->CBar));
        QVERIFY(qobject_cast<XafsFileSelect*>(body->TotalI0ofI1XAFS));
        QVERIFY(qobject_cast<XafsFileSelect*>(body->TotalI0ofI0XAFS));
        // The two cross-section views differ here only by their vertical flag.
        QCOMPARE(body->HCross->vertical, 0);
        QCOMPARE(body->VCross->vertical, 1);
        // As wide as the view opened before its fields were sized for their values: a batch
        // without a selected region analyses the view's area.
        QCOMPARE(body->dispA->minimumSize(), QSize(1055, 600));
        QCOMPARE(body->VCross->minimumWidth(), 100);
        QCOMPARE(body->HCross->minimumHeight(), 100);
        // Together with the next checks, this pins the colour bar and its Set All button to their
        // designed minimum and maximum sizes.
        QCOMPARE(body->CBar->minimumWidth(), 20);
        QCOMPARE(body->CBarAll->minimumHeight(), 30);
        QCOMPARE(body->CBarAll->maximumWidth(), 18);
    }

    void colorBarAndImageState()
    {
        // While the window lives, the process-wide colour bar pointer refers to this window's
        // CBar.
        QVERIFY(theColorBar == body->CBar);
        // The image width and height start at -1, a value no loaded image can have, and the
        // offsets start at zero.
        QCOMPARE(body->imgW, -1);
        QCOMPARE(body->imgH, -1);
        QCOMPARE(body->imgX0, 0);
        QCOMPARE(body->curX, 0);
        // The window is destroyed here so the test can see that destruction clears theColorBar.
        // cleanup then resets a pointer that is already null.
        body.reset();
        QVERIFY(theColorBar == nullptr);
    }

    // Closing emits finishing once, even when finishing closes every window (the window
    // among them) as start-up connects it.
    void closingFinishesOnce()
    {
        QSignalSpy spy(body.get(), &Body::finishing);
        // This copies the start-up wiring. finishing closes every window, this one included, so
        // close re-enters while it is being handled.
        connect(body.get(), &Body::finishing, qApp, &QApplication::closeAllWindows);
        body->show();
        // Waiting for exposure makes close act on a window that is really shown.
        QVERIFY(QTest::qWaitForWindowExposed(body.get()));
        QVERIFY(body->close());
        // One emission despite the re-entrant close triggered by closeAllWindows.
        QCOMPARE(spy.count(), 1);
        QVERIFY(!body->isVisible());
        // A later explicit finish emits nothing more, so finishing happens at most once per
        // window.
        body->finish();
        QCOMPARE(spy.count(), 1);
    }

    // The batch's quit path: finish first, then the window is closed by closeAllWindows.
    void finishThenClose()
    {
        QSignalSpy spy(body.get(), &Body::finishing);
        connect(body.get(), &Body::finishing, qApp, &QApplication::closeAllWindows);
        body->show();
        QVERIFY(QTest::qWaitForWindowExposed(body.get()));
        // finish emits finishing, and the connected closeAllWindows then hides the window. The
        // close that follows does not emit a second time.
        body->finish();
        QCOMPARE(spy.count(), 1);
        QVERIFY(!body->isVisible());
    }

    // The one STARS attempt is made at the end of construction, in the background.
    void starsConnectsOnce()
    {
        // Earlier windows are destroyed and given time to connect, so the baseline count includes
        // all their connections.
        body.reset();
        QTest::qWait(200); // the earlier windows' connections are accepted by now
        const int before = standin.connections;
        makeBody(QByteArray());
        // The count is read right after the constructor returns. It is unchanged, so construction
        // did not wait for the connection.
        QCOMPARE(standin.connections, before); // construction did not wait for it
        // QTRY_COMPARE runs the event loop while polling until its timeout, so the background
        // attempt can land.
        QTRY_COMPARE(standin.connections, before + 1);
        // A further wait with the count unchanged shows that no second attempt follows.
        QTest::qWait(200);
        QCOMPARE(standin.connections, before + 1);
        // Without a use_stars line the window uses STARS.
        QVERIFY(body->useStars);
    }

    void useStarsFromConfiguration()
    {
        body.reset();
        // A use_stars 0 line in the configuration turns STARS off for the window.
        makeBody("use_stars 0\n");
        QVERIFY(!body->useStars);
    }

    // Every "batch" line of the configuration reaches the interpreter once construction is
    // over, in order, and each command comes back to the executor.
    void configurationBatchReachesInterpreter()
    {
        body.reset();
        // The batch keyword is matched in any letter case: batch, BATCH and Batch all pass their
        // commands on.
        makeBody("batch seek_image 1\nBATCH :echo hello\nBatch seek_image 2\n");
        // The spy is connected only after construction and still catches the reports, because
        // configuration batch lines run after construction ends.
        QSignalSpy reports(body.get(), &Body::finishBatchExec);
        QPlainTextEdit* log = body->batchCtrl->BatchLogs;
        QTRY_VERIFY(log->toPlainText().contains(QStringLiteral("seek_image : 2")));
        const QString text = log->toPlainText();
        const int first = text.indexOf(QStringLiteral("seek_image : 1"));
        const int echo = text.indexOf(QStringLiteral("echo hello"));
        // Order check: the first seek_image is logged before the echo, and the echo before the
        // second seek_image.
        QVERIFY(first >= 0 && first < echo && echo < text.indexOf(QStringLiteral("seek_image : 2")));
        QVERIFY(!text.contains(QStringLiteral("Err:")));
        // Only the two seek_image commands are reported. The ':'-prefixed echo shows in the log
        // but sends no finishBatchExec report.
        QTRY_COMPARE(reports.count(), 2);
        // The first argument of a report is the command id, here EX_SEEK_IMAGE for the first
        // configuration line.
        QCOMPARE(reports.at(0).at(0).toInt(), int(EX_SEEK_IMAGE));
    }

    // Without configuration lines the window's Exec runs at once.
    void noConfigurationBatchHoldsNothingBack()
    {
        // With no configuration batch lines pending, Exec runs the typed commands at once and logs
        // end after them.
        body->batchCtrl->BatchCmds->setPlainText(QStringLiteral("seek_image 3"));
        body->batchCtrl->execBatchSlot();
        QTRY_VERIFY(body->batchCtrl->BatchLogs->toPlainText().contains(QStringLiteral("seek_image : 3")));
        QTRY_VERIFY(body->batchCtrl->BatchLogs->toPlainText().contains(QStringLiteral("end")));
    }

    void batchQuitFinishes()
    {
        QSignalSpy finishing(body.get(), &Body::finishing);
        QSignalSpy reports(body.get(), &Body::finishBatchExec);
        // QUIT is followed by an unknown word. If the batch went on past QUIT, that word would log
        // an error.
        body->batchCtrl->BatchCmds->setPlainText(QStringLiteral("QUIT\nunknown_word"));
        body->batchCtrl->execBatchSlot();
        QTRY_COMPARE(finishing.count(), 1);
        // This short wait gives any stray report time to arrive before the test asserts that none
        // came.
        QTest::qWait(100);
        QCOMPARE(reports.count(), 0); // quit reports nothing, so the batch ends there
        QVERIFY(!body->batchCtrl->BatchLogs->toPlainText().contains(QStringLiteral("Err:")));
    }

    void batchButtonShowsTheBatchWindow()
    {
        // The batch window stays hidden until BatchCtrlB is clicked.
        QVERIFY(!body->batchCtrl->isVisible());
        body->BatchCtrlB->click();
        QVERIFY(body->batchCtrl->isVisible());
    }

    // The analyzer window is top-level, runs its analysis thread from construction on, shows its
    // spectrum window at once and itself on ShowAnalyzer; the window's end ends the thread.
    void analyzerWindow()
    {
        // The window owns the analyzer through a smart pointer, yet the analyzer has no Qt parent,
        // so it is a separate top-level window.
        Analyzer* a = body->analyzer.get();
        QVERIFY(a);
        QVERIFY(a->parent() == nullptr);
        QVERIFY(!body->analysisRunning);
        QVERIFY(a->xafsView()->isVisible());
        QVERIFY(!a->isVisible());
        body->ShowAnalyzer->click();
        QVERIFY(a->isVisible());
        // QPointer becomes null once the QThread object is deleted. After the window is reset,
        // that shows the window's destruction ends and deletes the analysis thread.
        QPointer<QThread> thread = a->proc->thread();
        QVERIFY(thread && thread->isRunning());
        body.reset();
        QVERIFY(thread.isNull());
    }

    // The sum-up panel lives in the analyzer window and the batch window in the batch session.
    // Once an owner is gone the main window's pointer reads null, and the sum-up and the report
    // of a refused command skip the panel instead of reaching freed memory.
    void panelsOfGoneOwners()
    {
        QVERIFY(body->sumUpPanel);
        body->analyzer.reset();
        QVERIFY(!body->sumUpPanel);
        // doSumUp and the refused-command report below must run without the panels. Passing here
        // means they skipped the null pointers.
        body->doSumUp();
        QVERIFY(body->batchCtrl);
        // Stopping the batch session destroys its batch window, which nulls the main window's
        // batchCtrl.
        body->batchSession->stop();
        QVERIFY(!body->batchCtrl);
        // A fresh ticket from batchReports carries the report of this refused, unknown command.
        body->execCmdSlot(CmdLine(QStringLiteral("unknown_word")), false, nextTicket(body->batchReports));
    }

    // The names the queued signals and the batch executor use are known once the window exists.
    void metaTypeNames()
    {
        // QMetaType::fromName is valid only for names the type system knows. Each name must match
        // the registered spelling exactly, with its template arguments and pointer marks.
        for (const char* name : { "XafsSpectrum", "SuggestElm", "QVector<LCFReferencd*>",
                 "QVector<ElemCtrl*>", "XafsSpectrum*", "CmdLine", "AElemsConds*", "EX_CMD_ID",
                 "FeatureValue", "QList<LCFRefInput>", "QList<ElemCondInput>", "ElemsBackground" })
            QVERIFY2(QMetaType::fromName(name).isValid(), name);
    }

    void secondAnalyzerButton_data()
    {
        // One row builds the window with the second analyzer button hidden and one with it shown.
        QTest::addColumn<bool>("flag");
        QTest::newRow("hidden") << false;
        QTest::newRow("shown") << true;
    }
    void secondAnalyzerButton()
    {
        QFETCH(bool, flag);
        body.reset();
        // The global flag is read during construction, so it is set before makeBody and restored
        // to false at the end for later tests.
        ShowAnalyzer2Button = flag;
        makeBody(QByteArray());
        // The flag only hides or shows the button. The second analyzer exists in both rows and is
        // top-level.
        QCOMPARE(body->ShowAnalyzer2->isHidden(), !flag);
        QVERIFY(body->analyzer2);
        QVERIFY(body->analyzer2->parent() == nullptr);
        if (flag) {
            body->ShowAnalyzer2->click();
            QVERIFY(body->analyzer2->isVisible());
        }
        ShowAnalyzer2Button = false;
    }

private:
    // A window built as start-up builds it, on a configuration that points STARS at the
    // test's stand-in and adds extra lines.
    void makeBody(const QByteArray& extra)
    {
        body.reset();
        // The flag is saved around configureForBody and restored before Body is built, so the
        // value a test set reaches the constructor whatever the configuration step does to it.
        const bool showA2B = ShowAnalyzer2Button;
        QVERIFY(configureForBody(dir.path(), standin.port(), extra));
        ShowAnalyzer2Button = showA2B;
        body = std::make_unique<Body>();
    }

    // Holds the configuration written for every window in the run.
    QTemporaryDir dir;
    // Accepts STARS connections on its port and counts them for starsConnectsOnce.
    StarsStandin standin;
    std::unique_ptr<Body> body;
};

// Creates the QApplication that the windows and signal spies need, then runs every private slot in
// order.
QTEST_MAIN(TestBody)
#include "tst_body.moc"
