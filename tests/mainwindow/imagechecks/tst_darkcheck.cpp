// The dark check without a window: the histogram of every pixel, the points that stay above
// the threshold in every image, their comparison with the mask and the five files.

#include "darkcheck.h"
#include "errpoints.h"
#include "memoryimages.h"
#include "tiffdata.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>
#include <numeric>

namespace
{

// Gives an empty array when the file can't be opened, so a file that was never written compares
// unequal to any nonempty expected content.
QByteArray readAll(const QDir& dir, const QString& name)
{
    QFile f(dir.filePath(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Image k of three 4 x 3 images: 100 everywhere but at a few hot pixels.
double hotPixels(int k, int x, int y)
{
    // With threshold 200, image 0 has three hot points: (0,0), (1,1) and (3,2). (1,1) falls to 50
    // in image 1, and its later 500 doesn't bring it back.
    if (x == 1 && y == 1)
        return k == 1 ? 50 : 500; // drops out at image 1
    if (x == 3 && y == 2)
        return 300 + k; // hot in every image
    if (x == 0 && y == 0)
        return 400; // hot in every image
    return 100;
}

void addHotStack(MemoryStack& stack)
{
    for (int k = 0; k < 3; ++k)
        stack.add(4, 3, [k](int x, int y) { return hotPixels(k, x, y); });
}

} // namespace

class TestDarkCheck final : public QObject
{
    Q_OBJECT

private slots:
    void histogramEntries_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("entry");
        QTest::newRow("zero") << 0.0 << 0;
        // Max 60000 over 100 bins makes each entry 600 wide, so 599.99 goes to entry 0, 600 to
        // entry 1 and 59999.9 to entry 99. 60000, anything above it and infinity go to the last
        // entry, 100, while negatives and NaN go to entry 0.
        QTest::newRow("below the first bound") << 599.99 << 0;
        QTest::newRow("first bound") << 600.0 << 1;
        QTest::newRow("just below max") << 59999.9 << 99;
        QTest::newRow("max") << 60000.0 << 100;
        QTest::newRow("far above max") << 1e300 << 100;
        QTest::newRow("infinite") << HUGE_VAL << 100;
        QTest::newRow("below min") << -5.0 << 0;
        QTest::newRow("NaN") << std::nan("") << 0;
    }
    void histogramEntries()
    {
        QFETCH(double, value);
        QFETCH(int, entry);
        DarkHistogram h;
        QVERIFY(h.init(60000, 100));
        // There is one entry more than bins, because entry 100 holds max and everything above it.
        QCOMPARE(h.counts.size(), 101);
        h.add(value);
        QCOMPARE(h.counts.at(entry), 1);
        QCOMPARE(std::accumulate(h.counts.cbegin(), h.counts.cend(), qint64(0)), 1);
    }

    void histogramText()
    {
        DarkHistogram h;
        QVERIFY(h.init(60000, 100));
        h.add(59999.9);
        h.add(60000);
        const QList<QByteArray> lines = h.text().split('\n');
        QCOMPARE(lines.size(), 103); // the header, 101 entries, and the empty text after the last line end
        // After the header, each line gives the entry number, its lower bound (entry × 600) and
        // its count, separated by tabs. 59999.9 and 60000 count once each, in entries 99 and 100.
        QCOMPARE(lines.at(0), QByteArray("# min, max = (0, 60000)  bins = 100"));
        QCOMPARE(lines.at(1), QByteArray("0\t0\t0"));
        QCOMPARE(lines.at(2), QByteArray("1\t600\t0"));
        QCOMPARE(lines.at(3), QByteArray("2\t1200\t0"));
        QCOMPARE(lines.at(100), QByteArray("99\t59400\t1"));
        QCOMPARE(lines.at(101), QByteArray("100\t60000\t1"));
        QVERIFY(lines.at(102).isEmpty());
    }

    void histogramRefusals_data()
    {
        QTest::addColumn<double>("max");
        QTest::addColumn<int>("bins");
        QTest::newRow("max 0") << 0.0 << 100;
        QTest::newRow("negative max") << -1.0 << 100;
        QTest::newRow("NaN max") << std::nan("") << 100;
        QTest::newRow("no bins") << 60000.0 << 0;
        QTest::newRow("negative bins") << 60000.0 << -4;
    }
    void histogramRefusals()
    {
        QFETCH(double, max);
        QFETCH(int, bins);
        MemoryStack stack;
        stack.add(3, 3, [](int x, int) { return x * 1000.0; });
        // ignoreMessage fails the test when no matching warning arrives, so each refusal must warn
        // as well as return an invalid, empty histogram.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^dark histogram: ")));
        const DarkHistogram h = darkHistogram(stack.images, max, bins);
        QVERIFY(!h.isValid());
        QVERIFY(h.counts.isEmpty());
    }

    void histogramBinCountIsBounded()
    {
        DarkHistogram h;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cut to 1000000$")));
        // INT_MAX bins are cut to MaxBins with a warning, so the counts hold MaxBins + 1 entries
        // instead of an allocation sized by the request.
        QVERIFY(h.init(100, std::numeric_limits<int>::max()));
        QCOMPARE(h.counts.size(), DarkHistogram::MaxBins + 1);
    }

    void histogramOfAShiftedStack()
    {
        MemoryStack stack;
        stack.add(3, 2, [](int, int) { return 700.0; });
        // At 600 per entry, image 0 puts six 700s in entry 1. Image 1, with dx 2, reads 0 at four
        // pixels (entry 0) and 1300 at the two pixels of its last column (entry 2).
        stack.add(3, 2, [](int, int) { return 1300.0; })->dx = 2; // columns 0 and 1 read 0
        const DarkHistogram h = darkHistogram(stack.images, 60000, 100);
        QCOMPARE(h.counts.at(0), 4);
        QCOMPARE(h.counts.at(1), 6);
        QCOMPARE(h.counts.at(2), 2);
    }

    void pointListsDropAtImageOne()
    {
        MemoryStack stack;
        addHotStack(stack);
        const DarkPointLists lists = darkPointLists(stack.images, 200);
        // Each num counts the points still above threshold after that image: 3 at first, then 2
        // once (1,1) reads 50.
        QCOMPARE(lists.nums, (QList<qsizetype> { 3, 2, 2 }));
        QCOMPARE(lists.points.size(), 2);
        QCOMPARE(lists.points.at(0).x, 0);
        // v is the point's sum over the stack: 400 × 3 = 1200, and 300 + 301 + 302 = 903.
        QCOMPARE(lists.points.at(0).v, 1200.0);
        QCOMPARE(lists.points.at(1).x, 3);
        QCOMPARE(lists.points.at(1).y, 2);
        QCOMPARE(lists.points.at(1).v, 903.0);
        // The points text starts with the image size, then gives x, y and the sum for each point.
        // The nums text pairs each image index with its count.
        QCOMPARE(darkPointsText(lists), QByteArray("# Size 4\t3\n0\t0\t1200\n3\t2\t903\n"));
        QCOMPARE(darkPointNumsText(lists), QByteArray("0\t3\n1\t2\n2\t2\n"));
    }

    void pointShiftedOutsideNeverStays()
    {
        MemoryStack stack;
        stack.add(2, 2, [](int, int) { return 500.0; });
        // With threshold 0, row 0 of image 1 reads 0, which is not above the threshold, so only
        // the two points of row 1 stay.
        stack.add(2, 2, [](int, int) { return 500.0; })->dy = 1; // row 0 reads 0
        const DarkPointLists lists = darkPointLists(stack.images, 0);
        QCOMPARE(lists.nums, (QList<qsizetype> { 4, 2 }));
        QCOMPARE(lists.points.at(0).y, 1);
    }

    void comparisonWithTheMask()
    {
        const QList<DarkPoint> points { { 0, 0, 1 }, { 3, 2, 1 }, { 5, 5, 1 } };
        const QList<QPoint> mask { QPoint(3, 2), QPoint(7, 1), QPoint(0, 5), QPoint(7, 1) };
        QCOMPARE(pointsNotInMask(points, mask), (QList<QPoint> { QPoint(0, 0), QPoint(5, 5) }));
        // Mask positions keep their order and their duplicates: (7,1) appears twice because
        // neither copy has a matching point.
        QCOMPARE(maskNotInPoints(mask, points), (QList<QPoint> { QPoint(7, 1), QPoint(0, 5), QPoint(7, 1) }));
        QCOMPARE(positionsText({ QPoint(7, 1), QPoint(-1, 2) }), QByteArray("7\t1\n-1\t2\n"));
    }

    void largeListsCompareThroughASet()
    {
        // 10^5 points against 10^5 mask positions: a pairwise comparison would take 10^10 steps.
        QList<DarkPoint> points;
        QList<QPoint> mask;
        for (int i = 0; i < 100000; ++i) {
            // Points fill rows 0 to 249 of a 400-wide grid and the mask fills rows 1 to 250. Only
            // row 0 of the points and row 250 of the mask lack a partner, 400 positions each.
            points.append(DarkPoint { i % 400, i / 400, 1 });
            mask.append(QPoint(i % 400, i / 400 + 1));
        }
        QCOMPARE(pointsNotInMask(points, mask).size(), 400);
        QCOMPARE(maskNotInPoints(mask, points).size(), 400);
    }

    void wholeCheckWritesFiveFiles()
    {
        QTemporaryDir tmp;
        const QDir dir(tmp.path());
        MemoryStack stack;
        addHotStack(stack);
        ErrPoints mask;
        mask.setPoints({ QPoint(3, 2), QPoint(2, 0) });
        QVERIFY(darkCheck(dir, stack.images, 1000, 10, 200, mask));
        const QByteArray hist = readAll(dir, DarkHistogramFile);
        // With threshold 200 and 100 per entry, the single 50 fills entry 0, and the 27 pixels at
        // 100 (nine per image) fill entry 1.
        QVERIFY(hist.startsWith("# min, max = (0, 1000)  bins = 10\n0\t0\t1\n1\t100\t27\n"));
        QCOMPARE(readAll(dir, DarkPointFiles.at(0)), QByteArray("# Size 4\t3\n0\t0\t1200\n3\t2\t903\n"));
        QCOMPARE(readAll(dir, DarkPointFiles.at(1)), QByteArray("0\t3\n1\t2\n2\t2\n"));
        // Files 2 and 3 list the points not in the mask, here (0,0), and the mask positions with
        // no point, here (2,0).
        QCOMPARE(readAll(dir, DarkPointFiles.at(2)), QByteArray("0\t0\n"));
        QCOMPARE(readAll(dir, DarkPointFiles.at(3)), QByteArray("2\t0\n"));
    }

    // A check that finds no point writes no point file and leaves those of an earlier check as
    // they were; only the histogram is its own.
    void noPointNoPointFiles()
    {
        QTemporaryDir tmp;
        const QDir dir(tmp.path());
        MemoryStack stack;
        addHotStack(stack);
        ErrPoints mask;
        mask.setPoints({ QPoint(3, 2), QPoint(2, 0) });
        QVERIFY(darkCheck(dir, stack.images, 1000, 10, 200, mask));
        QList<QByteArray> earlier;
        for (const QString& name : DarkPointFiles)
            earlier.append(readAll(dir, name));
        QVERIFY(!earlier.first().isEmpty());
        // A threshold of 1e6 is above every pixel, so no point is found even in image 0.
        QVERIFY(darkCheck(dir, stack.images, 2000, 10, 1e6, mask));
        QVERIFY(readAll(dir, DarkHistogramFile).startsWith("# min, max = (0, 2000)"));
        for (qsizetype i = 0; i < DarkPointFiles.size(); ++i)
            QCOMPARE(readAll(dir, DarkPointFiles.at(i)), earlier.at(i));

        QTemporaryDir fresh;
        const QDir none(fresh.path());
        QVERIFY(darkCheck(none, stack.images, 1000, 10, 1e6, mask));
        // In an empty directory the same check leaves the histogram as the only file.
        QCOMPARE(none.entryList(QDir::Files), QStringList { DarkHistogramFile });
    }

    void emptyStackWritesNothing()
    {
        QTemporaryDir tmp;
        const QDir dir(tmp.path());
        ErrPoints mask;
        // An empty stack still counts as success, yet not even the histogram is written.
        QVERIFY(darkCheck(dir, {}, 1000, 10, 0, mask));
        QVERIFY(dir.entryList(QDir::Files).isEmpty());
    }

    void unwritableFilesAreReported()
    {
        QTemporaryDir tmp;
        // The directory is never created, so writing into it fails and the check returns false.
        const QDir dir(tmp.filePath(QStringLiteral("missing")));
        MemoryStack stack;
        addHotStack(stack);
        ErrPoints mask;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(".")));
        // Both patterns must be met, so at least two warnings arrive, and at least one of them
        // starts with Can't write.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Can't write")));
        QVERIFY(!darkCheck(dir, stack.images, 1000, 10, 1e6, mask));
    }
};

QTEST_MAIN(TestDarkCheck)
#include "tst_darkcheck.moc"
