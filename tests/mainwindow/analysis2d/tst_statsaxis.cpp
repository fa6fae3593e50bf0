// The labels under the statistics window's histogram, laid out without a window: at every view
// size each label's box lies in the view below the plot, apart from its neighbours, and its text
// fitted to the box shows whole.
#include "chcoord.h"
#include "drawtext.h"
#include "mapfixtures.h"
#include "statsaxis.h"
#include "statscalc.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <limits>

namespace
{

using Values = QList<double>;

constexpr int Flags = Qt::AlignLeft | Qt::AlignVCenter;

// The histogram of a one-row map of the given values.
StatsCalc histogramOf(const Values& values, int bins)
{
    auto map = makeMap(int(values.size()), 1, [&values](int x, int) { return values[x]; });
    StatsCalc calc;
    calc.calcStats(map.get(), areaOf(int(values.size()), 1, 0, 0, QRectF(0, 0, values.size(), 1)), bins);
    return calc;
}

// The point size the label is drawn at, and its text's extent at that size, measured as the
// drawing measures it: turned to read downwards.
struct Fitted {
    double pointSize = 0;
    QSizeF text;
};

Fitted fit(QPainter& p, const StatsTickLabel& l)
{
    p.save();
    p.rotate(90);
    Fitted r;
    r.pointSize = fittedTextSize(
        &p, QSizeF(l.length, l.thickness), QFont(), Flags, l.text, StatsTickLabel::MaxPointSize);
    if (r.pointSize > 0) {
        QFont f;
        f.setPointSizeF(r.pointSize);
        p.setFont(f);
        r.text = p.boundingRect(QRectF(0, 0, 5000, 5000), Flags, l.text).size();
    }
    p.restore();
    return r;
}

} // namespace

class TestStatsAxis final : public QObject
{
    Q_OBJECT

private slots:
    void labelsShowWhole_data()
    {
        QTest::addColumn<QSize>("view");
        QTest::addColumn<Values>("values");
        QTest::addColumn<int>("bins");
        QTest::addColumn<double>("leastPointSize"); // what every label keeps at least

        const Values wide { -106.7, 110.8 };
        const Values twoPoints { 13.1234, 13.9876 };
        // The view of the window at its designed size, 926 x 872, and at others.
        const QSize designed(904, 794);
        QTest::newRow("926 x 872, -106.7 .. 110.8") << designed << wide << 100 << 10.0;
        QTest::newRow("926 x 872, two points") << designed << twoPoints << 100 << 10.0;
        QTest::newRow("926 x 872, 15 bins") << designed << wide << 15 << 8.0;
        QTest::newRow("926 x 872, one bin") << designed << twoPoints << 1 << 10.0;
        QTest::newRow("926 x 400") << QSize(904, 322) << wide << 100 << 3.5;
        QTest::newRow("1366 x 768") << QSize(1344, 690) << wide << 100 << 10.0;
        QTest::newRow("large") << QSize(2500, 1800) << twoPoints << 100 << 10.0;
        QTest::newRow("small") << QSize(300, 200) << wide << 100 << 1.0;
        // No room for a label at all: none is drawn.
        QTest::newRow("tiny") << QSize(60, 40) << twoPoints << 100 << 0.0;
        QTest::newRow("narrow and tall") << QSize(160, 900) << wide << 100 << 1.0;
        QTest::newRow("wide and flat") << QSize(1346, 90) << twoPoints << 100 << 0.5;
        QTest::newRow("flat map") << designed << Values { 5, 5 } << 100 << 10.0;
        // Ticks without a place on the axis get no label.
        QTest::newRow("infinite spread")
            << designed << Values { 5, std::numeric_limits<double>::infinity() } << 10 << 0.0;
        QTest::newRow("large values") << designed << Values { -1.234e-300, 9.876e300 } << 100 << 6.0;
    }
    void labelsShowWhole()
    {
        QFETCH(QSize, view);
        QFETCH(Values, values);
        QFETCH(int, bins);
        QFETCH(double, leastPointSize);
        const StatsCalc calc = histogramOf(values, bins);
        ChCoord coord;
        coord.setScreenRect(0, view.height(), view.width(), 0);
        mapHistogram(coord, calc);
        const double plotBottom = coord.plotArea.y0;

        const QList<StatsTickLabel> labels = statsTickLabels(calc, coord, view);
        QCOMPARE(labels.size(), calc.binCount / calc.tickStep() + 1);
        QImage device(10, 10, QImage::Format_RGB32); // measures as the view does
        QPainter p(&device);
        for (int i = 0; i < labels.size(); i++) {
            const StatsTickLabel& l = labels[i];
            const QRectF box = l.onScreen();
            const QString what = QStringLiteral("label %1 \"%2\" in (%3, %4, %5, %6)")
                                     .arg(i)
                                     .arg(l.text)
                                     .arg(box.x())
                                     .arg(box.y())
                                     .arg(box.width())
                                     .arg(box.height());
            if (box.isEmpty()) {
                QCOMPARE(leastPointSize, 0.0);
                QCOMPARE(fit(p, l).pointSize, 0.0);
                continue;
            }
            // The text of the tick, centred on it.
            QCOMPARE(l.text, QString::number(calc.valMin + i * calc.tickStep() * calc.drawWidth(), 'g', 4));
            QCOMPARE(l.x, toPixel(coord.realToScreenX(l.value)));
            QCOMPARE(box.center().x(), double(l.x));
            // In the view, below the plot, clear of the next label.
            QVERIFY2(QRectF(QPointF(0, plotBottom), QPointF(view.width(), view.height())).contains(box),
                qPrintable(what));
            if (i + 1 < labels.size())
                QVERIFY2(box.right() <= labels[i + 1].onScreen().left(), qPrintable(what));
            // The text fitted to the box fits it whole, at a size that can be read where the view
            // leaves room for it.
            const Fitted f = fit(p, l);
            QVERIFY2(
                f.pointSize >= leastPointSize, qPrintable(what + QStringLiteral(": %1 pt").arg(f.pointSize)));
            QVERIFY2(f.text.width() <= l.length && f.text.height() <= l.thickness,
                qPrintable(what + QStringLiteral(": text %1 x %2").arg(f.text.width()).arg(f.text.height())));
        }
    }
};

QTEST_MAIN(TestStatsAxis)
#include "tst_statsaxis.moc"
