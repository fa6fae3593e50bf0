#include "colorbar.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>
#include <cmath>
#include <functional>
#include <memory>

// A change of what the strip shows.
using BarChange = std::function<void(ColorBar&)>;
Q_DECLARE_METATYPE(BarChange)

namespace
{

const QColor LimitLine(0, 192, 255);

void sendMouse(QWidget* w, QEvent::Type type, int y, Qt::MouseButton button = Qt::LeftButton)
{
    const QPointF pos(5, y);
    const Qt::MouseButtons buttons
        = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    const Qt::MouseButton b = type == QEvent::MouseMove ? Qt::NoButton : button;
    QMouseEvent e(type, pos, w->mapToGlobal(pos), b, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

int rowsOfColour(const QImage& img, const QColor& c)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        n += img.pixelColor(0, y) == c;
    return n;
}

// Pixels of the strip's area that are neither the gradient colour of their row nor a limit
// line: the labels (drawn antialiased, so not in the exact pen colour).
int labelPixels(const ColorBar& bar, const QRect& area)
{
    const QImage img = bar.pixmap.toImage();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const QColor gradient = bar.colorOfValue(double(599 - y) / 600);
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            n += c != gradient && c != LimitLine;
        }
    }
    return n;
}

} // namespace

class TestColorBar final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initColorTables(); }

    // A new bar shows the whole grey table, 1 at the top and 0 at the bottom; the upper limit
    // line lies on row 0 and the lower one on row 600, outside the strip.
    void newBarPaintsTheWholeScale()
    {
        ColorBar bar;
        QCOMPARE(bar.format(), FormatGrey);
        QCOMPARE(bar.pixmap.size(), QSize(20, 600));
        const QImage img = bar.pixmap.toImage();
        QCOMPARE(img.pixelColor(0, 0), LimitLine);
        QCOMPARE(img.pixelColor(0, 599), QColor(0, 0, 0));
        QCOMPARE(img.pixelColor(0, 300), QColor(GreyLut[127], GreyLut[127], GreyLut[127]));
        QCOMPARE(img.pixelColor(0, 1), QColor(GreyLut[255], GreyLut[255], GreyLut[255]));
        QCOMPARE(rowsOfColour(img, LimitLine), 1);
        // Labels near both ends, none in the middle while nothing is dragged.
        QVERIFY(labelPixels(bar, QRect(0, 0, 20, 110)) > 10);
        QVERIFY(labelPixels(bar, QRect(0, 490, 20, 110)) > 10);
        QCOMPARE(labelPixels(bar, QRect(0, 150, 20, 300)), 0);
    }

    // Press near the lower limit, drag to half height: the lower limit becomes 0.5 and its
    // line moves to the middle row of the strip, whatever the widget's height.
    void dragMovesTheNearerLimit()
    {
        ColorBar bar;
        bar.resize(20, 300);
        QSignalSpy updating(&bar, &ColorBar::cBarUpdating);
        QSignalSpy updated(&bar, &ColorBar::cBarUpdated);

        sendMouse(&bar, QEvent::MouseButtonPress, 290);
        QVERIFY(bar.dragging);
        QCOMPARE(bar.grabbed, ColorBar::Lower);
        sendMouse(&bar, QEvent::MouseMove, 150);
        QCOMPARE(bar.lowerLimit(), 0.5);
        QCOMPARE(bar.upperLimit(), 1.0);
        QCOMPARE(updating.count(), 1);
        QCOMPARE(updated.count(), 0);

        QImage img = bar.pixmap.toImage();
        QCOMPARE(img.pixelColor(0, 300), LimitLine);
        QCOMPARE(img.pixelColor(0, 450), QColor(0, 0, 0)); // below the lower limit: first colour
        QVERIFY(labelPixels(bar, QRect(0, 301, 20, 50)) > 10);

        // The widget shows the strip stretched: the line sits at mid height.
        const QImage shown = bar.grab().toImage();
        QCOMPARE(shown.height(), 300);
        QCOMPARE(shown.pixelColor(0, 150), LimitLine);

        sendMouse(&bar, QEvent::MouseButtonRelease, 150);
        QCOMPARE(updated.count(), 1);
        QVERIFY(!bar.dragging);

        // A later press near the top grabs the upper limit.
        sendMouse(&bar, QEvent::MouseButtonPress, 30);
        QCOMPARE(bar.grabbed, ColorBar::Upper);
        sendMouse(&bar, QEvent::MouseMove, 75);
        QCOMPARE(bar.upperLimit(), 0.75);
        QCOMPARE(bar.lowerLimit(), 0.5);
    }

    void pressMidwayGrabsNothing()
    {
        ColorBar bar;
        bar.resize(20, 300);
        QSignalSpy updating(&bar, &ColorBar::cBarUpdating);
        QSignalSpy updated(&bar, &ColorBar::cBarUpdated);
        sendMouse(&bar, QEvent::MouseButtonPress, 150);
        QVERIFY(!bar.dragging);
        sendMouse(&bar, QEvent::MouseMove, 100);
        sendMouse(&bar, QEvent::MouseMove, 20);
        QCOMPARE(bar.lowerLimit(), 0.0);
        QCOMPARE(bar.upperLimit(), 1.0);
        QCOMPARE(updating.count(), 2);
        sendMouse(&bar, QEvent::MouseButtonRelease, 20);
        QCOMPARE(updated.count(), 1);

        // Moves without a button do nothing.
        sendMouse(&bar, QEvent::MouseMove, 60);
        QCOMPARE(updating.count(), 2);
    }

    // Limits are not clamped and may pass each other; the colours stay well defined.
    void limitsDraggedPastEachOther()
    {
        ColorBar bar;
        bar.resize(20, 100);
        sendMouse(&bar, QEvent::MouseButtonPress, 95);
        sendMouse(&bar, QEvent::MouseMove, -20); // beyond the top edge
        QCOMPARE(bar.lowerLimit(), 1.2);
        sendMouse(&bar, QEvent::MouseButtonRelease, -20);
        for (double t : { 0.0, 0.5, 1.0 })
            QCOMPARE(bar.colorOfValue(t), QColor(255, 255, 255));
        QCOMPARE(bar.pixmap.toImage().pixelColor(0, 599), QColor(255, 255, 255));

        bar.setLimits(0.8, 0.2); // crossed inside the range: the table runs backwards
        QCOMPARE(bar.colorOfValue(0.1), QColor(255, 255, 255));
        QCOMPARE(bar.colorOfValue(0.9), QColor(0, 0, 0));
        bar.setLimits(0.4, 0.4);
        QCOMPARE(bar.colorOfValue(0.4), QColor(0, 0, 0));
        QCOMPARE(bar.colorOfValue(0.41), QColor(255, 255, 255));
    }

    void writePixelThroughTheBar()
    {
        ColorBar bar;
        bar.setLimits(0.25, 0.75);
        unsigned char out[4] = { 9, 9, 9, 9 };
        QCOMPARE(bar.writePixel(0.5, out), out + 1);
        QCOMPARE(out[0], GreyLut[128]);
        QCOMPARE(bar.colorOfValue(0.5), QColor(GreyLut[128], GreyLut[128], GreyLut[128]));
        QCOMPARE(bar.writePixel(std::nan(""), out), out + 1);
        QCOMPARE(out[0], GreyLut[0]);

        bar.setFormat(FormatHeat);
        QCOMPARE(bar.writePixel(0.5, out), out + 3);
        QCOMPARE(QColor(out[0], out[1], out[2]), bar.colorOfValue(0.5));
        QCOMPARE(out[3], 9);
    }

    void colourAtHeight()
    {
        ColorBar bar;
        bar.resize(20, 200);
        QColor c;
        QVERIFY(QMetaObject::invokeMethod(&bar, "colorOfH", Q_RETURN_ARG(QColor, c), Q_ARG(int, 100)));
        QCOMPARE(c, bar.colorOfValue(0.5));
        QVERIFY(QMetaObject::invokeMethod(&bar, "colorOfH", Q_RETURN_ARG(QColor, c), Q_ARG(int, 900)));
        QCOMPARE(c, QColor(255, 255, 255));
        QVERIFY(QMetaObject::invokeMethod(&bar, "colorOfH", Q_RETURN_ARG(QColor, c), Q_ARG(int, -50)));
        QCOMPARE(c, QColor(0, 0, 0));
    }

    // The value range shows in the labels after paintCBar; a heat bar paints the heat table.
    void valueRangeAndHeatTable()
    {
        ColorBar bar;
        const QImage before = bar.pixmap.toImage();
        bar.setValueRange(-12.5, 3000);
        bar.paintCBar();
        QVERIFY(bar.pixmap.toImage() != before);

        bar.setFormat(FormatHeat);
        bar.paintCBar();
        const QImage img = bar.pixmap.toImage();
        QCOMPARE(img.pixelColor(0, 599), QColor(HeatLut[0][0], HeatLut[0][1], HeatLut[0][2]));
        QCOMPARE(img.pixelColor(0, 300), bar.colorOfValue(299.0 / 600));
    }

    // The image view asks for the strip at every paint: the same mapping and labels keep it
    // (no repaint of the bar either), while any change of what it shows redraws it.
    void stripRedrawnOnlyWhenItChanges_data()
    {
        QTest::addColumn<BarChange>("change");
        QTest::newRow("value range") << BarChange([](ColorBar& b) { b.setValueRange(0, 7); });
        QTest::newRow("limits") << BarChange([](ColorBar& b) { b.setLimits(0.25, 0.75); });
        QTest::newRow("format") << BarChange([](ColorBar& b) { b.setFormat(FormatHeat); });
        QTest::newRow("drag") << BarChange([](ColorBar& b) { b.dragging = true; });
    }
    void stripRedrawnOnlyWhenItChanges()
    {
        QFETCH(BarChange, change);
        ColorBar bar;
        bar.resize(20, 300);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        int paints = 0;
        connect(&bar, &DispA::drawImage1, this, [&] { ++paints; });
        bar.setValueRange(-3, 5);
        bar.paintCBar();
        QTRY_COMPARE(paints, 1);
        const QImage before = bar.pixmap.toImage();
        bar.paintCBar();
        QTest::qWait(20);
        QCOMPARE(paints, 1);

        change(bar);
        bar.paintCBar();
        QTRY_COMPARE(paints, 2);
        QVERIFY(bar.pixmap.toImage() != before);
    }

    // A zero-height bar (collapsed in a layout) must not turn presses into NaN limits.
    void zeroHeightIgnoresDrags()
    {
        ColorBar bar;
        bar.resize(20, 0);
        sendMouse(&bar, QEvent::MouseButtonPress, 0);
        sendMouse(&bar, QEvent::MouseMove, 0);
        QCOMPARE(bar.lowerLimit(), 0.0);
        QCOMPARE(bar.upperLimit(), 1.0);
        QColor c;
        QVERIFY(QMetaObject::invokeMethod(&bar, "colorOfH", Q_RETURN_ARG(QColor, c), Q_ARG(int, 3)));
        QCOMPARE(c, QColor(0, 0, 0));
    }

    void processWideBarIsReleasedWithTheWidget()
    {
        auto bar = std::make_unique<ColorBar>();
        theColorBar = bar.get();
        QCOMPARE(theColorBar->format(), FormatGrey);
        bar.reset();
        QCOMPARE(theColorBar.get(), nullptr);
    }

    // A loader thread reads theColorBar while the GUI thread points it at new bars, resets it and
    // destroys the bars: every read gives one whole mapping, a bar's or the default, and never
    // touches a destroyed bar.
    void loaderReadsWhileTheBarIsResetAndDestroyed()
    {
        std::atomic<bool> done { false };
        std::atomic<int> reads { 0 };
        std::atomic<int> mixed { 0 };
        std::unique_ptr<QThread> loader(QThread::create([&] {
            while (!done.load()) {
                const ColorMapping::Snapshot s = theColorBar.snapshot();
                const bool whole = (s.format == FormatGrey && s.lowerLimit == 0.0 && s.upperLimit == 1.0)
                    || (s.format == FormatHeat && s.lowerLimit == 0.25 && s.upperLimit == 0.75);
                if (!whole)
                    ++mixed;
                ++reads;
            }
        }));
        loader->start();
        for (int i = 0; i < 100; ++i) {
            auto bar = std::make_unique<ColorBar>();
            bar->setFormat(FormatHeat);
            bar->setLimits(0.25, 0.75);
            theColorBar = bar.get();
            const int seen = reads.load();
            while (reads.load() < seen + 2)
                QThread::yieldCurrentThread();
            if (i % 2)
                theColorBar = nullptr;
            bar.reset();
        }
        done = true;
        loader->wait();
        QCOMPARE(mixed.load(), 0);
        QVERIFY(theColorBar.get() == nullptr);
    }
};

QTEST_MAIN(TestColorBar)
#include "tst_colorbar.moc"
