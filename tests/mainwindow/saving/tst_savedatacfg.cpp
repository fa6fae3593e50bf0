// The save-data configuration panel: its form, the defaults after construction, the frames
// that follow the TIFF/text choice, the exclusive pairs and the setters the batch drives.

#include "savedatacfg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

class TestSaveDataCfg final : public QObject
{
    Q_OBJECT

private slots:
    // Every widget is found by object name, so these names are part of what the form must keep.
    void form()
    {
        SaveDataCfg cfg;
        QCOMPARE(cfg.windowTitle(), QStringLiteral("Save Data Configuration"));
        // The panel's size is checked exactly, as built without a parent it is shown as a window
        // of its own.
        QCOMPARE(cfg.size(), QSize(509, 127));
        QVERIFY(!cfg.parent());
        const QStringList radios { QStringLiteral("SaveAsTiff"), QStringLiteral("SaveAsTextData"),
            QStringLiteral("DataCommaSeparated"), QStringLiteral("DataSpaceSeparated"),
            QStringLiteral("DataXYVal"), QStringLiteral("DataValValVal") };
        for (const QString& name : radios)
            QVERIFY2(cfg.findChild<QRadioButton*>(name), qPrintable(name));
        for (const char* name : { "TiffFixedScale", "TiffAsAnalyzed" })
            QVERIFY2(cfg.findChild<QCheckBox*>(QLatin1String(name)), name);
        for (const char* name : { "TiffScaleMin", "TiffScaleMax" }) {
            const auto* edit = cfg.findChild<QLineEdit*>(QLatin1String(name));
            QVERIFY2(edit, name);
            // The alignment is tested with a bit mask, since other alignment flags may be set
            // alongside.
            QVERIFY(edit->alignment() & Qt::AlignRight);
        }
        for (const char* name : { "TiffCfg", "TextCfg" })
            QVERIFY2(cfg.findChild<QFrame*>(QLatin1String(name)), name);
        QCOMPARE(cfg.SaveAsTextData->text(), QStringLiteral("Save as Text data"));
        QCOMPARE(cfg.DataValValVal->text(), QStringLiteral("Val1 Val2 Val3... : each Y line"));
    }

    void defaults()
    {
        SaveDataCfg cfg;
        // After construction TIFF is chosen, so only the TIFF frame is enabled; the text choices
        // still hold their own defaults, comma separated and x y value.
        QVERIFY(cfg.SaveAsTiff->isChecked());
        QVERIFY(!cfg.SaveAsTextData->isChecked());
        QVERIFY(cfg.TiffCfg->isEnabled());
        QVERIFY(!cfg.TextCfg->isEnabled());
        QVERIFY(cfg.TiffFixedScale->isChecked());
        QCOMPARE(cfg.TiffScaleMin->text(), QStringLiteral("0"));
        QCOMPARE(cfg.TiffScaleMax->text(), QStringLiteral("10"));
        QVERIFY(cfg.TiffAsAnalyzed->isChecked());
        QVERIFY(cfg.DataCommaSeparated->isChecked());
        QVERIFY(!cfg.DataSpaceSeparated->isChecked());
        QVERIFY(cfg.DataXYVal->isChecked());
        QVERIFY(!cfg.DataValValVal->isChecked());
    }

    void choiceSwapsTheFramesAndKeepsTheirBoxes()
    {
        SaveDataCfg cfg;
        // Clearing the fixed-scale box first shows that disabling its frame leaves its state
        // alone: it is still unchecked after returning to TIFF.
        cfg.setSaveTiffScaleFixed(false);
        cfg.setSaveAsText();
        QVERIFY(!cfg.SaveAsTiff->isChecked());
        QVERIFY(!cfg.TiffCfg->isEnabled());
        QVERIFY(cfg.TextCfg->isEnabled());
        cfg.setSaveAsTiff();
        QVERIFY(!cfg.SaveAsTextData->isChecked());
        QVERIFY(cfg.TiffCfg->isEnabled());
        QVERIFY(!cfg.TextCfg->isEnabled());
        QVERIFY(!cfg.TiffFixedScale->isChecked());
    }

    void pairsAreIndependent()
    {
        SaveDataCfg cfg;
        // The separator pair and the layout pair are separate exclusive groups: choosing space
        // separation leaves x y value checked, and choosing Val Val Val leaves space separation
        // checked.
        cfg.setSaveTextAsSSV();
        QVERIFY(cfg.DataSpaceSeparated->isChecked());
        QVERIFY(!cfg.DataCommaSeparated->isChecked());
        QVERIFY(cfg.DataXYVal->isChecked());
        cfg.setSaveTextAsValValVal();
        QVERIFY(cfg.DataValValVal->isChecked());
        QVERIFY(!cfg.DataXYVal->isChecked());
        QVERIFY(cfg.DataSpaceSeparated->isChecked());
        cfg.setSaveTextAsCSV();
        cfg.setSaveTextAsXYVal();
        QVERIFY(cfg.DataCommaSeparated->isChecked());
        QVERIFY(cfg.DataXYVal->isChecked());
        // Clearing the analyzed box leaves the TIFF/text choice unchanged.
        cfg.setSaveTiffAsAnalyzed(false);
        QVERIFY(!cfg.TiffAsAnalyzed->isChecked());
        QVERIFY(cfg.SaveAsTiff->isChecked());
    }

    void scaleTexts_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("65535.5") << 65535.5 << "65535.5";
        QTest::newRow("1234567") << 1234567.0 << "1.23457e+06";
        QTest::newRow("negative") << -0.25 << "-0.25";
    }
    void scaleTexts()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        SaveDataCfg cfg;
        cfg.setSaveTiffScaleMin(value);
        cfg.setSaveTiffScaleMax(value);
        QCOMPARE(cfg.TiffScaleMin->text(), text);
        QCOMPARE(cfg.TiffScaleMax->text(), text);
        QCOMPARE(cfg.tiffScaleMaxValue(), text.toDouble());
    }

    void typedScaleThatIsNoNumberCountsZero()
    {
        SaveDataCfg cfg;
        // Text that is no number reads as 0, while spaces around a number are accepted, giving
        // 12.5.
        cfg.TiffScaleMin->setText(QStringLiteral("abc"));
        cfg.TiffScaleMax->setText(QStringLiteral(" 12.5 "));
        QCOMPARE(cfg.tiffScaleMinValue(), 0.0);
        QCOMPARE(cfg.tiffScaleMaxValue(), 12.5);
    }
};

// QTEST_MAIN creates the application object that these widgets need.
QTEST_MAIN(TestSaveDataCfg)
#include "tst_savedatacfg.moc"
