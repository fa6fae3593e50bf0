/*
 * Data-driven Qt tests for the free functions of XafsPlot. The functions split energy lists into
 * joined pieces, fit plot ranges, turn screen points into pixel polylines and pick the nearest
 * point; others size the FFT plot, format the status line and derive save file names. Each `_data`
 * slot fills a table of named rows, and the slot of the same name fetches each row and compares
 * the function's result with the expected columns. None of these functions needs a widget, so the
 * tests run without an application object.
 */
#include "xafsplot.h"

#include "chcoord.h"

#include <QDir>
#include <QTest>

#include <cfloat>
#include <cmath>
#include <limits>

using namespace XafsPlot;
using Pieces = QList<std::pair<int, int>>;

// Registers the list of (start, end) index pairs with Qt's meta-type system, which addColumn and
// QFETCH need for a column of this type.
Q_DECLARE_METATYPE(Pieces)

static const double Inf = std::numeric_limits<double>::infinity();
// Infinities and quiet NaN feed the rows that check how each function treats non-finite input.
static const double NaN = std::numeric_limits<double>::quiet_NaN();

class TestXafsPlot final : public QObject
{
    Q_OBJECT

private slots:
    void gaps_data()
    {
        QTest::addColumn<QList<double>>("xs");
        // Each piece is a half-open index range [start, end) into xs, so { 0, 2 } covers xs[0] and
        // xs[1].
        QTest::addColumn<Pieces>("pieces");
        QTest::newRow("no points") << QList<double> {} << Pieces {};
        QTest::newRow("one point") << QList<double> { 9000 } << Pieces { { 0, 1 } };
        QTest::newRow("steps of 50 stay joined") << QList<double> { 0, 50, 100 } << Pieces { { 0, 3 } };
        // A step of exactly 50 stays joined while 51.5 - 1 = 50.5 splits, so a split needs a step
        // strictly over 50.
        QTest::newRow("a gap just over 50")
            << QList<double> { 0, 1, 51.5, 52 } << Pieces { { 0, 2 }, { 2, 4 } };
        QTest::newRow("every step a gap")
            << QList<double> { 0, 100, 200 } << Pieces { { 0, 1 }, { 1, 2 }, { 2, 3 } };
        // The size of a step counts regardless of direction: 200 to 100 is a step of 100 and
        // splits.
        QTest::newRow("a jump back counts too")
            << QList<double> { 200, 100 } << Pieces { { 0, 1 }, { 1, 2 } };
        // Any comparison with NaN is false, so a NaN neighbour reports no gap and all three points
        // stay one piece.
        QTest::newRow("NaN neighbours stay joined") << QList<double> { 0, NaN, 1 } << Pieces { { 0, 3 } };
    }
    void gaps()
    {
        QFETCH(QList<double>, xs);
        QFETCH(Pieces, pieces);
        QCOMPARE(splitAtGaps(xs), pieces);
    }

    void ranges_data()
    {
        QTest::addColumn<QList<QPointF>>("points");
        QTest::addColumn<double>("lo");
        QTest::addColumn<double>("hi");
        QTest::addColumn<bool>("usable");
        // An empty range has lo = DBL_MAX and hi = -DBL_MAX, so any finite value would narrow it,
        // and usable() is false for it.
        QTest::newRow("no points: empty") << QList<QPointF> {} << DBL_MAX << -DBL_MAX << false;
        QTest::newRow("spread") << QList<QPointF> { { 0, 3 }, { 1, -2 }, { 2, 7 } } << -2.0 << 7.0 << true;
        // Only finite y values count: Inf, -Inf and NaN are skipped, leaving 1 and 2.
        QTest::newRow("infinite values left out") << QList<QPointF> { { 0, 1 }, { 1, Inf }, { 2, -Inf },
            { 3, NaN }, { 4, 2 } } << 1.0 << 2.0 << true;
        QTest::newRow("nothing finite: empty")
            << QList<QPointF> { { 0, Inf }, { 1, NaN } } << DBL_MAX << -DBL_MAX << false;
        // A flat range is widened, at 0 by 0.5 each way and at 9000 by 9 each way, so the widening
        // grows with the value.
        QTest::newRow("flat at 0 opened") << QList<QPointF> { { 0, 0 }, { 1, 0 } } << -0.5 << 0.5 << true;
        QTest::newRow("flat at 9000 opened") << QList<QPointF> { { 0, 9000 } } << 8991.0 << 9009.0 << true;
    }
    void ranges()
    {
        QFETCH(QList<QPointF>, points);
        QFETCH(double, lo);
        QFETCH(double, hi);
        QFETCH(bool, usable);
        // The second argument false takes the range of the y values.
        const Range r = plotRange(points, false);
        QCOMPARE(r.lo, lo);
        QCOMPARE(r.hi, hi);
        QCOMPARE(r.usable(), usable);

        // With x and y swapped and the argument true, the x values must give the same range, so
        // both axes follow the same rules.
        QList<QPointF> swapped;
        for (const QPointF& p : points)
            swapped.append({ p.y(), p.x() });
        const Range x = plotRange(swapped, true);
        QCOMPARE(x.lo, lo);
        QCOMPARE(x.hi, hi);
    }

    void pixels_data()
    {
        QTest::addColumn<QList<QPointF>>("screen");
        QTest::addColumn<QList<QPolygon>>("lines");
        // Coordinates become integers by truncation toward zero: 1.9 gives 1 and -1.7 gives -1.
        QTest::newRow("truncated toward zero") << QList<QPointF> { { 1.9, 2.9 },
            { -0.5, -1.7 } } << QList<QPolygon> { QPolygon(QList<QPoint> { { 1, 2 }, { 0, -1 } }) };
        // Values far outside the int range are expected to match ::toPixel from chcoord.h rather
        // than overflow.
        QTest::newRow("far points clamped")
            << QList<QPointF> { { 1e300, -1e12 } }
            << QList<QPolygon> { QPolygon(QList<QPoint> { { ::toPixel(1e300), ::toPixel(-1e12) } }) };
        // A point with NaN or Inf in either coordinate is dropped and ends the current polyline; a
        // lone point still makes its own one-point polyline.
        QTest::newRow("broken at non-finite points")
            << QList<QPointF> { { 1, 1 }, { 2, NaN }, { 3, 3 }, { 4, 4 }, { Inf, 5 } }
            << QList<QPolygon> { QPolygon(QList<QPoint> { { 1, 1 } }),
                   QPolygon(QList<QPoint> { { 3, 3 }, { 4, 4 } }) };
        QTest::newRow("nothing placeable") << QList<QPointF> { { NaN, NaN } } << QList<QPolygon> {};
    }
    void pixels()
    {
        QFETCH(QList<QPointF>, screen);
        QFETCH(QList<QPolygon>, lines);
        QCOMPARE(toPolylines(screen), lines);
    }

    void nearest_data()
    {
        QTest::addColumn<QList<QPointF>>("points");
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("index");
        const QList<QPointF> three { { 10, 0 }, { 20, 0 }, { 30, 0 } };
        // An empty list gives -1; every non-empty list gives a valid index.
        QTest::newRow("no points") << QList<QPointF> {} << 5.0 << -1;
        QTest::newRow("one point, far left") << QList<QPointF> { { 10, 0 } } << -100.0 << 0;
        QTest::newRow("one point, far right") << QList<QPointF> { { 10, 0 } } << 100.0 << 0;
        // With points at 10, 20 and 30 the boundaries are the midpoints 15 and 25, so any x below
        // 15 gives index 0.
        QTest::newRow("left of all midpoints") << three << 0.0 << 0;
        // A value exactly on a midpoint goes to the right-hand neighbour.
        QTest::newRow("on a midpoint goes right") << three << 15.0 << 1;
        QTest::newRow("just left of a midpoint") << three << 24.9 << 1;
        QTest::newRow("right of all midpoints") << three << 99.0 << 2;
        // NaN on a non-empty list gives the last index, here 2.
        QTest::newRow("NaN: last point") << three << NaN << 2;
    }
    void nearest()
    {
        QFETCH(QList<QPointF>, points);
        QFETCH(double, x);
        QFETCH(int, index);
        QCOMPARE(nearestIndex(points, x), index);
    }

    void fftRange_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("lo");
        QTest::addColumn<double>("hi");
        // magnitudes 0, 10, 20, ... so M_k = 10 k
        QTest::newRow("0 points") << 0 << 0 << DBL_MAX << -DBL_MAX;
        // fftPointCount rows: 9 gives 0, 10 gives 1, 29 gives 2, 30 gives 3 and 59 gives 5, one
        // drawn point per full ten inputs.
        QTest::newRow("9 points") << 9 << 0 << DBL_MAX << -DBL_MAX;
        QTest::newRow("10 points: drawn, empty range") << 10 << 1 << DBL_MAX << -DBL_MAX;
        QTest::newRow("29 points") << 29 << 2 << DBL_MAX << -DBL_MAX;
        // The expected ranges cover M_1 up to M_(count-2): 30 points (count 3) give M_1 = 10
        // alone, 59 points (count 5) give M_1..M_3 = 10..30, and a count below 3 gives the empty
        // range.
        QTest::newRow("30 points: one magnitude") << 30 << 3 << 10.0 << 10.0;
        QTest::newRow("59 points") << 59 << 5 << 10.0 << 30.0;
    }
    void fftRange()
    {
        QFETCH(int, n);
        QFETCH(int, count);
        QFETCH(double, lo);
        QFETCH(double, hi);
        QList<double> mag;
        for (int k = 0; k < n; ++k)
            mag.append(10.0 * k);
        QCOMPARE(fftPointCount(n), count);
        const Range r = fftYRange(mag.constData(), n);
        QCOMPARE(r.lo, lo);
        QCOMPARE(r.hi, hi);
        // A null magnitude array gives an unusable range for every n, including those that would
        // otherwise draw.
        QVERIFY(!fftYRange(nullptr, n).usable());
    }

    void status_data()
    {
        QTest::addColumn<double>("dMut");
        QTest::addColumn<double>("midx");
        QTest::addColumn<bool>("outOfRange");
        QTest::addColumn<bool>("noisy");
        QTest::addColumn<QString>("text");
        QTest::newRow("default spectrum")
            << 0.0 << 0.0 << false << false << QStringLiteral("dMut =  0.000e+00, Edge 0 [eV] :  ");
        QTest::newRow("an edge") << 1.0 << 8999.5 << false << false
                                 << QStringLiteral("dMut =  1.000e+00, Edge 8,999.5 [eV] :  ");
        // Set flags append their messages after the colon, separated by a space; -0.0123456 rounds
        // to -1.235e-02 and 12345.678 to 12,345.7.
        QTest::newRow("both flags") << -0.0123456 << 12345.678 << true << true
                                    << QStringLiteral("dMut = -1.235e-02, Edge 12,345.7 [eV] : "
                                                      "Out of Range midx Noizy to decide midx");
    }
    void status()
    {
        QFETCH(double, dMut);
        QFETCH(double, midx);
        QFETCH(bool, outOfRange);
        QFETCH(bool, noisy);
        QFETCH(QString, text);
        QCOMPARE(statusText(dMut, midx, outOfRange, noisy), text);
    }

    void fileNames_data()
    {
        QTest::addColumn<QString>("fname");
        QTest::addColumn<QList<int>>("box");
        QTest::addColumn<int>("others");
        QTest::addColumn<QStringList>("names"); // base, main, standard, others...
        // The names add "-x-y-wxh" from the box to the stem; main adds -T, standard adds -std, and
        // each other spectrum adds -otherN counting from 0.
        QTest::newRow("box 120,45,2x3") << "/data/a.dat" << QList<int> { 120, 45, 2, 3 } << 0
                                        << QStringList { "/data/a-120-45-2x3.dat", "/data/a-120-45-2x3-T.dat",
                                               "/data/a-120-45-2x3-std.dat" };
        QTest::newRow("empty box, three others")
            << "/data/a.dat" << QList<int> { 0, 0, 0, 0 } << 3
            << QStringList { "/data/a-0-0-0x0.dat", "/data/a-0-0-0x0-T.dat", "/data/a-0-0-0x0-std.dat",
                   "/data/a-0-0-0x0-other0.dat", "/data/a-0-0-0x0-other1.dat", "/data/a-0-0-0x0-other2.dat" };
        // Only the last suffix is split off, so "s.x.txt" keeps "s.x" as its stem; the base name
        // keeps .txt while every derived name uses .dat.
        QTest::newRow("other suffix becomes dat")
            << "/data/s.x.txt" << QList<int> { 1, 2, 3, 4 } << 0
            << QStringList { "/data/s.x-1-2-3x4.txt", "/data/s.x-1-2-3x4-T.dat",
                   "/data/s.x-1-2-3x4-std.dat" };
    }
    void fileNames()
    {
        QFETCH(QString, fname);
        QFETCH(QList<int>, box);
        QFETCH(int, others);
        QFETCH(QStringList, names);
        const SaveNames n = saveNames(fname, box[0], box[1], box[2], box[3], others);
        QCOMPARE(QStringList({ n.base, n.main, n.standard }) + n.others, names);
    }
};

// QTEST_APPLESS_MAIN runs the tests without creating a QApplication.
QTEST_APPLESS_MAIN(TestXafsPlot)
#include "tst_xafsplot.moc"
