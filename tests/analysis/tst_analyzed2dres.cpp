#include "analyzed2dres.h"
#include "colormapping.h"
#include "colortables.h"
#include "mapsame.h"
#include "walktally.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace
{

constexpr double Inf = std::numeric_limits<double>::infinity();

// A colour bar without a widget that counts its repaints.
class CountingBar final : public ColorMapping
{
public:
    void paintCBar() override { ++paints; }
    int paints = 0;
};

// A w x h map over the whole image, one point per pixel.
std::unique_ptr<Analyzed2DRes> pixelMap(int w, int h, int half = 0)
{
    auto m = std::make_unique<Analyzed2DRes>(QStringLiteral("m"));
    AnalyzeCond a;
    a.set(w, h, half, half, QRectF(0, 0, w, h), -1, -1);
    m->setAnalyzeCond(a);
    return m;
}

double at(const Analyzed2DRes& m, int x, int y)
{
    return m.values[static_cast<size_t>(y) * m.area.w + x];
}

double procAt(const Analyzed2DRes& m, int x, int y)
{
    return m.procValues[static_cast<size_t>(y) * m.area.w + x];
}

int greyAt(const Analyzed2DRes& m, int x, int y)
{
    return m.image->constScanLine(y)[x];
}

} // namespace

class TestAnalyzed2DRes final : public QObject
{
    Q_OBJECT

    CountingBar bar;

private slots:
    void initTestCase()
    {
        initColorTables();
        theColorBar = &bar;
    }
    void init()
    {
        bar.setFormat(FormatGrey);
        bar.setLimits(0.0, 1.0);
    }
    void cleanupTestCase() { theColorBar = nullptr; }

    void constructionAndGrids()
    {
        Analyzed2DRes m(QStringLiteral("zansa"));
        QCOMPARE(m.name, QStringLiteral("zansa"));
        QVERIFY(!m.hasGrids());
        QCOMPARE(m.dataMin, 1e300);
        QCOMPARE(m.dataMax, -1e300);
        QCOMPARE(m.limitVal, std::numeric_limits<double>::max());
        AnalyzeCond a;
        a.set(4, 3, 0, 0, QRectF(0, 0, 4, 3), -1, -1);
        m.setAnalyzeCond(a);
        QVERIFY(m.hasGrids());
        for (int i = 0; i < 12; ++i)
            QCOMPARE(m.values[i] + m.procValues[i], 0.0);
        m.clear();
        QVERIFY(!m.hasGrids());
        // An empty area has no cells: only the range moves.
        m.setData(1, 1, 1, 1, 4.0);
        QCOMPARE(m.dataMax, 4.0);
    }

    void setDataWritesClippedBlocks()
    {
        auto m = pixelMap(10, 10);
        m->setData(5, 5, 1, 1, 2.0);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                QCOMPARE(at(*m, x, y), (x >= 4 && x <= 6 && y >= 4 && y <= 6) ? 2.0 : 0.0);
        QCOMPARE(m->dataMin, 2.0);
        QCOMPARE(m->dataMax, 2.0);
        QCOMPARE(QPoint(m->minX, m->minY), QPoint(5, 5));
        QCOMPARE(QPoint(m->maxX, m->maxY), QPoint(5, 5));

        // Negative half-widths act as positive ones; the block is clipped at the border.
        m->setData(0, 0, -1, -1, 3.0);
        QCOMPARE(at(*m, 0, 0), 3.0);
        QCOMPARE(at(*m, 1, 0), 3.0);
        QCOMPARE(at(*m, 0, 1), 3.0);
        QCOMPARE(at(*m, 1, 1), 3.0);
        QCOMPARE(at(*m, 2, 2), 0.0);
        QCOMPARE(QPoint(m->maxX, m->maxY), QPoint(0, 0));

        // Blocks partly or wholly outside the grid write only what lies inside.
        m->setData(9, 9, 2, 2, 1.0);
        QCOMPARE(at(*m, 7, 7), 1.0);
        m->setData(-5, 50, 1, 1, 1.0);
        m->setData(12, 3, 2, 0, 7.0);
        QCOMPARE(at(*m, 9, 3), 0.0);
        m->setData(11, 3, 2, 0, 7.0);
        QCOMPARE(at(*m, 9, 3), 7.0);
        m->setData(0, 0, INT_MAX, INT_MIN, 0.5); // whole grid
        QCOMPARE(at(*m, 9, 9), 0.5);

        // A NaN moves neither end of the range.
        m->setData(3, 3, 0, 0, qQNaN());
        QCOMPARE(m->dataMin, 0.5);
        QCOMPARE(m->dataMax, 7.0);
    }

    void blockSumCountsOutsideAsZero()
    {
        auto m = pixelMap(10, 10);
        m->setData(0, 0, 20, 20, 1.0);
        QCOMPARE(m->blockSum(0, 0, 1, 1), 4.0);
        QCOMPARE(m->blockSum(5, 5, -1, -1), 9.0);
        QCOMPARE(m->blockSum(-10, -10, 1, 1), 0.0);
        QCOMPARE(m->blockSum(5, 5, INT_MIN, 0), 10.0);
        Analyzed2DRes empty(QStringLiteral("e"));
        QCOMPARE(empty.blockSum(0, 0, 1, 1), 0.0);
    }

    void tiffSamples_data()
    {
        QTest::addColumn<double>("lo");
        QTest::addColumn<double>("hi");
        QTest::addColumn<double>("cell");
        QTest::addColumn<int>("sample");
        QTest::addRow("middle") << 0.0 << 10.0 << 5.0 << 32767;
        QTest::addRow("top") << 0.0 << 10.0 << 10.0 << 65535;
        QTest::addRow("below") << 0.0 << 10.0 << -1.0 << 0;
        QTest::addRow("above") << 0.0 << 10.0 << 12.0 << 65535;
        QTest::addRow("NaN cell") << 0.0 << 10.0 << qQNaN() << 0;
        QTest::addRow("+inf cell") << 0.0 << 10.0 << Inf << 65535;
        QTest::addRow("-inf cell") << 0.0 << 10.0 << -Inf << 0;
        QTest::addRow("min = max") << 3.0 << 3.0 << 3.0 << 0;
        QTest::addRow("min > max runs backwards") << 10.0 << 0.0 << 2.5 << 49151;
        QTest::addRow("min > max, outside") << 10.0 << 0.0 << 20.0 << 0;
        QTest::addRow("infinite range") << -Inf << Inf << 1.0 << 0;
        QTest::addRow("NaN bound") << qQNaN() << 10.0 << 5.0 << 0;
        QTest::addRow("range overflowing double") << -1e308 << 1e308 << 1e308 << 65535;
    }
    void tiffSamples()
    {
        QFETCH(double, lo);
        QFETCH(double, hi);
        QFETCH(double, cell);
        QFETCH(int, sample);
        auto m = pixelMap(3, 2);
        m->setData(1, 1, 0, 0, cell);
        for (const bool asAnalyzed : { true, false }) {
            std::unique_ptr<quint16[]> buf(m->tiffDataForSave(true, lo, hi, asAnalyzed));
            QVERIFY(buf);
            QCOMPARE(m->sampleCount, 6);
            QCOMPARE(int(buf[4]), sample);
        }
    }

    void tiffUsesOwnRangeAndProcessedGrid()
    {
        auto m = pixelMap(2, 1);
        m->setData(0, 0, 0, 0, 0.0);
        m->setData(1, 0, 0, 0, 10.0);
        m->fixedScale = true; // the map's own fixed scale is not the export's
        m->scaleMin = 100;
        m->scaleMax = 200;
        std::unique_ptr<quint16[]> buf(m->tiffDataForSave(false, 0, 0, false));
        QCOMPARE(int(buf[1]), 65535);

        m->procValues[0] = 1.0;
        m->procValues[1] = 3.0;
        m->procMin = 1.0;
        m->procMax = 5.0;
        m->useProcImg = true;
        buf = m->tiffDataForSave(false, 0, 0, false);
        QCOMPARE(int(buf[0]), 0);
        QCOMPARE(int(buf[1]), 32767);

        Analyzed2DRes empty(QStringLiteral("e"));
        QVERIFY(!empty.tiffDataForSave(false, 0, 1, true));
    }

    // The analysed points in raster order; of an area reaching past the image, the rows and
    // columns of its points on the image alone.
    void tiffAsAnalyzedWalksTheArea()
    {
        Analyzed2DRes m(QStringLiteral("m"));
        AnalyzeCond a;
        a.set(4, 4, 1, 1, QRectF(0, 0, 6, 6), -1, -1); // points at 1 and 4 in both directions
        m.setAnalyzeCond(a);
        m.setData(1, 1, 1, 1, 10.0);
        m.setData(4, 1, 1, 1, 5.0); // block reaches in at column 3
        m.setData(1, 4, 0, 0, 0.0);
        std::unique_ptr<quint16[]> buf(m.tiffDataForSave(false, 0, 0, true));
        QCOMPARE(m.sampleCount, 1); // (4, 1), (1, 4) and (4, 4) lie outside the 4 x 4 grid
        QCOMPARE(int(buf[0]), 65535);

        a.set(3, 2, 0, 0, QRectF(-3, -3, 9, 9), -1, -1); // 81 points, 6 of them on the image
        m.setAnalyzeCond(a);
        m.setData(0, 0, 0, 0, 1.0);
        m.setData(2, 1, 0, 0, 0.5);
        buf = m.tiffDataForSave(true, 0, 1, true);
        QCOMPARE(m.sampleCount, 6);
        const QList<quint16> samples(buf.get(), buf.get() + 6);
        QCOMPARE(samples, (QList<quint16> { 65535, 0, 0, 0, 0, 32767 }));
    }

    void genImgRendersThroughTheBar()
    {
        auto m = pixelMap(5, 2);
        for (int x = 0; x < 5; ++x)
            m->setData(x, 0, 0, 0, x * 2.5);
        m->genImg();
        QVERIFY(m->imgValid);
        QVERIFY(m->img());
        QCOMPARE(m->img()->format(), QImage::Format_Grayscale8);
        QCOMPARE(m->img()->size(), QSize(5, 2));
        QCOMPARE(greyAt(*m, 0, 0), 0);
        QCOMPARE(greyAt(*m, 2, 0), 128);
        QCOMPARE(greyAt(*m, 4, 0), 255);

        // Heat bar: the buffer follows the bar's format, three bytes a pixel.
        bar.setFormat(FormatHeat);
        m->genImg();
        QCOMPARE(m->img()->format(), QImage::Format_RGB888);
        QCOMPARE(m->imgFormat, FormatHeat);
        QCOMPARE(m->img()->pixelColor(4, 0), QColor(255, 255, 255));

        // Without a colour bar the default grey mapping is used.
        theColorBar = nullptr;
        m->genImg();
        theColorBar = &bar;
        QCOMPARE(m->img()->format(), QImage::Format_Grayscale8);
        QCOMPARE(greyAt(*m, 4, 0), 255);
    }

    // A render over the last one's pixels leaves nothing of them: new values, a new format, a
    // bar of another format (a black image), and a new image each time for views that cache.
    void genImgRendersAgain()
    {
        auto m = pixelMap(3, 2);
        m->setData(0, 0, 0, 0, 0.0);
        m->setData(2, 1, 0, 0, 1.0);
        m->genImg();
        QCOMPARE(greyAt(*m, 2, 1), 255);
        const qint64 firstKey = m->img()->cacheKey();

        m->setData(2, 1, 0, 0, 0.5);
        m->setData(1, 0, 0, 0, 2.0);
        m->genImg();
        QVERIFY(m->img()->cacheKey() != firstKey);
        QCOMPARE(greyAt(*m, 2, 1), 64);
        QCOMPARE(greyAt(*m, 1, 0), 255);

        bar.setFormat(FormatHeat);
        m->genImg();
        QCOMPARE(m->img()->pixelColor(1, 0), QColor(255, 255, 255));
        QCOMPARE(m->img()->pixelColor(2, 1), QColor(191, 0, 0));

        bar.setFormat(4);
        m->genImg();
        QCOMPARE(m->img()->format(), QImage::Format_RGB888);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                QCOMPARE(m->img()->pixelColor(x, y), QColor(0, 0, 0));
    }

    // Degenerate ranges and non-finite cells render defined pixels.
    void genImgDegenerate_data()
    {
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<double>("lo");
        QTest::addColumn<double>("hi");
        QTest::addColumn<double>("cell");
        QTest::addColumn<int>("grey");
        QTest::addRow("constant map") << false << 0.0 << 0.0 << 4.0 << 0;
        QTest::addRow("min = max") << true << 2.0 << 2.0 << 4.0 << 255;
        QTest::addRow("min > max") << true << 10.0 << 0.0 << 2.5 << 192;
        QTest::addRow("NaN cell") << true << 0.0 << 1.0 << qQNaN() << 0;
        QTest::addRow("+inf cell") << true << 0.0 << 1.0 << Inf << 255;
        QTest::addRow("-inf cell") << true << 0.0 << 1.0 << -Inf << 0;
        QTest::addRow("infinite range") << true << -Inf << Inf << 1.0 << 0;
    }
    void genImgDegenerate()
    {
        QFETCH(bool, fixed);
        QFETCH(double, lo);
        QFETCH(double, hi);
        QFETCH(double, cell);
        QFETCH(int, grey);
        auto m = pixelMap(2, 1);
        m->setData(0, 0, 1, 0, cell);
        m->fixedScale = fixed;
        m->scaleMin = lo;
        m->scaleMax = hi;
        m->genImg();
        QCOMPARE(greyAt(*m, 0, 0), grey);
    }

    void upperLimitCapsTheDisplayRange()
    {
        auto m = pixelMap(3, 1);
        m->setData(0, 0, 0, 0, 0.0);
        m->setData(1, 0, 0, 0, 10.0);
        m->setData(2, 0, 0, 0, 100.0);
        m->setUpperLimit(true, 10.0);
        QCOMPARE(greyAt(*m, 1, 0), 255);
        QCOMPARE(greyAt(*m, 2, 0), 255);
        m->setUpperLimit(false, 10.0);
        QCOMPARE(greyAt(*m, 1, 0), 25);
        m->setUpperLimit(true, -5.0); // below the range: ignored
        QCOMPARE(greyAt(*m, 1, 0), 25);
        // Export keeps the full range.
        m->setUpperLimit(true, 10.0);
        std::unique_ptr<quint16[]> buf(m->tiffDataForSave(false, 0, 0, false));
        QCOMPARE(int(buf[1]), 6553);
    }

    void fixedScalePushesToTheBar()
    {
        auto m = pixelMap(2, 1);
        m->setData(0, 0, 0, 0, 0.0);
        m->setData(1, 0, 0, 0, 10.0);
        const int paints = bar.paints;
        m->setScale(0, 5);
        QCOMPARE(bar.valueMin(), 0.0);
        QCOMPARE(bar.valueMax(), 10.0); // not fixed yet: the data range
        m->setFixedScale(true);
        QCOMPARE(bar.valueMin(), 0.0);
        QCOMPARE(bar.valueMax(), 5.0);
        QCOMPARE(bar.paints, paints + 2);
        QCOMPARE(greyAt(*m, 1, 0), 255);
        m->selectProcImg(true);
        QVERIFY(m->imgValid);
    }

    void deglitchOfConstantMapChangesNothing()
    {
        auto m = pixelMap(6, 6, 1);
        for (int y = 1; y < 6; y += 3)
            for (int x = 1; x < 6; x += 3)
                m->setData(x, y, 1, 1, 3.0);
        m->deglitch();
        for (int i = 0; i < 36; ++i)
            QCOMPARE(m->procValues[i], m->values[i]);
        QCOMPARE(m->procMin, 3.0);
        QCOMPARE(m->procMax, 3.0);
    }

    void deglitchRemovesASpike()
    {
        const double S = 8.0;
        auto m = pixelMap(10, 10);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                m->setData(x, y, 0, 0, (x == 5 && y == 5) ? S : 0.0);
        m->selectProcImg(true);
        m->deglitch();
        QCOMPARE(procAt(*m, 5, 5), 0.0);
        QCOMPARE(procAt(*m, 4, 5), S / 4);
        QCOMPARE(procAt(*m, 6, 5), S / 4);
        QCOMPARE(procAt(*m, 5, 4), S / 4);
        QCOMPARE(procAt(*m, 5, 6), S / 4);
        QCOMPARE(procAt(*m, 0, 0), 0.0);
        QCOMPARE(m->procMin, 0.0);
        QCOMPARE(m->procMax, S / 4);
        QCOMPARE(at(*m, 5, 5), S); // the value grid is untouched
        QVERIFY(m->imgValid); // shown processed: re-rendered

        // Spike in the left column: the vertical term alone; still removed.
        auto e = pixelMap(10, 10);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                e->setData(x, y, 0, 0, (x == 0 && y == 5) ? S : 0.0);
        e->deglitch();
        QCOMPARE(procAt(*e, 0, 5), 0.0);

        m->copyProc2Data();
        QCOMPARE(at(*m, 5, 5), 0.0);
        QCOMPARE(m->dataMax, S / 4);
    }

    // A view window zoomed far out gives an area of up to 2^32 points a row and as many rows
    // (their product would overflow 64 bits, and a buffer sized to the grid would be overrun):
    // as analysed, its points on the image are exported, as many as the grid has cells.
    void exportOfHugeArea_data()
    {
        QTest::addColumn<QRectF>("area");
        QTest::addRow("the whole int range") << QRectF(-2.2e9, -2.2e9, 4.4e9, 4.4e9);
        QTest::addRow("past the int range of samples") << QRectF(-5, -5, 50000, 50000);
    }
    void exportOfHugeArea()
    {
        QFETCH(QRectF, area);
        Analyzed2DRes m(QStringLiteral("m"));
        AnalyzeCond a;
        a.set(10, 10, 0, 0, area, -1, -1);
        m.setAnalyzeCond(a);
        m.setData(3, 4, 0, 0, 1.0);
        m.setData(4, 4, 0, 0, 2.0);
        const std::unique_ptr<quint16[]> analysed = m.tiffDataForSave(false, 0, 0, true);
        QVERIFY(analysed);
        QCOMPARE(m.sampleCount, 100);
        QCOMPARE(analysed[4 * 10 + 4], quint16(65535));
        const std::unique_ptr<quint16[]> grid = m.tiffDataForSave(false, 0, 0, false);
        QVERIFY(grid);
        QCOMPARE(m.sampleCount, 100);
        QVERIFY(std::equal(grid.get(), grid.get() + 100, analysed.get()));
    }

    // Areas whose points lie outside the grid: nothing outside is read or written.
    void deglitchOnAreaPastTheGrid_data()
    {
        QTest::addColumn<QRectF>("area");
        QTest::addColumn<int>("half");
        QTest::addRow("edge narrower than the bin") << QRectF(8, 0, 2, 10) << 3;
        QTest::addRow("negative coordinates") << QRectF(-6, -6, 10, 10) << 1;
        QTest::addRow("view window around the image") << QRectF(-20, -20, 50, 50) << 0;
    }
    void deglitchOnAreaPastTheGrid()
    {
        QFETCH(QRectF, area);
        QFETCH(int, half);
        Analyzed2DRes m(QStringLiteral("m"));
        AnalyzeCond a;
        a.set(10, 10, half, half, area, -1, -1);
        m.setAnalyzeCond(a);
        AnalyzeCond w = a;
        int i = 0;
        do
            m.setData(w.curX, w.curY, half, half, (i++ % 7) * 1.5);
        while (w.next());
        m.deglitch();
        m.deglitch2(4);
        m.genImg();
        std::unique_ptr<quint16[]> buf(m.tiffDataForSave(false, 0, 0, true));
        QVERIFY(buf);
        const RasterPart onImage = exportedPoints(a);
        QCOMPARE(qint64(m.sampleCount), onImage.colCount() * onImage.rowCount());
    }

    // Processing and exporting a map whose area reaches past the image (a selection far out, or a
    // view window zoomed out to the whole int range) gives what the area holding just the points
    // on the image gives: those are the only points read or written. The points off the image
    // are passed over: the walks step through the points on it alone.
    void processingPastTheImage_data()
    {
        QTest::addColumn<QRectF>("area");
        QTest::addColumn<int>("half");
        QTest::addColumn<int>("step"); // -1: the default 2 * half + 1
        QTest::addRow("inside") << QRectF(1, 1, 7, 5) << 0 << -1;
        QTest::addRow("partly off") << QRectF(-6, -4, 12, 9) << 1 << -1;
        QTest::addRow("wholly off") << QRectF(20, -30, 10, 10) << 0 << -1;
        QTest::addRow("enclosing") << QRectF(-2000, -2000, 4000, 4000) << 0 << -1;
        QTest::addRow("enclosing, overlapping blocks") << QRectF(-300, -301, 620, 611) << 2 << 2;
        QTest::addRow("reversed") << QRectF(30, 25, -47, -44) << 1 << -1;
        QTest::addRow("the whole int range")
            << QRectF(INT_MIN, INT_MIN, 4294967295.0, 4294967295.0) << 0 << -1;
        QTest::addRow("the whole int range, bin 1")
            << QRectF(INT_MIN, INT_MIN, 4294967295.0, 4294967295.0) << 1 << -1;
    }
    void processingPastTheImage()
    {
        QFETCH(QRectF, area);
        QFETCH(int, half);
        QFETCH(int, step);
        AnalyzeCond far;
        far.set(10, 8, half, half, area, step, step);
        AnalyzeCond own;
        const bool anyOnImage = areaOfPointsIn(far, imageBox(far), own);
        Analyzed2DRes farMap(QStringLiteral("far"));
        Analyzed2DRes ownMap(QStringLiteral("own"));
        farMap.setAnalyzeCond(far);
        ownMap.setAnalyzeCond(own);
        // Values with spikes, so that both deglitch operations replace some.
        int i = 0;
        forEachPointIn(far, imageBox(far), [&](const AnalyzeCond& p, bool) {
            const double v = (i % 11 == 5) ? 400.0 + i : (i * 7 % 13) * 0.5;
            ++i;
            farMap.setData(p.curX, p.curY, half, half, v);
            ownMap.setData(p.curX, p.curY, half, half, v);
        });
        QCOMPARE(anyOnImage, i > 0);
        const size_t cells = 10 * 8 * sizeof(double);

        farMap.setDeglitchConds(1.5, 0.3);
        ownMap.setDeglitchConds(1.5, 0.3);
        // Each operation walks the points twice, stepping through those on the image alone.
        const auto stepsOf = [&](const std::function<void()>& operation) {
            const WalkTally tally(2 * i);
            operation();
            return tally.steps();
        };
        QCOMPARE(stepsOf([&] { farMap.deglitch(); }), qint64(2 * i));
        if (anyOnImage) {
            ownMap.deglitch();
            QVERIFY(std::memcmp(farMap.procValues.get(), ownMap.procValues.get(), cells) == 0);
            QVERIFY(farMap.procMin == ownMap.procMin);
            QVERIFY(farMap.procMax == ownMap.procMax);
        } else {
            QCOMPARE(farMap.procMin, 1e300);
            QCOMPARE(farMap.procMax, -1e300);
        }

        QCOMPARE(stepsOf([&] { farMap.deglitch2(40); }), qint64(2 * i));
        if (anyOnImage) {
            ownMap.deglitch2(40);
            QVERIFY(std::memcmp(farMap.procValues.get(), ownMap.procValues.get(), cells) == 0);
            QVERIFY(farMap.procMin == ownMap.procMin);
            QVERIFY(farMap.procMax == ownMap.procMax);
            farMap.copyProc2Data();
            ownMap.copyProc2Data();
            QVERIFY(std::memcmp(farMap.values.get(), ownMap.values.get(), cells) == 0);
        }

        // The TIFF of the analysed points: those on the image, as the area holding just them
        // gives them.
        const std::unique_ptr<quint16[]> farTiff = farMap.tiffDataForSave(true, 0, 10, true);
        QVERIFY(farTiff);
        QCOMPARE(farMap.sampleCount, i);
        if (anyOnImage) {
            const std::unique_ptr<quint16[]> ownTiff = ownMap.tiffDataForSave(true, 0, 10, true);
            QCOMPARE(ownMap.sampleCount, i);
            QVERIFY(std::equal(farTiff.get(), farTiff.get() + i, ownTiff.get()));
        }
    }

    void deglitch2ReplacesOutliers()
    {
        auto m = pixelMap(4, 3);
        // 0 ... 10 and one value 200 at (1, 1).
        const double vals[12] = { 0, 1, 2, 3, 4, 200, 5, 6, 7, 8, 9, 10 };
        for (int i = 0; i < 12; ++i)
            m->setData(i % 4, i / 4, 0, 0, vals[i]);
        m->deglitch2(40);
        // Mean of the 11 values below 40 is 55 / 11 = 5; all eight neighbours are within 40.
        const double nb = (0 + 4 + 7 + 1 + 8 + 2 + 5 + 9) / 8.0;
        QCOMPARE(procAt(*m, 1, 1), nb);
        QCOMPARE(procAt(*m, 3, 2), 10.0);
        QCOMPARE(m->procMax, 10.0);
        QCOMPARE(m->procMin, 0.0);

        // An outlier without usable neighbours becomes 0.
        auto lone = pixelMap(1, 1);
        lone->setData(0, 0, 0, 0, 500.0);
        lone->deglitch2(40);
        QCOMPARE(procAt(*lone, 0, 0), 0.0);

        Analyzed2DRes empty(QStringLiteral("e"));
        empty.deglitch2(40);
        empty.deglitch();
        empty.copyProc2Data();
        QVERIFY(!empty.hasGrids());
    }

    void copyFrom()
    {
        auto src = pixelMap(3, 2);
        src->setNo(7);
        src->setData(1, 1, 0, 0, 4.0);
        src->setData(0, 0, 0, 0, 1.0);
        src->setDeglitchConds(3.0, 0.5);

        // Never rendered: area and settings, no grids, no image.
        Analyzed2DRes dst(QStringLiteral("d"));
        dst.copyFrom(src.get());
        QCOMPARE(dst.no, 7);
        QCOMPARE(dst.name, QStringLiteral("m"));
        QCOMPARE(dst.area.w, 3);
        QCOMPARE(dst.deglitchF, 3.0);
        QVERIFY(!dst.hasGrids());
        QVERIFY(!dst.img());
        // A map with cells but no grids: recording, summing and rendering stay in bounds.
        dst.setData(1, 1, 1, 1, 2.0);
        QCOMPARE(dst.blockSum(1, 1, 1, 1), 0.0);
        dst.genImg();
        QVERIFY(!dst.imgValid);
        QVERIFY(!dst.tiffDataForSave(false, 0, 1, true));

        src->genImg();
        dst.copyFrom(src.get());
        QVERIFY(dst.imgValid);
        QVERIFY(dst.hasGrids());
        QVERIFY(dst.values.get() != src->values.get());
        QVERIFY(dst.imgBits.get() != src->imgBits.get());
        QCOMPARE(at(dst, 1, 1), 4.0);
        QCOMPARE(*dst.img(), *src->img());
        src->setData(1, 1, 0, 0, 9.0);
        QCOMPARE(at(dst, 1, 1), 4.0);

        // From itself and from nothing: unchanged.
        dst.copyFrom(&dst);
        QCOMPARE(at(dst, 1, 1), 4.0);
        QVERIFY(dst.imgValid);
        dst.copyFrom(nullptr);
        QCOMPARE(at(dst, 1, 1), 4.0);
    }

    // Readers that skip an unchanged grid trust the revision: every change of the values moves
    // it, and what leaves them alone does not.
    void revisionFollowsTheValues()
    {
        auto m = pixelMap(3, 2);
        auto other = pixelMap(2, 2);
        other->setData(0, 0, 0, 0, 5.0);
        other->genImg();
        const auto moves = [&m](const std::function<void()>& change) {
            const quint64 before = m->revision;
            change();
            return m->revision != before;
        };
        QVERIFY(moves([&] { m->setData(1, 1, 0, 0, 2.0); }));
        QVERIFY(moves([&] { m->setAnalyzeCond(m->area); }));
        QVERIFY(moves([&] { m->clear(); }));
        QVERIFY(moves([&] { m->copyFrom(other.get()); }));
        QVERIFY(moves([&] {
            m->deglitch();
            m->copyProc2Data();
        }));
        QVERIFY(!moves([&] { m->deglitch(); })); // the processed copy only
        QVERIFY(!moves([&] { m->genImg(); }));
        QVERIFY(!moves([&] { m->setScale(0, 1); }));
    }
};

QTEST_APPLESS_MAIN(TestAnalyzed2DRes)
#include "tst_analyzed2dres.moc"
