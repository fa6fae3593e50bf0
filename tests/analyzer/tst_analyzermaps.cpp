// The analyzer window's map processing and correlation maps, with a stand-in for the main
// window's answers.

#include "analyzer.h"
#include "analyzerfixture.h"
#include "correlation.h"
#include "elemctrl.h"
#include "elementtables.h"
#include "fieldtext.h"

#include <QButtonGroup>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <cmath>
#include <limits>

namespace
{

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Builds an area of w by h points whose half-width is the same in x and y, with r as the selected
// rectangle; the test maps here use the last two arguments only as -1.
AnalyzeCond areaOf(int w, int h, int half, const QRectF& r)
{
    AnalyzeCond ac;
    ac.set(w, h, half, half, r, -1, -1);
    return ac;
}

// Gives the map the area and writes v into each of its w times h cells. It then calls genImg, so
// the map's imgValid is set the way the loaded and processed maps are checked to be.
void fillMap(Analyzed2DRes& map, const AnalyzeCond& area, double v)
{
    map.setAnalyzeCond(area);
    for (int y = 0; y < area.h; y++)
        for (int x = 0; x < area.w; x++)
            map.setData(x, y, 0, 0, v);
    map.genImg();
}

// Reads the value grid in row-major order, one row of area.w cells per y; for example, (4, 4) on a
// 10-wide map is index 44.
double cellAt(const Analyzed2DRes& map, int x, int y)
{
    return map.values[y * map.area.w + x];
}

} // namespace

// Answers the analyzer's two same-call requests as the main window does.
class MainStandIn final : public QObject
{
    Q_OBJECT

public:
    // When false, askAnalyzeCond leaves the request untouched, so the analyzer keeps the area it
    // passed in.
    bool hasImage = true;
    AnalyzeCond area;
    QHash<QString, double> mapFiles; // readable energy-shift map files and their one value
    // Counts every loadMap call, including those for names not in mapFiles.
    int loads = 0;

    // Both slots fill the references they are handed, so the analyzer sees the answer as soon as
    // its emit returns.
    void attach(Analyzer& a)
    {
        connect(&a, &Analyzer::askAnalyzeCond, this, &MainStandIn::askAnalyzeCond);
        connect(&a, &Analyzer::loadMap, this, &MainStandIn::loadMap);
    }

public slots:
    void askAnalyzeCond(AnalyzeCond& ac)
    {
        if (hasImage)
            ac = area;
    }

    // The header must arrive invalid. A name not in mapFiles returns with the header still invalid
    // and the map untouched. A known name gets a 10 x 10 map of its one value, with half-width 0
    // over the whole rectangle.
    void loadMap(const QString& fname, Analyzed2DRes& map, EMPHeader& empH)
    {
        loads++;
        QVERIFY(!empH.valid);
        if (!mapFiles.contains(fname))
            return;
        fillMap(map, areaOf(10, 10, 0, QRectF(0, 0, 10, 10)), mapFiles[fname]);
        empH.valid = true;
        empH.width = 10;
        empH.height = 10;
    }
};

class TestAnalyzerMaps final : public QObject
{
    Q_OBJECT

    std::unique_ptr<Analyzer> a;
    std::unique_ptr<MainStandIn> main;

    // Registers both files first, so that the loadMap request each fileSelected signal raises
    // finds them. By default map 1 then holds 5 and map 2 holds 2 in every cell.
    void loadOperands(double v1 = 5, double v2 = 2)
    {
        main->mapFiles.insert(QStringLiteral("one.emp"), v1);
        main->mapFiles.insert(QStringLiteral("two.emp"), v2);
        emit a->map1Dialog->fileSelected(QStringLiteral("one.emp"));
        emit a->map2Dialog->fileSelected(QStringLiteral("two.emp"));
    }

    // Two used element rows Fe-K (row 0) and Cu-K (row 1) with ratio maps over the 3 x 3 area of
    // a finished run, the correlation maps given that area as the main window does.
    AnalyzeCond runWithRatios()
    {
        // The test relies on these two names giving Fe-K as row 0 and Cu-K as row 1.
        a->setTargetElements(QStringLiteral("Cu Fe"));
        const AnalyzeCond area = areaOf(3, 3, 0, QRectF(0, 0, 3, 3));
        for (ElemCtrl* row : std::as_const(a->elemRows))
            row->maps[ElemMapRatio].setAnalyzeCond(area);
        a->elemsCorMap.setAnalyzeCond(area);
        a->elemsCorThMap.setAnalyzeCond(area);
        for (int y = 0; y < 3; y++) {
            for (int x = 0; x < 3; x++) {
                a->elemRows[0]->maps[ElemMapRatio].setData(x, y, 0, 0, 1);
                // Column x == 2 gives row 1 a ratio of -1. Those points then point away from any
                // positive standard, so their correlation is negative.
                a->elemRows[1]->maps[ElemMapRatio].setData(x, y, 0, 0, x == 2 ? -1 : 2);
            }
        }
        return area;
    }

private slots:
    void initTestCase()
    {
        // Standard paths resolve to test locations, so settings written during the tests stay
        // apart from the user's own.
        QStandardPaths::setTestModeEnabled(true);
        // Loaded once before any analyzer is built, and shared by every test function.
        loadVictoreenTable();
    }
    void init()
    {
        a = std::make_unique<Analyzer>();
        main = std::make_unique<MainStandIn>();
        main->attach(*a);
        // With half-width 1 the processed points are x and y from 3 to 5, a window of nine cells
        // around (4, 4).
        main->area = areaOf(10, 10, 1, QRectF(3, 3, 3, 3)); // one point, (4, 4)
    }
    void cleanup()
    {
        main.reset();
        a.reset();
    }

    // Half-widths 1 around (4, 4), map 1 holding 5 and map 2 holding 2 in every cell.
    void processTypes_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<double>("v");
        // Each value is over the nine cells of the window. Sub is 9 x (5 - 2) = 27, and Div is 45
        // / 18 = 2.5. Mask is 9 x 5 = 45. With no button checked the result matches Sub.
        QTest::newRow("Sub") << "ProcTypeSub" << 27.0;
        QTest::newRow("Div") << "ProcTypeDiv" << 2.5;
        QTest::newRow("Mask") << "ProcTypeMask" << 45.0;
        QTest::newRow("none checked") << "" << 27.0;
    }

    void processTypes()
    {
        QFETCH(QString, type);
        QFETCH(double, v);
        loadOperands();
        // An exclusive group will not let the checked button be unchecked, so exclusivity is
        // lifted while every button is set. This lets the "none checked" row leave all of them
        // off.
        a->procTypeGroup->setExclusive(false);
        for (QAbstractButton* b : a->procTypeGroup->buttons())
            b->setChecked(b->objectName() == type);
        a->procTypeGroup->setExclusive(true);
        // Processing must not announce a selection change.
        QSignalSpy changed(a.get(), &Analyzer::changedSelection);
        a->AskProcessMaps->click();
        QCOMPARE(cellAt(a->processedMap, 4, 4), v);
        QCOMPARE(cellAt(a->processedMap, 5, 5), v);
        // (6, 6) lies outside the window around (4, 4), so it keeps 0.
        QCOMPARE(cellAt(a->processedMap, 6, 6), 0.0);
        QCOMPARE(a->processedMap.area.x0, 3);
        QVERIFY(a->processedMap.imgValid);
        QCOMPARE(a->processedMap.name, QStringLiteral("Processed Map"));
        QCOMPARE(changed.count(), 0);
    }

    void processNeedsBothMaps()
    {
        main->mapFiles.insert(QStringLiteral("one.emp"), 5);
        emit a->map1Dialog->fileSelected(QStringLiteral("one.emp"));
        // Map 1 alone is valid; processing still needs map 2 as well.
        QVERIFY(a->map1.imgValid);
        a->processMaps();
        QVERIFY(!a->processedMap.hasGrids());
        QVERIFY(!a->processedMap.imgValid);
    }

    // No image loaded, or no main window at all: the default area, no grid, nothing shown.
    void processWithoutArea()
    {
        loadOperands();
        // The analyzer's request now goes unanswered.
        main->hasImage = false;
        a->processMaps();
        QVERIFY(!a->processedMap.hasGrids());
        QVERIFY(!a->processedMap.imgValid);

        Analyzer alone;
        fillMap(alone.map1, areaOf(4, 4, 0, QRectF(0, 0, 4, 4)), 5);
        fillMap(alone.map2, areaOf(4, 4, 0, QRectF(0, 0, 4, 4)), 2);
        alone.processMaps();
        QVERIFY(!alone.processedMap.hasGrids());
        // 3 is 5 - 2 at that single point.
        QCOMPARE(alone.processedMap.dataMax, 3.0); // the default area's one point, (0, 0)
    }

    void loadMapNames()
    {
        loadOperands();
        QCOMPARE(main->loads, 2);
        QCOMPARE(a->Map1Name->text(), QStringLiteral("one.emp"));
        QCOMPARE(a->Map2Name->text(), QStringLiteral("two.emp"));
        QCOMPARE(cellAt(a->map1, 0, 0), 5.0);
        QCOMPARE(cellAt(a->map2, 0, 0), 2.0);
        // A file that is not an energy-shift map leaves the name.
        emit a->map1Dialog->fileSelected(QStringLiteral("not-a-map.txt"));
        QCOMPARE(main->loads, 3);
        QCOMPARE(a->Map1Name->text(), QStringLiteral("one.emp"));

        // Nothing answering: the header stays invalid.
        Analyzer alone;
        emit alone.map1Dialog->fileSelected(QStringLiteral("one.emp"));
        QVERIFY(alone.Map1Name->text().isEmpty());
    }

    void selectButtonsShowDialogs()
    {
        a->SelMap1->click();
        QVERIFY(a->map1Dialog->isVisible());
        // The dialog stays non-modal, and only an existing single file can be chosen.
        QVERIFY(!a->map1Dialog->isModal());
        QCOMPARE(a->map1Dialog->fileMode(), QFileDialog::ExistingFile);
        a->SelMap2->click();
        QVERIFY(a->map2Dialog->isVisible());
        // Hidden again so no dialog stays visible past this test.
        a->map1Dialog->hide();
        a->map2Dialog->hide();
    }

    void capture()
    {
        // Nothing displayed: map 1 stays and shows its own name.
        a->ShowDMuT->setChecked(true);
        // The dMuT map has never been filled, so checking its display selects nothing.
        QCOMPARE(a->currentResMap(), nullptr);
        a->CaptureAsMap1->click();
        // With nothing to copy, map 1 keeps its own default name and gets no grid.
        QCOMPARE(a->Map1Name->text(), QStringLiteral("E-Shift Map 1"));
        QVERIFY(!a->map1.hasGrids());

        fillMap(a->dEdgeMap, areaOf(4, 4, 0, QRectF(0, 0, 4, 4)), 7);
        a->ShowDEdge->setChecked(true);
        a->CaptureAsMap2->click();
        QCOMPARE(a->Map2Name->text(), QStringLiteral("a2d dEdge"));
        QCOMPARE(cellAt(a->map2, 3, 3), 7.0);
        QVERIFY(a->map2.imgValid);
        // The capture has a buffer of its own rather than sharing the dEdge map's values.
        QVERIFY(a->map2.values.get() != a->dEdgeMap.values.get());
    }

    // The processed map captured as map 1 copies the processed result; map 1 captured while
    // it is itself on display changes nothing.
    void captureProcessedAndItself()
    {
        loadOperands();
        a->processMaps();
        a->SelProcMaps->setChecked(true);
        a->ShowProcessedMap->setChecked(true);
        a->captureAsMap1();
        QCOMPARE(a->Map1Name->text(), QStringLiteral("Processed Map"));
        // The window values come across from the processed map (27 at (4, 4)), and cells outside
        // the window stay 0.
        QCOMPARE(cellAt(a->map1, 4, 4), 27.0);
        QCOMPARE(cellAt(a->map1, 0, 0), 0.0);

        a->ShowMap1->setChecked(true);
        QCOMPARE(a->currentResMap(), &a->map1);
        // Capturing map 1 while map 1 is shown keeps its values, its image and its name.
        a->captureAsMap1();
        QCOMPARE(cellAt(a->map1, 4, 4), 27.0);
        QVERIFY(a->map1.imgValid);
        QCOMPARE(a->Map1Name->text(), QStringLiteral("Processed Map"));
    }

    void correlationAfterConstruction()
    {
        // The default threshold 0.999 is both stored and shown. The correlation field starts at
        // "1.0" with no style sheet, and the correlation map has no grid.
        QCOMPARE(a->CorTh->text(), QStringLiteral("0.999"));
        QCOMPARE(a->corTh, 0.999);
        QCOMPARE(a->Progress->text(), QStringLiteral("100.00"));
        QCOMPARE(a->ElemsCorrelation->text(), QStringLiteral("1.0"));
        QVERIFY(a->ElemsCorrelation->styleSheet().isEmpty());
        QVERIFY(!a->corAbove);
        QVERIFY(!a->elemsCorMap.hasGrids());
    }

    // Rows Fe-K (0) and Cu-K (1).
    void calcCorrelation_data()
    {
        QTest::addColumn<QList<double>>("ratios");
        QTest::addColumn<QList<double>>("stds");
        QTest::addColumn<QList<bool>>("use");
        QTest::addColumn<bool>("emitted");
        QTest::addColumn<double>("cor");
        using D = QList<double>;
        using B = QList<bool>;
        // The correlation is the cosine between the used rows' ratios and their standard ratios.
        // (1, 2) against (2, 4) is parallel, giving 1. (1, 2) against (2, -1) has dot product 0.
        // With only row 0 used, a single positive pair gives 1. With no row used, or with either
        // vector all zero, nothing is emitted.
        QTest::newRow("parallel") << D { 1, 2 } << D { 2, 4 } << B { true, true } << true << 1.0;
        QTest::newRow("orthogonal") << D { 1, 2 } << D { 2, -1 } << B { true, true } << true << 0.0;
        QTest::newRow("second unused") << D { 1, 2 } << D { 2, -1 } << B { true, false } << true << 1.0;
        QTest::newRow("none used") << D { 1, 2 } << D { 2, 4 } << B { false, false } << false << 0.0;
        QTest::newRow("ratios 0") << D { 0, 0 } << D { 2, 4 } << B { true, true } << false << 0.0;
        QTest::newRow("standards 0") << D { 1, 2 } << D { 0, 0 } << B { true, true } << false << 0.0;
    }

    void calcCorrelation()
    {
        QFETCH(QList<double>, ratios);
        QFETCH(QList<double>, stds);
        QFETCH(QList<bool>, use);
        QFETCH(bool, emitted);
        QFETCH(double, cor);
        a->setTargetElements(QStringLiteral("Cu Fe"));
        for (int i = 0; i < 2; i++) {
            a->elemRows[i]->ratio = ratios[i];
            a->elemRows[i]->stdRatio = stds[i];
            a->elemRows[i]->Use->setChecked(use[i]);
        }
        QSignalSpy spy(a.get(), &Analyzer::setNewCorrelation);
        a->calcCorrelation();
        QCOMPARE(spy.count(), emitted ? 1 : 0);
        if (!emitted) {
            // When nothing is emitted, the field keeps its starting text.
            QCOMPARE(a->ElemsCorrelation->text(), QStringLiteral("1.0"));
            return;
        }
        // The emitted value is compared with a tolerance because the cosine comes from
        // floating-point sums and a square root.
        QVERIFY(std::fabs(spy.at(0).at(0).toDouble() - cor) < 1e-15);
        QCOMPARE(a->correlation, spy.at(0).at(0).toDouble());
        // The field shows the stored value formatted by fieldText.
        QCOMPARE(a->ElemsCorrelation->text(), fieldText(a->correlation));
    }

    void calcCorrelationWithoutRows()
    {
        // No target elements means no rows, so no correlation is emitted.
        QSignalSpy spy(a.get(), &Analyzer::setNewCorrelation);
        a->calcCorrelation();
        QCOMPARE(spy.count(), 0);
    }

    void correlationColours()
    {
        // At construction the field's style sheet is empty, as correlationAfterConstruction
        // checks.
        const QString form = a->ElemsCorrelation->styleSheet();
        // The first value below the threshold keeps the form's colour.
        a->setCorrelation(0.5);
        QCOMPARE(a->ElemsCorrelation->text(), QStringLiteral("0.5"));
        QCOMPARE(a->ElemsCorrelation->styleSheet(), form);

        a->setCorTh(0.9);
        a->setCorrelation(0.95);
        QCOMPARE(a->ElemsCorrelation->text(), QStringLiteral("0.95"));
        QCOMPARE(a->ElemsCorrelation->styleSheet(), correlationStyleSheet(true));
        QVERIFY(a->corAbove);
        a->setCorrelation(0.8);
        QCOMPARE(a->ElemsCorrelation->text(), QStringLiteral("0.8"));
        // Dropping below the threshold after being above it sets this fixed background.
        QCOMPARE(a->ElemsCorrelation->styleSheet(), QStringLiteral("background-color: rgb(176, 192, 192);"));
        a->setCorrelation(0.95);
        // The comparison is strict: a value equal to the threshold counts as below it.
        a->setCorrelation(0.9); // equal to the threshold: not above
        QCOMPARE(a->ElemsCorrelation->styleSheet(), correlationStyleSheet(false));
        QVERIFY(!a->corAbove);
        QCOMPARE(a->correlation, 0.9);

        // The threshold alone does not re-colour.
        a->setCorTh(0.1);
        QCOMPARE(a->ElemsCorrelation->styleSheet(), correlationStyleSheet(false));
    }

    // A call made while setCorrelation runs only stores its value.
    void correlationGuard()
    {
        int inner = 0;
        // The inner call happens while the outer one is updating the field's text. It only stores
        // 0.25 and changes no text, so the handler runs just once.
        connect(a->ElemsCorrelation, &QLineEdit::textChanged, a.get(), [&] {
            inner++;
            a->setCorrelation(0.25);
        });
        a->setCorrelation(0.95);
        QCOMPARE(inner, 1);
        QCOMPARE(a->correlation, 0.25);
        QCOMPARE(a->ElemsCorrelation->text(), QStringLiteral("0.95"));
        // The guard is cleared once the outer call returns.
        QVERIFY(!a->corGuard);
    }

    void thresholdField()
    {
        QSignalSpy changed(a.get(), &Analyzer::changedSelection);
        a->CorTh->setText(QStringLiteral("0.95"));
        emit a->CorTh->editingFinished();
        QCOMPARE(a->corTh, 0.95);
        // A valid entry sets the threshold and causes exactly one recalculation of the correlation
        // maps.
        QCOMPARE(changed.count(), 1); // one recalculation
        a->CorTh->setText(QStringLiteral("abc"));
        emit a->CorTh->editingFinished();
        // Text that is not a number becomes a threshold of 0, and the field is rewritten as "0".
        QCOMPARE(a->corTh, 0.0);
        QCOMPARE(a->CorTh->text(), QStringLiteral("0"));
        a->setCorrelation(0.01);
        // Any positive correlation is above a threshold of 0.
        QVERIFY(a->corAbove);
    }

    // At (x, y) the ratios are (1, 2), at x == 2 (1, -1); standard ratios (1, 2).
    void recalculation()
    {
        runWithRatios();
        a->elemRows[0]->stdRatio = 1;
        a->elemRows[1]->stdRatio = 2;
        // Progress is moved off 100 so the test can see the recalculation reset it.
        a->setProgress(5);
        QSignalSpy changed(a.get(), &Analyzer::changedSelection);
        a->ReCalcCor->click();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(a->Progress->text(), QStringLiteral("100.00"));
        // At (0, 0) the ratios (1, 2) equal the standard (1, 2), giving 1.
        QCOMPARE(cellAt(a->elemsCorMap, 0, 0), 1.0);
        // At x == 2 the ratios are (1, -1). Against the standard (1, 2) the dot product is -1, and
        // the norms are sqrt 2 and sqrt 5.
        const double atX2 = (1 - 2) / std::sqrt(2.0 * 5.0);
        QVERIFY(std::fabs(cellAt(a->elemsCorMap, 2, 1) - atX2) < 1e-15);
        // The thresholded map keeps 1, which is above 0.999, and sets the negative value at (2, 1)
        // to 0.
        QCOMPARE(cellAt(a->elemsCorThMap, 0, 0), 1.0);
        QCOMPARE(cellAt(a->elemsCorThMap, 2, 1), 0.0);
        QVERIFY(a->elemsCorMap.imgValid);
        QVERIFY(a->elemsCorThMap.imgValid);

        // A row whose Use box is off does not count.
        a->elemRows[1]->Use->setChecked(false);
        a->recalcCorMap();
        // With only Fe-K used, each point is a single positive pair, so its correlation is 1.
        QCOMPARE(cellAt(a->elemsCorMap, 2, 1), 1.0);

        // No used row: 0 everywhere.
        a->elemRows[0]->Use->setChecked(false);
        a->recalcCorMap();
        QCOMPARE(cellAt(a->elemsCorMap, 0, 0), 0.0);
        QCOMPARE(cellAt(a->elemsCorThMap, 1, 1), 0.0);
    }

    // Rows made after the run have empty ratio maps: every point gets 0.
    void recalculationWithNewRows()
    {
        const AnalyzeCond area = runWithRatios();
        // The new target list replaces the rows that held the ratio maps.
        a->setTargetElements(QStringLiteral("Ni"));
        // A non-zero cell shows whether the recalculation started by setCorTh overwrote the map.
        a->elemsCorMap.setData(1, 1, 0, 0, 0.5);
        a->setCorTh(0.5);
        for (int y = 0; y < area.h; y++)
            for (int x = 0; x < area.w; x++)
                QCOMPARE(cellAt(a->elemsCorMap, x, y), 0.0);
    }

    void setStandard()
    {
        runWithRatios();
        a->elemRows[0]->ratio = 0.5;
        a->elemRows[1]->ratio = 1;
        QSignalSpy changed(a.get(), &Analyzer::changedSelection);
        // Set STD copies each row's current ratio into its standard ratio and field, then
        // recalculates the maps once.
        a->SetSTD->click();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(a->elemRows[0]->stdRatio, 0.5);
        QCOMPARE(a->elemRows[0]->StdRatio->text(), QStringLiteral("0.5"));
        // The map ratios (1, 2) are parallel to the new standard (0.5, 1), giving 1.
        QCOMPARE(cellAt(a->elemsCorMap, 0, 0), 1.0);
        QSignalSpy cor(a.get(), &Analyzer::setNewCorrelation);
        a->calcCorrelation();
        QCOMPARE(cor.count(), 1);
        QCOMPARE(cor.at(0).at(0).toDouble(), 1.0);
        // A row's ratio and its standard are now equal, so the correlation is exactly 1, shown as
        // "1".
        QCOMPARE(a->ElemsCorrelation->text(), QStringLiteral("1"));
    }

    // During a run the recalculation waits for the run's end; the threshold and the standard
    // ratios are taken at once.
    void recalculationDeferredDuringRun()
    {
        runWithRatios();
        a->setContAccess(true);
        QSignalSpy changed(a.get(), &Analyzer::changedSelection);
        a->setCorTh(0.5);
        a->setElemsStd();
        a->recalcCorMap();
        QCOMPARE(a->corTh, 0.5);
        QCOMPARE(a->CorTh->text(), QStringLiteral("0.5"));
        QCOMPARE(changed.count(), 0);
        // The correlation map has only its area so far, so its cells are still 0.
        QCOMPARE(cellAt(a->elemsCorMap, 0, 0), 0.0);
        a->setContAccess(false);
        // The three requests made during the run collapse into a single recalculation when the run
        // ends.
        QCOMPARE(changed.count(), 1);
        // Ratios (1, 2) against the standard (1, 1) each row's ratio held.
        QVERIFY(std::fabs(cellAt(a->elemsCorMap, 0, 0) - 3 / std::sqrt(10.0)) < 1e-15);
        // A second end of run finds nothing pending and recalculates nothing.
        a->setContAccess(false);
        QCOMPARE(changed.count(), 1);
    }

    void notANumberThreshold()
    {
        runWithRatios();
        a->setCorTh(NaN);
        QCOMPARE(a->CorTh->text(), QStringLiteral("nan"));
        // With a NaN threshold the thresholded map keeps even the negative value at (2, 2),
        // matching the correlation map.
        QCOMPARE(cellAt(a->elemsCorThMap, 2, 2), cellAt(a->elemsCorMap, 2, 2));
        QVERIFY(a->elemsCorThMap.imgValid);
        // The returned buffer is owned here and freed with delete[] when the test ends.
        std::unique_ptr<quint16[]> tiff(a->elemsCorThMap.tiffDataForSave(true, NaN, 1, true));
        QVERIFY(tiff);
        QCOMPARE(tiff[0], quint16(0));
    }

    // The correlation follows every single-spectrum element analysis, and Set STD followed by
    // the same spectrum gives 1; during a run it is not computed.
    void correlationOfAnalysis()
    {
        // With sorting by atomic number off, the rows keep the order typed, so Cu stays row 0.
        a->SortByANo->setChecked(false);
        a->setTargetElements(QStringLiteral("Cu Fe")); // Cu the main target
        selectModes(*a, { a->Sel2DAElemA });
        QSignalSpy finished(a.get(), &Analyzer::finished);
        QSignalSpy cor(a.get(), &Analyzer::setNewCorrelation);
        const XafsSpectrum s = edgeSpectrum(8979);
        a->analyzeSpectrum(s, SuggestElm());
        // The analysis finishes asynchronously; wait runs the event loop until finished arrives or
        // the spy times out.
        QVERIFY(finished.wait());
        QCOMPARE(cor.count(), 1);
        // A non-zero ratio matters because a zero standard would suppress the correlation after
        // Set STD.
        QVERIFY(a->elemRows[0]->ratio != 0);
        a->setElemsStd();
        a->analyzeSpectrum(s, SuggestElm());
        QVERIFY(finished.wait());
        QCOMPARE(cor.count(), 2);
        // The same spectrum gives the same ratios as the new standard, so the cosine is 1.
        QVERIFY(std::fabs(a->correlation - 1) < 1e-15);

        a->setContAccess(true);
        a->analyzeSpectrum(s, SuggestElm());
        QVERIFY(finished.wait());
        // During a run the analysis still finishes, but no correlation is emitted.
        QCOMPARE(cor.count(), 2);
        // The run flag is cleared again before the test ends.
        a->setContAccess(false);
    }
};

QTEST_MAIN(TestAnalyzerMaps)
#include "tst_analyzermaps.moc"
