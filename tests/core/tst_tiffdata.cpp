/*
 * Tests TiffData's pixel access, box sums, rectangle means, energy interpolation across a stack of
 * images and grey-image drawing, on images built in memory by makeImage instead of read from
 * files. Most images hold the ramp pattern 10·y + x + 1, so expected sums and means can be written
 * out by hand. The data-driven tests pair each slot with a _data slot read through QFETCH, so one
 * check runs for 16-bit, 32-bit and float storage. initTestCase builds the colour tables once
 * before any slot runs, and the drawing tests install a local ColorMapping as theColorBar.
 */
#include "colormapping.h"
#include "colortables.h"
#include "tiffdata.h"

#include <QImage>
#include <QTest>

#include <cmath>
#include <functional>

namespace
{

// An image filled in memory through the record's public fields, as a reader leaves it.
TiffData* makeImage(int storage, int w, int h, const std::function<double(int, int)>& value)
{
    // The caller owns the returned record and its rows, either through unique_ptr or through
    // deleteTiffDataList. min and max rely on a fresh record starting at the opposite extremes
    // (freshRecord checks this), so the first value sets both.
    auto* t = new TiffData;
    t->storage = storage;
    t->width = w;
    t->height = h;
    for (int y = 0; y < h; ++y) {
        void* row = nullptr;
        // Each row gets the element type that matches storage. Any storage other than the two raw
        // kinds gets float rows.
        switch (storage) {
        case TiffData::StorageRaw16:
            row = new quint16[size_t(w)];
            break;
        case TiffData::StorageRaw32:
            row = new quint32[size_t(w)];
            break;
        default:
            row = new float[size_t(w)];
            break;
        }
        t->rows.append(row);
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double v = value(x, y);
            // dx and dy are still 0 here, so every (x, y) is stored. min and max track the
            // requested value v, not what setPixel kept after truncating or saturating it.
            t->setPixel(x, y, v);
            t->min = qMin(t->min, v);
            t->max = qMax(t->max, v);
        }
    }
    return t;
}

// Each value is positive and, for widths up to 10, distinct. A read that lands outside the image
// (0) therefore cannot be mistaken for a real sample; for example, (3, 2) gives 24.
double ramp(int x, int y)
{
    return 10 * y + x + 1;
}

// Counts paintCBar calls, so updateColorBar can be shown to repaint exactly once.
class CountingMapping final : public ColorMapping
{
public:
    int painted = 0;
    void paintCBar() override { ++painted; }
};

} // namespace

class TestTiffData final : public QObject
{
    Q_OBJECT

private slots:
    // The colour tables, GreyLut among them, must exist before any slot draws or reads them.
    void initTestCase() { initColorTables(); }

    // A record with no rows still answers safely: pixel and sumAround give 0, and genImg gives
    // null.
    void freshRecord()
    {
        TiffData t;
        QCOMPARE(t.displayFormat, 24);
        QCOMPARE(t.storage, int(TiffData::StorageNone));
        QCOMPARE(t.exposureMs, 100.0);
        QCOMPARE(t.bytesPerPixel, qint16(2));
        QCOMPARE(t.min, std::numeric_limits<double>::max());
        QCOMPARE(t.max, -std::numeric_limits<double>::max());
        QCOMPARE(t.pixel(0, 0), 0.0);
        QCOMPARE(t.sumAround(0, 0, 3, 3), 0.0);
        QVERIFY(!t.genImg());
    }

    void pixelBoundsAndShift_data()
    {
        QTest::addColumn<int>("storage");
        QTest::newRow("16-bit") << int(TiffData::StorageRaw16);
        QTest::newRow("32-bit") << int(TiffData::StorageRaw32);
        QTest::newRow("float") << int(TiffData::StorageFloat);
    }
    // Reads at or past the edge give 0, and so do extreme coordinates, whose arithmetic must not
    // reach a real row.
    void pixelBoundsAndShift()
    {
        QFETCH(int, storage);
        std::unique_ptr<TiffData> t(makeImage(storage, 4, 3, ramp));
        QCOMPARE(t->pixel(0, 0), 1.0);
        QCOMPARE(t->pixel(3, 2), 24.0);
        QCOMPARE(t->pixel(4, 0), 0.0);
        QCOMPARE(t->pixel(0, 3), 0.0);
        QCOMPARE(t->pixel(-1, 0), 0.0);
        QCOMPARE(t->pixel(0, -1), 0.0);
        QCOMPARE(t->pixel(INT_MIN, INT_MAX), 0.0);
        // With dx = 2, pixel(x, y) reads stored column x − 2. So pixel(2, 1) reads stored (0, 1) =
        // 11, pixel(5, 1) reads (3, 1) = 14, and pixel(1, 1) reads column −1, which gives 0.
        t->dx = 2;
        QCOMPARE(t->pixel(1, 1), 0.0);
        QCOMPARE(t->pixel(2, 1), 11.0);
        QCOMPARE(t->pixel(5, 1), 14.0);
        // With dy = −1, pixel(x, y) reads stored row y + 1. So pixel(2, 0) reads stored (0, 1) =
        // 11, while pixel(2, 2) reads row 3, which is past the 3 rows and gives 0.
        t->dy = -1;
        QCOMPARE(t->pixel(2, 0), 11.0);
        QCOMPARE(t->pixel(2, 2), 0.0);
        t->dx = INT_MAX;
        t->dy = INT_MIN;
        QCOMPARE(t->pixel(INT_MIN, INT_MAX), 0.0);
    }

    // Each row is a storage kind, a value written and the value read back. 16-bit storage
    // truncates toward zero, clamps to 0..65535 and reads NaN as 0. 32-bit storage clamps at
    // 4294967295, and float keeps the value as given.
    void setPixel_data()
    {
        QTest::addColumn<int>("storage");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("stored");
        const int s16 = TiffData::StorageRaw16, s32 = TiffData::StorageRaw32, f = TiffData::StorageFloat;
        QTest::newRow("16-bit truncates") << s16 << 1234.9 << 1234.0;
        QTest::newRow("16-bit saturates high") << s16 << 70000.0 << 65535.0;
        QTest::newRow("16-bit saturates low") << s16 << -5.0 << 0.0;
        QTest::newRow("16-bit NaN") << s16 << std::nan("") << 0.0;
        QTest::newRow("32-bit truncates") << s32 << 3000000000.7 << 3000000000.0;
        QTest::newRow("32-bit saturates") << s32 << 1e300 << 4294967295.0;
        QTest::newRow("float keeps fraction") << f << 2.5 << 2.5;
        QTest::newRow("float negative") << f << -3.25 << -3.25;
    }
    void setPixel()
    {
        QFETCH(int, storage);
        QFETCH(double, value);
        QFETCH(double, stored);
        std::unique_ptr<TiffData> t(makeImage(storage, 3, 3, ramp));
        // With dx = 1, setPixel(2, 1) writes stored (1, 1), which held 12.
        t->dx = 1;
        t->setPixel(2, 1, value);
        QCOMPARE(t->pixel(2, 1), stored);
        t->setPixel(0, 1, value); // shifted in from outside: nothing is stored
        // This maps to stored column 3, one past the width of 3. In the check below, the box of
        // half-size 1 around (2, 1) covers stored columns 0..2 and rows 0..2, all nine samples, so
        // removing the rewritten centre leaves the eight original ramp values.
        t->setPixel(4, 1, value);
        // The eight other samples are untouched.
        QCOMPARE(t->sumAround(2, 1, 1, 1) - t->pixel(2, 1), 1.0 + 2 + 3 + 11 + 13 + 21 + 22 + 23);
    }

    // Box sums against position-by-position sums, clipped at every border and shifted.
    void sumAroundMatchesPixelSums_data()
    {
        QTest::addColumn<int>("storage");
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("dy");
        QTest::newRow("16-bit") << int(TiffData::StorageRaw16) << 0 << 0;
        QTest::newRow("16-bit shifted") << int(TiffData::StorageRaw16) << 3 << -2;
        QTest::newRow("32-bit shifted") << int(TiffData::StorageRaw32) << -1 << 4;
        QTest::newRow("float shifted") << int(TiffData::StorageFloat) << 2 << 1;
    }
    // Centres run past every border of the 9 × 7 image. The expected loops take the absolute value
    // of each half-size, so (−2, −1) is a 5 × 3 box just like (2, 1).
    void sumAroundMatchesPixelSums()
    {
        QFETCH(int, storage);
        QFETCH(int, dx);
        QFETCH(int, dy);
        // The quarter added on odd columns is truncated by integer storage. The expected sums come
        // from pixel, so they match whatever was actually stored.
        std::unique_ptr<TiffData> t(
            makeImage(storage, 9, 7, [](int x, int y) { return (x * 31 + y * 17) % 23 + 0.25 * (x % 2); }));
        t->dx = dx;
        t->dy = dy;
        for (int y = -3; y < 12; y += 2) {
            for (int x = -4; x < 14; x += 3) {
                for (const auto& [a, b] :
                    { std::pair(0, 0), std::pair(1, 2), std::pair(-2, -1), std::pair(6, 5) }) {
                    double expected = 0.0;
                    for (int i = -std::abs(a); i <= std::abs(a); ++i) {
                        for (int j = -std::abs(b); j <= std::abs(b); ++j)
                            expected += t->pixel(x + i, y + j);
                    }
                    QCOMPARE(t->sumAround(x, y, a, b), expected);
                }
            }
        }
        // A half-size of INT_MIN must act like a box covering the whole image without overflowing;
        // a half-size of 100 already covers 9 × 7.
        QCOMPARE(t->sumAround(0, 0, INT_MIN, INT_MIN), t->sumAround(0, 0, 100, 100));
        // A centre far outside leaves the box clear of the image, so the sum is 0.
        QCOMPARE(t->sumAround(INT_MAX, INT_MIN, 5, 5), 0.0);
    }

    // A rectangle (x, y, w, h) covers columns x..x+w and rows y..y+h inclusive, so it counts
    // (|w|+1)·(|h|+1) positions. Positions outside the image add 0 but still count in the divisor.
    // In the fraction case the values truncate to column 1 and rows 0..1, which hold 2 and 12, so
    // the mean is 7. A negative width of −1 from column 3 covers columns 2..3.
    void meanInRect_data()
    {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<double>("mean");
        QTest::newRow("0 x 0 is the corner pixel") << QRectF(2, 1, 0, 0) << 13.0;
        QTest::newRow("2 x 2 covers 3 x 3")
            << QRectF(1, 0, 2, 2) << (2 + 3 + 4 + 12 + 13 + 14 + 22 + 23 + 24) / 9.0;
        QTest::newRow("at the last column, 6 outside count 0") << QRectF(3, 0, 2, 2) << (4 + 14 + 24) / 9.0;
        QTest::newRow("fractions truncate toward zero") << QRectF(1.9, 0.7, 0.9, 1.2) << (2 + 12) / 2.0;
        QTest::newRow("negative width runs leftwards") << QRectF(3, 0, -1, 0) << (3 + 4) / 2.0;
        QTest::newRow("entirely outside") << QRectF(-10, -10, 3, 3) << 0.0;
        QTest::newRow("NaN corner reads as 0") << QRectF(qQNaN(), 0, 0, 0) << 1.0;
    }
    void meanInRect()
    {
        QFETCH(QRectF, rect);
        QFETCH(double, mean);
        std::unique_ptr<TiffData> t(makeImage(TiffData::StorageRaw16, 4, 3, ramp));
        QCOMPARE(t->meanInRect(rect), mean);
    }

    // Image i holds scales[i] · ramp, so the sum column is the interpolated scale. For example,
    // energy 35 between 30 (scale 4) and 40 (scale 8) gives 4 + 0.5·4 = 6. Energy 40 above the
    // stack 10, 20, 30 extrapolates from 20 (2) and 30 (5) with slope 0.3, giving 5 + 3 = 8. For
    // the stack with a repeated energy, 25 lies between 20 (the later image, scale 4) and 30 (6),
    // giving 5.
    void sumAtEnergy_data()
    {
        QTest::addColumn<QList<double>>("energies");
        QTest::addColumn<QList<double>>("scales");
        QTest::addColumn<double>("e");
        QTest::addColumn<double>("sum"); // in units of the box sum of the unscaled image
        QTest::newRow("empty stack") << QList<double>() << QList<double>() << 5.0 << -1.0;
        QTest::newRow("one image, any energy") << QList<double> { 100 } << QList<double> { 2 } << -7.0 << 2.0;
        QTest::newRow("inside, bisected")
            << QList<double> { 10, 20, 30, 40 } << QList<double> { 1, 2, 4, 8 } << 35.0 << 6.0;
        QTest::newRow("at an inner energy")
            << QList<double> { 10, 20, 30, 40 } << QList<double> { 1, 2, 4, 8 } << 20.0 << 2.0;
        QTest::newRow("at the last energy")
            << QList<double> { 10, 20, 30 } << QList<double> { 1, 2, 5 } << 30.0 << 5.0;
        QTest::newRow("above: last two extrapolate")
            << QList<double> { 10, 20, 30 } << QList<double> { 1, 2, 5 } << 40.0 << 8.0;
        QTest::newRow("below: first two extrapolate")
            << QList<double> { 10, 20, 30 } << QList<double> { 1, 2, 5 } << 0.0 << 0.0;
        QTest::newRow("two equal energies: the mean")
            << QList<double> { 10, 10 } << QList<double> { 1, 3 } << 55.0 << 2.0;
        // Stacks out of energy order: the pair is bracketed in energy, not in position, so
        // the interpolation runs between the same images as for the sorted stack.
        QTest::newRow("unsorted, inside")
            << QList<double> { 30, 10, 20 } << QList<double> { 5, 1, 2 } << 25.0 << 3.5;
        QTest::newRow("unsorted, above: the two highest extrapolate")
            << QList<double> { 30, 10, 20 } << QList<double> { 5, 1, 2 } << 40.0 << 8.0;
        QTest::newRow("unsorted, below: the two lowest extrapolate")
            << QList<double> { 30, 10, 20 } << QList<double> { 5, 1, 2 } << 0.0 << 0.0;
        QTest::newRow("falling, inside")
            << QList<double> { 40, 30, 20, 10 } << QList<double> { 8, 4, 2, 1 } << 15.0 << 1.5;
        QTest::newRow("unsorted, an energy held twice: the later-loaded one brackets")
            << QList<double> { 20, 30, 20, 10 } << QList<double> { 2, 6, 4, 1 } << 25.0 << 5.0;
        QTest::newRow("unsorted, equal energies on top: their mean")
            << QList<double> { 30, 10, 30 } << QList<double> { 5, 1, 7 } << 40.0 << 6.0;
        QTest::newRow("a NaN energy sorts last: not used inside the others")
            << QList<double> { qQNaN(), 10, 20 } << QList<double> { 99, 1, 2 } << 15.0 << 1.5;
    }
    void sumAtEnergy()
    {
        QFETCH(QList<double>, energies);
        QFETCH(QList<double>, scales);
        QFETCH(double, e);
        QFETCH(double, sum);
        QList<TiffData*> stack;
        for (int i = 0; i < energies.size(); ++i) {
            const double s = scales.at(i);
            stack.append(
                makeImage(TiffData::StorageFloat, 5, 5, [s](int x, int y) { return s * ramp(x, y); }));
            stack.last()->energy = energies.at(i);
        }
        const double unit = 12 + 13 + 14 + 22 + 23 + 24 + 32 + 33 + 34; // 3 x 3 box at (2, 2)
        // The half-sizes 1 and −1 give the 3 × 3 box at (2, 2), columns and rows 1..3, which
        // matches unit.
        const double got = ::sumAtEnergy(stack, e, 2, 2, 1, -1);
        // An empty stack is expected to give 1.0, and the sum column is not used for it.
        if (stack.isEmpty())
            QCOMPARE(got, 1.0);
        else
            QCOMPARE(got, sum * unit);
        // The trailing null entry checks that deleteTiffDataList accepts null entries and leaves
        // the list empty.
        stack.append(nullptr);
        deleteTiffDataList(stack);
        QVERIFY(stack.isEmpty());
    }

    // The values 100..200 step 25 across the columns, so with min 100 and max 200 the fractions
    // are 0, 0.5 and 1 at columns 0, 2 and 4, drawn as 0, 128 and 255. Each 5-byte row is padded
    // to 8, since QImage aligns scan lines to 4 bytes.
    void displayImage()
    {
        ColorMapping bar;
        theColorBar = &bar;
        std::unique_ptr<TiffData> t(
            makeImage(TiffData::StorageRaw16, 5, 2, [](int x, int) { return 100 + 25 * x; }));
        QImage* img = t->genImg();
        QVERIFY(img);
        QCOMPARE(img, t->image.get());
        QCOMPARE(img->format(), QImage::Format_Grayscale8);
        QCOMPARE(img->size(), QSize(5, 2));
        QCOMPARE(img->bytesPerLine(), 8);
        QCOMPARE(int(img->constScanLine(1)[0]), 0);
        QCOMPARE(int(img->constScanLine(1)[2]), 128);
        QCOMPARE(int(img->constScanLine(1)[4]), 255);

        // The colour bar's limits stretch the range.
        bar.setLimits(0.5, 1.0);
        // The limits 0.5..1 stretch each fraction t to (t − 0.5) / 0.5 before it becomes grey.
        // With dx = 1, column 3 shows stored column 2 and column 4 shows stored column 3.
        t->dx = 1;
        img = t->genImg();
        QCOMPARE(int(img->constScanLine(0)[0]), 0); // shifted in: 0
        QCOMPARE(int(img->constScanLine(0)[3]), 0); // value 150, t = 0.5
        QCOMPARE(int(img->constScanLine(0)[4]), 128); // value 175, t = 0.75

        // A colour bar in another format still writes one byte per pixel into the grey buffer.
        bar.setFormat(FormatHeat);
        // The full limits give column 4 the fraction 1, so it draws as 255 in this format too.
        bar.setLimits(0.0, 1.0);
        t->dx = 0;
        img = t->genImg();
        QCOMPARE(img->format(), QImage::Format_Grayscale8);
        QCOMPARE(int(img->constScanLine(0)[4]), 255);
        theColorBar = nullptr;
    }

    // Since min equals max (both 7), every pixel must draw black without a division by zero
    // spoiling the result.
    void flatImageIsBlack()
    {
        std::unique_ptr<TiffData> t(makeImage(TiffData::StorageFloat, 3, 3, [](int, int) { return 7.0; }));
        const QImage* img = t->genImg();
        QVERIFY(img);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 3; ++x)
                QCOMPARE(int(img->constScanLine(y)[x]), 0);
        }
    }

    // Large 16-bit images take the look-up path; it must draw what the position-by-position
    // path draws, shifts, colour-bar limits, flat images and any grey table included.
    void largeSixteenBitImageDrawsLikeSmallOnes_data()
    {
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("dy");
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        QTest::addColumn<bool>("flat");
        QTest::addColumn<bool>("scrambledGrey");
        const double nan = std::nan("");
        QTest::newRow("unshifted") << 0 << 0 << 0.1 << 0.8 << false << false;
        QTest::newRow("shifted") << 5 << -3 << 0.1 << 0.8 << false << false;
        QTest::newRow("shifted past the image") << 400 << 0 << 0.1 << 0.8 << false << false;
        QTest::newRow("full limits") << 0 << 0 << 0.0 << 1.0 << false << false;
        QTest::newRow("reversed limits") << 0 << 0 << 0.9 << 0.2 << false << false;
        QTest::newRow("equal limits") << 0 << 0 << 0.4 << 0.4 << false << false;
        QTest::newRow("limits beyond the range") << 0 << 0 << -3.0 << 7.5 << false << false;
        QTest::newRow("tiny span of limits") << 0 << 0 << 0.5 << 0.5000001 << false << false;
        QTest::newRow("NaN limit") << 0 << 0 << nan << 0.8 << false << false;
        QTest::newRow("infinite limit") << 0 << 0 << 0.1 << qInf() << false << false;
        QTest::newRow("flat image") << 0 << 0 << 0.1 << 0.8 << true << false;
        QTest::newRow("grey table not rising") << 0 << 0 << 0.1 << 0.8 << false << true;
    }
    // Each expected byte comes from the colour bar's snapshot, given the fraction (pixel − min) /
    // (max − min). For the flat image and the rewritten pixels, that fraction is 0/0, ±inf or
    // outside 0..1, so those inputs are compared as well.
    void largeSixteenBitImageDrawsLikeSmallOnes()
    {
        QFETCH(int, dx);
        QFETCH(int, dy);
        QFETCH(double, lower);
        QFETCH(double, upper);
        QFETCH(bool, flat);
        QFETCH(bool, scrambledGrey);
        ColorMapping bar;
        bar.setLimits(lower, upper);
        theColorBar = &bar;
        // A table that alternates black and white along the index; restored whatever the outcome.
        const std::unique_ptr<void, void (*)(void*)> restoreTables(&bar, [](void*) { initColorTables(); });
        if (scrambledGrey) {
            for (int i = 0; i < 256; ++i)
                GreyLut[i] = static_cast<unsigned char>((i % 2) * 255);
        }
        // The values span 200..4199, apart from the four pixels rewritten below.
        std::unique_ptr<TiffData> t(makeImage(TiffData::StorageRaw16, 301, 230,
            [flat](int x, int y) { return flat ? 1234 : 200 + (x * 97 + y * 13) % 4000; }));
        t->dx = dx;
        t->dy = dy;
        // Values written after reading, outside the range taken then.
        t->setPixel(dx + 7, dy + 9, 65000);
        t->setPixel(dx + 8, dy + 9, 3);
        t->setPixel(dx + 9, dy + 9, 65535);
        t->setPixel(dx + 10, dy + 9, 0);
        const QImage* img = t->genImg();
        QVERIFY(img);
        // The snapshot is taken after genImg, from the same bar state, so both paths see the same
        // limits and tables.
        const ColorMapping::Snapshot snap = bar.snapshot();
        for (int y = 0; y < t->height; ++y) {
            for (int x = 0; x < t->width; ++x) {
                unsigned char expected = 0;
                snap.writePixel((t->pixel(x, y) - t->min) / (t->max - t->min), &expected);
                if (img->constScanLine(y)[x] != expected)
                    QFAIL(qPrintable(QStringLiteral("pixel %1, %2").arg(x).arg(y)));
            }
        }
    }

    // The 2 × 2 ramp holds 1, 2, 11 and 12, so the bar should receive the range 1..12 and be
    // painted once.
    void updateColorBar()
    {
        std::unique_ptr<TiffData> t(makeImage(TiffData::StorageRaw16, 2, 2, ramp));
        t->updateColorBar(); // no colour bar: nothing happens
        CountingMapping bar;
        t->colorBar = &bar;
        t->updateColorBar();
        QCOMPARE(bar.valueMin(), 1.0);
        QCOMPARE(bar.valueMax(), 12.0);
        QCOMPARE(bar.painted, 1);
    }
};

// The tests run without an application object, since QImage and QtTest need none here.
QTEST_APPLESS_MAIN(TestTiffData)
#include "tst_tiffdata.moc"
