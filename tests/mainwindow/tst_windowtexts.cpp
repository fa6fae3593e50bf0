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
#include "selectdatafiles.h"
#include "starsstandin.h"
#include "startup.h"
#include "textfit.h"

#include <QApplication>
#include <QFileDialog>
#include <QScopeGuard>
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
// The widest texts of the shortest general form with 6 significant digits: sign, six digits, a
// signed three-digit exponent ('+' is wider than '-'), and a mean of about zero as it comes.
const QString WidestNumber = QStringLiteral("-1.23457e+308");
const QString WidestPositive = QStringLiteral("1.23457e+308");
const QString NearZero = QStringLiteral("-1.72053e-17");
// A cursor coordinate as "% 4d" writes it: anywhere in the int range, since the pointer may
// place the cursor far outside a zoomed-out image.
const QStringList Coordinate { QStringLiteral("-2147483648"), QStringLiteral(" 2147483647") };
// Paths of loaded files: the lists show their file names, whatever the folder.
const QStringList Paths { QStringLiteral("/data/beamtime/2024-03/sample_holder_3/sample_08979_1234.tif"),
    QStringLiteral("C:/Data/user/XAFS imaging/Cu foil/I0_8979.12eV.tif") };

// The widest values of the fields that show numbers or names, by object name, or by the class of
// the window or panel holding the field and the object name where two forms use one name.
const WidestTexts& widestTexts()
{
    static const WidestTexts widest {
        // Main window, its file lists and their set-up.
        { QStringLiteral("SuggestingEeV"), { Energy } },
        { QStringLiteral("SuggestingElm"), { QStringLiteral("Mo") } },
        { QStringLiteral("DarkExpTime"), { Counter } },
        { QStringLiteral("ImgNo"), { Counter } },
        // 4 significant digits: a 16-bit count, or any value of a map or a floating image.
        { QStringLiteral("Value"), { QStringLiteral("6.554e+04"), QStringLiteral("-1.235e+308") } },
        { QStringLiteral("Value2"), { QStringLiteral("6.554e+04"), QStringLiteral("-1.235e+308") } },
        { QStringLiteral("DarkValue"), { QStringLiteral("65,535"), WidestNumber } },
        { QStringLiteral("PosX"), Coordinate },
        { QStringLiteral("PosY"), Coordinate },
        { QStringLiteral("PosSelect"),
            { QStringLiteral("[A00]    4    5"), QStringLiteral("[A100] -2147483648 -2147483648") } },
        { QStringLiteral("PosLbl"), { QStringLiteral("A100") } },
        // Energy differences within a spectrum's span, in the fixed forms "%5.2f" and "%6.3f".
        { QStringLiteral("EShiftFromStd"), { QStringLiteral("-99999.99") } },
        { QStringLiteral("EShiftOnTbl"), { QStringLiteral("-99999.999") } },
        { QStringLiteral("BoxSize"),
            { QStringLiteral("( 2047, 2047)-( 2047, 2047)"),
                QStringLiteral("(-2147483648, -2147483648)-(-2147483648, -2147483648)") } },
        { QStringLiteral("vHWidth_"), { QStringLiteral("100") } },
        { QStringLiteral("vVWidth_"), { QStringLiteral("100") } },
        { QStringLiteral("aHWidth_"), { QStringLiteral("100") } },
        { QStringLiteral("aVWidth_"), { QStringLiteral("100") } },
        { QStringLiteral("ExpTime"), { Counter } },
        { QStringLiteral("CutFirst"), { QStringLiteral("100") } },
        { QStringLiteral("CutLast"), { QStringLiteral("100") } },
        { QStringLiteral("Skip"), { QStringLiteral("10") } },
        { QStringLiteral("Count"), { QStringLiteral("999999") } },
        { QStringLiteral("SelectDataFiles/Selected"), Paths },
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
        // The comparison's search range and steps, as their batch setter writes them.
        { QStringLiteral("DEdgeCWFullRangeEV"), { QStringLiteral("0.000123457"), WidestPositive } },
        { QStringLiteral("DEdgeCWInitDEeV"), { QStringLiteral("0.000123457"), WidestPositive } },
        { QStringLiteral("DEdgeCWMinDEeV"),
            { QStringLiteral("0.005"), QStringLiteral("0.000123457"), WidestPositive } },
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
        // Points of an area over the whole int range, zoomed out or selected: 20 digits.
        { QStringLiteral("Num"), { QStringLiteral("18446744073709551615") } },
        { QStringLiteral("Mean"), { Fraction, NearZero, WidestNumber } },
        { QStringLiteral("Sigma"), { Fraction, WidestPositive } },
        { QStringLiteral("X"), { Fraction, NearZero, WidestNumber } },
        { QStringLiteral("SelMean"), { Fraction, NearZero, WidestNumber } },
        { QStringLiteral("SelSigma"), { Fraction, WidestPositive } },
        { QStringLiteral("SelMin"), { Fraction, NearZero, WidestNumber } },
        { QStringLiteral("SelMax"), { Fraction, NearZero, WidestNumber } },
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

    // The main window keeps its size while files arrive in its lists (with paths longer than the
    // lists are wide, and as many as the count is sized for), positions are remembered at the
    // ends of the int range and the readouts change: every field that follows them
    // holds the width of its widest value.
    void steadySize_data() { windows_data(); }
    void steadySize()
    {
        QFETCH(bool, japanese);
        QTranslator translator;
        if (japanese)
            QVERIFY(installJapaneseTranslation(translator));
        const auto restore = qScopeGuard([&translator, this] {
            body.reset();
            QCoreApplication::removeTranslator(&translator);
        });
        makeBody();
        body->show();
        settle();
        const QSize before = body->size();
        const QString folder = Paths.first().section(QLatin1Char('/'), 0, -2);
        for (int i = 0; i < 12; ++i) {
            const QString name = QStringLiteral("/sample_%1.tif").arg(i, 4, 10, QLatin1Char('0'));
            body->SelectI1Files->addFile(folder + name, i, 12);
            body->SelectI0Files->addFile(folder + QStringLiteral("/I0") + name, i, 12);
        }
        settle();
        QCOMPARE(body->SelectI1Files->Count->text(), QStringLiteral("12"));
        QCOMPARE(body->size(), before);
        // A stack as long as the count is sized for, which no test loads.
        body->SelectI1Files->Count->setText(widestTexts().value(QStringLiteral("Count")).constFirst());
        settle();
        QCOMPARE(body->size(), before);
        for (const QString& x : Coordinate) {
            body->PosX->setText(x);
            body->PosY->setText(x);
            QTest::mouseClick(body->PosMem, Qt::LeftButton);
        }
        settle();
        QCOMPARE(body->PosSelect->count(), 2);
        QCOMPARE(body->size(), before);
        // The readouts of a pointer move and of a selection at their widest.
        for (QLabel* l :
            { body->Value2, body->DarkValue, body->EShiftFromStd, body->EShiftOnTbl, body->BoxSize }) {
            for (const QString& t : widestTexts().value(l->objectName())) {
                l->setText(t);
                settle();
                QCOMPARE(body->size(), before);
            }
        }
    }

private:
    static void settle()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }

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
