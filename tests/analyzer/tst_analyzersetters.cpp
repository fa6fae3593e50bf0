// The setters the batch commands drive: one table of calls and the form state each leaves.

#include "aelemsconds.h"
#include "analyzer.h"
#include "analyzerfixture.h"
#include "elemctrl.h"
#include "elementtables.h"
#include "lcfreference.h"

#include <QButtonGroup>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <functional>
#include <limits>

namespace
{

using Args = QStringList;
using Call = std::function<void(Analyzer&, const Args&)>;

// Arguments as the executor converts them (a missing one is an empty text).
QString argS(const Args& v, int n)
{
    // A missing argument becomes an empty QString, so argI and argD then give 0 and argB gives
    // false. For example, "setBGVROI" with no argument sets 0, which the "bg missing value" row
    // expects.
    return n < v.size() ? v[n] : QString();
}
int argI(const Args& v, int n)
{
    // A text that is not an integer gives 0, because no success flag is checked: "x" becomes 0.
    return argS(v, n).toInt();
}
bool argB(const Args& v, int n)
{
    // Only exactly 1 counts as true. "setSubMode 0 3 2" therefore passes false, which the "sub
    // mode off" row relies on to turn the RA sub mode off again.
    return argI(v, n) == 1;
}
double argD(const Args& v, int n)
{
    // A text that does not parse gives 0 ("setCorTh x" leaves CorTh=0). The "ra not a number" row
    // relies on "nan" and "-inf" reaching the setter as non-finite values.
    return argS(v, n).toDouble();
}

// Builds the command table once, on the first call, as a function-local static. Each lambda
// converts its text arguments with the arg helpers and forwards them to the Analyzer setter of the
// same name. setters() fails a row whose command name is not a key here.
const QHash<QString, Call>& calls()
{
    static const QHash<QString, Call> c {
        { QStringLiteral("addNewRef"), [](Analyzer& a, const Args&) { a.addNewRef(); } },
        { QStringLiteral("setLCFStd"),
            [](Analyzer& a, const Args& v) {
                a.setLCFStd(argI(v, 0), argB(v, 1), argD(v, 2), argS(v, 3), argS(v, 4));
            } },
        { QStringLiteral("setLCFRange"),
            [](Analyzer& a, const Args& v) { a.setLCFRange(argD(v, 0), argD(v, 1)); } },
        { QStringLiteral("selectImage"), [](Analyzer& a, const Args& v) { a.selectImage(argI(v, 0)); } },
        { QStringLiteral("setRaEnergy"), [](Analyzer& a, const Args& v) { a.setRaEnergy(argD(v, 0)); } },
        { QStringLiteral("setRaFactor"), [](Analyzer& a, const Args& v) { a.setRaFactor(argD(v, 0)); } },
        { QStringLiteral("setDMutScaleMax"),
            [](Analyzer& a, const Args& v) { a.setDMutScaleMax(argD(v, 0)); } },
        { QStringLiteral("setDMutScaleMin"),
            [](Analyzer& a, const Args& v) { a.setDMutScaleMin(argD(v, 0)); } },
        { QStringLiteral("setRatioScaleMax"),
            [](Analyzer& a, const Args& v) { a.setRatioScaleMax(argD(v, 0)); } },
        { QStringLiteral("setRatioScaleMin"),
            [](Analyzer& a, const Args& v) { a.setRatioScaleMin(argD(v, 0)); } },
        { QStringLiteral("setDEdgeMidRatio"),
            [](Analyzer& a, const Args& v) { a.setDEdgeMidRatio(argD(v, 0)); } },
        { QStringLiteral("setDEdgeStepParams"),
            [](Analyzer& a, const Args& v) { a.setDEdgeStepParams(argD(v, 0), argD(v, 1), argD(v, 2)); } },
        { QStringLiteral("setDEdgeCompParams"),
            [](Analyzer& a, const Args& v) { a.setDEdgeCompParams(argD(v, 0), argD(v, 1), argD(v, 2)); } },
        { QStringLiteral("selectDEdgeMode"),
            [](Analyzer& a, const Args& v) { a.selectDEdgeMode(argI(v, 0)); } },
        { QStringLiteral("selectDEdgeCompTarget"),
            [](Analyzer& a, const Args& v) { a.selectDEdgeCompTarget(argI(v, 0)); } },
        { QStringLiteral("selectAnalysisMode"),
            [](Analyzer& a, const Args& v) { a.selectAnalysisMode(argI(v, 0)); } },
        { QStringLiteral("setSubMode"),
            [](Analyzer& a, const Args& v) { a.setSubMode(argI(v, 0), argI(v, 1), argB(v, 2)); } },
        { QStringLiteral("selectMainMode"),
            [](Analyzer& a, const Args& v) { a.selectMainMode(argI(v, 0)); } },
        { QStringLiteral("selectImageType"),
            [](Analyzer& a, const Args& v) { a.selectImageType(argI(v, 0)); } },
        { QStringLiteral("setCorTh"), [](Analyzer& a, const Args& v) { a.setCorTh(argD(v, 0)); } },
        { QStringLiteral("setSortByANo"), [](Analyzer& a, const Args& v) { a.setSortByANo(argB(v, 0)); } },
        { QStringLiteral("setElemsPrePostDE"),
            [](Analyzer& a, const Args& v) { a.setElemsPrePostDE(argD(v, 0)); } },
        { QStringLiteral("selectElemsDispMode"),
            [](Analyzer& a, const Args& v) { a.selectElemsDispMode(argI(v, 0)); } },
        { QStringLiteral("selectElemTarget"),
            [](Analyzer& a, const Args& v) { a.selectElemTarget(argS(v, 0)); } },
        { QStringLiteral("selectElemShow"),
            [](Analyzer& a, const Args& v) { a.selectElemShow(argS(v, 0)); } },
        { QStringLiteral("setElemUse"),
            [](Analyzer& a, const Args& v) { a.setElemUse(argS(v, 0), argB(v, 1)); } },
        { QStringLiteral("setElemROI"),
            [](Analyzer& a, const Args& v) { a.setElemROI(argS(v, 0), argD(v, 1), argD(v, 2)); } },
        { QStringLiteral("setElemThDMut"),
            [](Analyzer& a, const Args& v) { a.setElemThDMut(argS(v, 0), argD(v, 1)); } },
        { QStringLiteral("setElemNoNeg"),
            [](Analyzer& a, const Args& v) { a.setElemNoNeg(argS(v, 0), argB(v, 1)); } },
        { QStringLiteral("setBGVDMut"), [](Analyzer& a, const Args& v) { a.setBGVDMut(argD(v, 0)); } },
        { QStringLiteral("setBGVDMutR"), [](Analyzer& a, const Args& v) { a.setBGVDMutR(argD(v, 0)); } },
        { QStringLiteral("setBGVDE"), [](Analyzer& a, const Args& v) { a.setBGVDE(argD(v, 0)); } },
        { QStringLiteral("setBGVROI"), [](Analyzer& a, const Args& v) { a.setBGVROI(argD(v, 0)); } },
        { QStringLiteral("setBGVNROI"), [](Analyzer& a, const Args& v) { a.setBGVNROI(argD(v, 0)); } },
    };
    return c;
}

// "ObjectName", "row<i>.ObjectName" (element row i), "ref<i>.ObjectName" (reference row i) or
// "bg.ObjectName" (the background values).
QWidget* widgetOf(Analyzer& a, const QString& path)
{
    // Only the first dot splits the path, so everything after it is taken as the object name.
    const int dot = path.indexOf(QLatin1Char('.'));
    // A path with no dot is looked up by object name anywhere below the Analyzer.
    if (dot < 0)
        return a.findChild<QWidget*>(path);
    const QString owner = path.left(dot);
    const QString name = path.mid(dot + 1);
    QWidget* base = nullptr;
    // The owner prefix picks a sub-form. "row1" gives mid(3) = "1", which selects elemRows[1].
    // QList::value gives nullptr for an index out of range, so the lookup returns null and
    // setters() fails with the path.
    if (owner == QLatin1String("bg"))
        base = a.AElemsCds;
    else if (owner.startsWith(QLatin1String("row")))
        base = a.elemRows.value(owner.mid(3).toInt());
    else if (owner.startsWith(QLatin1String("ref")))
        base = a.lcfRefs.value(owner.mid(3).toInt());
    // The search is kept inside the chosen sub-form, so names repeated in every row ("Show",
    // "Use") resolve to that row's own widget.
    return base ? base->findChild<QWidget*>(name) : nullptr;
}

// "1"/"0" for a button, the text for a line edit.
QString stateOf(QWidget* w)
{
    // QAbstractButton covers check boxes and radio buttons, whose checked state the expectations
    // write as "1" or "0".
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    // Any other widget type gives "?", so the comparison fails and shows the path with "?" as its
    // value.
    return QStringLiteral("?");
}

} // namespace

// A Qt Test class: each private slot is a test, and each slot ending in _data supplies the rows
// for the test of the same name without the suffix.
class TestAnalyzerSetters final : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // Path of the spectrum file written once in initTestCase. Every data row shares it through the
    // "%file" substitution in setters().
    QString refFile;

private slots:
    // Runs once, before any test. Test mode is switched on before anything else runs, the table is
    // loaded, and the temporary directory must be valid before the file is written into it. A
    // failed QVERIFY here aborts the whole test case.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        loadVictoreenTable();
        QVERIFY(dir.isValid());
        refFile = dir.filePath(QStringLiteral("f.dat"));
        QVERIFY(writeEdgeFile(refFile, 9000));
    }

    // Every row starts from a new window with the target list "Cu-K Fe-K Cu-K": rows Fe-K (0),
    // Cu-K (1), Cu-K (2). calls: "name arg ..." run in order ("%file" is a readable spectrum).
    // state: "widget=value" after the calls. emits: changedSelection() during the calls.
    void setters_data()
    {
        // One data row: the commands in order, the "path=value" states expected afterwards, and
        // the number of changedSelection() emissions.
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QStringList>("state");
        QTest::addColumn<int>("emits");
        using L = QStringList;
        // Adds one named data row carrying the three columns in their declared order.
        const auto row = [](const char* name, const L& c, const L& s, int emits) {
            QTest::newRow(name) << c << s << emits;
        };

        // In "analysis mode 0", the LCF sub mode is on and the element sub mode off afterwards.
        row("analysis mode 0", { "selectAnalysisMode 0" }, { "Sel2DA=1", "Sel2DAMLCFA=1", "Sel2DAElemA=0" },
            0);
        row("analysis mode 1", { "selectAnalysisMode 1" }, { "Sel2DA=1", "Sel2DARAA=1" }, 0);
        // The LCF sub mode, once switched on, stays checked through a switch to main mode 1 and
        // back to analysis mode 2. In the plain "analysis mode 2" row it is unchecked.
        row("analysis mode 2 keeps LCF", { "setSubMode 0 1 1", "selectMainMode 1", "selectAnalysisMode 2" },
            { "Sel2DA=1", "SelProcMaps=0", "Sel2DAElemA=1", "Sel2DAMLCFA=1" }, 0);
        row("analysis mode 2", { "selectAnalysisMode 2" }, { "Sel2DA=1", "Sel2DAElemA=1", "Sel2DAMLCFA=0" },
            0);
        row("analysis mode 3", { "selectAnalysisMode 3" }, { "SelSumUp=1", "ShowDEdge=0", "Sel2DA=1" }, 0);
        // Analysis mode 4 moves to the SelProcMaps main mode and unchecks Sel2DA.
        row("analysis mode 4", { "selectAnalysisMode 4" }, { "SelProcMaps=1", "Sel2DA=0" }, 0);
        row("analysis mode 5", { "selectAnalysisMode 5" }, { "Sel2DA=1", "Sel2DADEdgeA=1" }, 0);
        row("analysis mode 6", { "selectMainMode 1", "selectAnalysisMode 6" },
            { "SelProcMaps=1", "Sel2DAMLCFA=0", "Sel2DARAA=0", "Sel2DAElemA=0", "Sel2DADEdgeA=0",
                "SelSumUp=0" },
            0);
        // An analysis mode of -1 leaves the main mode set by the earlier selectMainMode 1.
        row("analysis mode -1", { "selectMainMode 1", "selectAnalysisMode -1" }, { "SelProcMaps=1" }, 0);

        // The expectations read sub mode 0 as Elem, 1 as MLCF, 2 as DEdge, 3 as RA and 4 as FVA.
        // Tracing the calls, 1 goes on and then off, 0 goes on and 2 goes on, so Elem and DEdge
        // end checked.
        row("sub mode 0 1 0 1",
            { "setSubMode 0 1 1", "setSubMode 0 0 1", "setSubMode 0 1 0", "setSubMode 0 2 1" },
            { "Sel2DADEdgeA=1", "Sel2DAMLCFA=0", "Sel2DAElemA=1", "Sel2DARAA=0", "Sel2DFVA=0" }, 0);
        row("sub mode 4", { "setSubMode 0 4 1" }, { "Sel2DFVA=1" }, 0);
        row("sub mode off", { "setSubMode 0 3 1", "setSubMode 0 3 2" }, { "Sel2DARAA=0" }, 0);
        // A sub mode under main mode 1 does not check the main-mode-0 LCF sub mode.
        row("sub mode of main 1", { "setSubMode 1 1 1" }, { "Sel2DAMLCFA=0" }, 0);
        // Indices 5 and -1 are outside the five sub modes and leave all of them unchecked.
        row("sub mode 5", { "setSubMode 0 5 1", "setSubMode 0 -1 1" },
            { "Sel2DADEdgeA=0", "Sel2DAMLCFA=0", "Sel2DAElemA=0", "Sel2DARAA=0", "Sel2DFVA=0" }, 0);

        row("main mode 1", { "selectMainMode 1" }, { "SelProcMaps=1", "Sel2DA=0" }, 0);
        row("main mode 0", { "selectMainMode 1", "selectMainMode 0" }, { "Sel2DA=1", "SelProcMaps=0" }, 0);
        row("main mode 2", { "selectMainMode 1", "selectMainMode 2" }, { "SelProcMaps=1" }, 0);

        // Only a change of the image type emits. Selecting 1 when SelDMut is already checked emits
        // nothing, and type 2 keeps the ratio selection without emitting.
        row("image type ratio", { "selectImageType 0" }, { "SelRatio=1", "SelDMut=0" }, 1);
        row("image type dmut", { "selectImageType 0", "selectImageType 1" }, { "SelRatio=0", "SelDMut=1" },
            2);
        row("image type unchanged", { "selectImageType 1" }, { "SelDMut=1" }, 0);
        row("image type 2", { "selectImageType 0", "selectImageType 2" }, { "SelRatio=1" }, 1);

        // Per these expectations, selectImage 1 shows reference row 1, 5 checks ShowZ, 10 checks
        // SelSumUp and -1 leaves ShowDEdge checked. Each call emits once, including the
        // out-of-range 11, which keeps the previous choice.
        row("image of a row", { "selectImage 1" }, { "ref1.Show=1", "ShowDEdge=0" }, 1);
        row("image 5", { "selectImage 5" }, { "ShowZ=1", "ShowDEdge=0" }, 1);
        row("image 10", { "selectImage 10" }, { "SelSumUp=1" }, 1);
        row("image out of range", { "selectImage 1", "selectImage 11" }, { "ref1.Show=1" }, 2);
        row("image -1", { "selectImage -1" }, { "ShowDEdge=1" }, 1);
        // A fifth row shares id 4 with ShowDEdge; the fixed button, added first, wins.
        row("shared id", { "addNewRef", "selectImage 1", "selectImage 4" }, { "ShowDEdge=1", "ref4.Show=0" },
            2);

        // dEdge mode 1 selects comparison and 0 selects the midpoint. Mode 2 leaves the midpoint
        // checked.
        row("dEdge mode comp", { "selectDEdgeMode 1" }, { "DEdgeCompWith=1", "DEdgeMidPoint=0" }, 0);
        row("dEdge mode 2", { "selectDEdgeMode 2" }, { "DEdgeMidPoint=1" }, 0);
        row("dEdge mode mid", { "selectDEdgeMode 1", "selectDEdgeMode 0" }, { "DEdgeMidPoint=1" }, 0);
        // Comparison target 1 is the step. Target 5 keeps the step that was checked before.
        row("comp target step", { "selectDEdgeCompTarget 1" }, { "DEdgeCWStep=1", "DEdgeCWFile=0" }, 0);
        row("comp target 5", { "selectDEdgeCompTarget 1", "selectDEdgeCompTarget 5" }, { "DEdgeCWStep=1" },
            0);
        row("mid ratio", { "setDEdgeMidRatio 0.25" }, { "DEdgeMidRatio=0.25" }, 0);
        row("step params", { "setDEdgeStepParams 9000.5 300 0.01" },
            { "DEdgeCWStepAt=9000.5", "DEdgeCWStepWeV=300", "DEdgeCWStepDEeV=0.01" }, 0);
        row("comp params", { "setDEdgeCompParams 30 2 0.05" },
            { "DEdgeCWFullRangeEV=30", "DEdgeCWInitDEeV=2", "DEdgeCWMinDEeV=0.05" }, 0);

        // The written text keeps six significant digits, so 7100.123456 shows as 7100.12 while
        // 7000 shows as 7000.
        row("LCF range", { "setLCFRange 7000 7100.123456" }, { "LCFRange1=7000", "LCFRange2=7100.12" }, 0);
        // Index 4 with only reference rows 0 to 3, and index -1, change nothing: ref3 and ref0
        // keep their defaults.
        row("LCF std 4 of 4 rows", { "setLCFStd 4 1 0 %file vic" },
            { "ref3.DeltaE=0", "ref3.IsVictreen=0", "ref3.Use=0" }, 0);
        row("LCF std 0", { "setLCFStd 0 1 1.5 %file vic" },
            { "ref0.DeltaE=1.5", "ref0.IsVictreen=1", "ref0.Use=1" }, 0);
        row("LCF std -1", { "setLCFStd -1 1 1.5 %file vic" }, { "ref0.DeltaE=0", "ref0.IsVictreen=0" }, 0);

        row("ra energy", { "setRaEnergy 8300" }, { "RAAtEV=8300" }, 0);
        row("ra factor", { "setRaFactor 1.5" }, { "RAFactor=1.5" }, 0);
        row("ra not a number", { "setRaEnergy nan", "setRaFactor -inf" }, { "RAAtEV=nan", "RAFactor=-inf" },
            0);

        // Each scale setter emits once, and setting one scale leaves the other field's default
        // text "1.0" as it was.
        row("dMut scale max", { "setDMutScaleMax 2" }, { "DMutScaleMax=2", "RatioScaleMax=1.0" }, 1);
        row("scale max", { "setDMutScaleMax 2", "setRatioScaleMax 2" },
            { "DMutScaleMax=2", "RatioScaleMax=2" }, 2);
        row("scale min", { "setDMutScaleMin -0.5", "setRatioScaleMin 0.125" },
            { "DMutScaleMin=-0.5", "RatioScaleMin=0.125" }, 2);

        // setCorTh emits even when its argument is not a number and the field ends at 0.
        row("threshold", { "setCorTh 0.95" }, { "CorTh=0.95" }, 1);
        row("threshold not a number", { "setCorTh x" }, { "CorTh=0" }, 1);
        row("sort", { "setSortByANo 0" }, { "SortByANo=0" }, 0);
        // The pre/post dE value is written into every element row.
        row("pre/post dE", { "setElemsPrePostDE 15" },
            { "row0.PrePostDE=15", "row1.PrePostDE=15", "row2.PrePostDE=15" }, 0);

        // Display mode 3 selects CorrTh and 8 selects NROI. Modes 9 and -1 end with ShowElemsDMut0
        // checked.
        row("disp mode 3", { "selectElemsDispMode 3" }, { "ShowElemsCorrTh=1", "ShowElemsDMut0=0" }, 1);
        row("disp mode 8", { "selectElemsDispMode 8" }, { "ShowElemsNROI=1" }, 1);
        row("disp mode 9", { "selectElemsDispMode 9" }, { "ShowElemsDMut0=1" }, 1);
        row("disp mode -1", { "selectElemsDispMode -1" }, { "ShowElemsDMut0=1" }, 1);

        // A name picks the first row that carries it (row1, not row2), and "2" picks row 2 as an
        // index. Indices 7 and -1 keep the earlier choice without a second emission. An unmatched
        // name "Zz" moves the target to row 0 and emits again.
        row("target by name", { "selectElemTarget Cu-K" }, { "row1.MainTarget=1", "row0.MainTarget=0" }, 1);
        row("target by index", { "selectElemTarget 2" }, { "row2.MainTarget=1" }, 1);
        row("target 7", { "selectElemTarget 2", "selectElemTarget 7" }, { "row2.MainTarget=1" }, 1);
        row("target -1", { "selectElemTarget 2", "selectElemTarget -1" }, { "row2.MainTarget=1" }, 1);
        row("target no name", { "selectElemTarget 2", "selectElemTarget Zz" }, { "row0.MainTarget=1" }, 2);

        // Showing by name emits nothing, while showing by index emits once. Index 7, out of range,
        // ends with row 0 shown.
        row("show by name", { "selectElemShow Cu-K" }, { "row1.Show=1", "row0.Show=0" }, 0);
        row("show by index", { "selectElemShow 2" }, { "row2.Show=1" }, 1);
        row("show 7", { "selectElemShow 7" }, { "row0.Show=1" }, 1);

        // The unmatched name "Zz" changes row 0. A name changes every matching row, here both Cu-K
        // rows. "5" is neither a name nor handled as an index and changes no row.
        row("use no name", { "setElemUse Zz 0" }, { "row0.Use=0", "row1.Use=1" }, 0);
        row("use by name", { "setElemUse Cu-K 0" }, { "row0.Use=1", "row1.Use=0", "row2.Use=1" }, 0);
        row("use 5", { "setElemUse 5 0" }, { "row0.Use=1", "row1.Use=1", "row2.Use=1" }, 0);

        // "0" is not taken as a row index, so row 0 keeps its default ROI of 7000 to 7005.
        row("ROI by name", { "setElemROI Cu-K 7100 7105" },
            { "row0.ROIs=7000", "row1.ROIs=7100", "row1.ROIe=7105", "row2.ROIs=7100", "row2.ROIe=7105" }, 0);
        row("ROI no index fallback", { "setElemROI 0 7100 7105" }, { "row0.ROIs=7000", "row0.ROIe=7005" }, 0);
        // Only the Fe-K row takes the threshold; row1 keeps the default 0.1.
        row("Th dmut", { "setElemThDMut Fe-K 0.2" }, { "row0.ThDMut=0.2", "row1.ThDMut=0.1" }, 0);
        row("no neg", { "setElemNoNeg Cu-K 0" }, { "row0.NoNeg=1", "row1.NoNeg=0", "row2.NoNeg=0" }, 0);

        row("bg values",
            { "setBGVDMut 0.5", "setBGVDMutR 2", "setBGVDE 1.25", "setBGVROI 5", "setBGVNROI -2" },
            { "bg.BGVDMut=0.5", "bg.BGVDMutR=2", "bg.BGVDE=1.25", "bg.BGVROI=5", "bg.BGVNROI=-2" }, 0);
        row("bg missing value", { "setBGVROI" }, { "bg.BGVROI=0" }, 0);
    }

    // Each row gets a new Analyzer with three element rows. The spy is attached after
    // setTargetElements, so only emissions caused by the listed calls are counted.
    void setters()
    {
        QFETCH(QStringList, calls);
        QFETCH(QStringList, state);
        QFETCH(int, emits);
        Analyzer a;
        a.setTargetElements(QStringLiteral("Cu-K Fe-K Cu-K"));
        QCOMPARE(a.elemRows.size(), 3);
        QSignalSpy changed(&a, &Analyzer::changedSelection);
        for (const QString& line : std::as_const(calls)) {
            // Arguments are split on single blanks, so no argument can contain one. "%file" is
            // replaced inside each argument with the written spectrum path.
            QStringList items = line.split(QLatin1Char(' '));
            const QString name = items.takeFirst();
            items.replaceInStrings(QStringLiteral("%file"), refFile);
            // An unknown command fails the row with its name rather than calling a missing entry.
            QVERIFY2(::calls().contains(name), qPrintable(name));
            ::calls()[name](a, items);
        }
        // The path is the text before the first '='. The whole "path=value" text is compared, so a
        // failure shows the widget and both values.
        for (const QString& s : std::as_const(state)) {
            const QString path = s.section(QLatin1Char('='), 0, 0);
            QWidget* w = widgetOf(a, path);
            QVERIFY2(w, qPrintable(path));
            QCOMPARE(path + QLatin1Char('=') + stateOf(w), s);
        }
        QCOMPARE(changed.count(), emits);
    }

    // A setter writes the field only: the slot bound to its end of editing does not run.
    void fieldsWithoutTheirSlots()
    {
        Analyzer a;
        a.setTargetElements(QStringLiteral("Fe"));
        // setLCFStd with an empty last argument must not fire the LCFReference newDeltaE signal,
        // which would be the sign of the editing slot running.
        a.elemRows[0]->ratio = 0.5;
        QSignalSpy delta(a.lcfRefs[0], &LCFReference::newDeltaE);
        a.setLCFStd(0, true, 2.5, refFile, QString());
        QCOMPARE(delta.count(), 0);
        a.setElemsPrePostDE(15);
        a.setElemThDMut(QStringLiteral("Fe-K"), 0.3);
        // condInput reads the fields directly, so values written without their slots still reach
        // the element request.
        QCOMPARE(a.elemRows[0]->condInput().dE, 15.0);
        QCOMPARE(a.elemRows[0]->condInput().thDMut, 0.3);
        // The cache of the requests takes the new values only at initAnalyzeSpectrum.
        a.setRaEnergy(8300);
        a.setDEdgeMidRatio(0.25);
        // raAtEV and midRatio keep the values cached before the setters (8200 and 0.5) until
        // initAnalyzeSpectrum reads the fields again.
        QCOMPARE(a.raAtEV, 8200.0);
        QCOMPARE(a.midRatio, 0.5);
        a.initAnalyzeSpectrum();
        QCOMPARE(a.raAtEV, 8300.0);
        QCOMPARE(a.midRatio, 0.25);
    }

    void firstShownLCFRef()
    {
        Analyzer a;
        // With nothing selected the first shown reference is 0. The return follows the selected
        // reference row.
        QCOMPARE(a.firstShownLCFRef(), 0);
        a.selectImage(2);
        QCOMPARE(a.firstShownLCFRef(), 2);
        a.selectImage(0);
        QCOMPARE(a.firstShownLCFRef(), 0);
        a.addNewRef();
        // click() toggles the fifth row's Show button through its own signals instead of
        // selectImage, and firstShownLCFRef follows it.
        a.lcfRefs[4]->Show->click();
        QCOMPARE(a.firstShownLCFRef(), 4);
        a.selectImage(5);
        // selectImage 5 checks ShowZ, so no reference is shown and the result falls back to 0.
        QCOMPARE(a.firstShownLCFRef(), 0);
    }

    // The setters marked as slots are reached through the meta-object by name.
    void slotsByName_data()
    {
        QTest::addColumn<QString>("signature");
        // Each signature becomes one row, named by the signature itself.
        for (const char* s : { "setLCFStd(int,bool,double,QString,QString)", "setLCFRange(double,double)",
                 "selectImage(int)", "setRaEnergy(double)", "setRaFactor(double)", "setDMutScaleMax(double)",
                 "setDMutScaleMin(double)", "setRatioScaleMax(double)", "setRatioScaleMin(double)" })
            QTest::newRow(s) << QString::fromLatin1(s);
    }

    void slotsByName()
    {
        QFETCH(QString, signature);
        // indexOfSlot only matches normalized signatures, so the text is normalized first.
        const QByteArray norm = QMetaObject::normalizedSignature(signature.toLatin1().constData());
        const int i = Analyzer::staticMetaObject.indexOfSlot(norm.constData());
        QVERIFY2(i >= 0, norm.constData());
        // The slot must also be public, not only present in the meta-object.
        QCOMPARE(Analyzer::staticMetaObject.method(i).access(), QMetaMethod::Public);
    }

    void invokeByName()
    {
        Analyzer a;
        // invokeMethod returns false when no invokable method with that name and those argument
        // types exists, so each QVERIFY checks that the call resolved.
        QVERIFY(QMetaObject::invokeMethod(&a, "setLCFRange", Q_ARG(double, 7000), Q_ARG(double, 7200)));
        QCOMPARE(a.LCFRange2->text(), QStringLiteral("7200"));
        QVERIFY(QMetaObject::invokeMethod(&a, "selectImage", Q_ARG(int, 5)));
        QVERIFY(a.ShowZ->isChecked());
        QVERIFY(QMetaObject::invokeMethod(&a, "setLCFStd", Q_ARG(int, 1), Q_ARG(bool, true),
            Q_ARG(double, -2), Q_ARG(QString, refFile), Q_ARG(QString, QStringLiteral("0"))));
        QCOMPARE(a.lcfRefs[1]->DeltaE->text(), QStringLiteral("-2"));
        // The reference row reads the file it was given: XFS reports that it holds one.
        QVERIFY(a.lcfRefs[1]->XFS->hasFile);
    }

    // Scales that read as not-a-number or infinite are shown as written; every map still renders
    // and exports defined samples.
    void nonFiniteScales()
    {
        Analyzer a;
        AnalyzeCond ac;
        // A 4 by 4 map with two samples set. The fixed scale makes the map use the field values
        // rather than a range taken from the data.
        ac.set(4, 4, 0, 0, QRectF(0, 0, 4, 4), -1, -1);
        a.dEdgeMap.setAnalyzeCond(ac);
        a.dEdgeMap.setData(1, 1, 0, 0, 0.5);
        a.dEdgeMap.setData(2, 2, 0, 0, 1.5);
        a.setFixedScale(true);
        a.setDMutScaleMax(std::numeric_limits<double>::quiet_NaN());
        a.setDMutScaleMin(-std::numeric_limits<double>::infinity());
        QCOMPARE(a.DMutScaleMax->text(), QStringLiteral("nan"));
        QCOMPARE(a.DMutScaleMin->text(), QStringLiteral("-inf"));
        QVERIFY(a.dEdgeMap.imgValid);
        // unique_ptr of an array releases the returned buffer with delete[].
        std::unique_ptr<quint16[]> tiff(
            a.dEdgeMap.tiffDataForSave(true, a.dEdgeMap.scaleMin, a.dEdgeMap.scaleMax, false));
        QVERIFY(tiff);
        // 4 × 4 gives 16 samples. With a NaN maximum and a -inf minimum every one is expected to
        // be 0, a defined value rather than an arbitrary one.
        for (int i = 0; i < 16; i++)
            QCOMPARE(tiff[i], quint16(0));
    }
};

// QTEST_MAIN supplies main(). The .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestAnalyzerSetters)
#include "tst_analyzersetters.moc"
