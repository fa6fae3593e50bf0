/*
 * Checks a widget that shows an image through a view window, viewW, kept in image coordinates. The
 * window is fitted to the first image only, and resetView fits it again on request. A mouse wheel
 * zooms the window by a factor of 1.1, and zoomAllowed can switch that off. Mouse moves are sent
 * out as image coordinates through mouseMoved. Events are made by sendMove and sendWheel.
 */
#include "procdispa.h"
#include "viewevents.h"

#include <QSignalSpy>
#include <QTest>

class TestProcDispA final : public QObject
{
    Q_OBJECT

private slots:
    void setImageFitsOnlyTheFirstTime()
    {
        ProcDispA v;
        v.resize(256, 256);
        QImage a(512, 512, QImage::Format_RGB888);
        a.fill(Qt::red);
        // The first image fits the window to the whole image, so the 256 by 256 widget shows all
        // 512 by 512 pixels scaled down, and red is seen at both corners.
        v.setImage(&a);
        QCOMPARE(v.viewW, QRectF(0, 0, 512, 512));
        const QImage shown = v.grab().toImage();
        QCOMPARE(shown.pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(shown.pixelColor(255, 255), QColor(Qt::red));

        // A window set by hand before a later image arrives is kept: setImage fits only when it
        // has had no image before.
        v.viewW = QRectF(10, 10, 100, 100);
        QImage b(64, 64, QImage::Format_RGB888);
        v.setImage(&b);
        QCOMPARE(v.viewW, QRectF(10, 10, 100, 100));
        v.resetView();
        QCOMPARE(v.viewW, QRectF(0, 0, 64, 64));

        // A null image leaves the last window in place, so resetView still gives 64 by 64 and
        // painting still works.
        v.setImage(nullptr);
        v.resetView();
        QCOMPARE(v.viewW, QRectF(0, 0, 64, 64));
        QVERIFY(!v.grab().isNull());
    }

    void wheelZoomsAboutTheCursor()
    {
        ProcDispA v;
        v.resize(200, 100);
        QImage img(512, 512, QImage::Format_RGB888);
        v.setImage(&img);
        sendMove(&v, QPoint(100, 50));
        // One notch of 120 shrinks both extents by 1.1, from 512 to about 465.45. The cursor is at
        // the widget's centre, so the centre stays at 256, 256.
        sendWheel(&v, QPoint(100, 50), 120);
        QCOMPARE(v.viewW.width(), 512 / 1.1);
        QCOMPARE(v.viewW.height(), 512 / 1.1);
        QCOMPARE(v.viewW.center(), QPointF(256, 256));

        // No edge zones here: near the left edge both extents still change.
        sendMove(&v, QPoint(2, 50));
        // A notch of -120 grows the window by the same factor, back to exactly 512.
        sendWheel(&v, QPoint(2, 50), -120);
        QCOMPARE(v.viewW.width(), 512.0);
        QCOMPARE(v.viewW.height(), 512.0);

        // With zoom switched off, a wheel notch leaves the window unchanged.
        v.zoomAllowed = false;
        sendWheel(&v, QPoint(100, 50), 120);
        QCOMPARE(v.viewW.width(), 512.0);
    }

    void mouseMovedReportsImageCoordinates()
    {
        ProcDispA v;
        v.resize(100, 50);
        QSignalSpy spy(&v, &ProcDispA::mouseMoved);
        // With no image the window is empty, so every widget point maps to its origin.
        sendMove(&v, QPoint(40, 20)); // no image: the empty window's origin
        QCOMPARE(spy.takeFirst(), QVariantList({ 0.0, 0.0 }));

        QImage img(200, 100, QImage::Format_RGB888);
        v.setImage(&img);
        sendMove(&v, QPoint(40, 20), Qt::LeftButton); // with a button held too
        // The widget is 100 by 50 and the image 200 by 100, so each pixel counts twice: 40, 20
        // becomes 80, 40. A held button does not stop the report.
        QCOMPARE(spy.takeFirst(), QVariantList({ 80.0, 40.0 }));
    }
};

QTEST_MAIN(TestProcDispA)
#include "tst_procdispa.moc"
