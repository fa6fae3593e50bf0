// Every window of the application has room for its texts, in English and with the built-in
// Japanese translation installed as start-up installs it: each window is shown at the size it
// opens with, and every label, button, field, list item and page title in it is measured with
// the font and style it paints with. Fields that show numbers are measured with the widest
// value they are meant to show as well; a longer value shows whole in the field's tool tip.
// Every window fits a screen 1366 pixels wide, the main window one 1280 wide.

#include "analyzer.h"
#include "body.h"
#include "bodyconfig.h"
#include "cmdtables.h"
#include "globals.h"
#include "memoryimages.h"
#include "selectdatafiles.h"
#include "starsstandin.h"
#include "startup.h"
#include "stats.h"
#include "textfit.h"
#include "textroom.h"
#include "xafsfileselect.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHelpEvent>
#include <QSet>
#include <QStandardPaths>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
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
// Statistics and search values with 6 significant digits, as QString::number(v, 'g', 6) writes
// them: small and large values in either form, and a mean of about zero as it comes.
const QStringList SixDigits { QStringLiteral("-0.000123457"), QStringLiteral("-1.23457e-05"),
    QStringLiteral("-1.23457e+06"), QStringLiteral("-1.72053e-17") };
const QStringList SixDigitsPositive { QStringLiteral("0.000123457"), QStringLiteral("1.23457e-05"),
    QStringLiteral("1.23457e+06") };
// A cursor coordinate as "% 4d" writes it: five digits and a sign, a point far off any image
// zoomed out.
const QStringList Coordinate { QStringLiteral("-99999"), QStringLiteral(" 99999") };
// Coordinates at the ends of the int range: a field shows them scrolled, the window keeps its size.
const QStringList FarCoordinate { QStringLiteral("-2147483648"), QStringLiteral(" 2147483647") };
// Paths of loaded files: the lists and the spectrum-file fields show their file names, whatever
// the folder. deepPath puts a file in a folder deeper than any screen is wide.
const QStringList Paths { QStringLiteral("/data/beamtime/2024-03/sample_holder_3/sample_08979_1234.tif"),
    QStringLiteral("C:/Data/user/XAFS imaging/Cu foil/I0_8979.12eV.tif") };
const QStringList SpectrumPaths { QStringLiteral(
                                      "/data/beamtime/2024-03/sample_holder_3/sample_08979_1234.dat"),
    QStringLiteral("C:/Data/user/XAFS imaging/Cu foil/Cu_foil_K-edge.dat") };
QString deepPath(const QString& path)
{
    return QStringLiteral("/data/beamtime").repeated(12) + QLatin1Char('/') + QFileInfo(path).fileName();
}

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
        // 4 significant digits: a 16-bit count, or a value of a map or a floating image.
        { QStringLiteral("Value"),
            { QStringLiteral("6.554e+04"), QStringLiteral("-1.235e-05"), QStringLiteral("-1.235e+06") } },
        { QStringLiteral("Value2"),
            { QStringLiteral("6.554e+04"), QStringLiteral("-1.235e-05"), QStringLiteral("-1.235e+06") } },
        { QStringLiteral("DarkValue"), QStringList { QStringLiteral("65,535") } + SixDigits },
        { QStringLiteral("PosX"), Coordinate },
        { QStringLiteral("PosY"), Coordinate },
        { QStringLiteral("PosSelect"),
            { QStringLiteral("[A00]    4    5"), QStringLiteral("[A100] -99999 -99999") } },
        { QStringLiteral("PosLbl"), { QStringLiteral("A100") } },
        // Energy differences within a spectrum's span, in the fixed forms "%5.2f" and "%6.3f".
        { QStringLiteral("EShiftFromStd"), { QStringLiteral("-99999.99") } },
        { QStringLiteral("EShiftOnTbl"), { QStringLiteral("-99999.999") } },
        { QStringLiteral("BoxSize"),
            { QStringLiteral("( 2047, 2047)-( 2047, 2047)"),
                QStringLiteral("(-99999, -99999)-(-99999, -99999)") } },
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
        { QStringLiteral("XafsFileSelect/Selected"), SpectrumPaths },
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
        // The comparison's search range and steps, as their batch setter writes them: a range
        // in eV, and steps down to a fraction of a meV.
        { QStringLiteral("DEdgeCWFullRangeEV"),
            { QStringLiteral("12345.7"), QStringLiteral("0.000123457") } },
        { QStringLiteral("DEdgeCWInitDEeV"),
            { QStringLiteral("0.000123457"), QStringLiteral("1.23457e-05") } },
        { QStringLiteral("DEdgeCWMinDEeV"),
            { QStringLiteral("0.005"), QStringLiteral("0.000123457"), QStringLiteral("1.23457e-05") } },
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
        // Points of an area: 10 digits.
        { QStringLiteral("Num"), { QStringLiteral("1234567890") } },
        { QStringLiteral("Mean"), QStringList { Fraction } + SixDigits },
        { QStringLiteral("Sigma"), QStringList { Fraction } + SixDigitsPositive },
        { QStringLiteral("X"), QStringList { Fraction } + SixDigits },
        { QStringLiteral("SelMean"), QStringList { Fraction } + SixDigits },
        { QStringLiteral("SelSigma"), QStringList { Fraction } + SixDigitsPositive },
        { QStringLiteral("SelMin"), QStringList { Fraction } + SixDigits },
        { QStringLiteral("SelMax"), QStringList { Fraction } + SixDigits },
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

    void cleanup()
    {
        body.reset();
        QCoreApplication::removeTranslator(&translator);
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
        QVERIFY(makeBody(japanese));
        // The forms were translated as they were built.
        QCOMPARE(body->ShowAnalyzer->text(),
            japanese ? QStringLiteral("解析ウィンドウ表示") : QStringLiteral("Show Analyzer"));
        // Element rows exist once target elements are named.
        body->analyzer->setTargetElements(QStringLiteral("Cu Zn"));
        int failures = 0;
        QSet<QString> measured;
        for (QWidget* w : applicationWindows()) {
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

    // Every window opens within a screen 1366 pixels wide and can be made no narrower than that,
    // the main window 1280. The main window's image view opens at the size it had before its
    // fields were sized for their values: 1055 x 610, so that a batch without a selected region
    // analyses as much of an image as it did (8 x 4.63 of an 8 x 6 image) in either language.
    void windowWidths_data() { windows_data(); }
    void windowWidths()
    {
        QFETCH(bool, japanese);
        QVERIFY(makeBody(japanese));
        // Element rows are the analyzer's widest line.
        body->analyzer->setTargetElements(QStringLiteral("Cu Zn"));
        QStringList tooWide;
        for (QWidget* w : applicationWindows()) {
            w->show();
            settle();
            const int limit = qobject_cast<Body*>(w) ? 1280 : 1366;
            const int least = w->minimumSizeHint().width();
            const QString name = QString::fromLatin1(w->metaObject()->className());
            if (qobject_cast<Body*>(w) || qobject_cast<Analyzer*>(w) || qobject_cast<Stats*>(w))
                qInfo().noquote() << name << "minimum width" << least << "opened" << w->width();
            if (least > limit || w->width() > limit)
                tooWide.append(QStringLiteral("%1 %2 (opened %3)").arg(name).arg(least).arg(w->width()));
            w->hide();
        }
        QVERIFY2(tooWide.isEmpty(), qPrintable(tooWide.join(QStringLiteral(", "))));

        body->show();
        settle();
        QCOMPARE(body->dispA->size(), QSize(1055, 610));
        MemoryStack stack;
        body->dispA->setTiffData(stack.add(8, 6, [](int x, int y) { return x + y; }));
        body->dispA->resetImageViewWindow();
        const QRectF viewed = body->dispA->viewW;
        body->dispA->setTiffData(nullptr);
        QCOMPARE(viewed.width(), 8.0);
        QVERIFY2(qAbs(viewed.height() - 4.63) < 0.01, qPrintable(QString::number(viewed.height())));
    }

    // A value longer than its field is sized for, which the field scrolls, shows whole in the
    // field's tool tip, whatever the field showed before.
    void longValuesInToolTips_data() { windows_data(); }
    void longValuesInToolTips()
    {
        QFETCH(bool, japanese);
        QVERIFY(makeBody(japanese));
        Stats* stats = nullptr;
        for (QWidget* w : applicationWindows())
            stats = stats ? stats : qobject_cast<Stats*>(w);
        QVERIFY(stats);
        const QList<std::pair<QLineEdit*, QString>> fields {
            { body->PosX, QStringLiteral("-2147483648") },
            { body->Value, QStringLiteral("-1.235e+308") },
            { stats->Num, QStringLiteral("18446744073709551615") },
            { stats->Mean, QStringLiteral("-1.23457e+308") },
            { stats->SelSigma, QStringLiteral("1.23457e+308") },
            { body->analyzer->DEdgeCWMinDEeV, QStringLiteral("1.23457e+308") },
            { body->analyzer->DEdgeCWFileSelect->Selected, deepPath(SpectrumPaths.first()) },
        };
        for (const auto& [field, text] : fields) {
            field->window()->show();
            settle();
            field->setText(QStringLiteral("0"));
            field->setText(text);
            QHelpEvent tip(QEvent::ToolTip, QPoint(2, 2), field->mapToGlobal(QPoint(2, 2)));
            QCoreApplication::sendEvent(field, &tip);
            QVERIFY2(QToolTip::isVisible(), qPrintable(field->objectName()));
            QCOMPARE(QToolTip::text(), text);
            QToolTip::hideText();
            field->window()->hide();
        }
    }

    // The analyzer's comparison file shows its name once chosen, with its folder cut off before
    // it, however deep the folder: in the window as it opens and at its least width.
    void comparisonFileName_data() { windows_data(); }
    void comparisonFileName()
    {
        QFETCH(bool, japanese);
        QVERIFY(makeBody(japanese));
        Analyzer* analyzer = body->analyzer.get();
        analyzer->show();
        settle();
        QLineEdit* field = analyzer->DEdgeCWFileSelect->Selected;
        for (const bool least : { false, true }) {
            if (least) {
                analyzer->resize(analyzer->minimumSizeHint());
                settle();
            }
            for (const QString& path : SpectrumPaths) {
                const QString chosen = dir.filePath(deepPath(path).mid(1));
                analyzer->DEdgeCWFileSelect->fileSelected(chosen);
                field->grab(); // scrolls the text as a paint does
                const QStyleOptionFrame opt = lineEditStyleOption(field);
                const QRect text = field->style()->subElementRect(QStyle::SE_LineEditContents, &opt, field);
                const int y = text.center().y();
                // The first and last characters the field shows (it keeps 2 pixels either side).
                const int first = field->cursorPositionAt(QPoint(text.left() + 3, y));
                const int last = field->cursorPositionAt(QPoint(text.right() - 2, y));
                const QString name = QFileInfo(chosen).fileName();
                QCOMPARE(field->text(), chosen);
                QCOMPARE(last, chosen.size());
                QVERIFY2(first > 0 && first <= chosen.size() - name.size(),
                    qPrintable(QStringLiteral("%1 from character %2, width %3")
                                   .arg(chosen)
                                   .arg(first)
                                   .arg(field->width())));
            }
        }
    }

    // The main window keeps its size while files arrive in its lists (with paths longer than the
    // lists are wide, and as many as the count is sized for), positions are remembered at the
    // ends of the int range and the readouts change, also past their widest usual values: every
    // field that follows them holds the width of its widest usual value.
    void steadySize_data() { windows_data(); }
    void steadySize()
    {
        QFETCH(bool, japanese);
        QVERIFY(makeBody(japanese));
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
        for (const QString& x : FarCoordinate) {
            body->PosX->setText(x);
            body->PosY->setText(x);
            QTest::mouseClick(body->PosMem, Qt::LeftButton);
        }
        settle();
        QCOMPARE(body->PosSelect->count(), 2);
        QCOMPARE(body->size(), before);
        // The readouts of a pointer move and of a selection at their widest, and past it.
        const QHash<QLabel*, QString> far { { body->Value2, QStringLiteral("-1.235e+308") },
            { body->DarkValue, QStringLiteral("-1.23457e+308") },
            { body->EShiftFromStd, QStringLiteral("-1234567.89") },
            { body->EShiftOnTbl, QStringLiteral("-1234567.891") },
            { body->BoxSize, QStringLiteral("(-2147483648, -2147483648)-(-2147483648, -2147483648)") },
            { body->SelectI1Files->Count, QStringLiteral("12345678") } };
        for (QLabel* l : { body->Value2, body->DarkValue, body->EShiftFromStd, body->EShiftOnTbl,
                 body->BoxSize, body->SelectI1Files->Count }) {
            for (const QString& t : widestTexts().value(l->objectName()) + QStringList { far.value(l) }) {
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

    // The application's windows, shown or not. Qt's own windows are not the application's forms:
    // the file dialogs made ahead (their path box shows paths of any length) and the hidden
    // buttons that lend a rotated button its sizes.
    static QList<QWidget*> applicationWindows()
    {
        QList<QWidget*> windows;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!qobject_cast<QFileDialog*>(w) && !QByteArray(w->metaObject()->className()).startsWith('Q'))
                windows.append(w);
        }
        return windows;
    }

    // A window built as start-up builds it, with STARS pointed at the test's stand-in, in English
    // or with the Japanese translation installed as start-up installs it. Both go after each row.
    bool makeBody(bool japanese)
    {
        if (japanese && !installJapaneseTranslation(translator))
            return false;
        if (!configureForBody(dir.path(), standin.port()))
            return false;
        body = std::make_unique<Body>();
        return true;
    }

    QTemporaryDir dir;
    StarsStandin standin;
    QTranslator translator;
    std::unique_ptr<Body> body;
};

QTEST_MAIN(TestWindowTexts)
#include "tst_windowtexts.moc"
