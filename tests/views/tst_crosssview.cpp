/*
 * Checks CrossSView, a widget that plots one profile of positions and values together with a
 * marker line. profilePixels and markerPixel are called with an explicit size, so the mapping can
 * be checked without showing the widget. grab() then renders the widget to find the marker colour
 * on screen. The cases cover horizontal and vertical orientation, shifted positions, and flat,
 * single-point or non-finite profiles.
 */
#include "crosssview.h"

#include <QImage>
#include <QTest>

namespace
{

const QColor Marker(192, 192, 0);

// Builds n points at positions 0 to n-1 with values spread evenly from lo to hi. A single point
// takes lo, which avoids dividing by zero.
Spectrum profileOf(int n, double lo, double hi)
{
    Spectrum s;
    for (int i = 0; i < n; ++i)
        s.append(i, n > 1 ? lo + (hi - lo) * i / (n - 1) : lo);
    return s;
}

bool allWhite(const QImage& img)
{
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y) != Qt::white)
                return false;
    return true;
}

} // namespace

class TestCrossSView final : public QObject
{
    Q_OBJECT

private slots:
    void constructorTurnsGesturesOff()
    {
        CrossSView v;
        QVERIFY(!v.zoomAllowed);
        QVERIFY(!v.panAllowed);
        QCOMPARE(v.vertical, 0);
        QCOMPARE(v.marker, 0);
    }

    void emptyProfileDrawsNothing()
    {
        CrossSView v;
        v.resize(60, 30);
        v.marker = 10;
        QVERIFY(allWhite(v.grab().toImage()));
    }

    void horizontalProfile()
    {
        CrossSView v;
        v.profile = profileOf(100, 5, 15);
        v.marker = 33;
        // Positions 0 to 99 span x 0 to 200, and the value runs from 5 at the bottom (y 50) to 15
        // at the top. Marker 33 lands at 33 / 99 * 200 = 66.7, truncated to 66.
        const QPolygon px = v.profilePixels(200, 50);
        QCOMPARE(px.size(), 100);
        QCOMPARE(px.first(), QPoint(0, 50));
        QCOMPARE(px.last(), QPoint(200, 0));
        QCOMPARE(v.markerPixel(200, 50), 66);

        v.resize(200, 50);
        const QImage img = v.grab().toImage();
        // The marker is drawn as a vertical line, so the same colour appears near the top and near
        // the bottom of column 66.
        QCOMPARE(img.pixelColor(66, 5), Marker);
        QCOMPARE(img.pixelColor(66, 45), Marker);
    }

    void verticalProfileRisesUpwards()
    {
        CrossSView v;
        v.vertical = 1;
        v.profile = profileOf(50, 0, 10); // highest position = top
        v.marker = 25;
        // In vertical mode the value runs along x and the position runs upward along y. Marker 25
        // gives 100 - 100 / 49 * 25 = 48.98, truncated to 48, drawn as a horizontal line.
        const QPolygon px = v.profilePixels(40, 100);
        QCOMPARE(px.first(), QPoint(0, 100));
        QCOMPARE(px.last(), QPoint(40, 0));
        QCOMPARE(v.markerPixel(40, 100), int(100 - 100.0 / 49 * 25));

        v.resize(40, 100);
        const QImage img = v.grab().toImage();
        QCOMPARE(img.pixelColor(20, v.markerPixel(40, 100)), Marker);
    }

    void shiftMovesPositionsNotTheMarker()
    {
        CrossSView v;
        v.profile = profileOf(11, 0, 1);
        v.profile.shiftOn = true;
        // The shift moves the positions to -5..5 while the marker keeps its value, so marker 0 now
        // sits mid-width at pixel 50.
        v.profile.shift = 5; // positions -5 ... 5
        v.marker = 0;
        QCOMPARE(v.markerPixel(100, 10), 50);
        QCOMPARE(v.profilePixels(100, 10).first(), QPoint(0, 10));
    }

    // Flat, single-point and non-finite profiles: a zero-extent range must not fail.
    void degenerateProfiles_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<double>("lo");
        QTest::addColumn<double>("hi");
        QTest::addRow("flat") << 20 << 3.0 << 3.0;
        QTest::addRow("single point") << 1 << 7.0 << 7.0;
        QTest::addRow("infinite value") << 5 << 0.0 << qInf();
        QTest::addRow("NaN value") << 5 << qQNaN() << 1.0;
    }
    void degenerateProfiles()
    {
        QFETCH(int, n);
        QFETCH(double, lo);
        QFETCH(double, hi);
        for (const int vertical : { 0, 1 }) {
            CrossSView v;
            v.vertical = vertical;
            v.resize(80, 40);
            v.profile = profileOf(n, lo, hi);
            v.marker = 2;
            const QPolygon px = v.profilePixels(80, 40);
            for (const QPoint& p : px) {
                // Points may lie one pixel outside the 80 by 40 area, in either orientation.
                QVERIFY(p.x() >= -1 && p.x() <= 81);
                QVERIFY(p.y() >= -1 && p.y() <= 41);
            }
            QVERIFY(!v.grab().isNull());
        }
    }
};

QTEST_MAIN(TestCrossSView)
#include "tst_crosssview.moc"
