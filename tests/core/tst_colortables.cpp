/*
 * Tests the colour lookup tables, line colours, image buffer helpers, global defaults and the
 * timestamped debug line. Lookups by fraction and by integer index both clamp, and the rows fix
 * where NaN, negative, infinite and huge inputs land.
 */
#include "colormapping.h"
#include "colortables.h"
#include "globals.h"

#include "../debuglog.h"

#include <QImage>
#include <QRegularExpression>
#include <QTest>

#include <cmath>
#include <limits>
#include <memory>

namespace
{
// A heat entry is three bytes: red, green and blue.
QColor rgbOf(const unsigned char* e)
{
    return QColor(e[0], e[1], e[2]);
}
} // namespace

class TestColorTables final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        TestLog::enableApplicationDebug(); // some checks read debug lines
        initColorTables();
    }

    void greyLookup_data()
    {
        QTest::addColumn<double>("t");
        QTest::addColumn<int>("entry");
        QTest::newRow("0.999") << 0.999 << 255;
        // Fractions scale by the 256 grey entries: 0.5 * 256 = 128, and 0.999 * 256 = 255.7 falls
        // to 255; 1.0 gives 256, which is kept at 255.
        QTest::newRow("0.5") << 0.5 << 128;
        QTest::newRow("1.0 clamps to last") << 1.0 << 255;
        QTest::newRow("negative") << -0.2 << 0;
        QTest::newRow("NaN") << std::nan("") << 0;
        // Huge and infinite fractions land on entry 0, like NaN and negatives, unlike 1.0, which
        // clamps up.
        QTest::newRow("huge") << 1e300 << 0;
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << 0;
    }
    void greyLookup()
    {
        QFETCH(double, t);
        QFETCH(int, entry);
        QCOMPARE(int(*greyLutAt(t)), entry);
        // The returned pointer must point into GreyLut itself.
        QCOMPARE(greyLutAt(t), &GreyLut[entry]);
    }

    void heatLookup_data()
    {
        QTest::addColumn<double>("t");
        QTest::addColumn<QColor>("colour");
        // Heat scales by its 766 entries: 0.5 * 766 = 383, and 0.25 * 766 = 191.5 falls to entry
        // 191.
        QTest::newRow("0.5 is entry 383") << 0.5 << QColor(255, 128, 0);
        QTest::newRow("1.0 is white") << 1.0 << QColor(255, 255, 255);
        QTest::newRow("negative is black") << -0.2 << QColor(0, 0, 0);
        QTest::newRow("NaN is black") << std::nan("") << QColor(0, 0, 0);
        QTest::newRow("quarter is dark red") << 0.25 << QColor(191, 0, 0);
        QTest::newRow("above 1 clamps to white") << 3.0 << QColor(255, 255, 255);
    }
    void heatLookup()
    {
        QFETCH(double, t);
        QFETCH(QColor, colour);
        QCOMPARE(rgbOf(heatLutAt(t)), colour);
    }

    void heatTableShape()
    {
        // Integer indices walk the ramps: red rises over 0 to 255, green over 256 to 510 and blue
        // over 511 to 765, and indices beyond either end clamp.
        QCOMPARE(rgbOf(heatLutAt(0)), QColor(0, 0, 0));
        QCOMPARE(rgbOf(heatLutAt(255)), QColor(255, 0, 0));
        QCOMPARE(rgbOf(heatLutAt(256)), QColor(255, 1, 0));
        QCOMPARE(rgbOf(heatLutAt(510)), QColor(255, 255, 0));
        QCOMPARE(rgbOf(heatLutAt(511)), QColor(255, 255, 1));
        QCOMPARE(rgbOf(heatLutAt(765)), QColor(255, 255, 255));
        QCOMPARE(rgbOf(heatLutAt(10000)), QColor(255, 255, 255));
        QCOMPARE(rgbOf(heatLutAt(-5)), QColor(0, 0, 0));
        QCOMPARE(int(*greyLutAt(300)), 255);
    }

    void lookupByFormat()
    {
        // colorLutFunc gives the lookup for a format, and null for a format without a table.
        QCOMPARE(colorLutFunc(FormatHeat)(1.0), heatLutAt(1.0));
        QCOMPARE(colorLutFunc(FormatGrey)(0.5), greyLutAt(0.5));
        QVERIFY(colorLutFunc(4) == nullptr);
    }

    void lineColours()
    {
        // Nine colours repeat: 9 gives colour 0, 13 gives colour 4 and -1 the last; the int
        // minimum must match its remainder shifted up by 9.
        QCOMPARE(lineColor(0), QColor(255, 0, 0));
        QCOMPARE(lineColor(9), QColor(255, 0, 0));
        QCOMPARE(lineColor(13), QColor(255, 0, 200));
        QCOMPARE(lineColor(-1), QColor(0, 200, 255));
        QCOMPARE(
            lineColor(std::numeric_limits<int>::min()), lineColor(std::numeric_limits<int>::min() % 9 + 9));
        // With no colours the result is black; the list is put back for later tests.
        const QList<QColor> saved = LineColors;
        LineColors.clear();
        QCOMPARE(lineColor(3), QColor(0, 0, 0));
        LineColors = saved;
    }

    void buffers()
    {
        QCOMPARE(alignedWidth(5), 8);
        QCOMPARE(alignedWidth(8), 8);
        // Rows are padded: 5 heat pixels take 15 bytes, padded to 16, and 5 grey bytes are padded
        // to 8.
        QCOMPARE(scanlineBytes(FormatHeat, 5), 16);
        QCOMPARE(scanlineBytes(FormatGrey, 5), 8);
        // Zero or negative sizes, and a 2^20 by 2^20 heat image, give null.
        QVERIFY(allocImageBuffer(FormatGrey, 0, 10) == nullptr);
        QVERIFY(allocImageBuffer(FormatGrey, 10, -1) == nullptr);
        QVERIFY(allocImageBuffer(FormatHeat, 1 << 20, 1 << 20) == nullptr);

        std::unique_ptr<unsigned char[]> buf(allocImageBuffer(FormatHeat, 5, 3));
        QVERIFY(buf);
        for (int i = 0; i < 16 * 3; ++i)
            QCOMPARE(int(buf[i]), 0);
        buf[16 + 3] = 200; // pixel (1, 1), red
        // The image wraps the buffer with its 16-byte rows, so the byte written at 16 + 3 reads
        // back as the red of pixel (1, 1).
        std::unique_ptr<QImage> img(newImageOnBuffer(FormatHeat, buf.get(), 5, 3));
        QVERIFY(img);
        QCOMPARE(img->format(), QImage::Format_RGB888);
        QCOMPARE(img->bytesPerLine(), 16);
        QCOMPARE(img->pixelColor(1, 1), QColor(200, 0, 0));
        QVERIFY(!newImageOnBuffer(4, buf.get(), 5, 3));
    }

    void globalsDefaults()
    {
        // The counter is static so that the lambda, which captures nothing, can count the calls.
        static int tableInits = 0;
        setCommandTablesInit([] { ++tableInits; });
        DataRoot = QStringLiteral("x");
        debugFlag = true;
        ShowAnalyzer2Button = true;
        // initGlobals resets the globals whatever they held and calls the registered table init
        // once.
        initGlobals();
        QCOMPARE(DataRoot, QStringLiteral("C:/Data"));
        QCOMPARE(BatchRoot, QStringLiteral("C:/Data"));
        QVERIFY(!ShowAnalyzer2Button);
        QVERIFY(!debugFlag);
        QVERIFY(theColorBar == nullptr);
        QCOMPARE(tableInits, 1);
        setCommandTablesInit(nullptr);
    }

    void debugLineCarriesTimeStamp()
    {
        QRegularExpression stamp(
            QStringLiteral("^\"EMap Write End   : \" \"\\d{6} \\d{2}:\\d{2}:\\d{2}\\.\\d{3}\"$"));
        QTest::ignoreMessage(QtDebugMsg, stamp);
        // The expected line is the text and a timestamp, each quoted by qDebug; if no such line
        // appears, the test fails.
        debugWithTime(QStringLiteral("EMap Write End   : "));
    }
};

QTEST_GUILESS_MAIN(TestColorTables)
#include "tst_colortables.moc"
