/*
 * Tests Spectrum, a list of (x, y) points with running bounds. It covers linear reading by yAt,
 * including extrapolation outside the points, an optional shift added to the read x, and smoothing
 * with half-width h into smoothedY, read back by smoothedYAt. It also covers a hinted reader
 * yAtFrom, the order check ascending, and smoothAscending, which does the smoothing and the order
 * check in one pass. The checks pin down which state clear keeps, that updateBounds agrees with
 * appending, and that copies are independent.
 */
#include "spectrum.h"

#include <QTest>

#include <cmath>

namespace
{
// Appends the points in the given order without sorting, so the bounds grow with each append.
Spectrum make(std::initializer_list<QPointF> pts)
{
    Spectrum s;
    for (const QPointF& p : pts)
        s.append(p.x(), p.y());
    return s;
}
} // namespace

class TestSpectrum final : public QObject
{
    Q_OBJECT

private slots:
    void interpolateFreeFunction()
    {
        // For points (1,10) and (2,20), x 1.5 gives 15 and x 3 lies beyond them and extrapolates
        // to 30. With two equal x values, (2,4) and (2,8), the mean 6 comes back whatever x is.
        QCOMPARE(linearInterpolate(1.5, 1, 10, 2, 20), 15.0);
        QCOMPARE(linearInterpolate(3, 1, 10, 2, 20), 30.0);
        QCOMPARE(linearInterpolate(7, 2, 4, 2, 8), 6.0);
    }

    void readAt_data()
    {
        QTest::addColumn<Spectrum>("s");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        const Spectrum three = make({ { 0, 0 }, { 1, 10 }, { 3, 30 }, { 4, 20 } });
        // An empty spectrum reads 0, and a single point gives its own y at any x.
        QTest::newRow("empty") << Spectrum() << 5.0 << 0.0;
        QTest::newRow("single point") << make({ { 2, 7 } }) << -100.0 << 7.0;
        QTest::newRow("two points inside") << make({ { 0, 0 }, { 2, 4 } }) << 1.0 << 2.0;
        // Outside the points the end segment is extended: (0,0)–(1,10) has slope 10, so -1 gives
        // -10. (3,30)–(4,20) has slope -10, so 5 gives 10.
        QTest::newRow("below first extrapolates") << three << -1.0 << -10.0;
        QTest::newRow("above last extrapolates") << three << 5.0 << 10.0;
        QTest::newRow("at a point") << three << 3.0 << 30.0;
        QTest::newRow("at the last point") << three << 4.0 << 20.0;
        // 2 lies on the segment (1,10)–(3,30), giving 20.
        QTest::newRow("inside a segment") << three << 2.0 << 20.0;
        // Two points at the same x give the mean (2 + 6) / 2 = 4 at any x.
        QTest::newRow("equal x gives mean") << make({ { 1, 2 }, { 1, 6 } }) << 9.0 << 4.0;
    }
    void readAt()
    {
        QFETCH(Spectrum, s);
        QFETCH(double, x);
        QFETCH(double, y);
        QCOMPARE(s.yAt(x), y);
    }

    void shiftMovesReadingButNotBounds()
    {
        Spectrum s = make({ { 100, 1 }, { 110, 2 } });
        s.shiftOn = true;
        // With shift 2 the reading happens at x + 2: 98 reads the point at 100, giving 1, and 103
        // reads 105, halfway to 110, giving 1.5.
        s.shift = 2;
        QCOMPARE(s.yAt(98), 1.0);
        QCOMPARE(s.yAt(103), 1.5);
        // The stored bounds stay those of the unshifted points.
        QCOMPARE(s.xmin, 100.0);
        QCOMPARE(s.xmax, 110.0);
    }

    void boundsAndClear()
    {
        Spectrum s = make({ { 3, 5 }, { 1, 3 }, { 2, 7 } });
        QCOMPARE(s.ymin, 3.0);
        QCOMPARE(s.ymax, 7.0);
        QCOMPARE(s.xmin, 1.0);
        QCOMPARE(s.xmax, 3.0);
        // smooth(0) fills smoothedY with three values before clear.
        s.smooth(0);
        s.shiftOn = true;
        s.clear();
        // clear empties the points and resets the bounds, but smoothedY keeps its three values and
        // shiftOn stays set.
        QCOMPARE(s.count(), 0);
        QCOMPARE(s.xmin, 1e300);
        QCOMPARE(s.ymin, 1e300);
        QCOMPARE(s.xmax, -1e300);
        QCOMPARE(s.ymax, -1e300);
        QCOMPARE(s.smoothedY.size(), 3);
        QVERIFY(s.shiftOn);
    }

    void smoothing_data()
    {
        QTest::addColumn<int>("h");
        QTest::addColumn<QList<double>>("ys");
        QTest::addColumn<QList<double>>("expected");
        // With h 2 the window is up to five points, cut at the ends. Index 0 averages 1, 2 and 3
        // to 2, and index 1 averages 1 to 4 to 2.5.
        QTest::newRow("h 2 on five") << 2 << QList<double> { 1, 2, 3, 4, 5 }
                                     << QList<double> { 2, 2.5, 3, 3.5, 4 };
        QTest::newRow("h 0 copies") << 0 << QList<double> { 4, 1, 9 } << QList<double> { 4, 1, 9 };
        // Every window covers the whole curve, so each value is (1 + 2 + 6) / 3 = 3.
        QTest::newRow("window wider than curve")
            << 5 << QList<double> { 1, 2, 6 } << QList<double> { 3, 3, 3 };
        QTest::newRow("empty") << 2 << QList<double> {} << QList<double> {};
        QTest::newRow("h 2 on three") << 2 << QList<double> { 1, 2, 6 } << QList<double> { 3, 3, 3 };
        QTest::newRow("h 2 on eight")
            << 2 << QList<double> { 0, 0, 0, 0, 5, 5, 5, 5 } << QList<double> { 0, 0, 1, 2, 3, 4, 5, 5 };
        QTest::newRow("h 3 on seven") << 3 << QList<double> { 7, 0, 0, 0, 0, 0, 7 }
                                      << QList<double> { 1.75, 1.4, 7.0 / 6, 2, 7.0 / 6, 1.4, 1.75 };
    }
    void smoothing()
    {
        QFETCH(int, h);
        QFETCH(QList<double>, ys);
        QFETCH(QList<double>, expected);
        Spectrum s;
        for (int i = 0; i < ys.size(); i++)
            s.append(i, ys[i]);
        s.smooth(h);
        QCOMPARE(s.smoothedY.size(), expected.size());
        for (int i = 0; i < expected.size(); i++)
            QVERIFY(std::fabs(s.smoothedY[i] - expected[i]) < 1e-12);
    }

    void smoothedReading()
    {
        Spectrum s = make({ { 0, 1 }, { 1, 2 }, { 2, 3 }, { 3, 4 }, { 4, 5 } });
        // Stale smoothed values are never read past their end.
        QCOMPARE(s.smoothedYAt(1.5), 2.5);
        s.smooth(2);
        // After smooth(2), smoothedY is {2, 2.5, 3, 3.5, 4}, and halfway between 2.5 and 3 is
        // 2.75.
        QCOMPARE(s.smoothedYAt(1.5), 2.75);
        QCOMPARE(s.smoothedYAt(0), 2.0);
        s.append(5, 6);
        // The appended sixth point has no smoothed value, and reading at it gives its raw y, 6.
        QCOMPARE(s.smoothedYAt(5), 6.0);
        Spectrum one = make({ { 3, 8 } });
        one.smooth(2);
        // A single smoothed point reads its own value at any x.
        QCOMPARE(one.smoothedYAt(0), 8.0);
    }

    void hintedReadsMatchBisection()
    {
        // Two points share x 1, which ascending() still accepts, and the 0.5 shift moves every
        // read.
        Spectrum s = make({ { 0, 1 }, { 1, 3 }, { 1, 5 }, { 2, 4 }, { 4, 8 }, { 7, 2 }, { 8, 0 } });
        s.shiftOn = true;
        s.shift = 0.5;
        QVERIFY(s.ascending());
        // Rising reads, reads that go back, and reads outside the curve: all as yAt gives.
        const double xs[] = { -3, -0.5, 0.2, 0.5, 0.7, 1.5, 3.1, 3.5, 6.9, 7.5, 7.6, 12, 0.1, 5, 2.2, 2.2 };
        // A hint of -1 starts with no known position. The same hint is then carried through rising
        // reads, reads that go back, and a repeated read at 2.2.
        int hint = -1;
        for (double x : xs)
            QCOMPARE(s.yAtFrom(x, hint), s.yAt(x));
        // An empty spectrum reads 0 even with a hint left over from the other spectrum.
        QCOMPARE(Spectrum().yAtFrom(1, hint), 0.0);
    }

    void ordering_data()
    {
        QTest::addColumn<QList<double>>("xs");
        QTest::addColumn<bool>("ascending");
        // Equal neighbours keep the order, while any NaN breaks it.
        QTest::newRow("empty") << QList<double> {} << true;
        QTest::newRow("rising with a repeat") << QList<double> { 1, 2, 2, 3 } << true;
        QTest::newRow("one step down") << QList<double> { 1, 3, 2, 4 } << false;
        QTest::newRow("NaN inside") << QList<double> { 1, std::nan(""), 3 } << false;
    }
    void ordering()
    {
        QFETCH(QList<double>, xs);
        QFETCH(bool, ascending);
        Spectrum s;
        for (double x : xs)
            s.append(x, x);
        QCOMPARE(s.ascending(), ascending);
    }

    void smoothingWithOrder()
    {
        // One pass smooths and tests the order: a step down or a NaN energy anywhere, the
        // ends included, answers as ascending() does, and the smoothed values are smooth()'s.
        for (int h : { 1, 2 }) {
            for (int n = 0; n <= 9; n++) {
                // at runs up to n, and at == n places no bad value because i never reaches n. The
                // clean x values i + 0.5*(i % 3) are 0, 1.5, 3, 3, 4.5, 6, and so on, which never
                // go down. A -1 at index 0 stays in order, while a NaN anywhere does not, so both
                // answers are tested.
                for (int at = 0; at <= n; at++) {
                    for (double bad : { -1.0, std::nan("") }) {
                        Spectrum s;
                        for (int i = 0; i < n; i++)
                            s.append(i == at ? bad : i + 0.5 * (i % 3), std::sin(i + 1.0));
                        s.shiftOn = true;
                        s.shift = 0.25;
                        // The copy is smoothed on its own with smooth(), giving the reference
                        // values for smoothAscending.
                        Spectrum alone = s;
                        alone.smooth(h);
                        const QString row = QStringLiteral("h %1 n %2 at %3").arg(h).arg(n).arg(at);
                        QVERIFY2(s.smoothAscending(h) == s.ascending(), qPrintable(row));
                        QVERIFY2(s.smoothedY == alone.smoothedY, qPrintable(row));
                    }
                }
            }
        }
    }

    void longScansSmoothAsShortOnes()
    {
        // Past the sizes a scan usually has, the five-point window keeps its sums in the same
        // order and still finds a step down anywhere, the last steps included.
        for (int n : { 1024, 1025, 1500 }) {
            // -1 means no step down. 1100 % n puts the step at 76 for n 1024, 75 for 1025 and 1100
            // for 1500, and n - 1 puts it on the last point.
            for (int at : { -1, 1100 % n, n - 1 }) {
                Spectrum s;
                for (int i = 0; i < n; i++)
                    s.append(i == at ? -5.0 : i * 0.5, std::sin(0.37 * i) + 1e-3 * i);
                const QString row = QStringLiteral("n %1 step down at %2").arg(n).arg(at);
                QVERIFY2(s.smoothAscending(2) == (at < 0), qPrintable(row));
                const QPointF* p = s.points.constData();
                for (int j = 2; j < n - 2; j++) {
                    // The expected sum is built strictly left to right, so the exact == comparison
                    // holds only if the sums are added in this same order.
                    const double window
                        = ((((p[j - 2].y() + p[j - 1].y()) + p[j].y()) + p[j + 1].y()) + p[j + 2].y()) / 5;
                    QVERIFY2(s.smoothedY[j] == window, qPrintable(row + QStringLiteral(" point %1").arg(j)));
                }
                // The last point's window is cut to its two left neighbours and itself, added in
                // the same order.
                QCOMPARE(s.smoothedY[n - 1], ((p[n - 3].y() + p[n - 2].y()) + p[n - 1].y()) / 3);
            }
        }
    }

    void boundsFromPoints()
    {
        // updateBounds leaves what appending every point leaves, NaN skipped.
        const QList<QPointF> pts = { { 3, -1 }, { std::nan(""), 9 }, { -2, std::nan("") }, { 5, 4 }, { 0, 2 },
            { 1, 1 }, { 4, -6 } };
        // Every prefix from 0 to 7 points is tried, so a NaN x at index 1 and a NaN y at index 2
        // each enter at their own step.
        for (int n = 0; n <= pts.size(); n++) {
            Spectrum appended;
            for (int i = 0; i < n; i++)
                appended.append(pts[i].x(), pts[i].y());
            Spectrum s;
            // Setting points directly bypasses append, so the bounds are correct only after
            // updateBounds.
            s.points = pts.mid(0, n);
            s.updateBounds();
            QCOMPARE(s.xmin, appended.xmin);
            QCOMPARE(s.ymin, appended.ymin);
            QCOMPARE(s.xmax, appended.xmax);
            QCOMPARE(s.ymax, appended.ymax);
        }
    }

    void copyIsIndependent()
    {
        Spectrum a = make({ { 0, 1 }, { 1, 2 } });
        Spectrum b = a;
        // Appending to the copy must change neither a's count nor its ymax.
        b.append(2, 9);
        QCOMPARE(a.count(), 2);
        QCOMPARE(a.ymax, 2.0);
        QCOMPARE(b.ymax, 9.0);
    }
};

QTEST_APPLESS_MAIN(TestSpectrum)
#include "tst_spectrum.moc"
