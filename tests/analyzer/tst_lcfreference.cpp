/*
 * Tests the LCFReference row widget against two synthetic edge spectra and one path that is never
 * written, all kept in a temporary directory that initTestCase fills once. Each slot builds a
 * fresh row and feeds it a file, either through its XFS selector or through the batch setter
 * setStd. It then checks the analysed numbers (count, pre.type, dMut, midx), the text fields
 * showing them, and the newFileSelected and newDeltaE signals. It also checks whether
 * takesPartInFit and refInput report the row as used. A failed load must leave the row empty but
 * keep its dE, and the next good file must load normally.
 */
#include "analyzerfixture.h"
#include "filedialogs.h"
#include "formtexts.h"
#include "lcfreference.h"

#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace
{

// A K edge at 9000 eV on a falling pre-edge background with wiggles above it, as two columns;
// Victoreen and straight lines fit it differently.
QByteArray edgeFile(double e0)
{
    // The header line comes first; the loop then writes one "energy mu" line per 2 eV from e0 -
    // 300 to e0 + 400, which is 351 points and explains the count() > 300 checks below.
    QByteArray text("# energy mu\n");
    for (double e = e0 - 300; e <= e0 + 400; e += 2) {
        // The constant is hc in eV·Å, so l is the wavelength and the pre-edge term falls off with
        // l³.
        const double l = 12398.424360387684 / e;
        const double pre = 0.05 + 0.02 * l * l * l;
        // An arctan step that rises from 0 to 1 across a few eV around e0 and is exactly 0.5 at
        // e0.
        const double jump = 0.5 + std::atan((e - e0) / 3) / M_PI;
        // k is zero at and below the edge, so the sine term in mu only wiggles above e0.
        const double k = e > e0 ? std::sqrt(0.2625 * (e - e0)) : 0;
        // At e = e0, k = 0 and jump = 0.5, so mu there is pre + 0.5.
        const double mu = pre + jump * (1 + 0.08 * std::sin(4.6 * k) * std::exp(-0.01 * k * k));
        // Ten significant digits, so the values read back are close to the computed ones.
        text += QByteArray::number(e, 'g', 10) + ' ' + QByteArray::number(mu, 'g', 10) + '\n';
    }
    return text;
}

// The next widget after w that Tab moves to.
QWidget* nextTabStop(QWidget* w)
{
    // Walks the focus chain past widgets that don't accept Tab focus; if none does, the walk comes
    // back round and w itself is returned.
    QWidget* n = w->nextInFocusChain();
    while (n != w && !(n->focusPolicy() & Qt::TabFocus))
        n = n->nextInFocusChain();
    return n;
}

} // namespace

class TestLCFReference final : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // Paths to spectra with edges at 9000 and 9010 eV; missing is never written, so loading it
    // always fails.
    QString good;
    QString good2;
    QString missing;

    // True only if the file opened and every byte was written.
    static bool write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }

private slots:
    void initTestCase()
    {
        // Puts QStandardPaths in test mode so nothing a row stores touches the user's own
        // locations.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(dir.isValid());
        good = dir.filePath(QStringLiteral("ref.dat"));
        good2 = dir.filePath(QStringLiteral("ref2.dat"));
        missing = dir.filePath(QStringLiteral("missing.dat"));
        // Written once here and shared read-only by every slot.
        QVERIFY(write(good, edgeFile(9000)));
        QVERIFY(write(good2, edgeFile(9010)));
    }

    void newRow()
    {
        LCFReference row;
        QCOMPARE(row.windowTitle(), QStringLiteral("LCFReference"));
        QCOMPARE(row.size(), QSize(1092, 25));
        QCOMPARE(row.DeltaE->text(), QStringLiteral("0"));
        QVERIFY(row.DeltaE->alignment() & Qt::AlignRight);
        // At most 60 pixels wide, or what its widest shift needs in the font shown.
        QVERIFY(row.DeltaE->maximumWidth() >= 60);
        QVERIFY(row.DeltaE->maximumWidth() < 80);
        QVERIFY(!row.IsVictreen->isChecked());
        QCOMPARE(row.IsVictreen->text(), QStringLiteral("Victreen"));
        for (QLineEdit* e : { row.R, row.T, row.DMut, row.MidE })
            QVERIFY(e->text().isEmpty());
        QCOMPARE(row.DMut->styleSheet(), QStringLiteral("background-color: rgb(240, 240, 240);"));
        QCOMPARE(row.MidE->maximumWidth(), 80);
        QCOMPARE(row.R->styleSheet(), QStringLiteral("background-color: rgb(255, 254, 210);"));
        QCOMPARE(row.R->maximumWidth(), 60);
        QCOMPARE(row.T->maximumWidth(), 80);
        QVERIFY(row.T->alignment() & Qt::AlignRight);
        QCOMPARE(row.XFS->minimumHeight(), 21);
        QCOMPARE(row.XFS->frameShape(), QFrame::NoFrame);
        QVERIFY(row.XFS->Use->isVisibleTo(&row));
        QVERIFY(row.Show->text().isEmpty());
        QVERIFY(row.Show->styleSheet().startsWith(
            QStringLiteral("::indicator:unchecked { background-color: #ccddcc;")));
        QCOMPARE(labelTexts(&row), strings({ "  dE [eV]", "[%]  ", "[eV]  ", "at", "dMut", "mut" }));

        // Tab order R, T, DMut, MidE, Show, DeltaE.
        QCOMPARE(nextTabStop(row.R), row.T);
        QCOMPARE(nextTabStop(row.T), row.DMut);
        QCOMPARE(nextTabStop(row.DMut), row.MidE);
        QCOMPARE(nextTabStop(row.MidE), row.Show);
        QCOMPARE(nextTabStop(row.Show), row.DeltaE);

        // A new row is not used, has shift switched on at 0, has no points, and owns two named
        // maps.
        QVERIFY(!row.use);
        QVERIFY(row.shiftOn);
        QCOMPARE(row.shift, 0.0);
        QCOMPARE(row.eCorr, 0.0);
        QCOMPARE(row.count(), 0);
        QCOMPARE(row.maps.size(), 2);
        QCOMPARE(row.maps[0]->name, QStringLiteral("LCF Ref 1"));
        QCOMPARE(row.maps[1]->name, QStringLiteral("LCF Ref 2"));
        QCOMPARE(row.maps[0]->parent(), &row);
        QVERIFY(!row.takesPartInFit());
        QVERIFY(!row.refInput().used);
    }

    // A good file is analysed and shown, and takes part in the fits.
    void loadingFiles()
    {
        LCFReference row;
        QSignalSpy loaded(&row, &LCFReference::newFileSelected);
        row.XFS->load(good);
        QCOMPARE(loaded.size(), 1);
        QVERIFY(row.count() > 300);
        // IsVictreen starts unchecked, which gives pre.type 1; victreenToggle shows that checking
        // it gives 0.
        QCOMPARE(row.pre.type, 1);
        // The analysed midpoint lands within 3 eV of the edge the file was built with.
        QVERIFY(std::fabs(row.midx - 9000) < 3);
        QCOMPARE(row.DMut->text(), QString::number(row.dMut, 'g', 6));
        QCOMPARE(row.MidE->text(), QString::number(row.midx, 'g', 6));
        QVERIFY(row.XFS->hasFile);
        QVERIFY(row.takesPartInFit());

        row.XFS->load(good2);
        QCOMPARE(loaded.size(), 2);
        QVERIFY(std::fabs(row.midx - 9010) < 3);
        QVERIFY(row.takesPartInFit());
    }

    // A file that fails to load, named in the dialog or by the batch setter, leaves the row
    // without a reference instead of with the one loaded before: no points, lines or numbers of
    // it, out of every fit, the path marked; the row's dE stays. The next good file loads.
    void failedLoadEmptiesTheRow_data() { addFailedLoadRows(dir.path()); }
    void failedLoadEmptiesTheRow()
    {
        QFETCH(QString, file);
        QFETCH(bool, byBatch);
        // Enables the category's warnings so the expected message is really emitted and
        // ignoreMessage can match it.
        QLoggingCategory::setFilterRules(QStringLiteral("plomvexard.analyzer.warning=true"));
        LCFReference row;
        // Starts from a loaded good file with dE 1.5, so the test can see that a failure clears
        // the data but not the shift.
        row.setStd(true, 1.5, good, QStringLiteral("vic"));
        QVERIFY(row.count() > 300);
        QVERIFY(!row.DMut->text().isEmpty());
        QSignalSpy loaded(&row, &LCFReference::newFileSelected);

        const QString bad = dir.filePath(file);
        // Matches the whole warning with the bad path escaped, so only the message for this path
        // is accepted.
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(QStringLiteral("^Can't load the reference spectrum \"%1\"$")
                                   .arg(QRegularExpression::escape(bad))));
        // The two ways a path arrives: the batch setter, or the dialog's fileSelected signal
        // emitted by hand.
        if (byBatch)
            row.setStd(true, 1.5, bad, QStringLiteral("vic"));
        else
            emit row.XFS->fileDialog->fileSelected(bad);

        QCOMPARE(row.XFS->Selected->text(), bad);
        QCOMPARE(row.XFS->Selected->styleSheet(), QStringLiteral("background-color: rgb(255, 240, 240);"));
        QCOMPARE(row.count(), 0);
        QCOMPARE(row.dblNormPreBase.count(), 0);
        QCOMPARE(row.dblNormPost.count(), 0);
        QCOMPARE(row.dMut, 0.0);
        QCOMPARE(row.midx, 0.0);
        QVERIFY(row.DMut->text().isEmpty());
        QVERIFY(row.MidE->text().isEmpty());
        QVERIFY(!row.takesPartInFit());
        const LCFRefInput in = row.refInput();
        QVERIFY(!in.used);
        QCOMPARE(in.spectrum.count(), 0);
        QCOMPARE(in.spectrum.dblNormPreBase.count(), 0);
        QCOMPARE(row.shift, 1.5);
        QCOMPARE(row.eCorr, 1.5);
        QVERIFY(row.shiftOn);
        // Even the failed load emits newFileSelected once.
        QCOMPARE(loaded.size(), 1); // the spectrum window draws the row as it now is

        row.XFS->load(good2);
        QCOMPARE(loaded.size(), 2);
        // The kept dE of 1.5 applies to the new file: midx comes out about 9008.5, i.e. 1.5 below
        // its edge at 9010.
        QVERIFY(std::fabs(row.midx + 1.5 - 9010) < 3);
        QCOMPARE(row.DMut->text(), QString::number(row.dMut, 'g', 6));
        QVERIFY(row.takesPartInFit());
    }

    void takesPartInFit_data()
    {
        QTest::addColumn<bool>("useBox");
        QTest::addColumn<QString>("file"); // "good", "bad" or none
        QTest::addColumn<bool>("cleared");
        QTest::addColumn<bool>("used");
        QTest::newRow("use, good file") << true << "good" << false << true;
        QTest::newRow("use, failed file") << true << "bad" << false << false;
        QTest::newRow("use, no file") << true << "" << false << false;
        QTest::newRow("no use, good file") << false << "good" << false << false;
        // Clear empties the path field only; the spectrum stays loaded.
        QTest::newRow("use, good file, cleared") << true << "good" << true << true;
    }
    void takesPartInFit()
    {
        QFETCH(bool, useBox);
        QFETCH(QString, file);
        QFETCH(bool, cleared);
        QFETCH(bool, used);
        LCFReference row;
        if (file == QLatin1String("good"))
            row.XFS->load(good);
        else if (file == QLatin1String("bad"))
            row.XFS->load(missing);
        if (cleared)
            row.XFS->clear();
        // Setting the opposite state first makes the second call a real change, so whatever reacts
        // to it runs.
        row.XFS->setUse(!useBox);
        row.XFS->setUse(useBox);
        QCOMPARE(row.use, useBox);
        QCOMPARE(row.takesPartInFit(), used);
        const LCFRefInput in = row.refInput();
        QCOMPARE(in.used, used);
        // The spectrum is handed over whether or not the row is used.
        QCOMPARE(in.spectrum.count(), row.count());
    }

    // The toggle re-analyses with the other line form but leaves the displays of the last load.
    void victreenToggle()
    {
        LCFReference row;
        QSignalSpy loaded(&row, &LCFReference::newFileSelected);
        row.XFS->load(good);
        const QString dMutText = row.DMut->text();
        const QString midEText = row.MidE->text();
        const double straightDMut = row.dMut;

        QCOMPARE(row.pre.type, 1);
        // Checking the box switches to pre.type 0 and re-analyses at once (dMut changes), but
        // leaves the text fields alone and emits no newFileSelected.
        row.IsVictreen->setChecked(true);
        QCOMPARE(row.pre.type, 0);
        QVERIFY(row.dMut != straightDMut);
        QCOMPARE(row.DMut->text(), dMutText);
        QCOMPARE(row.MidE->text(), midEText);
        QCOMPARE(loaded.size(), 1);

        // The next load shows the Victoreen values.
        row.XFS->load(good);
        QCOMPARE(row.pre.type, 0);
        QCOMPARE(row.DMut->text(), QString::number(row.dMut, 'g', 6));
        QVERIFY(row.DMut->text() != dMutText);
    }

    void deltaE()
    {
        LCFReference row;
        row.XFS->load(good);
        QSignalSpy changed(&row, &LCFReference::newDeltaE);
        const double midx = row.midx;
        row.DeltaE->setText(QStringLiteral("2.5"));
        // setText alone does not emit editingFinished, so the test emits it to run the row's
        // handler.
        emit row.DeltaE->editingFinished();
        QCOMPARE(changed.size(), 1);
        QCOMPARE(row.shift, 2.5);
        QCOMPARE(row.eCorr, 2.5);
        // A dE change only moves shift and eCorr; the spectrum is not analysed again.
        QCOMPARE(row.midx, midx); // not analysed again
        const LCFRefInput in = row.refInput();
        QVERIFY(in.spectrum.shiftOn);
        QCOMPARE(in.spectrum.shift, 2.5);
        QCOMPARE(in.spectrum.eCorr, 2.5);
        QCOMPARE(in.spectrum.points, row.points);
        QCOMPARE(in.spectrum.dMut, row.dMut);

        // Text that is not a number sets shift and eCorr to 0 and still emits newDeltaE.
        row.DeltaE->setText(QStringLiteral("abc"));
        emit row.DeltaE->editingFinished();
        QCOMPARE(changed.size(), 2);
        QCOMPARE(row.shift, 0.0);
        QCOMPARE(row.eCorr, 0.0);
    }

    void setStd_data()
    {
        QTest::addColumn<QString>("isVic");
        QTest::addColumn<bool>("victreen");
        QTest::addColumn<bool>("use");
        // Per the table, the box ends up checked for "", "vic", "VIC", "2" and "+7". It ends up
        // unchecked for "no", "0", "-1", "-3", a value beyond int and "2.5". The use column varies
        // independently.
        QTest::newRow("empty") << "" << true << true;
        QTest::newRow("vic") << "vic" << true << false;
        QTest::newRow("VIC") << "VIC" << true << true;
        QTest::newRow("2") << "2" << true << true;
        QTest::newRow("+7") << "+7" << true << true;
        QTest::newRow("no") << "no" << false << true;
        QTest::newRow("0") << "0" << false << false;
        QTest::newRow("-1") << "-1" << false << true;
        QTest::newRow("-3") << "-3" << false << true;
        QTest::newRow("beyond int") << "3000000000" << false << true;
        QTest::newRow("2.5") << "2.5" << false << true;
    }
    void setStd()
    {
        QFETCH(QString, isVic);
        QFETCH(bool, victreen);
        QFETCH(bool, use);
        LCFReference row;
        // Starting from the opposite Use and Victreen states forces setStd to change both.
        row.XFS->setUse(!use);
        row.IsVictreen->setChecked(!victreen);
        QSignalSpy loaded(&row, &LCFReference::newFileSelected);
        QSignalSpy changed(&row, &LCFReference::newDeltaE);
        row.setStd(use, 1.5, good, isVic);
        QCOMPARE(row.IsVictreen->isChecked(), victreen);
        QCOMPARE(row.pre.type, victreen ? 0 : 1);
        QCOMPARE(loaded.size(), 1);
        QCOMPARE(row.XFS->Selected->text(), good);
        QVERIFY(row.XFS->hasFile);
        QCOMPARE(row.XFS->Use->isChecked(), use);
        QCOMPARE(row.use, use);
        QCOMPARE(row.takesPartInFit(), use);
        QCOMPARE(row.DeltaE->text(), QStringLiteral("1.5"));
        QCOMPARE(row.shift, 1.5);
        QCOMPARE(row.eCorr, 1.5);
        // setStd writes dE into the field and the shift without emitting newDeltaE, but does emit
        // newFileSelected once for the load.
        QCOMPARE(changed.size(), 0);
    }

    void fitResults_data()
    {
        QTest::addColumn<bool>("fraction");
        QTest::addColumn<double>("v");
        QTest::addColumn<QString>("text");
        // Fractions go to R as percent with two decimals, padded to five characters: 0.05 gives "
        // 5.00" and 1.0 overflows to "100.00".
        QTest::newRow("fraction") << true << 0.4567 << "45.67";
        QTest::newRow("fraction padded") << true << 0.05 << " 5.00";
        QTest::newRow("fraction wider than 5") << true << 1.0 << "100.00";
        QTest::newRow("negative fraction") << true << -0.012 << "-1.20";
        // Amplitudes go to T with up to six significant digits: 1.23456789 gives "1.23457" and 1e6
        // gives "1e+06".
        QTest::newRow("amplitude") << false << 0.25 << "0.25";
        QTest::newRow("amplitude of a million") << false << 1e6 << "1e+06";
        QTest::newRow("amplitude rounded") << false << 1.23456789 << "1.23457";
    }
    void fitResults()
    {
        QFETCH(bool, fraction);
        QFETCH(double, v);
        QFETCH(QString, text);
        LCFReference row;
        if (fraction)
            row.setFraction(v);
        else
            row.setAmplitude(v);
        QCOMPARE((fraction ? row.R : row.T)->text(), text);
        // Only the field for the given kind of result is written; the other stays empty.
        QVERIFY((fraction ? row.T : row.R)->text().isEmpty());
    }
};

QTEST_MAIN(TestLCFReference)
#include "tst_lcfreference.moc"
