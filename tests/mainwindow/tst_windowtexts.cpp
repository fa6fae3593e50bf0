// Every window of the application has room for its texts, in English and with the built-in
// Japanese translation installed as start-up installs it: each window is shown at the size it
// opens with, and every label, button, field, list item and page title in it is measured with
// the font and style it paints with. Fields that show numbers are measured with the widest
// value they are meant to show as well.

#include "analyzer.h"
#include "body.h"
#include "bodyconfig.h"
#include "cmdtables.h"
#include "globals.h"
#include "starsstandin.h"
#include "startup.h"
#include "textfit.h"

#include <QApplication>
#include <QFileDialog>
#include <QSet>
#include <QStandardPaths>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <memory>

namespace
{

// Typical widest texts of the quantities the fields show, in the forms their windows write
// them: 6 significant digits for energies, shifts and fractions unless said otherwise.
const QString Energy = QStringLiteral("8984.36"); // an edge energy in eV
const QString Shift = QStringLiteral("-12.3457"); // an energy shift or difference in eV
const QString Fraction = QStringLiteral("-0.123457"); // a residual, correlation or map value
const QString Jump = QStringLiteral("0.123457"); // an edge jump, or a ratio of two
const QString Pixel = QStringLiteral("2047"); // a position on a 2048-pixel image
const QString Counter = QStringLiteral("1000"); // an image number, a count of files or points

// The widest values of the fields that show numbers or names, by object name, or by the
// window's class and the object name where two windows use one name for different forms.
const WidestTexts& widestTexts()
{
    static const WidestTexts widest {
        // Main window, its file lists and their set-up.
        { QStringLiteral("SuggestingEeV"), { Energy } },
        { QStringLiteral("SuggestingElm"), { QStringLiteral("Mo") } },
        { QStringLiteral("DarkExpTime"), { Counter } },
        { QStringLiteral("ImgNo"), { Counter } },
        // 4 significant digits: a 16-bit count, or a map value.
        { QStringLiteral("Value"), { QStringLiteral("6.554e+04"), QStringLiteral("-12.35") } },
        { QStringLiteral("Value2"), { QStringLiteral("6.554e+04"), QStringLiteral("-12.35") } },
        { QStringLiteral("DarkValue"), { QStringLiteral("65,535") } },
        { QStringLiteral("PosX"), { QStringLiteral(" ") + Pixel } },
        { QStringLiteral("PosY"), { QStringLiteral(" ") + Pixel } },
        { QStringLiteral("PosLbl"), { QStringLiteral("A100") } },
        { QStringLiteral("EShiftFromStd"), { QStringLiteral("-12.35") } },
        { QStringLiteral("EShiftOnTbl"), { QStringLiteral("-12.346") } },
        { QStringLiteral("BoxSize"), { QStringLiteral("( 2047, 2047)-( 2047, 2047)") } },
        { QStringLiteral("vHWidth_"), { QStringLiteral("100") } },
        { QStringLiteral("vVWidth_"), { QStringLiteral("100") } },
        { QStringLiteral("aHWidth_"), { QStringLiteral("100") } },
        { QStringLiteral("aVWidth_"), { QStringLiteral("100") } },
        { QStringLiteral("ExpTime"), { Counter } },
        { QStringLiteral("CutFirst"), { QStringLiteral("100") } },
        { QStringLiteral("CutLast"), { QStringLiteral("100") } },
        { QStringLiteral("Skip"), { QStringLiteral("10") } },
        { QStringLiteral("Count"), { Counter } },
        { QStringLiteral("DarkArea"), { QStringLiteral("(2047,2047)-(2047,2047)") } },
        { QStringLiteral("Start"), { Energy } },
        { QStringLiteral("End"), { Energy } },
        { QStringLiteral("Delta"), { QStringLiteral("0.123457") } },
        { QStringLiteral("NumOfPoints"), { Counter } },
        { QStringLiteral("Factor"), { Counter } },
        // Spectrum windows.
        { QStringLiteral("Position"), { Counter } },
        { QStringLiteral("XVal"), { Energy } },
        { QStringLiteral("YVal"), { Fraction } },
        { QStringLiteral("ExtMsg"),
            { QStringLiteral("dMut =  1.234e-01, Edge 8,984.36 [eV] : Out of Range midx ") } },
        // Analyzer, its reference and element rows, its sum-up panel.
        { QStringLiteral("Analyzer/Progress"), { QStringLiteral("100.00") } },
        { QStringLiteral("DispDEdge"), { Shift } },
        { QStringLiteral("DispZansa"), { Fraction } },
        { QStringLiteral("FVE2E1"), { QStringLiteral("(8984.36-8979.12)") } },
        { QStringLiteral("FVdE12"), { Shift } },
        { QStringLiteral("FVdM"), { Fraction } },
        { QStringLiteral("DEdgeCWStepAt"), { QStringLiteral("9000"), Energy } },
        { QStringLiteral("RAAtEV"), { Energy } },
        { QStringLiteral("ElemsCorrelation"), { Fraction } },
        { QStringLiteral("BGVDMut"), { Fraction } },
        { QStringLiteral("BGVDMutR"), { Fraction } },
        { QStringLiteral("BGVDE"), { Shift } },
        { QStringLiteral("BGVROI"), { Fraction } },
        { QStringLiteral("BGVNROI"), { Fraction } },
        { QStringLiteral("DeltaE"), { Shift } },
        { QStringLiteral("DMut"), { Jump } },
        { QStringLiteral("MidE"), { Energy } },
        { QStringLiteral("R"), { QStringLiteral("100.00") } },
        { QStringLiteral("T"), { QStringLiteral("1.23457") } },
        { QStringLiteral("Name"), { QStringLiteral("Mo-L3") } },
        { QStringLiteral("No"), { QStringLiteral("92") } },
        { QStringLiteral("Eng"), { Energy } },
        { QStringLiteral("DMuT"), { Jump } },
        { QStringLiteral("Ratio"), { Jump } },
        { QStringLiteral("DE"), { Shift } },
        { QStringLiteral("ROIs"), { Energy } },
        { QStringLiteral("ROIe"), { Energy } },
        { QStringLiteral("ROI"), { QStringLiteral("-0.12") } }, // cut to 5 characters
        { QStringLiteral("NROI"), { QStringLiteral("-0.12") } },
        { QStringLiteral("StdRatio"), { Jump } },
        { QStringLiteral("SumUpFrom"), { Counter } },
        { QStringLiteral("SumUpTo"), { Counter } },
        // Calibration, image alignment, saving, statistics.
        { QStringLiteral("CalibCtrl/Progress"), { QStringLiteral("100.0") } },
        { QStringLiteral("DEAvr"), { Shift } },
        { QStringLiteral("DEMax"), { Shift } },
        { QStringLiteral("DEMin"), { Shift } },
        { QStringLiteral("DESigma"), { Shift } },
        { QStringLiteral("EdgeEeV"), { Energy } },
        { QStringLiteral("Width"), { Pixel } },
        { QStringLiteral("Height"), { Pixel } },
        { QStringLiteral("XOffset"), { Pixel } },
        { QStringLiteral("YOffset"), { Pixel } },
        { QStringLiteral("BinThV"), { QStringLiteral("-1234.57") } },
        { QStringLiteral("MaxEdgeV"), { QStringLiteral("-1234.57") } },
        { QStringLiteral("MinEdgeV"), { QStringLiteral("-1234.57") } },
        { QStringLiteral("NormScolarP"), { QStringLiteral("0.1234") } }, // cut to 6 characters
        { QStringLiteral("ShiftX"), { QStringLiteral("-123") } },
        { QStringLiteral("ShiftY"), { QStringLiteral("-123") } },
        { QStringLiteral("TiffScaleMin"), { Shift } },
        { QStringLiteral("TiffScaleMax"), { Shift } },
        { QStringLiteral("Num"), { QStringLiteral("4194304") } }, // points of a 2048 x 2048 map
        { QStringLiteral("Mean"), { Fraction } },
        { QStringLiteral("Sigma"), { Fraction } },
        { QStringLiteral("X"), { Fraction } },
        { QStringLiteral("SelMean"), { Fraction } },
        { QStringLiteral("SelSigma"), { Fraction } },
        { QStringLiteral("SelMin"), { Fraction } },
        { QStringLiteral("SelMax"), { Fraction } },
        // The network settings.
        { QStringLiteral("hostLE"), { QStringLiteral("192.168.1.100") } },
        { QStringLiteral("portLE"), { QStringLiteral("65535") } },
        { QStringLiteral("nameOnStarsLE"), { QStringLiteral("Plomvexard") } },
        { QStringLiteral("keyFileLE"), { QStringLiteral("Plomvexard.key") } },
    };
    return widest;
}

} // namespace

class TestWindowTexts final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        setCommandTablesInit(&initExCmdTables);
        QVERIFY(dir.isValid());
        QVERIFY(standin.listen());
        QApplication::setStyle(QStringLiteral("Fusion"));
    }

    void windows_data()
    {
        QTest::addColumn<bool>("japanese");
        QTest::newRow("English") << false;
        QTest::newRow("Japanese") << true;
    }
    void windows()
    {
        QFETCH(bool, japanese);
        QTranslator translator;
        if (japanese)
            QVERIFY(installJapaneseTranslation(translator));
        makeBody();
        // The forms were translated as they were built.
        QCOMPARE(body->ShowAnalyzer->text(),
            japanese ? QStringLiteral("解析ウィンドウ表示") : QStringLiteral("Show Analyzer"));
        // Element rows exist once target elements are named.
        body->analyzer->setTargetElements(QStringLiteral("Cu Zn"));
        int failures = 0;
        QSet<QString> measured;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // Qt's own windows are not the application's forms: the file dialogs made ahead (their
            // path box shows paths of any length) and the hidden buttons that lend a rotated
            // button its sizes.
            if (qobject_cast<QFileDialog*>(w) || QByteArray(w->metaObject()->className()).startsWith('Q'))
                continue;
            w->show();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            const QString name = QString::fromLatin1(w->metaObject()->className());
            measured.insert(name);
            const QList<TextCut> cuts = cutTexts(w, widestTexts());
            // One line each: a failure message would be cut short.
            for (const QString& line : describeCuts(name, cuts).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                qWarning().noquote() << line;
            failures += int(cuts.size());
            w->hide();
        }
        body.reset();
        QCoreApplication::removeTranslator(&translator);
        const QStringList windows { QStringLiteral("Body"), QStringLiteral("Analyzer"),
            QStringLiteral("Analyzer2"), QStringLiteral("FVView"), QStringLiteral("XafsView"),
            QStringLiteral("BatchCtrl"), QStringLiteral("Stars"), QStringLiteral("Stats"),
            QStringLiteral("CalibCtrl"), QStringLiteral("ImgProc"), QStringLiteral("SaveDataCfg"),
            QStringLiteral("EOFSetup"), QStringLiteral("SelectDataFilesAdditionalSetup"),
            QStringLiteral("XafsFileSelect") };
        for (const QString& w : windows)
            QVERIFY2(measured.contains(w), qPrintable(w));
        QVERIFY2(failures == 0, qPrintable(QStringLiteral("%1 texts cut, listed above").arg(failures)));
    }

private:
    // A window built as start-up builds it, with STARS pointed at the test's stand-in.
    void makeBody()
    {
        body.reset();
        QVERIFY(configureForBody(dir.path(), standin.port()));
        body = std::make_unique<Body>();
    }

    QTemporaryDir dir;
    StarsStandin standin;
    std::unique_ptr<Body> body;
};

QTEST_MAIN(TestWindowTexts)
#include "tst_windowtexts.moc"
