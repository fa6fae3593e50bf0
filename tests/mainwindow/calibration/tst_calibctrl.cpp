// The calibration panel: its form, the crystals, the exclusive button groups, the standard
// spectrum it loads, its signals and its getters.

#include "calibctrl.h"
#include "filedialogs.h"
#include "xafsspectrum.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace
{

// A two-column spectrum file with an edge at `edge` eV.
QString writeStandard(const QTemporaryDir& dir, const QString& name, double edge)
{
    // Returns the file's path, or an empty string when the file cannot be opened for writing, so a
    // caller never gets the path of a half-written file.
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        return QString();
    // 201 lines, one per whole eV from 8900 to 9100; the second column is an arctangent step of
    // width 3 eV that rises from about 0.2 far below the edge to about 1.2 far above it and passes
    // 0.7 exactly at e == edge. Ten significant digits keep the written energies exact.
    for (double e = 8900; e <= 9100; e += 1.0)
        f.write(QByteArray::number(e, 'g', 10) + ' '
            + QByteArray::number(0.7 + std::atan((e - edge) / 3.0) / M_PI, 'g', 10) + '\n');
    return path;
}

} // namespace

// Each slot builds its own CalibCtrl, so no check depends on what an earlier slot did to a panel.
class TestCalibCtrl final : public QObject
{
    Q_OBJECT

private slots:
    void form()
    {
        CalibCtrl c;
        QCOMPARE(c.windowTitle(), QStringLiteral("Calibration"));
        QCOMPARE(c.size(), QSize(643, 303));
        QVERIFY(c.isWindow());
        QCOMPARE(c.ExecCalib->text(), QStringLiteral("Exec Calib."));
        QCOMPARE(c.ClearMap->text(), QStringLiteral("Clear Map"));
        QCOMPARE(c.Progress->text(), QStringLiteral("0"));
        // A fixed width of 40 pixels, or what "100.0" needs in the font shown.
        QCOMPARE(c.Progress->minimumWidth(), c.Progress->maximumWidth());
        QVERIFY(c.Progress->minimumWidth() >= 40);
        QVERIFY(c.Progress->minimumWidth() < 60);
        QCOMPARE(c.EdgeEeV->text(), QString());
        QCOMPARE(c.CalibTypeDMidX->text(), QStringLiteral("dMidx"));
        QCOMPARE(c.CalibTypeInnerP->text(), QStringLiteral("inner P."));
        QVERIFY(c.CalibTypeDMidX->isChecked());
        QCOMPARE(c.CalibTypeDMidX->toolTip(),
            QStringLiteral(
                "<html><head/><body><p>Calibrate by checking the difference of dMidx, which is a point "
                "defined as a cross point of a spectrum and mean value of pre- and post-edge "
                "lines.</p></body></html>"));
        QCOMPARE(c.CalibTypeInnerP->toolTip(),
            QStringLiteral(
                "<html><head/><body><p>Calibrate by checking normalized inner products of the spectrum at "
                "the point and the standard spectrum. </p></body></html>"));
        QVERIFY(!c.InnerPCtrl->isHidden());
        QCOMPARE(c.DEw->text(), QStringLiteral("20"));
        QCOMPARE(c.DEs->text(), QStringLiteral("1"));
        QCOMPARE(c.MinDEs->text(), QStringLiteral("0.1"));
        // The three energy fields of the inner-product search are held narrow, at most 60 pixels
        // each.
        for (QLineEdit* e : { c.DEw, c.DEs, c.MinDEs })
            QVERIFY(e->maximumWidth() <= 60);
        QVERIFY(c.StdBGSimple->isChecked());
        QVERIFY(!c.StdBGVictreen->isEnabled());
        QVERIFY(c.TargetBGSimple->isChecked());
        QVERIFY(!c.TargetBGVictreen->isEnabled());
        // The statistics and geometry outputs all start at "0", cannot be edited, and share the
        // pale yellow read-only look and right alignment.
        for (QLineEdit* e :
            { c.DEMin, c.DEMax, c.DEAvr, c.DESigma, c.Width, c.Height, c.XOffset, c.YOffset }) {
            QCOMPARE(e->text(), QStringLiteral("0"));
            QVERIFY(e->isReadOnly());
            QCOMPARE(e->styleSheet(), QStringLiteral("background-color: rgb(255, 255, 231);"));
            QVERIFY(e->alignment() & Qt::AlignRight);
        }
        QVERIFY(c.EMPFileName->isReadOnly());
        QCOMPARE(c.SelectStd->Select->text(), QStringLiteral("Select Std."));
        QCOMPARE(c.SaveMap->text(), QStringLiteral("Save"));
        QCOMPARE(c.LoadMap->text(), QStringLiteral("Load"));
        QCOMPARE(c.CheckSize->text(), QStringLiteral("Chk. Size"));
        QVERIFY(!c.CheckSize->isChecked());
        // A new panel holds no standard spectrum until loadStd succeeds.
        QVERIFY(!c.stdSpectrum);
        QCOMPARE(c.saveDialog->acceptMode(), QFileDialog::AcceptSave);
        QCOMPARE(c.saveDialog->fileMode(), QFileDialog::AnyFile);
        QCOMPARE(c.loadDialog->acceptMode(), QFileDialog::AcceptOpen);
        QCOMPARE(c.loadDialog->fileMode(), QFileDialog::ExistingFile);
        // Labels are matched by their text among every QLabel child, so the check holds whatever
        // the labels are named and in whatever order they are found; QVERIFY2 names the missing
        // text.
        QStringList labels;
        for (const QLabel* l : c.findChildren<QLabel*>())
            labels << l->text();
        for (const char* text : { "Calib. Conditions", "Statistic & Properties", "Delta Energy DMin.", "Max.",
                 "Avr.", "sigma", "Width", "Height", "X Offset", "Y Offset", "Initial E-range", "E-step",
                 "Min. E-step", "[eV]", "%", "Std. :", "Target :" })
            QVERIFY2(labels.contains(QLatin1String(text)), text);
    }

    void crystals_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("spacing");
        QTest::newRow("Si(111), the first") << 0 << QStringLiteral("Si(111)") << 3.1355316;
        QTest::newRow("Si(311)") << 1 << QStringLiteral("Si(311)") << 1.637478;
        QTest::newRow("Si(333)") << 2 << QStringLiteral("Si(333)") << 1.0451772;
        QTest::newRow("Ge(111)") << 3 << QStringLiteral("Ge(111)") << 3.2663822;
        QTest::newRow("Ge(333), the last") << 4 << QStringLiteral("Ge(333)") << 1.0887941;
    }
    // The spacing is checked once at the default index 0 before switching, so the first row also
    // proves that selecting the current entry again changes nothing. QCOMPARE on doubles compares
    // fuzzily.
    void crystals()
    {
        QFETCH(int, index);
        QFETCH(QString, name);
        QFETCH(double, spacing);
        CalibCtrl c;
        QCOMPARE(c.SelCrystal->count(), 5);
        QCOMPARE(c.crystalSpacing(), 3.1355316);
        c.SelCrystal->setCurrentIndex(index);
        QCOMPARE(c.SelCrystal->currentText(), name);
        QCOMPARE(c.crystalSpacing(), spacing);
    }

    // The two types exclude each other, and so do the two lines of each background group; the
    // groups do not reach into each other although all six share one parent.
    void exclusiveGroups()
    {
        CalibCtrl c;
        c.CalibTypeInnerP->setChecked(true);
        QVERIFY(!c.CalibTypeDMidX->isChecked());
        c.CalibTypeDMidX->setChecked(true);
        QVERIFY(!c.CalibTypeInnerP->isChecked());
        QVERIFY(c.StdBGSimple->isChecked());
        QVERIFY(c.TargetBGSimple->isChecked());
        // Only the target group's partner is unchecked: the standard group and the calibration
        // type keep their checked buttons.
        c.TargetBGVictreen->setChecked(true);
        QVERIFY(!c.TargetBGSimple->isChecked());
        QVERIFY(c.StdBGSimple->isChecked());
        QVERIFY(c.CalibTypeDMidX->isChecked());
    }

    void conditions()
    {
        CalibCtrl c;
        // Defaults: dMidx with the Simple target background, which reads as fitType 1, and the
        // three energies from the fields' initial texts 20, 1 and 0.1.
        CalibConds d = c.calibConds();
        QCOMPARE(d.type, CalibType::DMidx);
        QCOMPARE(d.fitType, 1);
        QCOMPARE(d.range, 20.0);
        QCOMPARE(d.step, 1.0);
        QCOMPARE(d.minStep, 0.1);
        c.CalibTypeInnerP->setChecked(true);
        // Victreen in the target group turns fitType to 0, so fitType follows the target
        // background, not the standard one.
        c.TargetBGVictreen->setChecked(true);
        c.DEw->setText(QStringLiteral("5.5"));
        // Text that is not a number reads as a step of 0, not as an error.
        c.DEs->setText(QStringLiteral("x"));
        c.MinDEs->setText(QStringLiteral("0.01"));
        d = c.calibConds();
        QCOMPARE(d.type, CalibType::InnerP);
        QCOMPARE(d.fitType, 0);
        QCOMPARE(d.range, 5.5);
        QCOMPARE(d.step, 0.0);
        QCOMPARE(d.minStep, 0.01);
    }

    // The same text feeds the double edge energy and the int offsets: "8980.5" is a valid energy
    // but not an int, so the offsets read 0; "4294967296" exceeds int and also gives offset 0
    // while the energy keeps it.
    void getters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("energy");
        QTest::addColumn<int>("offset");
        QTest::newRow("numbers") << QStringLiteral("12") << 12.0 << 12;
        QTest::newRow("decimal") << QStringLiteral("8980.5") << 8980.5 << 0;
        QTest::newRow("negative") << QStringLiteral("-7") << -7.0 << -7;
        QTest::newRow("text") << QStringLiteral("abc") << 0.0 << 0;
        QTest::newRow("empty") << QString() << 0.0 << 0;
        QTest::newRow("beyond 32 bits") << QStringLiteral("4294967296") << 4294967296.0 << 0;
    }
    void getters()
    {
        QFETCH(QString, text);
        QFETCH(double, energy);
        QFETCH(int, offset);
        CalibCtrl c;
        // setEdgeEV shows the text as given even when it does not parse; only the getter turns it
        // into 0.
        c.setEdgeEV(text);
        QCOMPARE(c.EdgeEeV->text(), text);
        QCOMPARE(c.edgeEnergy(), energy);
        c.XOffset->setText(text);
        c.YOffset->setText(text);
        QCOMPARE(c.xOffset(), offset);
        QCOMPARE(c.yOffset(), offset);
    }

    // The progress is shown with one decimal, right-aligned to five characters: 12.5 gives "
    // 12.5", 0 gives "  0.0", and 100 fills the width as "100.0". The summary figures use six
    // significant digits, so -1.23456789 becomes "-1.23457" and 1e-7 becomes "1e-07".
    void shownFigures()
    {
        CalibCtrl c;
        c.progress(12.5);
        QCOMPARE(c.Progress->text(), QStringLiteral(" 12.5"));
        c.progress(100);
        QCOMPARE(c.Progress->text(), QStringLiteral("100.0"));
        c.progress(0);
        QCOMPARE(c.Progress->text(), QStringLiteral("  0.0"));
        c.showMapGeometry(640, 480, -3, 12);
        QCOMPARE(c.Width->text(), QStringLiteral("640"));
        QCOMPARE(c.Height->text(), QStringLiteral("480"));
        QCOMPARE(c.XOffset->text(), QStringLiteral("-3"));
        QCOMPARE(c.YOffset->text(), QStringLiteral("12"));
        c.showSummary(CalibSummary { -1.23456789, 2.5, 0.1234567, 1e-7, 4 });
        QCOMPARE(c.DEMin->text(), QStringLiteral("-1.23457"));
        QCOMPARE(c.DEMax->text(), QStringLiteral("2.5"));
        QCOMPARE(c.DEAvr->text(), QStringLiteral("0.123457"));
        QCOMPARE(c.DESigma->text(), QStringLiteral("1e-07"));
    }

    // The buttons and dialogs emit the panel's signals.
    void signalsOfTheButtons()
    {
        // The dialogs are never shown; emitting their fileSelected directly stands for a user's
        // choice of file.
        CalibCtrl c;
        QSignalSpy exec(&c, &CalibCtrl::execCalibration);
        QSignalSpy clear(&c, &CalibCtrl::clearMap);
        QSignalSpy save(&c, &CalibCtrl::saveEMap);
        QSignalSpy load(&c, &CalibCtrl::loadEMap);
        c.ExecCalib->click();
        c.ClearMap->click();
        QCOMPARE(exec.count(), 1);
        QCOMPARE(clear.count(), 1);
        emit c.saveDialog->fileSelected(QStringLiteral("/x/a.emp"));
        emit c.loadDialog->fileSelected(QStringLiteral("/x/b.emp"));
        // loadEShiftMap also emits loadEMap with its path, so two load signals arrive in order:
        // the dialog's first, then this one.
        c.loadEShiftMap(QStringLiteral("/x/c.emp"));
        QCOMPARE(save.count(), 1);
        QCOMPARE(save.at(0).at(0).toString(), QStringLiteral("/x/a.emp"));
        QCOMPARE(load.count(), 2);
        QCOMPARE(load.at(0).at(0).toString(), QStringLiteral("/x/b.emp"));
        QCOMPARE(load.at(1).at(0).toString(), QStringLiteral("/x/c.emp"));
    }

    // A standard that loads becomes the panel's, shows its edge energy and is announced; one
    // that does not load leaves the standard in use and its name in the row.
    void standardFile()
    {
        QTemporaryDir dir;
        const QString good = writeStandard(dir, QStringLiteral("cu.dat"), 8980.5);
        const QString other = writeStandard(dir, QStringLiteral("cu2.dat"), 8990.0);
        const QString bad = dir.filePath(QStringLiteral("missing.dat"));
        CalibCtrl c;
        QSignalSpy loaded(&c, &CalibCtrl::newStdFileLoaded);

        // The expected warning must be registered before loadStd; the test fails if the warning
        // does not come or if its text differs.
        QTest::ignoreMessage(
            QtWarningMsg, qPrintable(QStringLiteral("Can not load the standard spectrum : ") + bad));
        // A failed first load leaves no standard, an empty file row, hasFile false and no signal.
        c.loadStd(bad);
        QVERIFY(!c.stdSpectrum);
        QCOMPARE(c.SelectStd->Selected->text(), QString());
        QVERIFY(!c.SelectStd->hasFile);
        QCOMPARE(loaded.count(), 0);

        c.loadStd(good);
        QVERIFY(c.stdSpectrum);
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(c.stdSpectrum->fitType, 1);
        // The fitted midx lies within 0.05 eV of the edge the file was written with.
        QVERIFY(std::fabs(c.stdSpectrum->midx - 8980.5) < 0.05);
        // The edge field gets midx with six significant digits.
        QCOMPARE(c.EdgeEeV->text(), QString::number(c.stdSpectrum->midx, 'g', 6));
        QCOMPARE(c.SelectStd->Selected->text(), good);
        // The raw pointer is kept to show that a later failed load keeps the very same spectrum
        // object, not merely an equal one.
        const XafsSpectrum* kept = c.stdSpectrum.get();

        QTest::ignoreMessage(
            QtWarningMsg, qPrintable(QStringLiteral("Can not load the standard spectrum : ") + bad));
        c.loadStd(bad);
        QCOMPARE(c.stdSpectrum.get(), kept);
        QCOMPARE(c.SelectStd->Selected->text(), good);
        QCOMPARE(loaded.count(), 1);

        // Choosing a file through the selector row loads it as loadStd does: a second signal and
        // the other file's edge.
        c.SelectStd->fileSelected(other);
        QCOMPARE(loaded.count(), 2);
        QVERIFY(std::fabs(c.stdSpectrum->midx - 8990.0) < 0.05);
    }

    // Re-analysing the standard with other background lines announces nothing and leaves the
    // edge energy field alone.
    void standardLines()
    {
        QTemporaryDir dir;
        CalibCtrl c;
        c.StdBGVictreen->setChecked(true); // no standard yet: nothing to re-analyse
        c.StdBGSimple->setChecked(true);
        c.loadStd(writeStandard(dir, QStringLiteral("cu.dat"), 8980.5));
        // The spy is made after the load, so only what the background switches emit is counted.
        QSignalSpy loaded(&c, &CalibCtrl::newStdFileLoaded);
        // A value unlike any fitted edge, so a rewrite of the field would show.
        c.EdgeEeV->setText(QStringLiteral("7000"));
        // Switching the standard's background group re-fits the loaded standard: Victreen gives
        // fitType 0 and Simple gives 1 again.
        c.StdBGVictreen->setChecked(true);
        QCOMPARE(c.stdSpectrum->fitType, 0);
        c.StdBGSimple->setChecked(true);
        QCOMPARE(c.stdSpectrum->fitType, 1);
        QCOMPARE(loaded.count(), 0);
        QCOMPARE(c.EdgeEeV->text(), QStringLiteral("7000"));
    }
};

// The panel is a widget, so the test runs under QTEST_MAIN rather than the GUI-less main.
QTEST_MAIN(TestCalibCtrl)
#include "tst_calibctrl.moc"
