/*
 * Checks shortestNumberText against Qt's shortest 'g' formatting of doubles. A table of fixed
 * cases pins the exact text, and a seeded random run over 200000 values compares both texts and
 * parses each finite result back to the same double. viaOwn fills its buffer with '#' first, so a
 * length outside 1..ShortestNumberMaxChars, or a write at the byte after the reported length,
 * gives "bad length", which matches no expected text.
 */
#include "numbertext.h"

#include <QLocale>
#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <cstring>
#include <limits>

namespace
{

QByteArray viaQt(double v)
{
    return QString::number(v, 'g', QLocale::FloatingPointShortest).toLatin1();
}

QByteArray viaOwn(double v)
{
    char buf[ShortestNumberMaxChars + 1];
    std::memset(buf, '#', sizeof buf);
    const int n = shortestNumberText(v, buf);
    if (n < 1 || n > ShortestNumberMaxChars || buf[n] != '#')
        return QByteArray("bad length");
    return QByteArray(buf, n);
}

double fromBits(quint64 bits)
{
    double v;
    // Copying the bits rather than converting lets random patterns reach NaNs, infinities and
    // denormals as well.
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

} // namespace

class TestNumberText final : public QObject
{
    Q_OBJECT

private slots:
    void layout_data()
    {
        QTest::addColumn<double>("v");
        QTest::addColumn<QByteArray>("text");
        QTest::addRow("0.1") << 0.1 << QByteArray("0.1");
        QTest::addRow("2") << 2.0 << QByteArray("2");
        QTest::addRow("negative zero") << -0.0 << QByteArray("0");
        // Both forms are five characters here ("10000" and "1e+04"), so the tie keeps the plain
        // decimal, while at 100000 the exponent form is one character shorter.
        QTest::addRow("tie goes decimal") << 10000.0 << QByteArray("10000");
        QTest::addRow("exponent shorter") << 100000.0 << QByteArray("1e+05");
        QTest::addRow("small") << 1e-4 << QByteArray("1e-04");
        QTest::addRow("0.001") << 0.001 << QByteArray("0.001");
        QTest::addRow("digits then zeros") << 12300000.0 << QByteArray("12300000");
        QTest::addRow("three-digit exponent") << -1.25e-300 << QByteArray("-1.25e-300");
        QTest::addRow("largest") << std::numeric_limits<double>::max()
                                 << QByteArray("1.7976931348623157e+308");
        QTest::addRow("denormal") << 5e-324 << QByteArray("5e-324");
        QTest::addRow("NaN") << qQNaN() << QByteArray("nan");
        QTest::addRow("-inf") << -qInf() << QByteArray("-inf");
    }
    void layout()
    {
        QFETCH(double, v);
        QFETCH(QByteArray, text);
        QCOMPARE(viaOwn(v), text);
        QCOMPARE(viaOwn(v), viaQt(v));
    }

    // The same text as Qt and the same double back, over random bit patterns, round decimal
    // numbers of every magnitude and integers.
    void matchesQtAndRoundTrips()
    {
        // A fixed seed makes a failing value reproducible from run to run.
        QRandomGenerator rng(20240301);
        int checked = 0;
        for (int i = 0; i < 200000; ++i) {
            double v;
            switch (i % 3) {
            case 0:
                v = fromBits(rng.generate64());
                break;
            case 1:
                // An integer in -50000..49999 times a power of ten from 10^-20 to 10^19.
                v = double(rng.bounded(100000) - 50000) * std::pow(10.0, int(rng.bounded(40)) - 20);
                break;
            default:
                // Shifting by 0 to 63 bits gives integers of every bit length, and negative ones
                // when the top bit survives.
                v = double(qint64(rng.generate64() >> rng.bounded(64)));
                break;
            }
            const QByteArray own = viaOwn(v);
            if (own != viaQt(v))
                QFAIL(qPrintable(QStringLiteral("%1 gives %2, Qt %3").arg(v).arg(own, viaQt(v))));
            // NaN never compares equal, so only finite values are parsed back.
            if (std::isfinite(v)) {
                bool ok = false;
                QCOMPARE(own.toDouble(&ok), v);
                QVERIFY(ok);
            }
            ++checked;
        }
        QCOMPARE(checked, 200000);
    }
};

QTEST_APPLESS_MAIN(TestNumberText)
#include "tst_numbertext.moc"
