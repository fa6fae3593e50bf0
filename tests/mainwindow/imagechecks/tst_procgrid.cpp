// The alignment arithmetic without a window: edge and binary images, the similarity at a
// shift, the pictures and the hill climb.

#include "colortables.h"
#include "memoryimages.h"
#include "procgrid.h"
#include "tiffdata.h"

#include "../debuglog.h"

#include <QTest>

#include <limits>
#include <memory>

namespace
{

// Extreme shifts used to check that shift and neighbour arithmetic does not wrap.
constexpr int IntMax = std::numeric_limits<int>::max();
constexpr int IntMin = std::numeric_limits<int>::min();

// A w x h binary grid with ones inside the rectangle.
ProcGrid square(int w, int h, const QRect& ones)
{
    ProcGrid g(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            g.at(x, y) = ones.contains(x, y) ? 1.0 : 0.0;
    // The extremes are computed after filling, so a grid with some ones and some zeros has min 0
    // and max 1.
    g.computeExtremes();
    return g;
}

QColor pixelColor(const QImage& img, int x, int y)
{
    return img.pixelColor(x, y);
}

} // namespace

class TestProcGrid final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        TestLog::enableApplicationDebug(); // some checks read debug lines
        initColorTables();
    }

    void uniformImageHasEdgesOnlyOnItsBorder()
    {
        std::unique_ptr<TiffData> img(newMemoryImage(6, 5, [](int, int) { return 7.0; }));
        // Edges of a constant image are nonzero only where neighbours are missing, that is, on the
        // outer ring of points.
        const ProcGrid g = edgeImage(*img, 6, 5);
        QCOMPARE(g.width, 6);
        QCOMPARE(g.height, 5);
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 6; ++x) {
                const bool border = x == 0 || y == 0 || x == 5 || y == 4;
                QVERIFY2(border ? g.at(x, y) > 0 : g.at(x, y) == 0,
                    qPrintable(QStringLiteral("(%1, %2) = %3").arg(x).arg(y).arg(g.at(x, y))));
            }
        }
        // A side point misses three neighbours of one column: 3 * 7; a corner misses five.
        QCOMPARE(g.at(0, 2), 21.0);
        QCOMPARE(g.at(0, 0), 14.0);
        QCOMPARE(g.min, 0.0);
        // The maximum is the side value 21, above the corner value 14.
        QCOMPARE(g.max, 21.0);
    }

    void edgesFollowTheImagesStoredShift()
    {
        const auto blob = [](int x, int y) { return (x >= 3 && x < 6 && y >= 2 && y < 5) ? 100.0 : 0.0; };
        std::unique_ptr<TiffData> plain(newMemoryImage(10, 8, blob));
        std::unique_ptr<TiffData> shifted(newMemoryImage(10, 8, blob));
        // Stored shift of (2, -1) on an otherwise identical image.
        shifted->dx = 2;
        shifted->dy = -1;
        const ProcGrid a = edgeImage(*plain, 10, 8);
        const ProcGrid b = edgeImage(*shifted, 10, 8);
        // The edge grid of the shifted image equals the plain one moved by (2, -1). Rows 2..6 and
        // columns 0..6 keep the moved points inside the 10 x 8 grid.
        for (int y = 2; y < 7; ++y)
            for (int x = 0; x < 7; ++x)
                QCOMPARE(b.at(x + 2, y - 1), a.at(x, y));
    }

    void emptyGridKeepsItsExtremesUnset()
    {
        // A grid with no points leaves min at the largest double and max at its negative, the
        // values before any point is seen.
        ProcGrid g(0, 3);
        g.computeExtremes();
        QCOMPARE(g.min, std::numeric_limits<double>::max());
        QCOMPARE(g.max, -std::numeric_limits<double>::max());
        QVERIFY(binaryImage(g, 0).values.empty());
    }

    void thresholdAtTheTopGivesAnAllZeroImage()
    {
        // x * y gives edges that vary, so the maximum is reached at only some points.
        std::unique_ptr<TiffData> img(newMemoryImage(6, 5, [](int x, int y) { return x * y; }));
        const ProcGrid edges = edgeImage(*img, 6, 5);
        // A point needs an edge above the threshold to become 1, so a threshold equal to the
        // maximum gives all zeros, while 1e-9 below it gives some ones.
        const ProcGrid bin = binaryImage(edges, edges.max);
        QCOMPARE(bin.max, 0.0);
        const ProcGrid below = binaryImage(edges, edges.max - 1e-9);
        QCOMPARE(below.max, 1.0);
        // Every similarity with an all-zero image is 0.
        const Similarity s = similarityAtShift(&below, &bin, 0, 0);
        // ok() means the grids could be compared, not that they match: the value is 0 with an
        // all-zero grid on either side.
        QVERIFY(s.ok());
        QCOMPARE(s.value, 0.0);
        QCOMPARE(similarityAtShift(&bin, &below, 1, 0).value, 0.0);
        // Painted, every point takes the table's first colour.
        const QImage pic = gridPicture(bin, ColorMapping::Snapshot { FormatHeat, 0.0, 1.0 });
        const QColor first(HeatLut[0][0], HeatLut[0][1], HeatLut[0][2]);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 6; ++x)
                QCOMPARE(pixelColor(pic, x, y), first);
    }

    void gridPictureStretchesTheRange()
    {
        ProcGrid g(2, 1);
        g.at(0, 0) = -3;
        g.at(1, 0) = 5;
        // The extremes are -3 and 5. The lowest value is painted as colour position 0 and the
        // highest as position 1.
        g.computeExtremes();
        const ColorMapping::Snapshot heat { FormatHeat, 0.0, 1.0 };
        const QImage pic = gridPicture(g, heat);
        QCOMPARE(pic.format(), QImage::Format_RGB888);
        QCOMPARE(pixelColor(pic, 0, 0), heat.colorOfValue(0));
        QCOMPARE(pixelColor(pic, 1, 0), heat.colorOfValue(1));
    }

    void sliderAndThreshold_data()
    {
        QTest::addColumn<double>("threshold");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<int>("position");
        // The position is (threshold - min) / (max - min) * 1000. For example, (55 - 10) / 90 *
        // 1000 = 500.
        QTest::newRow("middle") << 55.0 << 10.0 << 100.0 << 500;
        // (10.0999 - 10) / 90 * 1000 = 1.11, which is cut to 1 rather than rounded.
        QTest::newRow("truncated") << 10.0999 << 10.0 << 100.0 << 1;
        // Thresholds outside the range are held at 999 above and 0 below.
        QTest::newRow("above the range") << 200.0 << 10.0 << 100.0 << 999;
        QTest::newRow("below the range") << -5.0 << 10.0 << 100.0 << 0;
        // A flat range gives position 0 whatever the threshold.
        QTest::newRow("flat range") << 4.0 << 4.0 << 4.0 << 0;
        QTest::newRow("flat range, threshold above") << 9.0 << 4.0 << 4.0 << 0;
        // A position too large for an int, and NaN, both give 0 rather than the top.
        QTest::newRow("beyond the int range") << 1e300 << 0.0 << 1.0 << 0;
        QTest::newRow("NaN") << std::nan("") << 0.0 << 1.0 << 0;
    }
    void sliderAndThreshold()
    {
        QFETCH(double, threshold);
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(int, position);
        QCOMPARE(sliderPositionOf(threshold, min, max), position);
    }

    void thresholdOfThePosition()
    {
        // The threshold is min + position * (max - min) / 1000. For example, 10 + 100 * 100 / 1000
        // = 20.
        QCOMPARE(thresholdAt(100, 10, 110), 20.0);
        QCOMPARE(thresholdAt(0, 10, 110), 10.0);
        // A flat range gives its one value at every position.
        QCOMPARE(thresholdAt(999, 4, 4), 4.0);
    }

    void similarityAtShifts_data()
    {
        QTest::addColumn<int>("sx");
        QTest::addColumn<int>("sy");
        QTest::addColumn<double>("similarity");
        QTest::addColumn<bool>("allBlue");
        // The expected values fit overlap / sqrt(refCount * binCount): 16 / 16 = 1 here, and 1 /
        // sqrt(2) in climbTakesTheFirstOfEqualNeighbours.
        QTest::newRow("same image") << 0 << 0 << 1.0 << false;
        // Half of the square's 16 points overlap, and both squares lie inside: 8 / 16.
        QTest::newRow("half overlap") << 2 << 0 << 0.5 << false;
        // Shifts of 10 and -10 move every point outside the 10 x 8 grid. The similarity is 0 and
        // every point of the picture is blue.
        QTest::newRow("no overlap") << 10 << 0 << 0.0 << true;
        QTest::newRow("no overlap, negative") << 0 << -10 << 0.0 << true;
        // The extreme shifts still compare without error and give 0.
        QTest::newRow("largest int") << IntMax << IntMax << 0.0 << true;
        QTest::newRow("smallest int") << IntMin << IntMin << 0.0 << true;
    }
    void similarityAtShifts()
    {
        QFETCH(int, sx);
        QFETCH(int, sy);
        QFETCH(double, similarity);
        QFETCH(bool, allBlue);
        // The same 4 x 4 square of 16 points at (3, 2) as both reference and current image.
        const ProcGrid ref = square(10, 8, QRect(3, 2, 4, 4));
        const ProcGrid bin = square(10, 8, QRect(3, 2, 4, 4));
        const Similarity s = similarityAtShift(&ref, &bin, sx, sy);
        QVERIFY(s.ok());
        QCOMPARE(s.value, similarity);
        const Comparison c = comparisonPicture(&ref, &bin, sx, sy);
        QCOMPARE(c.similarity.value, similarity);
        QCOMPARE(c.picture.size(), QSize(10, 8));
        int blue = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 10; ++x)
                blue += pixelColor(c.picture, x, y) == QColor(0, 0, 255) ? 1 : 0;
        // The 10 x 8 picture has 80 points, so allBlue holds only if all of them are blue.
        QCOMPARE(blue == 80, allBlue);
    }

    void comparisonColours()
    {
        // Reference at column 1, current image at column 2 and 3, seen moved by (1, 0): only
        // column 2 of the current image lands on the reference.
        ProcGrid ref(4, 1), bin(4, 1);
        ref.at(1, 0) = 1;
        bin.at(0, 0) = 1;
        bin.at(2, 0) = 1;
        const Comparison c = comparisonPicture(&ref, &bin, 1, 0);
        QCOMPARE(pixelColor(c.picture, 0, 0), QColor(0, 0, 255)); // (-1, 0) lies outside
        QCOMPARE(pixelColor(c.picture, 1, 0), QColor(255, 255, 0)); // both
        QCOMPARE(pixelColor(c.picture, 2, 0), QColor(0, 0, 0)); // neither
        QCOMPARE(pixelColor(c.picture, 3, 0), QColor(0, 255, 0)); // only the current image
        // At zero shift, column 1 holds the reference's one point while the current image is 0
        // there.
        const Comparison back = comparisonPicture(&ref, &bin, 0, 0);
        QCOMPARE(pixelColor(back.picture, 1, 0), QColor(255, 0, 0)); // only the reference
    }

    void gridsThatCannotBeCompared_data()
    {
        QTest::addColumn<bool>("hasBin");
        QTest::addColumn<bool>("hasRef");
        QTest::addColumn<int>("refWidth");
        QTest::addColumn<QString>("line");
        QTest::newRow("no bin") << false << true << 5 << "no bin image";
        QTest::newRow("no ref") << true << false << 5 << "no ref bin image";
        // Equal heights but widths 6 and 5.
        QTest::newRow("sizes differ") << true << true << 6 << "size mis-match";
    }
    void gridsThatCannotBeCompared()
    {
        QFETCH(bool, hasBin);
        QFETCH(bool, hasRef);
        QFETCH(int, refWidth);
        QFETCH(QString, line);
        const ProcGrid bin = square(5, 4, QRect(1, 1, 2, 2));
        const ProcGrid ref = square(refWidth, 4, QRect(1, 1, 2, 2));
        const ProcGrid* b = hasBin ? &bin : nullptr;
        const ProcGrid* r = hasRef ? &ref : nullptr;
        // checkGrids reports the first problem and gridCheckText names it. Each entry point below
        // logs that same line as a debug message.
        QCOMPARE(gridCheckText(checkGrids(b, r)), line);
        QTest::ignoreMessage(QtDebugMsg, qPrintable(line));
        QVERIFY(!similarityAtShift(r, b, 0, 0).ok());
        QTest::ignoreMessage(QtDebugMsg, qPrintable(line));
        QVERIFY(comparisonPicture(r, b, 0, 0).picture.isNull());
        QTest::ignoreMessage(QtDebugMsg, qPrintable(line));
        // A failed climb returns the start shift unchanged with a similarity that is not ok.
        const ClimbResult climb = hillClimb(r, b, QPoint(3, -2));
        QVERIFY(!climb.similarity.ok());
        QCOMPARE(climb.shift, QPoint(3, -2));
    }

    void climbFindsTheShift_data()
    {
        QTest::addColumn<QPoint>("start");
        QTest::addColumn<QPoint>("found");
        // The current square at (5, 5) lands on the reference square at (8, 7) when shifted by (3,
        // 2).
        QTest::newRow("from zero") << QPoint(0, 0) << QPoint(3, 2);
        QTest::newRow("from the other side") << QPoint(5, -1) << QPoint(3, 2);
        QTest::newRow("already there") << QPoint(3, 2) << QPoint(3, 2);
        // No overlap anywhere near: nothing improves on 0, and 64-bit neighbours never wrap.
        QTest::newRow("far away") << QPoint(IntMax, IntMin) << QPoint(IntMax, IntMin);
    }
    void climbFindsTheShift()
    {
        QFETCH(QPoint, start);
        QFETCH(QPoint, found);
        const ProcGrid ref = square(20, 20, QRect(8, 7, 6, 6));
        const ProcGrid bin = square(20, 20, QRect(5, 5, 6, 6));
        const ClimbResult r = hillClimb(&ref, &bin, start);
        // Even far away the grids are comparable, so the similarity is ok but 0.
        QVERIFY(r.similarity.ok());
        QCOMPARE(r.shift, found);
        QCOMPARE(r.similarity.value, found == QPoint(3, 2) ? 1.0 : 0.0);
    }

    void climbTakesTheFirstOfEqualNeighbours()
    {
        // The current point at (2, 2); reference points at (3, 3) and (3, 2): the shifts (1, 1)
        // and (1, 0) match equally well, and (1, 1) comes first.
        ProcGrid bin(6, 6), ref(6, 6);
        bin.at(2, 2) = 1;
        ref.at(3, 3) = 1;
        ref.at(3, 2) = 1;
        // The climb moves only on a strict improvement and, among equal neighbours, keeps the
        // first it checks. From (0, 0) that is (1, 1).
        const ClimbResult r = hillClimb(&ref, &bin, QPoint(0, 0));
        QCOMPARE(r.shift, QPoint(1, 1));
        QCOMPARE(r.similarity.value, 1 / std::sqrt(2.0));
        // From (1, 0), (1, 1) is no strict improvement: the climb stays.
        QCOMPARE(hillClimb(&ref, &bin, QPoint(1, 0)).shift, QPoint(1, 0));
    }

    void shiftsOfTheStack()
    {
        MemoryStack stack;
        stack.add(4, 4, [](int, int) { return 1.0; });
        stack.add(4, 4, [](int, int) { return 1.0; });
        // Stores the shift of image 1.
        QVERIFY(storeImageShift(stack.images, 1, 3, -2));
        // A found shift replaces the stored one instead of adding to it.
        QVERIFY(storeImageShift(stack.images, 1, 1, 1));
        QCOMPARE(stack.images.at(1)->dx, 1);
        QCOMPARE(stack.images.at(1)->dy, 1);
        // Index 2 of two images, index -1 and an empty list are refused, and image 0 keeps its
        // zero shift.
        QVERIFY(!storeImageShift(stack.images, 2, 5, 5));
        QVERIFY(!storeImageShift(stack.images, -1, 5, 5));
        QVERIFY(!storeImageShift({}, 0, 5, 5));
        QCOMPARE(stack.images.at(0)->dx, 0);
        // Sets every stored shift back to 0.
        clearImageShifts(stack.images);
        QCOMPARE(stack.images.at(1)->dx, 0);
        QCOMPARE(stack.images.at(1)->dy, 0);
    }

    void copyIsIndependent()
    {
        ProcGrid a = square(3, 3, QRect(0, 0, 1, 1));
        ProcGrid b;
        // copyFrom copies the values, the size and the extremes. The later write to a leaves b as
        // it was.
        b.copyFrom(a);
        a.at(0, 0) = 5;
        QCOMPARE(b.at(0, 0), 1.0);
        QCOMPARE(b.max, 1.0);
        QCOMPARE(b.min, 0.0);
        QCOMPARE(b.width, 3);
    }
};

QTEST_MAIN(TestProcGrid)
#include "tst_procgrid.moc"
