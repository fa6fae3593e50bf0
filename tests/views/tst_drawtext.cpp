/*
 * Qt Test suite for the text-drawing helpers. fittedPointSize scales a size measured at one font
 * size to a box. fittedTextSize and DrawText's drawText, drawRotatedText and column routines draw
 * at the fitted size, and DrawText also draws and hit-tests check boxes and tracks placed label
 * rectangles. Most checks render into white RGB32 images and either compare them pixel for pixel
 * with a reference drawn directly through QPainter or look at the bounding box of all ink. The
 * painter's font, pen and transformation are expected to come back as the caller left them.
 */
#include "drawtext.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QTest>

#include <limits>

namespace
{

// Every canvas starts white, so inkBounds can treat any other colour as drawn.
QImage whiteImage(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

// The smallest rectangle holding every non-white pixel.
QRect inkBounds(const QImage& img)
{
    // Uniting a null QRect with a pixel rectangle yields that pixel, so the result stays null only
    // when every pixel is white.
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != qRgb(255, 255, 255))
                r |= QRect(x, y, 1, 1);
    return r;
}

} // namespace

class TestDrawText final : public QObject
{
    Q_OBJECT

private slots:
    // The size is 10 times the smaller ratio of box to measured extent, cut to maxSize when that
    // is positive: 20 x 10 in 40 x 15 gives min(2, 1.5) times 10 = 15. A text measuring 0 x 0
    // gives 10. A zero-width box gives 0 even under a cap, and a NaN side gives 0.
    void fittedPointSize_data()
    {
        QTest::addColumn<QSizeF>("measured");
        QTest::addColumn<QSizeF>("box");
        QTest::addColumn<double>("maxSize");
        QTest::addColumn<double>("size");
        QTest::newRow("height limits") << QSizeF(20, 10) << QSizeF(40, 15) << 0.0 << 15.0;
        QTest::newRow("width limits") << QSizeF(20, 10) << QSizeF(30, 40) << 0.0 << 15.0;
        QTest::newRow("capped") << QSizeF(20, 10) << QSizeF(30, 40) << 12.0 << 12.0;
        QTest::newRow("cap above fit") << QSizeF(20, 10) << QSizeF(30, 40) << 20.0 << 15.0;
        QTest::newRow("negative cap ignored") << QSizeF(20, 10) << QSizeF(30, 40) << -1.0 << 15.0;
        QTest::newRow("empty text counts 1") << QSizeF(0, 0) << QSizeF(30, 40) << 0.0 << 10.0;
        QTest::newRow("zero-width box") << QSizeF(20, 10) << QSizeF(0, 40) << 0.0 << 0.0;
        QTest::newRow("zero box, capped") << QSizeF(20, 10) << QSizeF(0, 0) << 8.0 << 0.0;
        QTest::newRow("NaN box") << QSizeF(20, 10) << QSizeF(std::numeric_limits<double>::quiet_NaN(), 5)
                                 << 0.0 << 0.0;
    }
    void fittedPointSize()
    {
        QFETCH(QSizeF, measured);
        QFETCH(QSizeF, box);
        QFETCH(double, maxSize);
        // The leading :: selects the free function rather than this slot of the same name.
        QTEST(::fittedPointSize(measured, box, maxSize), "size");
    }

    // Fitting draws exactly what a painter draws with the fitted size; without fitting the
    // font is used as given and the result is empty. The painter keeps the caller's font.
    void drawTextFitsTheFont_data()
    {
        QTest::addColumn<int>("fit");
        QTest::addColumn<double>("maxSize");
        QTest::newRow("fit") << 1 << 0.0;
        QTest::newRow("fit, capped") << 1 << 6.0;
        QTest::newRow("no fit") << 0 << 0.0;
    }
    void drawTextFitsTheFont()
    {
        QFETCH(int, fit);
        QFETCH(double, maxSize);
        QFont font;
        font.setPointSize(7);
        const QString text = QStringLiteral("42");

        QImage drawn = whiteImage(60, 40);
        QRectF measured;
        {
            QPainter p(&drawn);
            DrawText dt;
            QRectF rect(5, 5, 40, 20);
            measured = dt.drawText(&p, rect, font, Qt::AlignCenter, fit, text, maxSize);
            // drawText may set other fonts while drawing, but the painter must hold the caller's
            // font again when it returns.
            QCOMPARE(p.font(), font);
        }

        QImage expected = whiteImage(60, 40);
        {
            QPainter p(&expected);
            QFont f = font;
            if (fit == 1) {
                // The reference repeats the fitting by hand: the returned rectangle must be the
                // text's bounding box at 10 points in an unbounded 5000 x 5000 area, and the size
                // drawn is fittedTextSize for the 40 x 20 box.
                f.setPointSizeF(10);
                p.setFont(f);
                QCOMPARE(measured, p.boundingRect(QRectF(0, 0, 5000, 5000), Qt::AlignCenter, text));
                f.setPointSizeF(fittedTextSize(&p, QSizeF(40, 20), font, Qt::AlignCenter, text, maxSize));
            } else {
                // Without fitting drawText returns a null rectangle, and the reference draws with
                // the 7-point font as given.
                QVERIFY(measured.isNull());
            }
            p.setFont(f);
            p.drawText(QRectF(5, 5, 40, 20), Qt::AlignCenter, text);
        }
        // Exact image equality means both paths used the same size, rectangle and alignment.
        QCOMPARE(drawn, expected);
        // Two blank images would also compare equal, so ink must be present.
        QVERIFY(!inkBounds(drawn).isEmpty());
    }

    // A fitted text shows whole in its box at every box size: fonts come in whole pixel sizes,
    // so the 10-point measure scaled to the box can promise a text smaller than the one laid
    // out, which the painter would cut at the box. Nor is it made smaller than it needs.
    void fittedTextFitsItsBox_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("flags");
        QTest::addColumn<double>("angle");
        QTest::newRow("axis label, turned")
            << QStringLiteral("-106.7") << int(Qt::AlignLeft | Qt::AlignVCenter) << 90.0;
        QTest::newRow("two digits") << QStringLiteral("42") << int(Qt::AlignCenter) << 0.0;
        QTest::newRow("exponent") << QStringLiteral("-1.234e-300") << int(Qt::AlignRight | Qt::AlignVCenter)
                                  << 0.0;
        QTest::newRow("reading upwards") << QStringLiteral("13.12") << int(Qt::AlignCenter) << 270.0;
    }
    void fittedTextFitsItsBox()
    {
        QFETCH(QString, text);
        QFETCH(int, flags);
        QFETCH(double, angle);
        DrawText dt;
        // Sweeps box lengths 8 to 120 in steps of 7 and thicknesses 4 to 40 in steps of 3, so the
        // rounding to whole pixel sizes is met at many ratios.
        for (int length = 8; length <= 120; length += 7) {
            for (int thickness = 4; thickness <= 40; thickness += 3) {
                const QString where = QStringLiteral("box %1 x %2").arg(length).arg(thickness);
                QImage drawn = whiteImage(160, 160);
                QImage whole = whiteImage(160, 160);
                for (QImage* img : { &drawn, &whole }) {
                    QPainter p(img);
                    QRectF rect(80, 80, length, thickness);
                    // The same call is drawn once clipped and once with Qt::TextDontClip; equal
                    // images mean the clipping cut nothing.
                    const int uncut = img == &whole ? int(Qt::TextDontClip) : 0;
                    dt.drawRotatedText(&p, angle, rect, QFont(), flags | uncut, 1, text, 0, false, QColor());
                }
                QVERIFY2(drawn == whole, qPrintable(where + QStringLiteral(": cut")));

                QImage device = whiteImage(10, 10);
                QPainter p(&device);
                // Rotated like the drawn text, so the size is computed under the same
                // transformation as in the drawing.
                p.rotate(angle);
                const QSizeF box(length, thickness);
                const double size = fittedTextSize(&p, box, QFont(), flags, text, 0);
                QFont f;
                f.setPointSizeF(10);
                p.setFont(f);
                const QSizeF at10 = p.boundingRect(QRectF(0, 0, 5000, 5000), flags, text).size();
                const double scaled = ::fittedPointSize(at10, box, 0);
                // The fitted size may not exceed the plain scaled size and may fall below it by at
                // most 20 percent: a scaled 15 pt allows 12 to 15 pt.
                QVERIFY2(size <= scaled && size >= 0.8 * scaled,
                    qPrintable(where + QStringLiteral(": %1 pt for %2").arg(size).arg(scaled)));
                f.setPointSizeF(size);
                p.setFont(f);
                const QSizeF laidOut = p.boundingRect(QRectF(0, 0, 5000, 5000), flags, text).size();
                // The text laid out at the fitted size must fit the unrotated box on both axes.
                QVERIFY2(laidOut.width() <= box.width() && laidOut.height() <= box.height(),
                    qPrintable(
                        where + QStringLiteral(": text %1 x %2").arg(laidOut.width()).arg(laidOut.height())));
            }
        }
    }

    void zeroSizeRectangleDrawsNothing_data()
    {
        QTest::addColumn<QRectF>("rect");
        QTest::newRow("empty") << QRectF(10, 10, 0, 0);
        QTest::newRow("zero width") << QRectF(10, 10, 0, 20);
        QTest::newRow("zero height") << QRectF(10, 10, 30, 0);
    }
    void zeroSizeRectangleDrawsNothing()
    {
        QFETCH(QRectF, rect);
        // Any warning printed during a row makes it fail, in addition to the check that no ink is
        // drawn.
        QTest::failOnWarning(QRegularExpression(".*"));
        QImage img = whiteImage(60, 40);
        QPainter p(&img);
        DrawText dt;
        QRectF r1 = rect;
        dt.drawText(&p, r1, QFont(), Qt::AlignCenter, 1, QStringLiteral("123"), 10);
        QRectF r2(30, 20, rect.width(), rect.height());
        // The rotated path is checked too, with a red fill colour that must not appear either.
        dt.drawRotatedText(
            &p, 90, r2, QFont(), Qt::AlignCenter, 1, QStringLiteral("123"), 10, false, Qt::red);
        p.end();
        QVERIFY(inkBounds(img).isEmpty());
    }

    void negativeRectangleIsNormalised()
    {
        DrawText dt;
        QImage a = whiteImage(80, 40);
        QImage b = whiteImage(80, 40);
        QRectF negative(50, 30, -40, -20);
        QRectF positive(10, 10, 40, 20);
        {
            QPainter p(&a);
            dt.drawText(&p, negative, QFont(), Qt::AlignCenter, 1, QStringLiteral("77"), 0);
        }
        {
            QPainter p(&b);
            dt.drawText(&p, positive, QFont(), Qt::AlignCenter, 1, QStringLiteral("77"), 0);
        }
        // drawText takes the rectangle by reference and normalises it in place: (50, 30, -40, -20)
        // becomes (10, 10, 40, 20), which then draws exactly as the positive one.
        QCOMPARE(negative, positive);
        QCOMPARE(a, b);
    }

    // Angle 90 centred on (10, 50) in a box 95 long and 20 wide: the text runs downwards inside
    // x 0..20, y 2.5..97.5, and the painter's transformation comes back unchanged.
    void rotatedTextIsCentredAndReadsDownwards()
    {
        QImage img = whiteImage(40, 120);
        QPainter p(&img);
        // A quarter-pixel translation makes the starting transformation other than identity, so a
        // painter merely reset afterwards would fail the comparison.
        p.translate(0.25, 0);
        const QTransform before = p.transform();
        DrawText dt;
        QRectF rect(10, 50, 95, 20);
        dt.drawRotatedText(&p, 90, rect, QFont(), Qt::AlignCenter, 1, QStringLiteral("0.12345"), 0, true,
            QColor(200, 200, 255));
        QCOMPARE(p.transform(), before);
        p.end();
        const QRect ink = inkBounds(img);
        // The ink stays within the 20-wide box, plus one pixel of slack for the 0.25 shift, and
        // within y 2.5 to 97.5 rounded outward.
        QVERIFY(ink.left() >= 0 && ink.right() <= 21);
        QVERIFY(ink.top() >= 2 && ink.bottom() <= 98);
        // Text that reads downwards is much taller than it is wide.
        QVERIFY(ink.height() > 3 * ink.width());
        QCOMPARE(img.pixelColor(1, 4), QColor(200, 200, 255)); // the fill covers the box
        // Pixels just beyond each end of the box and beside it stay white, so the fill covers only
        // the box.
        QCOMPARE(img.pixelColor(10, 1), QColor(Qt::white));
        QCOMPARE(img.pixelColor(10, 99), QColor(Qt::white));
        QCOMPARE(img.pixelColor(30, 50), QColor(Qt::white));
    }

    void columnsShareOneFontSize()
    {
        QImage img = whiteImage(200, 200);
        QPainter p(&img);
        DrawText dt;
        QFont font;
        QRectF rect(0, 0, 100, 20);
        const QStringList texts { QStringLiteral("a"), QStringLiteral("longer text") };
        double smallest = 1e9;
        for (const QString& t : texts) {
            QRectF r = rect;
            // Each text's own fitted size is found first; the column must use the smallest of
            // them.
            smallest = std::min(smallest, dt.fitPointSize(&p, r, font, Qt::AlignLeft | Qt::AlignVCenter, t));
        }
        // drawTextColumn writes the shared size back into font as 90 percent of the smallest fit,
        // truncated to whole points, and moves rect down by two rows of spacing 25, to y 50.
        dt.drawTextColumn(&p, rect, 0, 25, font, Qt::AlignLeft, 0, texts, 0);
        QCOMPARE(font.pointSize(), int(0.9 * smallest));
        QCOMPARE(rect.topLeft(), QPointF(0, 50));

        QFont none;
        QRectF r(0, 0, 10, 10);
        dt.drawTextColumn(&p, r, 0, 0, none, Qt::AlignLeft, 0, {}, 0);
        // With no texts the font still receives a size, 90000 points, rather than being left
        // unchanged.
        QCOMPARE(none.pointSize(), 90000);

        QFont pairs;
        QRectF r2(0, 100, 100, 20);
        dt.drawLabelValueColumn(&p, r2, 0, 20, pairs, { QStringLiteral("x"), QStringLiteral("y") },
            { QStringLiteral("1"), QStringLiteral("2") }, 0);
        // Two label/value pairs at spacing 20 move the rectangle down by 40, from y 100 to 140.
        QCOMPARE(r2.topLeft(), QPointF(0, 140));
        QVERIFY(pairs.pointSize() > 0);
    }

    void measureTextLeavesTheFont()
    {
        QImage img = whiteImage(10, 10);
        QPainter p(&img);
        DrawText dt;
        QFont font;
        font.setPointSize(30);
        QRectF rect(0, 0, 40, 10);
        const QRectF r = dt.measureText(&p, rect, font, Qt::AlignLeft, 1, QStringLiteral("measure me"));
        // The 30-point font passed in stays unchanged, even though a 40 x 10 rectangle is much too
        // small for it.
        QCOMPARE(font.pointSize(), 30);
        QVERIFY(!r.isEmpty());
    }

    void checkBox()
    {
        QImage img = whiteImage(120, 40);
        QPainter p(&img);
        p.setPen(Qt::red);
        DrawText dt;
        dt.drawCheckBox(&p, true, QStringLiteral("Show"), 10, 100, 30, 12);
        // The caller's pen is restored after drawing.
        QCOMPARE(p.pen().color(), QColor(Qt::red));
        p.end();
        // With the arguments used in inCheckBox the box spans x 10 to 22 and y 18 to 30: (15, 24)
        // lies inside it and shows onColor when checked, and (10, 18) is its corner and shows
        // borderColor.
        QCOMPARE(img.pixelColor(15, 24), dt.onColor);
        QCOMPARE(img.pixelColor(10, 18), dt.borderColor);
        // The caption is drawn to the right of x 25.
        QVERIFY(!inkBounds(img.copy(25, 0, 95, 40)).isEmpty()); // the caption
    }

    void inCheckBox_data()
    {
        // Only points strictly inside the box count: points on the left, top and bottom edges are
        // outside, while (21.9, 18.1), just inside the top-right corner, is inside.
        QTest::addColumn<QPointF>("pos");
        QTest::addColumn<bool>("inside");
        QTest::newRow("inside") << QPointF(15, 25) << true;
        QTest::newRow("on left edge") << QPointF(10, 25) << false;
        QTest::newRow("on bottom edge") << QPointF(15, 30) << false;
        QTest::newRow("on top edge") << QPointF(15, 18) << false;
        QTest::newRow("just inside corner") << QPointF(21.9, 18.1) << true;
    }
    void inCheckBox()
    {
        QFETCH(QPointF, pos);
        QMouseEvent e(QEvent::MouseButtonPress, pos, pos, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        // inCheckBox is static, so no DrawText object is needed.
        QTEST(DrawText::inCheckBox(&e, 10, 30, 12), "inside");
    }

    void placedLabels()
    {
        DrawText dt;
        dt.addPlaced(QRectF(0, 0, 10, 10));
        // overlapsPlaced normalises its argument in place: (20, 20, -5, -5) becomes (15, 15, 5,
        // 5), which lies clear of (0, 0, 10, 10).
        QRectF reversed(20, 20, -5, -5);
        QVERIFY(!dt.overlapsPlaced(reversed));
        QCOMPARE(reversed, QRectF(15, 15, 5, 5));
        // (8, 8, 5, 5) shares the square from 8 to 10 with the placed label, so it overlaps.
        QRectF touching(8, 8, 5, 5);
        QVERIFY(dt.overlapsPlaced(touching));
    }
};

QTEST_MAIN(TestDrawText)
#include "tst_drawtext.moc"
