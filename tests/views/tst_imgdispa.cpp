#include "analyzed2dres.h"
#include "colormapping.h"
#include "colortables.h"
#include "imgdispa.h"
#include "tiffdata.h"
#include "viewevents.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace
{

class CountingBar final : public ColorMapping
{
public:
    void paintCBar() override { ++paints; }
    int paints = 0;
};

// A float image whose pixel (x, y) holds x + y.
std::unique_ptr<TiffData> rampImage(int w, int h)
{
    auto d = std::make_unique<TiffData>();
    d->width = w;
    d->height = h;
    d->storage = TiffData::StorageFloat;
    for (int y = 0; y < h; ++y) {
        auto* row = new float[w];
        for (int x = 0; x < w; ++x)
            row[x] = float(x + y);
        d->rows.append(row);
    }
    d->min = 0;
    d->max = w + h - 2;
    return d;
}

} // namespace

class TestImgDispA final : public QObject
{
    Q_OBJECT

    CountingBar bar;

private slots:
    void initTestCase()
    {
        initColorTables();
        theColorBar = &bar;
    }
    void cleanupTestCase() { theColorBar = nullptr; }

    void firstImageFitsTheView()
    {
        ImgDispA v;
        v.resize(400, 400);
        auto img = rampImage(1000, 500);
        v.setTiffData(img.get());
        QVERIFY(img->image);
        QCOMPARE(v.currentImage(), img->image.get());
        QCOMPARE(v.viewW, QRectF(0, -250, 1000, 1000));

        v.setResetMax(true);
        v.resetImageViewWindow();
        QCOMPARE(v.viewW, QRectF(250, 0, 500, 500));

        // Later images keep the view window; a null image shows nothing.
        auto other = rampImage(20, 20);
        v.setTiffData(other.get());
        QCOMPARE(v.viewW, QRectF(250, 0, 500, 500));
        v.setTiffData(nullptr);
        QVERIFY(!v.currentImage());
        QVERIFY(v.copyViewedImage().isNull());
        v.resetImageViewWindow();
        QCOMPARE(v.viewW, QRectF(250, 0, 500, 500));
    }

    // The detector image rebuilds its display image when the colour bar moves; the view must
    // show the new one, never the freed old one.
    void followsRegeneratedDisplayImage()
    {
        ImgDispA v;
        v.resize(40, 40);
        auto img = rampImage(40, 40);
        img->colorBar = &bar;
        v.setTiffData(img.get());
        QImage first = v.grab().toImage();
        bar.setLimits(0.0, 0.5);
        img->genImg();
        QCOMPARE(v.currentImage(), img->image.get());
        const QImage second = v.grab().toImage();
        QVERIFY(first != second);
        QCOMPARE(v.copyViewedImage().pixelColor(39, 39), QColor(255, 255, 255));
        bar.setLimits(0.0, 1.0);
    }

    void selectionGestures()
    {
        ImgDispA v;
        v.resize(100, 100);
        auto img = rampImage(100, 100);
        v.setTiffData(img.get());
        QCOMPARE(v.viewW, QRectF(0, 0, 100, 100));
        QSignalSpy selectedSpy(&v, &ImgDispA::newAreaSelected);
        QSignalSpy clearedSpy(&v, &ImgDispA::mouseRPressed);

        // A drag that ends above and left of its start: normalised.
        drag(&v, QPoint(60, 70), QPoint(20, 30));
        QCOMPARE(selectedSpy.count(), 1);
        QVERIFY(v.selected);
        QVERIFY(!v.selecting);
        QCOMPARE(v.selectedArea, QRectF(20, 30, 40, 40));
        QVERIFY(v.inSelection(20, 70));
        QVERIFY(!v.inSelection(19, 50));

        // A click without movement: zero-size area at the click, old one kept, no signal.
        sendMouse(&v, QEvent::MouseButtonPress, QPoint(5, 6), Qt::LeftButton);
        sendMouse(&v, QEvent::MouseButtonRelease, QPoint(5, 6), Qt::LeftButton);
        QCOMPARE(selectedSpy.count(), 1);
        QCOMPARE(v.selectedArea, QRectF(5, 6, 0, 0));
        QCOMPARE(v.oldSelectedArea, QRectF(20, 30, 40, 40));
        QVERIFY(v.selected);
        v.recallOldSelectedArea();
        QCOMPARE(v.selectedArea, QRectF(20, 30, 40, 40));

        // Ctrl+drag also zooms into the area; a drag outside the image is kept as dragged.
        drag(&v, QPoint(10, 10), QPoint(150, -20), Qt::LeftButton, Qt::ControlModifier);
        QCOMPARE(v.selectedArea, QRectF(10, -20, 140, 30));
        QCOMPARE(v.viewW, v.selectedArea);

        // Right click clears.
        sendMouse(&v, QEvent::MouseButtonPress, QPoint(1, 1), Qt::RightButton);
        QCOMPARE(clearedSpy.count(), 1);
        QVERIFY(!v.selected);
        QCOMPARE(v.selectedArea, QRectF());
        QVERIFY(v.inSelection(-1000, 1000));
        v.setViewWAsSelectedArea(); // nothing selected: no change
        QCOMPARE(v.viewW, QRectF(10, -20, 140, 30));

        v.setSelectedArea(10, 20, 5, 30);
        QCOMPARE(v.selectedArea, QRectF(10, 20, -5, 10));
        QVERIFY(v.selected);
        v.setViewWAsSelectedArea();
        QCOMPARE(v.viewW, QRectF(10, 20, -5, 10));
    }

    void panAndHover()
    {
        ImgDispA v;
        v.resize(100, 100);
        auto img = rampImage(200, 200);
        v.setTiffData(img.get());
        QCOMPARE(v.viewW, QRectF(0, 0, 200, 200));
        QSignalSpy moved(&v, &ImgDispA::mouseMoved);
        sendMove(&v, QPoint(50, 25));
        QCOMPARE(moved.takeFirst(), QVariantList({ 100.0, 50.0 }));

        // Shift+drag: the image follows the mouse.
        sendMouse(&v, QEvent::MouseButtonPress, QPoint(50, 25), Qt::LeftButton, Qt::ShiftModifier);
        sendMove(&v, QPoint(40, 35), Qt::LeftButton, Qt::ShiftModifier);
        QCOMPARE(v.viewW, QRectF(20, -20, 200, 200));
        sendMouse(&v, QEvent::MouseButtonRelease, QPoint(40, 35), Qt::LeftButton, Qt::ShiftModifier);
        QCOMPARE(moved.count(), 0);
        QVERIFY(!v.selected);

        v.panAllowed = false;
        drag(&v, QPoint(10, 10), QPoint(90, 90), Qt::LeftButton, Qt::ShiftModifier);
        QCOMPARE(v.viewW, QRectF(20, -20, 200, 200));

        // A drag while no image is shown does nothing at all.
        v.setTiffData(nullptr);
        sendMouse(&v, QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton);
        sendMove(&v, QPoint(30, 30), Qt::LeftButton);
        QCOMPARE(v.selectedArea.size(), QSizeF(0, 0));
    }

    // A point placed by number is reported as itself, not as the image point of the widget
    // pixel holding it, which at a zoom that is no whole number lies below it.
    void placedPointIsReportedItself_data()
    {
        QTest::addColumn<int>("widgetSide");
        QTest::addColumn<int>("imageSide");
        QTest::newRow("2.7 widget pixels per image pixel") << 270 << 100;
        QTest::newRow("0.3 widget pixels per image pixel") << 90 << 300;
    }
    void placedPointIsReportedItself()
    {
        QFETCH(int, widgetSide);
        QFETCH(int, imageSide);
        ImgDispA v;
        v.resize(widgetSide, widgetSide);
        auto img = rampImage(imageSide, imageSide);
        v.setTiffData(img.get());
        QCOMPARE(v.viewW, QRectF(0, 0, imageSide, imageSide));
        (void)v.grab(); // a paint points the mapper at the view window
        QSignalSpy moved(&v, &ImgDispA::mouseMoved);
        for (const QPointF at : { QPointF(5, 7), QPointF(13, 2), QPointF(29, 31), QPointF(2.5, 0) }) {
            v.setRealMousePos(at.x(), at.y());
            QCOMPARE(moved.takeFirst(), QVariantList({ at.x(), at.y() }));
            // The pixel holding the point is recorded as for a mouse move.
            QCOMPARE(v.mouse.curPos,
                QPoint(int(at.x() * widgetSide / imageSide), int(at.y() * widgetSide / imageSide)));
            QVERIFY(!v.placedPoint());
        }
        // A real move reports the point of its own pixel again.
        sendMove(&v, QPoint(27, 9));
        QCOMPARE(
            moved.takeFirst(), QVariantList({ 27.0 / widgetSide * imageSide, 9.0 / widgetSide * imageSide }));
    }

    // While no picture is drawn (the image dropped, a map mode without its map) the holder's
    // marks are still placed through the view window, the same window the pointer's image
    // point comes from; the mapper does not keep the last picture's mapping.
    void holderMapsThroughTheWindowWithoutAPicture_data()
    {
        QTest::addColumn<bool>("overlay");
        QTest::newRow("image dropped") << false;
        QTest::newRow("overlay without a map") << true;
    }
    void holderMapsThroughTheWindowWithoutAPicture()
    {
        QFETCH(bool, overlay);
        ImgDispA v;
        v.resize(200, 100);
        auto img = rampImage(40, 30);
        v.setTiffData(img.get());
        v.viewW = QRectF(4.3, 3.1, 20, 15);
        (void)v.grab();
        if (overlay)
            v.setShowOverLayer(true);
        else
            v.setTiffData(nullptr);
        v.viewW = QRectF(6.3, 2.1, 16, 12);
        (void)v.grab();
        QVERIFY(!v.currentImage());
        sendMove(&v, QPoint(74, 61));
        const QPointF pt = v.imagePointAtCursor();
        QCOMPARE(pt, QPointF(6.3 + 74 / 200.0 * 16, 2.1 + 61 / 100.0 * 12));
        QCOMPARE(QPointF(v.coord.screenToRealX(74), v.coord.screenToRealY(61)), pt);
        QCOMPARE(QPointF(v.coord.realToScreenX(pt.x()), v.coord.realToScreenY(pt.y())), QPointF(74, 61));
    }

    void wheelZoomsWithEdgeZones()
    {
        ImgDispA v;
        v.resize(400, 400);
        auto img = rampImage(400, 400);
        v.setTiffData(img.get());
        sendMove(&v, QPoint(5, 200));
        sendWheel(&v, QPoint(5, 200), 120);
        QCOMPARE(v.viewW.width(), 400.0);
        QCOMPARE(v.viewW.height(), 400 / 1.1);
        v.viewW = QRectF(0, 0, 400, 400);
        sendMove(&v, QPoint(200, 200));
        sendWheel(&v, QPoint(200, 200), 120);
        QCOMPARE(v.viewW.size(), QSizeF(400 / 1.1, 400 / 1.1));
        QCOMPARE(v.viewW.center(), QPointF(200, 200));
        v.zoomAllowed = false;
        sendWheel(&v, QPoint(200, 200), -120);
        QCOMPARE(v.viewW.size(), QSizeF(400 / 1.1, 400 / 1.1));
    }

    // Pictures set in quick succession are painted at most once per refresh interval, and the
    // newest is painted once the interval has passed.
    void newPicturesWaitForTheRefreshInterval()
    {
        ImgDispA v;
        v.resize(40, 40);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        QList<const TiffData*> painted;
        QElapsedTimer sincePaint;
        PaintWatch watch(&v, [&] {
            painted.append(v.tiffData);
            sincePaint.start();
        });
        auto a = rampImage(40, 40);
        auto b = rampImage(30, 30);
        auto c = rampImage(20, 20);
        v.setTiffData(a.get()); // the first image, painted at once
        QTRY_VERIFY(!painted.isEmpty());
        painted.clear();
        v.setTiffData(b.get());
        QCoreApplication::processEvents();
        // A machine too busy to get here within the interval paints b at once, rightly.
        const bool withinInterval = sincePaint.elapsed() < ImgDispA::MinFrameIntervalMs;
        if (withinInterval)
            QVERIFY(painted.isEmpty());
        v.setTiffData(c.get());
        QTRY_COMPARE(painted.constLast(), c.get());
        if (withinInterval)
            QCOMPARE(painted.size(), 1);

        // Long after the last paint a new picture is painted at the next pass of the event loop.
        QTest::qWait(2 * ImgDispA::MinFrameIntervalMs);
        v.setTiffData(a.get());
        QCoreApplication::processEvents();
        QCOMPARE(painted.constLast(), a.get());
    }

    void overlayShowsTheMap()
    {
        ImgDispA v;
        v.resize(40, 40);
        auto img = rampImage(4, 4);
        v.setTiffData(img.get());
        v.setShowOverLayer(true);
        QVERIFY(!v.currentImage());
        QVERIFY(v.copyViewedImage().isNull());

        Analyzed2DRes map(QStringLiteral("m"));
        AnalyzeCond a;
        a.set(4, 4, 0, 0, QRectF(0, 0, 4, 4), -1, -1);
        map.setAnalyzeCond(a);
        map.setData(3, 3, 0, 0, 8.0);
        map.setData(0, 0, 0, 0, -2.0);
        v.map = &map;
        const QImage white = v.grab().toImage();
        QCOMPARE(white.pixelColor(39, 39), QColor(Qt::white)); // not rendered yet

        map.genImg();
        map.setScale(0, 4);
        map.fixedScale = true;
        const int paints = bar.paints;
        const QImage shown = v.grab().toImage();
        QCOMPARE(bar.paints, paints + 1);
        QCOMPARE(bar.valueMin(), 0.0);
        QCOMPARE(bar.valueMax(), 4.0);
        QCOMPARE(v.currentImage(), map.img());
        QCOMPARE(shown.pixelColor(39, 39), QColor(255, 255, 255));

        // The copy covers the window's whole pixels; those outside the map are zero.
        v.viewW = QRectF(2.5, 2.5, 2, 2);
        const QImage copy = v.copyViewedImage();
        QCOMPARE(copy.size(), QSize(3, 3));
        QCOMPARE(copy.pixelColor(1, 1), map.img()->pixelColor(3, 3));
        QCOMPARE(qGray(copy.pixel(2, 2)), 0);
    }
};

QTEST_MAIN(TestImgDispA)
#include "tst_imgdispa.moc"
