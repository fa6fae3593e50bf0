/*
 * Checks the Analyzer2 form: its title, exact size, default field texts and label texts, how
 * histgBins() reads the bins field, and which signals its buttons, check box and setters emit.
 * Each slot builds its own Analyzer2, so no state passes from one test to the next.
 */
#include "analyzer2.h"
#include "formtexts.h"

#include <QSignalSpy>
#include <QTest>

class TestAnalyzer2 final : public QObject
{
    Q_OBJECT

private slots:
    void form()
    {
        Analyzer2 a;
        QCOMPARE(a.windowTitle(), QStringLiteral("Analyzer2"));
        QCOMPARE(a.size(), QSize(325, 229));
        QCOMPARE(a.CollectQInfo->text(), QStringLiteral("Collect Q Info"));
        QCOMPARE(a.DarkCheck->text(), QStringLiteral("Dark Check"));
        QCOMPARE(a.DarkTh->text(), QStringLiteral("20000"));
        QCOMPARE(a.HistgMax->text(), QStringLiteral("60000"));
        QCOMPARE(a.HistgBins->text(), QStringLiteral("100"));
        for (QLineEdit* e : { a.DarkTh, a.HistgMax, a.HistgBins })
            QVERIFY(e->alignment() & Qt::AlignRight);
        QCOMPARE(a.UseErrPMask->text(), QStringLiteral("Use Err Points Mask"));
        QVERIFY(a.UseErrPMask->isChecked());
        QVERIFY(a.UseErrPMask->isEnabled());
        QVERIFY(a.ErrPMaskFileName->text().isEmpty());
        // labelTexts sorts the texts, and an empty string sorts before any other, so the one label
        // with no text comes first and the three captions follow in order.
        QCOMPARE(labelTexts(&a), QStringList({ QString() }) + strings({ "Bins", "Histg. Max.", "Th" }));
        QCOMPARE(a.histgBins(), 100);
        QVERIFY(a.useErrPMask());
    }

    // The count as the field holds it: no clamping here.
    void histgBins_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("bins");
        QTest::newRow("100") << "100" << 100;
        // A text that fails to convert reads as 0, so "abc", "2.5" and an empty field give the
        // same result as a real "0".
        QTest::newRow("abc") << "abc" << 0;
        QTest::newRow("2.5") << "2.5" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("negative") << "-5" << -5;
        QTest::newRow("largest int") << "2147483647" << 2147483647;
        // 2147483648 is one past the largest int, so it overflows and reads as 0 rather than
        // wrapping to a negative count.
        QTest::newRow("beyond int") << "2147483648" << 0;
        QTest::newRow("hex is not base 10") << "0x10" << 0;
    }
    void histgBins()
    {
        QFETCH(QString, text);
        QFETCH(int, bins);
        Analyzer2 a;
        a.HistgBins->setText(text);
        QCOMPARE(a.histgBins(), bins);
    }

    void signalsAndSlots()
    {
        Analyzer2 a;
        QSignalSpy collect(&a, &Analyzer2::startCollectQInfo);
        QSignalSpy dark(&a, &Analyzer2::askedDarkCheck);
        QSignalSpy mask(&a, &Analyzer2::useErrPMaskToggled);

        // Each click is checked against both spies, so one button wired to both signals would fail
        // here.
        a.CollectQInfo->click();
        QCOMPARE(collect.size(), 1);
        QCOMPARE(dark.size(), 0);
        a.DarkCheck->click();
        QCOMPARE(dark.size(), 1);
        QCOMPARE(collect.size(), 1);
        QCOMPARE(mask.size(), 0);

        a.UseErrPMask->click();
        QCOMPARE(mask.size(), 1);
        // The box starts checked, so the first click unchecks it and the signal carries false;
        // takeFirst empties the spy so each later size check counts only new emissions.
        QCOMPARE(mask.takeFirst().at(0).toBool(), false);
        QVERIFY(!a.useErrPMask());
        a.UseErrPMask->click();
        QCOMPARE(mask.size(), 1);
        QCOMPARE(mask.takeFirst().at(0).toBool(), true);

        // The setter emits only on a change.
        a.setUseErrPMaskChecked(true);
        QCOMPARE(mask.size(), 0);
        a.setUseErrPMaskChecked(false);
        QCOMPARE(mask.size(), 1);
        QCOMPARE(mask.takeFirst().at(0).toBool(), false);
        a.setUseErrPMaskChecked(true);
        QCOMPARE(mask.size(), 1);
        QCOMPARE(mask.takeFirst().at(0).toBool(), true);

        // Checked but disabled is not in use.
        a.setUseErrPMaskEnabled(false);
        QVERIFY(a.UseErrPMask->isChecked());
        QVERIFY(!a.UseErrPMask->isEnabled());
        // Enabling it again restores use without a toggled signal, since the checked state itself
        // never changed.
        QVERIFY(!a.useErrPMask());
        a.setUseErrPMaskEnabled(true);
        QVERIFY(a.useErrPMask());
        QCOMPARE(mask.size(), 0);

        a.setErrPMaskFileName(QStringLiteral("/data/err.dat"));
        QCOMPARE(a.ErrPMaskFileName->text(), QStringLiteral("/data/err.dat"));

        // Collecting Q info only logs; nothing else moves.
        a.doCollectQInfo(AnalyzeCond());
        // The 1 is the CollectQInfo click at the start; calling doCollectQInfo directly added no
        // emission.
        QCOMPARE(collect.size(), 0 + 1);
        QCOMPARE(dark.size(), 1);
        QCOMPARE(mask.size(), 0);
    }
};

// QTEST_MAIN creates an application object, which the Analyzer2 widget needs before it can be
// built.
QTEST_MAIN(TestAnalyzer2)
#include "tst_analyzer2.moc"
