/*
 * Tests the free functions behind a view window. fitViewWindow fits an image rectangle to a
 * widget's proportions, either showing the whole image or filling the widget. zoomViewWindow
 * scales a window about the cursor, with optional edge zones that zoom one extent only.
 * imagePointAt maps widget points into the image, and viewedPixels turns a window into whole
 * pixels. No widget is made, so the test runs without an application object.
 */
#include "viewwindow.h"

#include <QTest>

class TestViewWindow final : public QObject
{
    Q_OBJECT

private slots:
    void fit_data()
    {
        QTest::addColumn<QSizeF>("image");
        QTest::addColumn<QSizeF>("widget");
        QTest::addColumn<bool>("fill");
        QTest::addColumn<QRectF>("viewW");
        // Image 1000 by 500 in a square widget: the window widens to 1000 by 1000 and centres the
        // image vertically, so y = (500 - 1000) / 2 = -250.
        QTest::addRow("wide image, whole image visible")
            << QSizeF(1000, 500) << QSizeF(400, 400) << false << QRectF(0, -250, 1000, 1000);
        // Filling crops the image instead: a 500 by 500 window centred horizontally starts at x =
        // (1000 - 500) / 2 = 250.
        QTest::addRow("wide image, filling the widget")
            << QSizeF(1000, 500) << QSizeF(400, 400) << true << QRectF(250, 0, 500, 500);
        // Image 100 by 400 in a square widget: the window is 400 wide and starts at x = (100 -
        // 400) / 2 = -150.
        QTest::addRow("tall image") << QSizeF(100, 400) << QSizeF(200, 200) << false
                                    << QRectF(-150, 0, 400, 400);
        QTest::addRow("same proportions")
            << QSizeF(200, 100) << QSizeF(400, 200) << false << QRectF(0, 0, 200, 100);
        // A widget with no size gives the image's own rectangle rather than dividing by zero.
        QTest::addRow("empty widget shows the image")
            << QSizeF(64, 32) << QSizeF(0, 0) << false << QRectF(0, 0, 64, 32);
    }
    void fit()
    {
        QFETCH(QSizeF, image);
        QFETCH(QSizeF, widget);
        QFETCH(bool, fill);
        QFETCH(QRectF, viewW);
        QCOMPARE(fitViewWindow(image.width(), image.height(), widget.width(), widget.height(), fill), viewW);
    }

    void zoomKeepsThePointUnderTheCursor_data()
    {
        QTest::addColumn<QPointF>("cursor");
        QTest::addColumn<bool>("edgeZones");
        QTest::addColumn<QSizeF>("size");
        const double f = 1 / 1.1;
        // The widget is 400 wide, so a tenth is 40 pixels. x = 5 lies in the left tenth and y = 10
        // in the top tenth.
        QTest::addRow("centre") << QPointF(200, 200) << true << QSizeF(1000 * f, 1000 * f);
        QTest::addRow("left tenth: height only") << QPointF(5, 200) << true << QSizeF(1000, 1000 * f);
        QTest::addRow("right tenth: height only") << QPointF(395, 200) << true << QSizeF(1000, 1000 * f);
        QTest::addRow("top tenth: width only") << QPointF(200, 10) << true << QSizeF(1000 * f, 1000);
        QTest::addRow("no edge zones") << QPointF(5, 10) << false << QSizeF(1000 * f, 1000 * f);
    }
    void zoomKeepsThePointUnderTheCursor()
    {
        QFETCH(QPointF, cursor);
        QFETCH(bool, edgeZones);
        QFETCH(QSizeF, size);
        // The window that fit gives for a 1000 by 500 image in the 400 by 400 widget.
        const QRectF before(0, -250, 1000, 1000);
        const QRectF after = zoomViewWindow(before, cursor.x(), cursor.y(), 400, 400, 1 / 1.1, edgeZones);
        QCOMPARE(after.size(), size);
        // The image point under the cursor must be the same before and after the zoom, up to
        // rounding.
        const QPointF p0 = imagePointAt(before, cursor.x(), cursor.y(), 400, 400);
        const QPointF p1 = imagePointAt(after, cursor.x(), cursor.y(), 400, 400);
        QVERIFY(qAbs(p0.x() - p1.x()) < 1e-9);
        QVERIFY(qAbs(p0.y() - p1.y()) < 1e-9);
    }

    void viewedPixels_data()
    {
        QTest::addColumn<QRectF>("viewW");
        QTest::addColumn<QRect>("pixels");
        // Corners are truncated and the rectangle holds both ends: 1.7 + 3.5 = 5.2 gives right 5,
        // and 2.2 + 4.9 = 7.1 gives bottom 7.
        QTest::addRow("fractional corners truncate")
            << QRectF(1.7, 2.2, 3.5, 4.9) << QRect(QPoint(1, 2), QPoint(5, 7));
        // Truncation goes toward zero: -2.5 becomes -2, -0.5 becomes 0, right 1.5 becomes 1 and
        // bottom 2.5 becomes 2.
        QTest::addRow("negative origin truncates toward zero")
            << QRectF(-2.5, -0.5, 4, 3) << QRect(QPoint(-2, 0), QPoint(1, 2));
        // Huge extents are clamped to plus or minus 2 to the 29th, and NaN gives 0.
        QTest::addRow("absurd window stays representable")
            << QRectF(-1e300, 0, 2e300, qQNaN()) << QRect(QPoint(-(1 << 29), 0), QPoint(1 << 29, 0));
    }
    void viewedPixels()
    {
        QFETCH(QRectF, viewW);
        QFETCH(QRect, pixels);
        QCOMPARE(::viewedPixels(viewW), pixels);
    }

    void emptyWidgetMapsToTheOrigin()
    {
        // A widget with no size maps every point to the window's top-left corner.
        QCOMPARE(imagePointAt(QRectF(3, 4, 10, 10), 5, 5, 0, 0), QPointF(3, 4));
    }
};

QTEST_APPLESS_MAIN(TestViewWindow)
#include "tst_viewwindow.moc"
