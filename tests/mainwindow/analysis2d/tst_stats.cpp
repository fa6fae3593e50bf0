// The statistics window: its form, the Bins field, the signals that reach the main window, the
// limits dragged on the histogram, painting in the degenerate cases, and the value labels as
// painted.
#include "mapfixtures.h"
#include "stats.h"
#include "statsaxis.h"

#include <QSignalSpy>
#include <QTest>

#include <limits>

class TestStats final : public QObject
{
    Q_OBJECT

private slots:
    void form()
    {
        Stats s;
        QCOMPARE(s.windowTitle(), QStringLiteral("Statistics"));
        QCOMPARE(s.size(), QSize(926, 872));
        QCOMPARE(s.Bins->text(), QStringLiteral("100"));
        QCOMPARE(s.label_4->text(), QStringLiteral("Sigam"));
        QCOMPARE(s.ShowOverImage->text(), QStringLiteral("Show Over Image"));
        QCOMPARE(s.ShowStatsInSelectedArea->text(), QStringLiteral("Show Stats in Selected Area"));
        QVERIFY(!s.ShowOverImage->isChecked());
        for (QLineEdit* f :
            { s.X, s.Val, s.Num, s.Mean, s.Sigma, s.SelMean, s.SelSigma, s.SelMin, s.SelMax }) {
            QVERIFY2(f->isReadOnly(), qPrintable(f->objectName()));
            QCOMPARE(f->text(), QStringLiteral("0"));
            QCOMPARE(f->styleSheet(), QStringLiteral("background-color: rgb(255, 252, 200);"));
            QVERIFY(f->alignment() & Qt::AlignRight);
        }
        QVERIFY(!s.Bins->isReadOnly());
        QVERIFY(s.findChild<QFrame*>(QStringLiteral("frame_2")));
        QVERIFY(s.findChild<QFrame*>(QStringLiteral("frame")));
        QVERIFY(s.findChild<QFrame*>(QStringLiteral("line")));
    }

    void binsAndSetters()
    {
        Stats s;
        s.setBins(0);
        QCOMPARE(s.Bins->text(), QStringLiteral("0"));
        QCOMPARE(s.bins(), 100);
        s.setBins(12);
        QCOMPARE(s.bins(), 12);
        s.setBins(std::numeric_limits<int>::max());
        QCOMPARE(s.bins(), std::numeric_limits<int>::max()); // the calculation lowers it
        s.setCalcInSelectedRegion(true);
        QVERIFY(s.ShowStatsInSelectedArea->isChecked());
        QSignalSpy range(&s, &Stats::rangeSelected);
        s.setOverImage(true);
        QVERIFY(s.showOverImage());
        s.setOverImage(false);
        QCOMPARE(range.count(), 2); // either way
    }

    // The main window recalculates at every repaint and repaints at every rangeSelected: an
    // unchanged map must not signal again.
    void repaintCycleStops()
    {
        auto map = makeMap(4, 4, [](int x, int y) { return x + 4 * y; });
        const AnalyzeCond area = areaOf(4, 4, 0, 0, QRectF(0, 0, 4, 4));
        Stats s;
        QSignalSpy range(&s, &Stats::rangeSelected);
        s.calcStats(map.get(), area);
        QCOMPARE(range.count(), 1);
        s.calcStats(map.get(), area);
        s.calcStats(map.get(), area);
        QCOMPARE(range.count(), 1);
        map->setData(0, 0, 0, 0, -3);
        s.calcStats(map.get(), area);
        QCOMPARE(range.count(), 2);
        s.calcStats(nullptr, area);
        QCOMPARE(range.count(), 2);
        QCOMPARE(s.selLower(), 0.0); // the overlapping range clipped, not widened
        QCOMPARE(s.selUpper(), 15.0);
    }

    void pointedAt()
    {
        Stats s;
        s.pointedAt(1, 1); // no map yet
        auto map = makeMap(4, 4, [](int x, int y) { return x + 4 * y; });
        s.calcStats(map.get(), areaOf(4, 4, 0, 0, QRectF(0, 0, 4, 4)));
        s.resize(400, 300);
        for (double v : { 2.5, std::numeric_limits<double>::quiet_NaN(), 1e300, -1e300 }) {
            s.pointedAt(v, v);
            QVERIFY(!s.grab().isNull());
        }
        map.reset();
        s.pointedAt(1, 1); // the map is gone: nothing read
    }

    // Press near a limit grabs it, moves drag it (recalculating the range each time), release
    // puts the limits back in order.
    void dragLimits()
    {
        auto map = makeMap(11, 1, [](int x, int) { return x; });
        Stats s;
        s.resize(600, 400);
        s.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        s.calcStats(map.get(), areaOf(11, 1, 0, 0, QRectF(0, 0, 11, 1)));
        QVERIFY(!s.grab().isNull()); // lays out the plot area
        const ChCoord& c = s.DA->coord;
        const int lowX = toPixel(c.realToScreenX(0));
        const int y = s.DA->height() / 2;
        QSignalSpy range(&s, &Stats::rangeSelected);
        QTest::mousePress(s.DA, Qt::LeftButton, {}, QPoint(lowX + 3, y));
        const int to = toPixel(c.realToScreenX(12));
        QTest::mouseMove(s.DA, QPoint(to, y));
        QVERIFY(range.count() >= 1);
        QVERIFY(s.selLower() > 10); // past the upper limit
        QCOMPARE(s.stats().selCount, 0u);
        QTest::mouseRelease(s.DA, Qt::LeftButton, {}, QPoint(to, y));
        QCOMPARE(s.stats().limitLow, 10.0);
        QVERIFY(s.stats().limitHigh > 10);
        // A move without a grab changes nothing.
        const int before = int(range.count());
        QTest::mouseMove(s.DA, QPoint(lowX, y));
        QCOMPARE(range.count(), before);
    }

    // Fewer than 10 bins and values without spread still paint (and end).
    void degeneratePaints_data()
    {
        QTest::addColumn<double>("spread");
        QTest::addColumn<int>("bins");
        QTest::newRow("five bins") << 1.0 << 5;
        QTest::newRow("equal values") << 0.0 << 10;
        QTest::newRow("one bin") << 1.0 << 1;
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 3;
    }
    void degeneratePaints()
    {
        QFETCH(double, spread);
        QFETCH(int, bins);
        auto map = makeMap(3, 3, [spread](int x, int) { return x == 2 ? 5 + spread : 5; });
        Stats s;
        s.resize(500, 300);
        s.setBins(bins);
        s.calcStats(map.get(), areaOf(3, 3, 0, 0, QRectF(0, 0, 3, 3)));
        s.setCalcInSelectedRegion(true);
        QVERIFY(!s.grab().isNull());
        QCOMPARE(s.Num->text(), QStringLiteral("9"));
    }

    // The labels as painted: each where its box is, nothing below the ticks outside the boxes,
    // and nothing at the view's lower or right edge, where a label running out would be cut.
    void labelsPainted_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::newRow("designed size") << QSize(926, 872) << -106.7 << 110.8;
        QTest::newRow("designed size, two points") << QSize(926, 872) << 13.1234 << 13.9876;
        QTest::newRow("wide and flat") << QSize(1366, 300) << -106.7 << 110.8;
        QTest::newRow("short") << QSize(926, 400) << -106.7 << 110.8;
    }
    void labelsPainted()
    {
        QFETCH(QSize, window);
        QFETCH(double, low);
        QFETCH(double, high);
        auto map = makeMap(2, 1, [=](int x, int) { return x == 0 ? low : high; });
        Stats s;
        s.resize(window);
        s.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        s.calcStats(map.get(), areaOf(2, 1, 0, 0, QRectF(0, 0, 2, 1)));
        const QImage shot = s.DA->grab().toImage();
        const QList<StatsTickLabel> labels = statsTickLabels(s.stats(), s.DA->coord, s.DA->size());
        QCOMPARE(labels.size(), 11);
        const auto ink = [&shot](int x, int y) { return shot.pixel(x, y) != qRgb(255, 255, 255); };
        QList<int> inkInBox(labels.size(), 0);
        const int belowTicks = toPixel(s.DA->coord.plotArea.y0) + StatsTickLabel::TickLength + 1;
        for (int y = belowTicks; y < shot.height(); y++) {
            for (int x = 0; x < shot.width(); x++) {
                if (!ink(x, y))
                    continue;
                const QString where = QStringLiteral("(%1, %2) in %3 x %4")
                                          .arg(x)
                                          .arg(y)
                                          .arg(shot.width())
                                          .arg(shot.height());
                QVERIFY2(y < shot.height() - 1 && x < shot.width() - 1, qPrintable(where));
                int in = -1;
                for (int i = 0; i < labels.size() && in < 0; i++)
                    if (labels[i].onScreen().adjusted(-1, -1, 1, 1).contains(QPointF(x + 0.5, y + 0.5)))
                        in = i;
                QVERIFY2(in >= 0, qPrintable(where));
                inkInBox[in]++;
            }
        }
        for (int i = 0; i < labels.size(); i++)
            QVERIFY2(inkInBox[i] > 0, qPrintable(labels[i].text));
    }
};

QTEST_MAIN(TestStats)
#include "tst_stats.moc"
