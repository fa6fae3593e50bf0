// Sum-up without the main window: the range panel, the sum over the listed images, and the
// image file it writes.
#include "analyzed2dres.h"
#include "analyzer.h"
#include "colormapping.h"
#include "mapfixtures.h"
#include "mapsame.h"
#include "memoryimages.h"
#include "sumup.h"
#include "sumupctrl.h"
#include "tiffdata.h"
#include "walktally.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <climits>

#include "../debuglog.h"

namespace
{

// n images of 4 x 3 pixels; every pixel of image j holds 2^j, so a sum tells which images
// it counted and how often.
QList<TiffData*> powerStack(int n)
{
    QList<TiffData*> stack;
    for (int j = 0; j < n; j++)
        stack.append(newMemoryImage(4, 3, [j](int, int) { return double(1 << j); }));
    return stack;
}

using Ranges = QList<SumUpRange>;

// The sum of 2^j over the numbers of images a range list visits, each visit counting.
double expectedSum(const Ranges& ranges, int images)
{
    double sum = 0;
    for (const SumUpRange& r : ranges)
        for (qint64 j = std::max(r.from, 0); j < r.to && j < images; j++)
            sum += double(1 << j);
    return sum;
}

} // namespace

class TestSumUp final : public QObject
{
    Q_OBJECT

private slots:
    void form()
    {
        SumUpCtrl c;
        QCOMPARE(c.windowTitle(), QStringLiteral("Sum Up Control"));
        QCOMPARE(c.size(), QSize(950, 41));
        QCOMPARE(c.SumUpFrom->text(), QStringLiteral("0"));
        QCOMPARE(c.SumUpTo->text(), QStringLiteral("1000"));
        QCOMPARE(c.label->text(), QStringLiteral("Sum Up Img No. From:"));
        QCOMPARE(c.label_2->text(), QStringLiteral("To:"));
        QCOMPARE(c.AddSumUp->text(), QStringLiteral("Add"));
        QCOMPARE(c.DelSumUp->text(), QStringLiteral("Del"));
        QCOMPARE(c.AddSumUp->maximumWidth(), 60);
        QCOMPARE(c.DelSumUp->maximumWidth(), 60);
        QCOMPARE(c.SumUps->count(), 0);
    }

    void addAndDelete()
    {
        SumUpCtrl c;
        c.DelSumUp->click(); // nothing listed: nothing happens
        c.AddSumUp->click();
        QCOMPARE(c.SumUps->itemText(0), QStringLiteral("0-1000"));
        c.SumUpFrom->setText(QStringLiteral("ten"));
        c.SumUpTo->setText(QStringLiteral("20"));
        c.AddSumUp->click();
        c.SumUpFrom->setText(QStringLiteral("-5"));
        c.SumUpTo->setText(QStringLiteral("99999999999"));
        c.AddSumUp->click();
        QCOMPARE(c.SumUps->itemText(1), QStringLiteral("0-20"));
        QCOMPARE(c.SumUps->itemText(2), QStringLiteral("-5-0"));
        QCOMPARE(c.ranges().size(), 3);
        QCOMPARE(c.ranges()[1].from, 0);
        QCOMPARE(c.ranges()[1].to, 20);

        c.SumUps->setCurrentIndex(1);
        c.DelSumUp->click();
        QCOMPARE(c.SumUps->count(), 2);
        QCOMPARE(c.SumUps->currentIndex(), 0);
        QCOMPARE(c.SumUps->itemText(1), QStringLiteral("-5-0"));
        QCOMPARE(c.ranges()[1].from, -5);
        c.SumUps->setCurrentIndex(0);
        c.DelSumUp->click();
        QCOMPARE(c.SumUps->itemText(0), QStringLiteral("-5-0"));
        QCOMPARE(c.ranges().size(), 1);
        QCOMPARE(c.ranges()[0].from, -5);
    }

    void sums_data()
    {
        QTest::addColumn<Ranges>("ranges");
        QTest::newRow("none") << Ranges {};
        QTest::newRow("defaults beyond the stack") << Ranges { { 0, 1000, 0 } };
        QTest::newRow("overlap counted twice") << Ranges { { 2, 5, 0 }, { 4, 7, 0 } };
        QTest::newRow("empty range") << Ranges { { 3, 3, 0 } };
        QTest::newRow("reversed range") << Ranges { { 6, 2, 0 } };
        QTest::newRow("negative start") << Ranges { { -4, 2, 0 } };
        // Billions of numbers, of which only the loaded images are visited.
        QTest::newRow("to int max") << Ranges { { 0, INT_MAX, 0 } };
        QTest::newRow("from int min") << Ranges { { INT_MIN, 3, 0 } };
        QTest::newRow("whole int range") << Ranges { { INT_MIN, INT_MAX, 0 } };
    }
    void sums()
    {
        QFETCH(Ranges, ranges);
        const int n = 8;
        QList<TiffData*> stack = powerStack(n);
        // Area 4 x 3 at bin 0: one point per pixel.
        Analyzed2DRes map(QStringLiteral("Sum Up Img"));
        sumUpMap(stack, ranges, areaOf(4, 3, 0, 0, QRectF(0, 0, 4, 3)), map);
        const double expected = expectedSum(ranges, n);
        QVERIFY(map.values);
        for (int i = 0; i < 12; i++)
            QCOMPARE(map.values[i], expected);
        QCOMPARE(sumUpAt(stack, ranges, 1, 1, 1, 1), 9 * expected);
        deleteTiffDataList(stack);
    }

    // Bin 1 x 1 over a 6 x 3 area: two points, each with the 3 x 3 box sum of its own block.
    void binnedPoints()
    {
        QList<TiffData*> stack { newMemoryImage(6, 3, [](int x, int) { return x; }) };
        Analyzed2DRes map(QStringLiteral("Sum Up Img"));
        sumUpMap(stack, { { 0, 1, 0 } }, areaOf(6, 3, 1, 1, QRectF(0, 0, 6, 3)), map);
        QCOMPARE(map.values[0], 9.0); // columns 0 .. 2
        QCOMPARE(map.values[5], 36.0); // columns 3 .. 5
        QCOMPARE(map.values[2 * 6 + 4], 36.0);
        QCOMPARE(map.dataMin, 9.0);
        QCOMPARE(map.dataMax, 36.0);
        deleteTiffDataList(stack);
    }

    // An area reaching past the images (a selection far out, a view window zoomed out): the map
    // holds what summing every point of the area one by one gives it (grid, range and where its
    // ends were reached, surface to the bit), while the walk steps through only the points whose
    // blocks reach an image or the map's grid, and only their rows write the debug line. One
    // image lies shifted past the others, so that points off the map's grid still sum something.
    void areaPastTheImages_data()
    {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<int>("half");
        QTest::newRow("inside") << QRectF(0, 0, 6, 5) << 0;
        QTest::newRow("partly off") << QRectF(-3, -2, 8, 9) << 1;
        QTest::newRow("wholly off") << QRectF(-40, -40, 9, 9) << 0;
        QTest::newRow("enclosing") << QRectF(-120, -100, 250, 230) << 0;
        QTest::newRow("enclosing, bin 2") << QRectF(-122, -103, 251, 233) << 2;
        QTest::newRow("reversed") << QRectF(60, 45, -100, -90) << 1;
    }
    void areaPastTheImages()
    {
        QFETCH(QRectF, rect);
        QFETCH(int, half);
        QList<TiffData*> stack;
        for (int j = 0; j < 3; j++)
            stack.append(newMemoryImage(6, 5, [j](int x, int y) { return (x * 3 + y * 7 + j) % 5 + 1.0; }));
        stack[2]->dx = 4; // its pixels lie at x = 4 ... 9
        stack[2]->dy = -2;
        const Ranges ranges { { 0, 3, 0 } };
        const AnalyzeCond area = areaOf(6, 5, half, half, rect);
        Analyzed2DRes map(QStringLiteral("Sum Up Img")), expected(QStringLiteral("expected"));
        expected.setAnalyzeCond(area);
        fillEveryPoint(
            expected, area, [&](int x, int y) { return sumUpAt(stack, ranges, x, y, half, half); });
        const CentreBox box = blockReach(CentreBox { 0, 10, -2, 5 }, half, half);
        const TestLog::Capture log;
        {
            const WalkTally tally(pointsIn(area, box));
            sumUpMap(stack, ranges, area, map);
            QCOMPARE(tally.steps(), pointsIn(area, box));
        }
        const QString difference = mapDifference(map, expected);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        const auto [k0, k1] = rasterColumns(area).within(box.left, box.right);
        const auto [j0, j1] = rasterRows(area).within(box.top, box.bottom);
        QCOMPARE(log.count(QStringLiteral("sum up row")), k0 < k1 ? j1 - j0 : 0);
        deleteTiffDataList(stack);
    }

    // The whole int range: 2^64 points, of which the 12 on the image are visited.
    void areaOverTheIntRange()
    {
        QList<TiffData*> stack = powerStack(2);
        Analyzed2DRes map(QStringLiteral("Sum Up Img"));
        {
            const WalkTally tally(12);
            sumUpMap(stack, { { 0, 2, 0 } },
                areaOf(4, 3, 0, 0, QRectF(INT_MIN, INT_MIN, 4294967295.0, 4294967295.0)), map);
            QCOMPARE(tally.steps(), 12);
        }
        for (int i = 0; i < 12; i++)
            QCOMPARE(map.values[i], 3.0);
        QCOMPARE(map.dataMin, 0.0);
        QCOMPARE(map.dataMax, 3.0);
        deleteTiffDataList(stack);
    }

    // No I1 image: the area stays a default one and the map is re-created empty.
    void noImages()
    {
        auto map = makeMap(3, 3, [](int, int) { return 5.0; });
        sumUpMap({}, { { 0, 10, 0 } }, AnalyzeCond(), *map);
        QVERIFY(!map->values);
        QCOMPARE(map->dataMax, -1e300);
        QTemporaryDir dir;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^No sum-up image")));
        QVERIFY(!saveSumUpImage(*map, dir.filePath(sumUpImageName())));
        QVERIFY(!QFile::exists(dir.filePath(sumUpImageName())));
    }

    // The image is written whole; a failed write is said and leaves the earlier file.
    void saveImage()
    {
        ColorMapping bar;
        bar.setLimits(0, 1);
        theColorBar = &bar;
        QTemporaryDir dir;
        const QString path = dir.filePath(sumUpImageName());
        auto map = makeMap(5, 4, [](int x, int y) { return x * y; });
        QVERIFY(saveSumUpImage(*map, path));
        QCOMPARE(QImage(path).size(), QSize(5, 4));

        // A folder in the way of the file.
        const QString folder = dir.filePath(QStringLiteral("folder"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("folder")));
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(QStringLiteral("^Can't save the sum-up image")));
        QVERIFY(!saveSumUpImage(*map, folder));
        QVERIFY(QFileInfo(folder).isDir());
        QCOMPARE(QImage(path).size(), QSize(5, 4));
        theColorBar = nullptr;
    }

    // The panel in the analyzer window's place for it: found there by name, its ranges read
    // through it, the sum written into the analyzer's own sum map.
    void inTheAnalyzer()
    {
        QStandardPaths::setTestModeEnabled(true);
        Analyzer a;
        auto* panel = new SumUpCtrl;
        a.setSumUpPanel(panel);
        QCOMPARE(a.findChild<SumUpCtrl*>(QStringLiteral("SumUpC")), panel);
        panel->SumUpFrom->setText(QStringLiteral("1"));
        panel->AddSumUp->click();
        QList<TiffData*> stack = powerStack(3);
        sumUpMap(stack, qobject_cast<SumUpCtrl*>(a.SumUpC)->ranges(), areaOf(4, 3, 0, 0, QRectF(0, 0, 4, 3)),
            a.sumUpMap);
        QCOMPARE(a.sumUpMap.values[5], 6.0); // images 1 and 2
        deleteTiffDataList(stack);
    }
};

QTEST_MAIN(TestSumUp)
#include "tst_sumup.moc"
