#include "analyzecond.h"

#include <QTest>

#include <climits>
#include <vector>

namespace
{

struct Walk {
    QList<int> xs; // columns of the first row
    QList<int> ys; // row of every row start
    int points = 0;
};

Walk walk(AnalyzeCond a)
{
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
        QCOMPARE(a.w + a.h + a.x0 + a.x1 + a.y0 + a.y1 + a.curX + a.curY, 0);
    }

    void rasterOfDefaultSteps()
    {
        AnalyzeCond a;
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
        QTest::addRow("fractional") << QRectF(10.7, 20, 5.6, 12) << 10 << 16;
        QTest::addRow("negative coordinates truncate toward zero") << QRectF(-3.7, 0, 2.2, 1) << -3 << -1;
        QTest::addRow("far outside the int range is clamped")
            << QRectF(-1e12, 0, 2e12, 1) << INT_MIN << INT_MAX;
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
        QTest::addRow("step 0 becomes 1") << 0 << 0 << 1 << 0 << 10;
        QTest::addRow("negative half acts as positive") << -1 << -1 << 3 << 1 << 3;
        QTest::addRow("negative half, step 0") << -2 << 0 << 1 << 2 << 8;
        QTest::addRow("huge half") << INT_MAX << -1 << INT_MAX << INT_MAX << 1;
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
        a.set(100, 80, 3, 0, QRectF(97, 0, 2, 1), -1, -1);
        const Walk r = walk(a);
        QCOMPARE(r.xs, QList<int>({ 100 }));
        QCOMPARE(r.points, 1);
        QVERIFY(!a.inGrid()); // the point lies beyond the image's last column
    }

    void cursorNearIntMaxDoesNotWrap()
    {
        AnalyzeCond a;
        a.set(10, 10, 0, 0, QRectF(INT_MAX - 3.0, INT_MAX - 3.0, 3, 3), 2, 2);
        QCOMPARE(walk(a).points, 4);
    }

    void fillBlockClipsToGrid_data()
    {
        QTest::addColumn<int>("curX");
        QTest::addColumn<int>("curY");
        QTest::addColumn<QList<int>>("filled"); // indices of a 5 x 3 grid
        QTest::addRow("left edge, half 2") << 0 << 1 << QList<int>({ 0, 1, 2, 5, 6, 7, 10, 11, 12 });
        QTest::addRow("bottom right corner") << 4 << 2 << QList<int>({ 7, 8, 9, 12, 13, 14 });
        QTest::addRow("entirely outside") << -5 << 1 << QList<int>();
        QTest::addRow("negative row, reaching in") << 2 << -1 << QList<int>({ 0, 1, 2, 3, 4 });
    }
    void fillBlockClipsToGrid()
    {
        QFETCH(int, curX);
        QFETCH(int, curY);
        QFETCH(QList<int>, filled);
        AnalyzeCond a;
        a.set(5, 3, 2, 1, QRectF(0, 0, 5, 3), -1, -1);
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

QTEST_APPLESS_MAIN(TestAnalyzeCond)
#include "tst_analyzecond.moc"
