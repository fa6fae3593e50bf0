/*
 * Checks a vertical push button and a vertical label. Their size hints are those of the ordinary
 * widget with the same text, turned. Their text is painted rotated, and this is found from the
 * bounding box of dark pixels in a grab.
 */
#include "vlabel.h"
#include "vpushbutton.h"

#include <QTest>

namespace
{

// The smallest rectangle holding pixels of (near) black ink.
QRect blackInk(const QImage& img)
{
    // Starts as a null rectangle, so an image without dark pixels gives an empty result.
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 80)
                r |= QRect(x, y, 1, 1);
    return r;
}

} // namespace

class TestVWidgets final : public QObject
{
    Q_OBJECT

private slots:
    void buttonHintsAreTheLabelsTurned()
    {
        VPushButton b;
        b.setText(QStringLiteral("Set All"));
        QPushButton lying(QStringLiteral("Set All"));
        // The hints are compared with a normal button showing the same text, with width and height
        // swapped.
        QCOMPARE(b.sizeHint(), lying.sizeHint().transposed());
        QCOMPARE(b.minimumSizeHint(), lying.minimumSizeHint().transposed());
        QVERIFY(b.sizeHint().height() > b.sizeHint().width());
        // The rotated label is not the button's own text.
        QCOMPARE(b.text(), QString());
    }

    void buttonDrawsTheLabelVertically()
    {
        VPushButton b;
        b.setText(QStringLiteral("Set All"));
        b.resize(18, 80);
        const QRect ink = blackInk(b.grab().toImage());
        QVERIFY(!ink.isEmpty());
        QVERIFY(ink.height() > 2 * ink.width());
        QVERIFY(qAbs(ink.center().y() - 40) <= 3);

        // Text set through the button interface is the own, unrotated text.
        VPushButton plain(QStringLiteral("B"));
        QCOMPARE(plain.text(), QStringLiteral("B"));
        plain.setText(QStringLiteral("Rotated"));
        QCOMPARE(plain.text(), QStringLiteral("B"));
    }

    void labelDrawsItsTextVertically()
    {
        VLabel l(QStringLiteral("Intensity"));
        QLabel lying(QStringLiteral("Intensity"));
        QCOMPARE(l.sizeHint(), lying.sizeHint().transposed());
        QCOMPARE(l.minimumSizeHint(), lying.minimumSizeHint().transposed());
        // Sized to its hint so that the whole rotated text is painted.
        l.resize(l.sizeHint());
        const QRect ink = blackInk(l.grab().toImage());
        QVERIFY(!ink.isEmpty());
        QVERIFY(ink.height() > 2 * ink.width());
    }
};

QTEST_MAIN(TestVWidgets)
#include "tst_vwidgets.moc"
