/*
 * Tests the data-file panel and its two setup windows: their forms, how the even-step fields
 * recompute one another, the energy each rule gives a file, the reference and error-point files,
 * the file list with its navigation, and the signals the buttons raise or relay. Fixture files go
 * into a temporary directory that initTestCase also makes DataRoot, where the reference file
 * dialog opens. Each slot builds its own widgets. errorPointMask resets the global theConfig
 * before and after, because the additional setup reads the mask path from it when constructed.
 */
#include "configstore.h"
#include "energyoffiles.h"
#include "filedialogs.h"
#include "globals.h"
#include "selectdatafiles.h"

#include "../debuglog.h"

#include <QGridLayout>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>

namespace
{

// Style expected for ordinary fields, and for an exposure time set with false as the second
// argument of setExpTimeMS.
const QString White = QStringLiteral("background-color: rgb(255, 255, 255);");
const QString Pink = QStringLiteral("background-color: rgb(255, 192, 192);");

// Types a text into a line edit and presses Return, as a user finishing an edit.
void typeAndFinish(QLineEdit* edit, const QString& text)
{
    // Selecting all first makes the typed text replace the field's contents. Return then finishes
    // the edit so the field's handler runs.
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

QStringList comboTexts(const QComboBox* c)
{
    QStringList t;
    for (int i = 0; i < c->count(); ++i)
        t.append(c->itemText(i));
    return t;
}

} // namespace

class TestDataFilePanels final : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    QString writeFile(const QString& name, const QByteArray& content)
    {
        // A fixture that cannot be written aborts the whole run with qFatal. The returned name is
        // the full path inside the temporary directory.
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
            qFatal("cannot write fixture");
        return f.fileName();
    }

private slots:
    void initTestCase()
    {
        TestLog::enableApplicationDebug(); // some checks read debug lines
        // Test mode sends QStandardPaths writable locations to test directories instead of the
        // user's.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(dir.isValid());
        // DataRoot is set before any panel is built: energyWindowForm expects the reference dialog
        // to open in this directory.
        DataRoot = dir.path();
    }

    void energyWindowForm()
    {
        EOFSetup w;
        QCOMPARE(w.objectName(), QStringLiteral("EngOfFilesSetup"));
        QCOMPARE(w.size(), QSize(476, 336));
        QCOMPARE(w.windowTitle(), QStringLiteral("Frame"));
        QCOMPARE(w.FromFileName->text(), QStringLiteral("Energy Cal. from File Name"));
        QCOMPARE(w.FromFileNum->text(), QStringLiteral("Energy Cal. from File No."));
        QCOMPARE(w.FromRefFile->text(), QStringLiteral("Energy Cal. from Ref. File"));
        QCOMPARE(w.CorrespondFromEnd->text(), QStringLiteral("Correspond from End"));
        QVERIFY(w.FromFileName->isChecked());
        QVERIFY(w.CorrespondFromEnd->isChecked());
        QCOMPARE(w.label->text(), QStringLiteral("Pattern"));
        QCOMPARE(w.label_8->text(), QStringLiteral("Factor"));
        QCOMPARE(w.label_9->text(), QStringLiteral("{Reg. Exp]"));
        QCOMPARE(w.label_7->text(), QStringLiteral("Sel. Unit"));
        QCOMPARE(w.label_6->text(), QStringLiteral("Even in"));
        QCOMPARE(w.Pattern->styleSheet(), White);
        // The Pattern field starts with the first default pattern, which is also selected in the
        // list.
        QCOMPARE(w.Pattern->text(), Eof::defaultEnergyPatterns().constFirst());
        QCOMPARE(comboTexts(w.PatternList), Eof::defaultEnergyPatterns());
        QCOMPARE(w.PatternList->currentIndex(), 0);
        QCOMPARE(w.Factor->text(), QStringLiteral("1"));
        QCOMPARE(comboTexts(w.DisplayUnit),
            QStringList({ QStringLiteral("eV"), QStringLiteral("keV"), QStringLiteral("deg") }));
        QCOMPARE(w.DisplayUnit->currentIndex(), 0);
        QCOMPARE(w.EvenInEnergy->text(), QStringLiteral("Energy"));
        QCOMPARE(w.EvenInAngle->text(), QStringLiteral("Angle"));
        // Of the second group, Angle is checked by default.
        QVERIFY(w.EvenInAngle->isChecked());
        const QList<QPair<QLineEdit*, QString>> fields
            = { { w.Start, QStringLiteral("8000") }, { w.Delta, QStringLiteral("1") },
                  { w.End, QStringLiteral("9000") }, { w.NumOfPoints, QStringLiteral("1000") } };
        for (const auto& f : fields) {
            QCOMPARE(f.first->text(), f.second);
            QCOMPARE(f.first->styleSheet(), White);
            QVERIFY(f.first->alignment() & Qt::AlignRight);
        }
        QCOMPARE(w.label_2->text(), QStringLiteral("Start"));
        QCOMPARE(w.label_5->text(), QStringLiteral("Num"));
        QVERIFY(w.RefFilePath->isReadOnly());
        QCOMPARE(w.RefFilePath->styleSheet(), QStringLiteral("background-color: rgb(255, 255, 231);"));
        QCOMPARE(w.SelRefFile->text(), QStringLiteral("Sel."));
        QCOMPARE(w.SelRefFile->minimumWidth(), 30);
        QCOMPARE(w.SelRefFile->maximumWidth(), 40);
        // The window starts with Eof::DefaultD and an empty reference table.
        QCOMPARE(w.units.d(), Eof::DefaultD);
        QVERIFY(w.refTable.isEmpty());
        QVERIFY(!w.refFileDialog.parent());
        QCOMPARE(w.refFileDialog.nameFilters(),
            QStringList({ QStringLiteral("XAFS Data File (*.dat)"), QStringLiteral("Any Files (* *.*)") }));
        QCOMPARE(w.refFileDialog.directory().absolutePath(), QDir(dir.path()).absolutePath());

        // Two exclusive groups.
        w.FromFileNum->setChecked(true);
        QVERIFY(!w.FromFileName->isChecked());
        w.EvenInEnergy->setChecked(true);
        QVERIFY(!w.EvenInAngle->isChecked());
        QVERIFY(w.FromFileNum->isChecked());

        // Sel. shows the reference dialog, which is hidden again so it does not outlive the slot.
        w.SelRefFile->click();
        QVERIFY(w.refFileDialog.isVisible());
        w.refFileDialog.hide();
    }

    void evenStepFieldsStayConsistent()
    {
        EOFSetup w;
        // From Start 8000, End 9000 and 1000 points: a new End recomputes Delta = (8500 - 8000) /
        // 1000 = 0.5.
        typeAndFinish(w.End, QStringLiteral("8500"));
        QCOMPARE(w.Delta->text(), QStringLiteral("0.5"));
        // A new Delta recomputes End = 8000 + 2 * 1000 = 10000.
        typeAndFinish(w.Delta, QStringLiteral("2"));
        QCOMPARE(w.End->text(), QStringLiteral("10000"));
        // A new Start keeps Delta and moves End: 7000 + 2 * 1000 = 9000.
        typeAndFinish(w.Start, QStringLiteral("7000"));
        QCOMPARE(w.End->text(), QStringLiteral("9000"));
        // A new count recomputes Delta = (9000 - 7000) / 4000 = 0.5.
        typeAndFinish(w.NumOfPoints, QStringLiteral("4000"));
        QCOMPARE(w.Delta->text(), QStringLiteral("0.5"));
        // Without a count there is no step: Delta keeps what it shows.
        typeAndFinish(w.NumOfPoints, QStringLiteral("zero"));
        QCOMPARE(w.numOfPoints(), 0);
        QCOMPARE(w.Delta->text(), QStringLiteral("0.5"));
        typeAndFinish(w.End, QStringLiteral("8000"));
        QCOMPARE(w.Delta->text(), QStringLiteral("0.5"));

        // The setters run the same recomputation.
        w.setNumOfPoints(100);
        QCOMPARE(w.NumOfPoints->text(), QStringLiteral("100"));
        QCOMPARE(w.Delta->text(), QStringLiteral("10"));
        // The field shows 6 significant digits.
        w.setStart(8000.123456);
        QCOMPARE(w.Start->text(), QStringLiteral("8000.12"));
        w.setDelta(1);
        // End = 8000.12 + 1 * 100, from the shown Start.
        QCOMPARE(w.End->text(), QStringLiteral("8100.12"));
        w.setEnd(9000);
        // Delta is computed from the shown Start: (9000 - 8000.12) / 100 = 9.9988, where the
        // unrounded start would give 9.99877.
        QCOMPARE(w.Delta->text(), QStringLiteral("9.9988"));
    }

    void patternAndFactor()
    {
        EOFSetup w;
        // A new pattern ending in keV sets the factor to 1000. It is appended as an 11th entry
        // after the 10 defaults and selected.
        typeAndFinish(w.Pattern, QStringLiteral("\\d\\d_\\d\\d\\dkeV"));
        QCOMPARE(w.Factor->text(), QStringLiteral("1000"));
        QCOMPARE(w.PatternList->count(), 11);
        QCOMPARE(w.PatternList->currentIndex(), 10);
        QCOMPARE(w.PatternList->currentText(), QStringLiteral("\\d\\d_\\d\\d\\dkeV"));
        // Choosing an entry copies it into Pattern and sets the factor it reads with.
        w.PatternList->setCurrentIndex(2);
        QCOMPARE(w.Pattern->text(), Eof::defaultEnergyPatterns().at(2));
        QCOMPARE(w.Factor->text(), QStringLiteral("1"));
        w.PatternList->setCurrentIndex(8);
        QCOMPARE(w.Factor->text(), QStringLiteral("1000"));
        // A pattern already listed is selected, not added again.
        typeAndFinish(w.Pattern, Eof::defaultEnergyPatterns().at(4));
        QCOMPARE(w.PatternList->count(), 11);
        QCOMPARE(w.PatternList->currentIndex(), 4);
        w.Factor->setText(QStringLiteral("-3"));
        // A negative factor is read as 1.
        QCOMPARE(w.factor(), 1.0);
    }

    void energyOfFileFollowsTheChosenRule()
    {
        EOFSetup w;
        const QString name = QStringLiteral("/data/2024_1214/Cu_08979_1234.tif");
        // The default pattern reads 8979.1234 from the name. A name it does not match falls back
        // to the file's index, 3.
        QCOMPARE(w.energyOfFile(name, 3, 10), 8979.1234);
        QCOMPARE(w.energyOfFile(QStringLiteral("/data/scan.tif"), 3, 10), 3.0);
        w.FromFileNum->setChecked(true);
        // With Start 8000, End 9000 and steps even in angle, file 500 of 1001 gets 8469.744, not
        // the 8500 an even energy step would give.
        QVERIFY(std::fabs(w.energyOfFile(name, 500, 1001) - 8469.744) < 1e-3);
        w.DisplayUnit->setCurrentIndex(Eof::UnitDeg);
        w.setStart(14);
        // With the display unit in degrees and Start at 14, file 0 gets 8172.414.
        QVERIFY(std::fabs(w.energyOfFile(name, 0, 1001) - 8172.414) < 1e-3);
        // The reference rule with no table: file i gets i + 8000 eV.
        w.FromRefFile->setChecked(true);
        QCOMPARE(w.energyOfFile(name, 7, 10), 8007.0);
    }

    void referenceFile()
    {
        // A header line, then 100 angles from 14.00 down to 13.01 in steps of 0.01.
        QByteArray plain = "angles\n";
        for (int k = 0; k < 100; ++k)
            plain += QByteArray::number(14.0 - 0.01 * k) + "\n";
        const QString file = writeFile(QStringLiteral("angles.txt"), plain);
        EOFSetup w;
        // An empty path leaves the rule on FromFileName, while a readable file switches it to
        // FromRefFile.
        w.setRefFile(QString());
        QVERIFY(w.FromFileName->isChecked());
        w.setRefFile(file);
        QVERIFY(w.FromRefFile->isChecked());
        QCOMPARE(w.RefFilePath->text(), file);
        QCOMPARE(w.refTable.size(), 100);
        // With CorrespondFromEnd, 90 files line up with the last 90 of 100 entries: file 0 takes
        // entry 10, the Bragg energy of angle 13.9 with DefaultD.
        const double e10 = Eof::braggEnergy(14.0 - 0.1, Eof::DefaultD);
        QVERIFY(std::fabs(w.energyOfFile(QStringLiteral("x.tif"), 0, 90) - e10) < 1e-6);
        // The last file takes the last entry.
        QCOMPARE(w.energyOfFile(QStringLiteral("x.tif"), 89, 90), w.refTable.at(99));
        w.CorrespondFromEnd->setChecked(false);
        // Counted from the start, file 0 takes entry 0 and index 120 is held at the last entry.
        QCOMPARE(w.energyOfFile(QStringLiteral("x.tif"), 0, 90), w.refTable.at(0));
        QCOMPARE(w.energyOfFile(QStringLiteral("x.tif"), 120, 130), w.refTable.at(99));

        // An unreadable file leaves the table and the path as they were.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Can't open ref file")));
        w.setRefFile(dir.filePath(QStringLiteral("none.txt")));
        QCOMPARE(w.refTable.size(), 100);
        QCOMPARE(w.RefFilePath->text(), dir.filePath(QStringLiteral("none.txt")));

        // A scan file without its "Offset" line gives no table, and says so.
        const QString scan = writeFile(QStringLiteral("scan.dat"), "9809 header\n 1 14.0\n");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("No \"Offset\" line")));
        w.setRefFile(scan);
        QVERIFY(w.refTable.isEmpty());
        // With no table, file 4 gets 8000 + 4.
        QCOMPARE(w.energyOfFile(QStringLiteral("x.tif"), 4, 90), 8004.0);
    }

    void additionalSetupForm()
    {
        SelectDataFilesAdditionalSetup s;
        QCOMPARE(s.objectName(), QStringLiteral("SelectDataFilesAdditionalSetup"));
        QCOMPARE(s.size(), QSize(296, 214));
        QCOMPARE(s.windowTitle(), QStringLiteral("Select Data Files Additional Setup"));
        QCOMPARE(s.ShowLatest->text(), QStringLiteral("Show Latest Image on Load"));
        // Both option boxes and UseErrPs start checked.
        QVERIFY(s.ShowLatest->isChecked());
        QCOMPARE(s.IgnoreLiveFiles->text(), QStringLiteral("Ignore  'Live' file"));
        QVERIFY(s.IgnoreLiveFiles->isChecked());
        QCOMPARE(s.SetDA->text(), QStringLiteral("Set Dark Area"));
        QCOMPARE(s.UpDateDA->text(), QStringLiteral("Up Date"));
        QCOMPARE(s.ClearDA->text(), QStringLiteral("CLR"));
        QCOMPARE(s.ClearDA->maximumWidth(), 30);
        QCOMPARE(s.label->text(), QStringLiteral("Dark Area:"));
        QCOMPARE(s.DarkArea->text(), QStringLiteral("(-,-)-(-,-)"));
        QCOMPARE(s.SelectErrPsDef->text(), QStringLiteral("Select Err. Ps. Def."));
        QCOMPARE(s.UseErrPs->text(), QStringLiteral("Use Err Points Mask"));
        QVERIFY(s.UseErrPs->isChecked());
        QVERIFY(s.frame->findChild<QPushButton*>(QStringLiteral("SetDA")));
        QVERIFY(s.frame_3->findChild<QLabel*>(QStringLiteral("ErrPsFile")));
        // The error-point dialog uses the Qt dialog and, like the reference dialog, is a window
        // without a parent.
        QVERIFY(s.errPsDialog.testOption(QFileDialog::DontUseNativeDialog));
        QVERIFY(!s.errPsDialog.parent());

        QSignalSpy set(&s, &SelectDataFilesAdditionalSetup::setDarkArea);
        QSignalSpy update(&s, &SelectDataFilesAdditionalSetup::updateDarkArea);
        QSignalSpy clear(&s, &SelectDataFilesAdditionalSetup::clearDarkArea);
        // Each button emits its own signal once per click.
        s.SetDA->click();
        s.UpDateDA->click();
        s.UpDateDA->click();
        s.ClearDA->click();
        QCOMPARE(set.size(), 1);
        QCOMPARE(update.size(), 2);
        QCOMPARE(clear.size(), 1);
    }

    void darkAreaText_data()
    {
        QTest::addColumn<QRectF>("area");
        QTest::addColumn<QString>("text");
        // The left and top are cut toward zero, and right = x + w and bottom = y + h are cut too.
        // For example, 10.7 + 30.5 = 41.2 becomes 41, and 20.2 + 40.9 = 61.1 becomes 61.
        QTest::newRow("truncated") << QRectF(10.7, 20.2, 30.5, 40.9) << QStringLiteral("(10,20)-(41,61)");
        // Cutting toward zero: -1.5 becomes -1, -2.5 becomes -2, and -0.5 becomes 0.
        QTest::newRow("negative toward zero")
            << QRectF(-1.5, -2.5, 1.0, 1.0) << QStringLiteral("(-1,-2)-(0,-1)");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        // NaN coordinates show as 0.
        QTest::newRow("not a number") << QRectF(nan, 1, nan, 1) << QStringLiteral("(0,1)-(0,2)");
    }
    void darkAreaText()
    {
        QFETCH(QRectF, area);
        QFETCH(QString, text);
        SelectDataFiles panel;
        panel.darkArea(area);
        QCOMPARE(panel.additionalSetup.DarkArea->text(), text);
    }

    // The mask named in the configuration, the use box and a failed load.
    void errorPointMask()
    {
        // An empty configuration names no mask. Construction logs a debug "Can't Open" and leaves
        // the mask unused and empty.
        theConfig = ConfigStore();
        {
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^Can't Open")));
            SelectDataFilesAdditionalSetup s;
            QVERIFY(s.ErrPsFile->text().isEmpty());
            QVERIFY(!s.errPs.use());
            QVERIFY(s.errPs.points().isEmpty());
        }
        const QString mask = writeFile(QStringLiteral("mask.txt"), "# Size 10 10\n1 1\n2 3\n");
        // With errpoints set, construction loads the two listed points and uses them because
        // UseErrPs starts checked.
        theConfig.set(QStringLiteral("errpoints"), mask, mask, QString());
        SelectDataFilesAdditionalSetup s;
        QCOMPARE(s.ErrPsFile->text(), mask);
        QVERIFY(s.errPs.use());
        QCOMPARE(s.errPs.points(), (QList<QPoint> { QPoint(1, 1), QPoint(2, 3) }));
        s.UseErrPs->setChecked(false);
        QVERIFY(!s.errPs.use());
        s.UseErrPs->setChecked(true);
        QVERIFY(s.errPs.use());
        s.UseErrPs->setChecked(false);
        // A load takes its use flag from the box as it stands, unchecked here.
        emit s.errPsDialog.fileSelected(mask);
        QVERIFY(!s.errPs.use()); // a later load takes the box's state
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Can't Open")));
        // A missing file warns and clears the path, the points and the use flag.
        emit s.errPsDialog.fileSelected(dir.filePath(QStringLiteral("gone.txt")));
        QVERIFY(s.ErrPsFile->text().isEmpty());
        QVERIFY(s.errPs.points().isEmpty());
        QVERIFY(!s.errPs.use());
        // Restores the empty configuration for later slots.
        theConfig = ConfigStore();
    }

    void panelForm()
    {
        SelectDataFiles p;
        QCOMPARE(p.objectName(), QStringLiteral("SelectDataFiles"));
        QCOMPARE(p.size(), QSize(1319, 29));
        QCOMPARE(p.windowTitle(), QStringLiteral("SelectDataFiles"));
        // All widgets sit in row 0 of one grid with spacing 3 and no margins. Column 15 holds none
        // of them.
        auto* grid = qobject_cast<QGridLayout*>(p.layout());
        QVERIFY(grid);
        QCOMPARE(grid->spacing(), 3);
        QCOMPARE(grid->contentsMargins(), QMargins());
        const QList<QPair<QString, int>> columns
            = { { QStringLiteral("Select"), 0 }, { QStringLiteral("LoadNewFiles"), 1 },
                  { QStringLiteral("AddFiles"), 2 }, { QStringLiteral("Clear"), 3 },
                  { QStringLiteral("Selected"), 4 }, { QStringLiteral("label_2"), 5 },
                  { QStringLiteral("ExpTime"), 6 }, { QStringLiteral("label_5"), 7 },
                  { QStringLiteral("label_3"), 8 }, { QStringLiteral("CutFirst"), 9 },
                  { QStringLiteral("SkipLabel"), 10 }, { QStringLiteral("Skip"), 11 },
                  { QStringLiteral("label_4"), 12 }, { QStringLiteral("CutLast"), 13 },
                  { QStringLiteral("Count"), 14 }, { QStringLiteral("line"), 16 },
                  { QStringLiteral("label"), 17 }, { QStringLiteral("EngOfFilesSetup"), 18 },
                  { QStringLiteral("line_2"), 19 }, { QStringLiteral("AdditionalSetup"), 20 } };
        for (const auto& c : columns) {
            auto* w = p.findChild<QWidget*>(c.first);
            QVERIFY2(w, qPrintable(c.first));
            int row = -1, column = -1, rs = 0, cs = 0;
            grid->getItemPosition(grid->indexOf(w), &row, &column, &rs, &cs);
            QCOMPARE(row, 0);
            QCOMPARE(column, c.second);
        }
        QCOMPARE(p.Select->text(), QStringLiteral("Data Select"));
        QCOMPARE(p.LoadNewFiles->text(), QStringLiteral("New"));
        QVERIFY(p.LoadNewFiles->isChecked());
        QCOMPARE(p.AddFiles->text(), QStringLiteral("Add"));
        QCOMPARE(p.Clear->text(), QStringLiteral("Clear"));
        QCOMPARE(p.Clear->maximumWidth(), 50);
        QCOMPARE(p.Selected->count(), 0);
        QCOMPARE(p.label_2->text(), QStringLiteral("Exp."));
        QCOMPARE(p.ExpTime->text(), QStringLiteral("50"));
        QCOMPARE(p.label_5->text(), QStringLiteral("[ms]"));
        const QString tip
            = QStringLiteral("<html><head/><body><p>The exporsure eime is used when the time is not "
                             "recorded in image file.</p></body></html>");
        QCOMPARE(p.ExpTime->toolTip(), tip);
        QCOMPARE(p.label_2->toolTip(), tip);
        QCOMPARE(p.label_5->toolTip(), tip);
        for (QLineEdit* e : { p.ExpTime, p.CutFirst, p.Skip, p.CutLast }) {
            QCOMPARE(e->maximumWidth(), 40);
            QVERIFY(e->alignment() & Qt::AlignRight);
        }
        QCOMPARE(p.label_3->text(), QStringLiteral("Cut F."));
        QCOMPARE(p.CutFirst->text(), QStringLiteral("0"));
        QCOMPARE(p.SkipLabel->text(), QStringLiteral("Skip"));
        QCOMPARE(p.Skip->text(), QStringLiteral("1"));
        QCOMPARE(p.label_4->text(), QStringLiteral("Cut L."));
        QCOMPARE(p.CutLast->text(), QStringLiteral("0"));
        QCOMPARE(p.Count->text(), QStringLiteral("0"));
        QCOMPARE(p.Count->frameShape(), QFrame::StyledPanel);
        QCOMPARE(p.line->frameShape(), QFrame::VLine);
        QCOMPARE(p.line->frameShadow(), QFrame::Sunken);
        QCOMPARE(p.label->text(), QStringLiteral("X ax."));
        QCOMPARE(p.EngOfFilesSetup->text(), QStringLiteral("Setup"));
        QCOMPARE(p.EngOfFilesSetup->maximumWidth(), 50);
        QCOMPARE(p.AdditionalSetup->text(), QStringLiteral("Add. Setup"));

        // Three top-level windows, shown by the buttons.
        QVERIFY(!p.fileDialog->parent());
        QVERIFY(!p.eofSetup->parent());
        QVERIFY(!p.additionalSetup.parent());
        QCOMPARE(p.fileDialog->fileMode(), QFileDialog::ExistingFiles);
        p.EngOfFilesSetup->click();
        QVERIFY(p.eofSetup->isVisible());
        p.AdditionalSetup->click();
        QVERIFY(p.additionalSetup.isVisible());
        p.Select->click();
        QVERIFY(p.fileDialog->isVisible());
        p.fileDialog->hide();

        // setTitle sets the Select button's text and the titles of all three windows.
        p.setTitle(QStringLiteral("I1 Data"));
        QCOMPARE(p.Select->text(), QStringLiteral("I1 Data"));
        QCOMPARE(p.eofSetup->windowTitle(), QStringLiteral("I1 Data"));
        QCOMPARE(p.fileDialog->windowTitle(), QStringLiteral("I1 Data"));
        QCOMPARE(p.additionalSetup.windowTitle(), QStringLiteral("I1 Data"));
    }

    void loadParameters_data()
    {
        QTest::addColumn<QString>("skip");
        QTest::addColumn<QString>("cutFirst");
        QTest::addColumn<QString>("cutLast");
        QTest::addColumn<int>("expectedSkip");
        QTest::addColumn<int>("expectedCutFirst");
        QTest::addColumn<int>("expectedCutLast");
        // Skip below 1, or not an int, reads as 1. A cut that is negative, or not an int, reads as
        // 0.
        QTest::newRow("zero, negative, three")
            << QStringLiteral("0") << QStringLiteral("-2") << QStringLiteral("3") << 1 << 0 << 3;
        QTest::newRow("negative, letters")
            << QStringLiteral("-3") << QStringLiteral("ab") << QStringLiteral("") << 1 << 0 << 0;
        QTest::newRow("empty, ok") << QStringLiteral("") << QStringLiteral("5") << QStringLiteral("x") << 1
                                   << 5 << 0;
        QTest::newRow("one") << QStringLiteral("1") << QStringLiteral("0") << QStringLiteral("0") << 1 << 0
                             << 0;
        QTest::newRow("four") << QStringLiteral("4") << QStringLiteral("1") << QStringLiteral("2") << 4 << 1
                              << 2;
        // Values beyond 32 bits and "1.5" do not parse, so the same defaults apply.
        QTest::newRow("beyond 32 bits") << QStringLiteral("4294967297") << QStringLiteral("4294967297")
                                        << QStringLiteral("1.5") << 1 << 0 << 0;
    }
    void loadParameters()
    {
        QFETCH(QString, skip);
        QFETCH(QString, cutFirst);
        QFETCH(QString, cutLast);
        SelectDataFiles p;
        p.Skip->setText(skip);
        p.CutFirst->setText(cutFirst);
        p.CutLast->setText(cutLast);
        QTEST(p.skip(), "expectedSkip");
        QTEST(p.cutFirst(), "expectedCutFirst");
        QTEST(p.cutLast(), "expectedCutLast");
    }

    void fileListAndNavigation()
    {
        SelectDataFiles p;
        // Energy by file number, even in energy, with Start 8000 and Delta 1: file i gets 8000 +
        // i.
        p.eofSetup->FromFileNum->setChecked(true);
        p.eofSetup->EvenInEnergy->setChecked(true);
        QSignalSpy shown(&p, &SelectDataFiles::currentIndexChanged);
        QCOMPARE(p.addFile(QStringLiteral("/d/a.tif"), 0, 3), 8000.0);
        QCOMPARE(p.addFile(QStringLiteral("/d/b.tif"), 1, 3), 8001.0);
        QCOMPARE(p.addFile(QStringLiteral("/d/c.tif"), 2, 3), 8002.0);
        QCOMPARE(p.Count->text(), QStringLiteral("3"));
        QCOMPARE(p.Selected->itemText(2), QStringLiteral("/d/c.tif"));
        QCOMPARE(p.Selected->itemData(2).toDouble(), 8002.0);
        // The energy is stored as a double in each entry's item data.
        QCOMPARE(p.Selected->itemData(2).typeId(), QMetaType::Double);

        // select, next and prev stay within the list: next at the last entry and prev at the first
        // do nothing, and out-of-range indexes are ignored.
        p.select(2);
        QCOMPARE(p.Selected->currentIndex(), 2);
        p.next();
        QCOMPARE(p.Selected->currentIndex(), 2);
        p.prev();
        p.prev();
        p.prev();
        QCOMPARE(p.Selected->currentIndex(), 0);
        p.select(-1);
        p.select(3);
        QCOMPARE(p.Selected->currentIndex(), 0);
        // While ShowLatest is checked the combo's changes are announced.
        QCOMPARE(shown.size(), 4); // first entry, 2, 1, 0
        // setShowLatest(false) stops the announcements while next moves to 1. Checking the box
        // again resumes them, and next moves to 2 and announces it.
        p.setShowLatest(false);
        p.next();
        QCOMPARE(shown.size(), 4);
        p.additionalSetup.ShowLatest->setChecked(true);
        p.next();
        QCOMPARE(shown.size(), 5);
        QCOMPARE(shown.constLast().constFirst().toInt(), 2);

        // Clearing empties the list and resets the count to 0.
        p.clearFiles();
        QCOMPARE(p.Selected->count(), 0);
        QCOMPARE(p.Count->text(), QStringLiteral("0"));
    }

    void filesSelectedNewOrAdd()
    {
        SelectDataFiles p;
        QSignalSpy selected(&p, &SelectDataFiles::filesSelected);
        QSignalSpy cleared(&p, &SelectDataFiles::clear);
        const QStringList files = { QStringLiteral("/d/b.tif"), QStringLiteral("/d/a.tif") };
        // The chosen files are passed on in the order given, with true while New is checked and
        // false once Add is.
        emit p.fileDialog->filesSelected(files);
        p.AddFiles->setChecked(true);
        QVERIFY(!p.LoadNewFiles->isChecked());
        emit p.fileDialog->filesSelected(files);
        QCOMPARE(selected.size(), 2);
        QCOMPARE(selected.at(0).at(0).toStringList(), files);
        QCOMPARE(selected.at(0).at(1).toBool(), true);
        QCOMPARE(selected.at(1).at(1).toBool(), false);
        p.Clear->click();
        QCOMPARE(cleared.size(), 1);

        QSignalSpy set(&p, &SelectDataFiles::setDarkArea);
        QSignalSpy update(&p, &SelectDataFiles::updateDarkArea);
        QSignalSpy clear(&p, &SelectDataFiles::clearDarkArea);
        p.additionalSetup.SetDA->click();
        p.additionalSetup.UpDateDA->click();
        p.additionalSetup.ClearDA->click();
        // The three dark-area buttons of the additional setup are each relayed once through the
        // panel's own signals.
        QCOMPARE(set.size() + update.size() + clear.size(), 3);
        // errPs() gives the mask held by the additional setup, not a copy.
        QCOMPARE(p.errPs(), &p.additionalSetup.errPs);
    }

    void setterSlots()
    {
        SelectDataFiles p;
        EOFSetup& e = *p.eofSetup;
        p.setSkip(3);
        p.setCutF(2);
        p.setCutL(1);
        QCOMPARE(p.Skip->text(), QStringLiteral("3"));
        QCOMPARE(p.cutFirst(), 2);
        QCOMPARE(p.cutLast(), 1);
        p.setShowLatest(false);
        QVERIFY(!p.showLatest());
        p.setEngByCalc(true);
        QVERIFY(e.FromFileNum->isChecked());
        p.setEngByName(true);
        QVERIFY(e.FromFileName->isChecked());
        // The setters run the even-step recomputation: End = 7000 + 1 * 1000 = 8000, then 7000 +
        // 0.5 * 1000 = 7500.
        p.setEngCalcStart(7000);
        QCOMPARE(e.End->text(), QStringLiteral("8000"));
        p.setEngCalcDelta(0.5);
        QCOMPARE(e.End->text(), QStringLiteral("7500"));
        // Delta = (9000 - 7000) / 1000 = 2, then 2000 / 500 = 4.
        p.setEngCalcEnd(9000);
        QCOMPARE(e.Delta->text(), QStringLiteral("2"));
        p.setEngCalcNum(500);
        QCOMPARE(e.Delta->text(), QStringLiteral("4"));
        p.setEvenInEng(true);
        QVERIFY(e.EvenInEnergy->isChecked());
        p.setEvenInDeg(true);
        QVERIFY(e.EvenInAngle->isChecked());
        p.setDispUnit(2);
        QCOMPARE(e.DisplayUnit->currentIndex(), 2);
        // Index 3 is past the three units and leaves 2 selected, while -1 clears the selection.
        p.setDispUnit(3);
        QCOMPARE(e.DisplayUnit->currentIndex(), 2);
        p.setDispUnit(-1);
        QCOMPARE(e.DisplayUnit->currentIndex(), -1);
        // A new pattern text does not recompute the factor.
        p.setEngByNameRegExp(QStringLiteral("\\d_\\d\\d\\d\\d\\d\\dKeV"));
        QCOMPARE(e.Pattern->text(), QStringLiteral("\\d_\\d\\d\\d\\d\\d\\dKeV"));
        QCOMPARE(e.Factor->text(), QStringLiteral("1"));
        p.setEngByNameFactor(1000.0);
        QCOMPARE(e.Factor->text(), QStringLiteral("1000"));
        // The factor is shown with 6 significant digits.
        p.setEngByNameFactor(0.1234567);
        QCOMPARE(e.Factor->text(), QStringLiteral("0.123457"));
        // false marks the exposure time pink, true white.
        p.setExpTimeMS(100, false);
        QCOMPARE(p.ExpTime->text(), QStringLiteral("100"));
        QCOMPARE(p.ExpTime->styleSheet(), Pink);
        p.setExpTimeMS(0.5, true);
        QCOMPARE(p.ExpTime->text(), QStringLiteral("0.5"));
        QCOMPARE(p.ExpTime->styleSheet(), White);
        const QString ref = writeFile(QStringLiteral("ref.txt"), "angles\n14\n13\n");
        // setEngByRef loads the reference file, switches the rule to it and fills a table of the
        // file's 2 angles.
        p.setEngByRef(ref);
        QVERIFY(e.FromRefFile->isChecked());
        QCOMPARE(e.refTable.size(), 2);
    }
};

QTEST_MAIN(TestDataFilePanels)
#include "tst_datafilepanels.moc"
