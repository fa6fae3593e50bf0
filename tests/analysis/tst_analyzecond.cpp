/*
 * Unit tests of AnalyzeCond's raster walk. They cover its defaults and how set derives bounds,
 * steps and the first cursor from a rectangle. They check that every walk ends, even with zero or
 * negative steps and half-widths and near the int limits. Other cases check that skipping to the
 * points in a box (by forEachPointIn, by toPointOnImage and by the axes' index ranges) gives
 * exactly the points a full walk keeps, and that fillBlock clips a block to the grid. The helpers
 * walk copies, so a test's own cursor stays put.
 */
#include "analyzecond.h"

#include <QTest>

#include <climits>
#include <limits>
#include <vector>

namespace
{

// Records what a walk visited: xs only from the first row, ys once per row start, and points over
// the whole walk.
struct Walk {
    QList<int> xs; // columns of the first row
    QList<int> ys; // row of every row start
    int points = 0;
};

Walk walk(AnalyzeCond a)
{
    // The area is a copy, so the caller's cursor is not moved.
    Walk r;
    a.rewind();
    const int firstY = a.curY;
    do {
        ++r.points;
        if (a.rowStart)
            r.ys << a.curY;
        if (a.curY == firstY)
            r.xs << a.curX;
    } while (a.next() && r.points < 100000);
    return r;
}

struct Point {
    int x = 0, y = 0;
    bool firstInRow = false;
    // Equality is needed by QCOMPARE on lists of points.
    bool operator==(const Point& o) const { return x == o.x && y == o.y && firstInRow == o.firstInRow; }
};

// Found by QCOMPARE through argument-dependent lookup.
[[maybe_unused]] char* toString(const Point& p)
{
    // QTest frees the returned string with delete[], which matches qstrdup's allocation.
    return qstrdup(QByteArray(
        "(" + QByteArray::number(p.x) + ", " + QByteArray::number(p.y) + (p.firstInRow ? ", first)" : ")")));
}

// The points of a full walk whose centre lies in box, each marked when it is the first kept one of
// its row: what a walk that skips the others must give.
QList<Point> keptByFullWalk(AnalyzeCond a, const CentreBox& box)
{
    QList<Point> kept;
    a.rewind();
    // The row starts at 0, but the first kept point is marked through isEmpty, so a first row at y
    // 0 is still marked.
    int row = 0;
    do {
        if (box.contains(a.curX, a.curY)) {
            kept.append({ a.curX, a.curY, kept.isEmpty() || a.curY != row });
            row = a.curY;
        }
    } while (a.next());
    return kept;
}

QList<Point> keptBySkipping(const AnalyzeCond& a, const CentreBox& box)
{
    QList<Point> kept;
    forEachPointIn(a, box, [&](const AnalyzeCond& p, bool firstInRow) {
        kept.append({ p.curX, p.curY, firstInRow });
        // Fails the test once a skipping walk yields a million points.
        QVERIFY(kept.size() < 1000000);
    });
    return kept;
}

} // namespace

class TestAnalyzeCond final : public QObject
{
    Q_OBJECT

private slots:
    void defaults()
    {
        const AnalyzeCond a;
        QCOMPARE(a.stepX, 1);
        QCOMPARE(a.stepY, 1);
        QVERIFY(a.rowStart);
        // Every coordinate and size defaults to 0; summing them checks all of them in one
        // comparison.
        QCOMPARE(a.w + a.h + a.x0 + a.x1 + a.y0 + a.y1 + a.curX + a.curY, 0);
    }

    void rasterOfDefaultSteps()
    {
        AnalyzeCond a;
        // Step -1 takes the default 2 * half + 1: 5 across with half 2, and 3 down with half 1.
        // The first centre is the edge plus the half-width, 12 and 21. Columns 12 .. 37 give 6
        // points, since 42 reaches x1 40. Rows 21 .. 30 give 4, since 33 reaches y1 32.
        a.set(100, 80, 2, 1, QRectF(10, 20, 30, 12), -1, -1);
        QCOMPARE(a.x0, 10);
        QCOMPARE(a.x1, 40);
        QCOMPARE(a.stepX, 5);
        QCOMPARE(a.y0, 20);
        QCOMPARE(a.y1, 32);
        QCOMPARE(a.stepY, 3);
        QCOMPARE(a.curX, 12);
        QCOMPARE(a.curY, 21);
        QVERIFY(a.rowStart);

        const Walk r = walk(a);
        QCOMPARE(r.xs, QList<int>({ 12, 17, 22, 27, 32, 37 }));
        QCOMPARE(r.ys, QList<int>({ 21, 24, 27, 30 }));
        QCOMPARE(r.points, 24);
        QCOMPARE(a.pointsPerRow(), 6);
        QCOMPARE(a.rowCount(), 4);

        // Exhausted: cursor at the row start beyond the area, and rewind starts over.
        while (a.next()) { }
        QCOMPARE(a.curX, 12);
        QCOMPARE(a.curY, 33);
        QVERIFY(a.rowStart);
        a.rewind();
        QCOMPARE(a.curX, 12);
        QCOMPARE(a.curY, 21);
        QCOMPARE(walk(a).points, 24);
    }

    void areaEdges_data()
    {
        QTest::addColumn<QRectF>("area");
        QTest::addColumn<int>("x0");
        QTest::addColumn<int>("x1");
        QTest::addRow("negative width") << QRectF(40, 20, -30, 12) << 10 << 40;
        // 10.7 and the right edge 16.3 truncate to 10 and 16.
        QTest::addRow("fractional") << QRectF(10.7, 20, 5.6, 12) << 10 << 16;
        // -3.7 truncates to -3, and the right edge -1.5 to -1.
        QTest::addRow("negative coordinates truncate toward zero") << QRectF(-3.7, 0, 2.2, 1) << -3 << -1;
        QTest::addRow("far outside the int range is clamped")
            << QRectF(-1e12, 0, 2e12, 1) << INT_MIN << INT_MAX;
        // A NaN left edge also makes the right edge NaN, so both read as 0.
        QTest::addRow("NaN reads as 0") << QRectF(qQNaN(), 0, 5, 1) << 0 << 0;
    }
    void areaEdges()
    {
        QFETCH(QRectF, area);
        QFETCH(int, x0);
        QFETCH(int, x1);
        AnalyzeCond a;
        a.set(100, 80, 0, 0, area, -1, -1);
        QCOMPARE(a.x0, x0);
        QCOMPARE(a.x1, x1);
    }

    // Steps and half-widths that would never leave a row: the walk must end.
    void walkAlwaysEnds_data()
    {
        QTest::addColumn<int>("halfX");
        QTest::addColumn<int>("stepX");
        QTest::addColumn<int>("expectStepX");
        QTest::addColumn<int>("expectHalfX");
        QTest::addColumn<int>("rowPoints");
        // Width 10 with step 1 gives centres 0 .. 9.
        QTest::addRow("step 0 becomes 1") << 0 << 0 << 1 << 0 << 10;
        // Half 1 and the default step 3 give centres 1, 4 and 7.
        QTest::addRow("negative half acts as positive") << -1 << -1 << 3 << 1 << 3;
        // Half 2 and step 1 give centres 2 .. 9, that is 8.
        QTest::addRow("negative half, step 0") << -2 << 0 << 1 << 2 << 8;
        // The default step 2 * INT_MAX + 1 is clamped to INT_MAX, leaving one point a row.
        QTest::addRow("huge half") << INT_MAX << -1 << INT_MAX << INT_MAX << 1;
        // INT_MIN has no positive counterpart in int, so the half-width is clamped to INT_MAX.
        QTest::addRow("INT_MIN half") << INT_MIN << -1 << INT_MAX << INT_MAX << 1;
    }
    void walkAlwaysEnds()
    {
        QFETCH(int, halfX);
        QFETCH(int, stepX);
        QFETCH(int, expectStepX);
        QFETCH(int, expectHalfX);
        QFETCH(int, rowPoints);
        AnalyzeCond a;
        // Height 2 with halfY 0 and the default step 1 gives two rows, so the total is twice the
        // row's points.
        a.set(10, 10, halfX, 0, QRectF(0, 0, 10, 2), stepX, -1);
        QCOMPARE(a.stepX, expectStepX);
        QCOMPARE(a.halfX, expectHalfX);
        const Walk r = walk(a);
        QCOMPARE(r.xs.size(), rowPoints);
        QCOMPARE(r.points, rowPoints * 2);
        QCOMPARE(a.pointsPerRow(), rowPoints);
    }

    void narrowAreaStillOnePointPerRow()
    {
        AnalyzeCond a;
        // The first centre, 97 + 3 = 100, already lies past the area's right edge 99 and the
        // image's last column 99, yet the row keeps it.
        a.set(100, 80, 3, 0, QRectF(97, 0, 2, 1), -1, -1);
        const Walk r = walk(a);
        QCOMPARE(r.xs, QList<int>({ 100 }));
        QCOMPARE(r.points, 1);
        QVERIFY(!a.inGrid()); // the point lies beyond the image's last column
    }

    void cursorNearIntMaxDoesNotWrap()
    {
        AnalyzeCond a;
        // Centres INT_MAX - 3 and INT_MAX - 1 on each axis; one more step would pass INT_MAX.
        a.set(10, 10, 0, 0, QRectF(INT_MAX - 3.0, INT_MAX - 3.0, 3, 3), 2, 2);
        QCOMPARE(walk(a).points, 4);
    }

    // Skipping to the points in a box visits exactly the points a full walk keeps, in its order,
    // with the first of every row marked; the axes' index ranges describe the same points.
    void pointsInBox_data()
    {
        QTest::addColumn<QRectF>("area");
        QTest::addColumn<int>("half");
        QTest::addColumn<int>("step"); // -1: the default 2 * half + 1
        QTest::addColumn<int>("margin"); // the box: the 8 x 6 image widened by this on every side
        QTest::addRow("inside") << QRectF(1, 1, 5, 4) << 0 << -1 << 0;
        QTest::addRow("partly off, left and top") << QRectF(-7, -5, 10, 8) << 1 << -1 << 0;
        QTest::addRow("partly off, right and bottom") << QRectF(5, 3, 20, 20) << 0 << 2 << 0;
        QTest::addRow("wholly off to the right") << QRectF(30, 0, 10, 6) << 0 << -1 << 0;
        QTest::addRow("wholly off above") << QRectF(0, -40, 8, 10) << 2 << -1 << 0;
        QTest::addRow("enclosing") << QRectF(-200, -150, 400, 300) << 0 << -1 << 0;
        QTest::addRow("enclosing, bin 2") << QRectF(-203, -151, 417, 309) << 2 << -1 << 0;
        QTest::addRow("enclosing, box reached by blocks") << QRectF(-203, -151, 417, 309) << 2 << -1 << 2;
        QTest::addRow("reversed") << QRectF(20, 15, -40, -30) << 1 << 2 << 1;
        // The first centre, 6 + 3 = 9, lies past the 8-pixel image width.
        QTest::addRow("narrower than the bin, first point past the edge")
            << QRectF(6, 0, 1, 6) << 3 << -1 << 0;
        // Of the centres -50, -37, ..., only 2 falls on the image on each axis.
        QTest::addRow("steps larger than the image") << QRectF(-50, -50, 100, 100) << 0 << 13 << 0;
    }
    void pointsInBox()
    {
        QFETCH(QRectF, area);
        QFETCH(int, half);
        QFETCH(int, step);
        QFETCH(int, margin);
        AnalyzeCond a;
        a.set(8, 6, half, half, area, step, step);
        // With margin 0 the box is the image itself.
        const CentreBox box = blockReach(imageBox(a), margin, margin);
        const QList<Point> expected = keptByFullWalk(a, box);
        QCOMPARE(keptBySkipping(a, box), expected);
        // The walk to points on the image is compared only when the box is the image.
        if (margin == 0) {
            // A copy, so a's cursor stays at its first point for the index checks below.
            AnalyzeCond c = a;
            QList<Point> onImage;
            for (bool more = toPointOnImage(c); more; more = toNextPointOnImage(c))
                onImage.append({ c.curX, c.curY, onImage.isEmpty() || onImage.last().y != c.curY });
            QCOMPARE(onImage, expected);
        }

        const RasterAxis cols = rasterColumns(a);
        const RasterAxis rows = rasterRows(a);
        QCOMPARE(cols.count, a.pointsPerRow());
        QCOMPARE(rows.count, a.rowCount());
        const auto [k0, k1] = cols.within(box.left, box.right);
        const auto [j0, j1] = rows.within(box.top, box.bottom);
        QList<Point> byIndex;
        // The k0 < k1 test in the row loop means an empty column range gives no rows at all.
        for (qint64 j = j0; k0 < k1 && j < j1; ++j)
            for (qint64 k = k0; k < k1; ++k)
                byIndex.append({ int(cols.at(k)), int(rows.at(j)), k == k0 });
        QCOMPARE(byIndex, expected);
    }

    // An area over the whole int range (a view window zoomed far out) has 2^64 points; a walk to
    // those on the image visits only them. The raster starts at -2^31 + 1, so its phase puts
    // x = 2, 5 and y = 2, 5 on the 8 x 6 image.
    void pointsInBoxAtTheIntExtremes()
    {
        AnalyzeCond a;
        // The width 2^32 - 1 from INT_MIN reaches INT_MAX. Half 1 and step 3 put the first centre
        // at INT_MIN + 1.
        a.set(8, 6, 1, 1, QRectF(INT_MIN, INT_MIN, 4294967295.0, 4294967295.0), -1, -1);
        QCOMPARE(a.x0, INT_MIN);
        QCOMPARE(a.x1, INT_MAX);
        QList<Point> expected;
        for (const int y : { 2, 5 })
            for (const int x : { 2, 5 })
                expected.append({ x, y, x == 2 });
        QCOMPARE(keptBySkipping(a, imageBox(a)), expected);
        const auto [k0, k1] = rasterColumns(a).within(0, 8);
        QCOMPARE(k1 - k0, 2);
        QCOMPARE(rasterColumns(a).count, 1431655765); // (2^32 - 1 - 1 - 1) / 3 + 1
        // The widest bounds an index range is asked for.
        const auto [n0, n1]
            = rasterColumns(a).within(std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
        // Bounds past every centre are clamped to the whole index range, 0 .. count.
        QCOMPARE(n0, 0);
        QCOMPARE(n1, rasterColumns(a).count);
    }

    void fillBlockClipsToGrid_data()
    {
        QTest::addColumn<int>("curX");
        QTest::addColumn<int>("curY");
        QTest::addColumn<QList<int>>("filled"); // indices of a 5 x 3 grid
        // Half 2, 1 at (0, 1) covers columns -2 .. 2 and rows 0 .. 2; clipping leaves columns 0 ..
        // 2.
        QTest::addRow("left edge, half 2") << 0 << 1 << QList<int>({ 0, 1, 2, 5, 6, 7, 10, 11, 12 });
        // Columns 2 .. 6 clip to 2 .. 4, and rows 1 .. 3 clip to 1 .. 2.
        QTest::addRow("bottom right corner") << 4 << 2 << QList<int>({ 7, 8, 9, 12, 13, 14 });
        QTest::addRow("entirely outside") << -5 << 1 << QList<int>();
        // Rows -2 .. 0 clip to row 0, and columns 0 .. 4 are all inside.
        QTest::addRow("negative row, reaching in") << 2 << -1 << QList<int>({ 0, 1, 2, 3, 4 });
    }
    void fillBlockClipsToGrid()
    {
        QFETCH(int, curX);
        QFETCH(int, curY);
        QFETCH(QList<int>, filled);
        AnalyzeCond a;
        a.set(5, 3, 2, 1, QRectF(0, 0, 5, 3), -1, -1);
        // The cursor is placed directly, without a walk, to reach edge positions.
        a.curX = curX;
        a.curY = curY;
        std::vector<double> grid(15, 0.0);
        a.fillBlock(grid.data(), 7.0);
        QList<int> got;
        for (int i = 0; i < 15; ++i)
            if (grid[i] == 7.0)
                got << i;
        QCOMPARE(got, filled);
        a.fillBlock(nullptr, 1.0); // no grid: nothing
    }
};

// Runs without an application object, since nothing here needs one.
QTEST_APPLESS_MAIN(TestAnalyzeCond)
#include "tst_analyzecond.moc"
