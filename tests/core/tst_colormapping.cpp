/*
 * Tests ColorMapping: which colour a value gets for each format and pair of limits, that a row
 * written at once matches the pixel rule byte for byte, the defaults, and that snapshots read on
 * another thread never mix limits from two settings. Format 24 is grey and writes one byte per
 * pixel, 13 is heat and writes three, and any other format gives black and writes nothing.
 */
#include "colormapping.h"

#include <QTest>
#include <QThread>

#include <atomic>
#include <cmath>
#include <limits>

class TestColorMapping final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initColorTables(); }

    void colourRule_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        QTest::addColumn<double>("t");
        QTest::addColumn<QColor>("colour");
        // Values are placed between the limits: (0.5 - 0.25) / (0.75 - 0.25) = 0.5 lands on grey
        // 128; at or below the lower limit is black, and above the upper limit is white.
        QTest::newRow("grey, limits 0.25-0.75, mid") << 24 << 0.25 << 0.75 << 0.5 << QColor(128, 128, 128);
        QTest::newRow("grey, at lower limit") << 24 << 0.25 << 0.75 << 0.25 << QColor(0, 0, 0);
        QTest::newRow("grey, above upper") << 24 << 0.25 << 0.75 << 0.9 << QColor(255, 255, 255);
        QTest::newRow("heat, mid") << 13 << 0.0 << 1.0 << 0.5 << QColor(255, 128, 0);
        // Reversed limits still divide the same way: (0 - 1) / (0 - 1) = 1, the last colour.
        QTest::newRow("reversed limits run backwards") << 24 << 1.0 << 0.0 << 0.0 << QColor(255, 255, 255);
        // (0.3 - 1.2) / (1.0 - 1.2) = 4.5 lies past the end of the table, so the result is the
        // last colour.
        QTest::newRow("lower past upper: last colour") << 24 << 1.2 << 1.0 << 0.3 << QColor(255, 255, 255);
        // Equal limits split at the limit itself: the limit gives the first colour, and anything
        // above it gives the last.
        QTest::newRow("equal limits, below") << 24 << 0.5 << 0.5 << 0.5 << QColor(0, 0, 0);
        QTest::newRow("equal limits, above") << 24 << 0.5 << 0.5 << 0.6 << QColor(255, 255, 255);
        QTest::newRow("NaN is first colour") << 13 << 0.0 << 1.0 << std::nan("") << QColor(0, 0, 0);
        QTest::newRow("other format is black") << 4 << 0.0 << 1.0 << 1.0 << QColor(0, 0, 0);
    }
    void colourRule()
    {
        QFETCH(int, format);
        QFETCH(double, lower);
        QFETCH(double, upper);
        QFETCH(double, t);
        QFETCH(QColor, colour);
        ColorMapping m;
        m.setFormat(format);
        m.setLowerLimit(lower);
        m.setUpperLimit(upper);
        QCOMPARE(m.colorOfValue(t), colour);

        // Bytes preset to 7 show how far writePixel wrote: it returns the pointer just past its
        // output, and out[3] must keep its 7 in every case.
        unsigned char out[4] = { 7, 7, 7, 7 };
        unsigned char* end = m.writePixel(t, out);
        const int written = format == 24 ? 1 : (format == 13 ? 3 : 0);
        QCOMPARE(end, out + written);
        // A grey pixel is one byte, compared as the same value on all three channels.
        if (format == 24)
            QCOMPARE(QColor(out[0], out[0], out[0]), colour);
        else if (format == 13)
            QCOMPARE(QColor(out[0], out[1], out[2]), colour);
        QCOMPARE(int(out[3]), 7);
    }

    // A row rendered at once gives the bytes of the pixel rule applied pixel by pixel: every
    // table boundary with its neighbours on both sides, the ends, non-finite values, and value
    // ranges and limits of every kind (equal, reversed, infinite, another format).
    void rowMatchesPixels_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        QTest::addColumn<double>("lo");
        QTest::addColumn<double>("hi");
        const double inf = std::numeric_limits<double>::infinity();
        for (const int format : { 24, 13 }) {
            const char* f = format == 24 ? "grey" : "heat";
            QTest::addRow("%s, plain", f) << format << 0.0 << 1.0 << 0.0 << 1.0;
            QTest::addRow("%s, limits 0.25-0.75", f) << format << 0.25 << 0.75 << 0.0 << 1.0;
            QTest::addRow("%s, reversed limits", f) << format << 1.0 << 0.0 << 0.0 << 1.0;
            QTest::addRow("%s, limits past the ends", f) << format << -0.3 << 1.7 << 0.0 << 1.0;
            QTest::addRow("%s, equal limits", f) << format << 0.5 << 0.5 << 0.0 << 1.0;
            QTest::addRow("%s, value range -3 to 8", f) << format << 0.0 << 1.0 << -3.0 << 8.0;
            QTest::addRow("%s, reversed value range", f) << format << 0.0 << 1.0 << 1.0 << 0.0;
            QTest::addRow("%s, empty value range", f) << format << 0.0 << 1.0 << 0.5 << 0.5;
            QTest::addRow("%s, infinite value range", f) << format << 0.0 << 1.0 << -inf << inf;
            QTest::addRow("%s, NaN limit", f) << format << qQNaN() << 1.0 << 0.0 << 1.0;
        }
        QTest::addRow("other format") << 4 << 0.0 << 1.0 << 0.0 << 1.0;
    }
    void rowMatchesPixels()
    {
        QFETCH(int, format);
        QFETCH(double, lower);
        QFETCH(double, upper);
        QFETCH(double, lo);
        QFETCH(double, hi);
        const double inf = std::numeric_limits<double>::infinity();
        QList<double> v = { qQNaN(), inf, -inf, -0.0, 0.0, 1.0, -1e300, 1e300, 0.5, 2.0, -2.0 };
        // 256 and 766 match the grey and heat table sizes. Each i / entries from -2 / entries to
        // (entries + 2) / entries is added with the doubles just below and above it, so every step
        // between entries is crossed both ways.
        for (const double entries : { 256.0, 766.0 }) {
            for (int i = -2; i <= int(entries) + 2; ++i) {
                const double t = i / entries;
                v << std::nextafter(t, -inf) << t << std::nextafter(t, inf);
            }
        }
        // Values spread over the value ranges of the rows, too.
        for (int i = 0; i <= 1100; ++i)
            v << -3.5 + i / 100.0;

        // A Snapshot is filled by hand so that writePixel and writeRow run on exactly the same
        // format and limits.
        ColorMapping::Snapshot s;
        s.format = format;
        s.lowerLimit = lower;
        s.upperLimit = upper;
        const int bytes = format == 24 ? 1 : (format == 13 ? 3 : 0);
        // One spare byte past the end shows that the row writes nothing further.
        QList<unsigned char> expected(v.size() * bytes + 1, 7);
        QList<unsigned char> row(v.size() * bytes + 1, 7);
        unsigned char* out = expected.data();
        for (const double x : std::as_const(v))
            out = s.writePixel((x - lo) / (hi - lo), out);
        QCOMPARE(out, expected.data() + v.size() * bytes);
        QCOMPARE(s.writeRow(v.constData(), int(v.size()), lo, hi, row.data()), row.data() + v.size() * bytes);
        // The loop includes the spare byte. In the failure message the value is found by byte
        // index over bytes per pixel, and qMax keeps that division valid when the format writes
        // nothing.
        for (qsizetype i = 0; i < row.size(); ++i) {
            if (row[i] != expected[i])
                QFAIL(qPrintable(QStringLiteral("byte %1 (value %2): %3, pixel by pixel %4")
                                     .arg(i)
                                     .arg(v[i / qMax(bytes, 1)], 0, 'g', 17)
                                     .arg(row[i])
                                     .arg(expected[i])));
        }
    }

    // A new mapping is grey, with limits and value range both 0 to 1; setValueRange keeps both
    // ends as given.
    void defaultsAndValueRange()
    {
        ColorMapping m;
        QCOMPARE(m.format(), 24);
        QCOMPARE(m.lowerLimit(), 0.0);
        QCOMPARE(m.upperLimit(), 1.0);
        QCOMPARE(m.valueMin(), 0.0);
        QCOMPARE(m.valueMax(), 1.0);
        m.setValueRange(-3, 8);
        QCOMPARE(m.valueMin(), -3.0);
        QCOMPARE(m.valueMax(), 8.0);
    }

    // A reader thread rendering with snapshots while the limits move must always see a pair
    // that was set together.
    void snapshotsAreConsistent()
    {
        ColorMapping m;
        std::atomic<bool> stop { false };
        std::atomic<int> torn { 0 };
        QThread* reader = QThread::create([&] {
            while (!stop) {
                const ColorMapping::Snapshot s = m.snapshot();
                // The writer only sets pairs exactly 1.0 apart, since i * 0.5 and i * 0.5 + 1.0
                // are exact doubles here, and the starting pair 0 to 1 passes too. Any other
                // difference means the two limits came from different setLimits calls.
                if (s.upperLimit - s.lowerLimit != 1.0 && !(s.lowerLimit == 0.0 && s.upperLimit == 1.0))
                    ++torn;
            }
        });
        reader->start();
        for (int i = 0; i < 20000; ++i) {
            m.setLimits(i * 0.5, i * 0.5 + 1.0);
        }
        stop = true;
        reader->wait();
        delete reader;
        QCOMPARE(torn.load(), 0);
    }
};

QTEST_APPLESS_MAIN(TestColorMapping)
#include "tst_colormapping.moc"
