// The arithmetic of the spectrum at the cursor without a window: box spectra with their dark
// and I0 rules, the raw sums, the profiles, the energy shift of a point, the dark-area values,
// and the texts and numbers of the cursor's fields.

#include "analyzed2dres.h"
#include "configstore.h"
#include "cursorspectrum.h"
#include "cursortext.h"
#include "elementtables.h"
#include "memoryimages.h"

#include <QTest>

#include <climits>
#include <cmath>

namespace
{

// The absorption the rules give for one energy, written out plainly.
double transmission(double s0, double v)
{
    return v * s0 > 0 ? std::log(s0 / v) : 1.0;
}

QList<double> ys(const Spectrum& s)
{
    QList<double> y;
    for (const QPointF& p : s.points)
        y.append(p.y());
    return y;
}

QList<double> xs(const Spectrum& s)
{
    QList<double> x;
    for (const QPointF& p : s.points)
        x.append(p.x());
    return x;
}

// A plain box sum over the whole box through pixel(), the reference for the faster paths.
double naiveBoxSum(const TiffData* img, int x, int y, int a, int b)
{
    double s = 0;
    for (int j = y - std::abs(b); j <= y + std::abs(b); ++j)
        for (int i = x - std::abs(a); i <= x + std::abs(a); ++i)
            s += img->pixel(i, j);
    return s;
}

double ramp(int x, int y)
{
    return 3 * x + 7 * y + 1 + ((x * 13 + y * 5) % 11);
}

} // namespace

class TestCursorSpectrum final : public QObject
{
    Q_OBJECT

private slots:
    void boxSpectrumRules_data();
    void boxSpectrumRules();
    void boxSpectrumMismatchedInputs();
    void boxAtTheIntLimits();
    void absorptionGuards_data();
    void absorptionGuards();
    void i0InterpolatedInEnergyOrder_data();
    void i0InterpolatedInEnergyOrder();
    void rawSpectrum();
    void profiles_data();
    void profiles();
    void energyShift_data();
    void energyShift();
    void darkAreaValues();
    void positionLabels_data();
    void positionLabels();
    void fieldsAndReadouts();
    void edgeEnergyAndNetworkButton();
};

// Three I1 images 10 x 10 at 8000, 8001, 8002 eV with every sample 500, 520, 540; a 21 x 21 box
// at (5, 5): N = 441, and the box covers the whole image (outside pixels count 0).
void TestCursorSpectrum::boxSpectrumRules_data()
{
    QTest::addColumn<bool>("useI0");
    QTest::addColumn<bool>("fluo");
    QTest::addColumn<double>("darkValue"); // < 0: no dark image
    QTest::addColumn<double>("darkExp");
    QTest::addColumn<QList<double>>("i1DarkVals"); // empty: area off
    QTest::addColumn<QList<double>>("i0DarkVals");
    QTest::addColumn<int>("i0Count");
    QTest::addColumn<QList<double>>("expected");

    const double n = 441;
    const QList<double> s1 = { 50000, 52000, 54000 }; // 100 pixels of 500, 520, 540
    const QList<double> off;
    // UseI0 off: ln(441 / (I1 - dark)); the I0 dark values play no part.
    {
        QList<double> e;
        for (double s : s1)
            e.append(std::log(n / s));
        QTest::newRow("pixel count as I0")
            << false << false << -1.0 << 50.0 << off << QList<double> { 5, 5, 5 } << 0 << e;
    }
    // Dark image of 2 per pixel, 50 ms against the stacks' 100 ms: 200 x 100 / 50 = 400.
    {
        QList<double> e;
        for (double s : s1)
            e.append(std::log(n / (s - 400)));
        QTest::newRow("dark image scaled") << false << false << 2.0 << 50.0 << off << off << 0 << e;
    }
    // Dark-area value 100 with the 21 x 21 box: 100 x 441 = 44100 beside the dark image.
    {
        QList<double> e;
        for (double s : s1)
            e.append(transmission(n, s - (100 * n + 400)));
        QTest::newRow("dark area 100 x 441")
            << false << false << 2.0 << 50.0 << QList<double> { 100, 100, 100 } << off << 0 << e;
    }
    // UseI0 with an empty I0 stack: I0 = 1 - d0.
    {
        QList<double> e;
        for (double s : s1)
            e.append(transmission(1 - 3 * n, s));
        QTest::newRow("empty I0 stack")
            << true << false << -1.0 << 50.0 << off << QList<double> { 3, 3, 3 } << 0 << e;
    }
    // I0 stack of three images of 20 per pixel (2000 per box) at the same energies.
    {
        QList<double> e;
        for (double s : s1)
            e.append(std::log(2000 / s));
        QTest::newRow("I0 stack") << true << false << -1.0 << 50.0 << off << off << 3 << e;
        QList<double> f;
        for (double s : s1)
            f.append(s / 2000);
        QTest::newRow("fluorescence") << true << true << -1.0 << 50.0 << off << off << 3 << f;
    }
    // A dark exposure of 0 or NaN cannot scale the dark image: no dark-image term.
    {
        QList<double> e;
        for (double s : s1)
            e.append(std::log(n / s));
        QTest::newRow("dark exposure 0") << false << false << 2.0 << 0.0 << off << off << 0 << e;
        QTest::newRow("dark exposure NaN") << false << false << 2.0 << qQNaN() << off << off << 0 << e;
        QTest::newRow("dark exposure negative") << false << false << 2.0 << -50.0 << off << off << 0 << e;
    }
}

void TestCursorSpectrum::boxSpectrumRules()
{
    QFETCH(bool, useI0);
    QFETCH(bool, fluo);
    QFETCH(double, darkValue);
    QFETCH(double, darkExp);
    QFETCH(QList<double>, i1DarkVals);
    QFETCH(QList<double>, i0DarkVals);
    QFETCH(int, i0Count);
    QFETCH(QList<double>, expected);

    ImageStack i1, i0;
    for (int i = 0; i < 3; ++i)
        i1.add(flatImage(10, 10, 500 + 20 * i, 8000 + i));
    for (int i = 0; i < i0Count; ++i)
        i0.add(flatImage(10, 10, 20, 8000 + i));
    std::unique_ptr<TiffData> dark(darkValue >= 0 ? flatImage(10, 10, darkValue) : nullptr);

    BoxSpectrumInputs in;
    in.i1 = &i1.imgs;
    in.i0 = &i0.imgs;
    in.dark = dark.get();
    in.darkExpMs = darkExp;
    in.i1ExpMs = in.i0ExpMs = 100;
    in.i1DarkVals = i1DarkVals.isEmpty() ? nullptr : &i1DarkVals;
    in.i0DarkVals = i0DarkVals.isEmpty() ? nullptr : &i0DarkVals;
    in.useI0 = useI0;
    in.fluo = fluo;
    in.imgW = in.imgH = 10;
    const Spectrum s = boxSpectrum(in, 5, 5, 10, 10);
    QCOMPARE(xs(s), (QList<double> { 8000, 8001, 8002 }));
    const QList<double> y = ys(s);
    QCOMPARE(y.size(), expected.size());
    for (int i = 0; i < y.size(); ++i) {
        QVERIFY2(std::isfinite(y.at(i)), qPrintable(QString::number(i)));
        QVERIFY2(qAbs(y.at(i) - expected.at(i)) < 1e-12,
            qPrintable(QStringLiteral("%1: %2 vs %3").arg(i).arg(y.at(i)).arg(expected.at(i))));
    }
}

// Lists and images that do not match read 0 where nothing is stored, never outside.
void TestCursorSpectrum::boxSpectrumMismatchedInputs()
{
    ImageStack i1, i0;
    for (int i = 0; i < 8; ++i)
        i1.add(flatImage(6, 6, 10, 8000 + i));
    // A smaller, shifted I0 image and a wider one; fewer I0 images than I1 images.
    TiffData* a = i0.add(flatImage(3, 3, 20, 8000));
    a->dx = 2;
    i0.add(flatImage(9, 4, 20, 8007));
    std::unique_ptr<TiffData> dark(flatImage(2, 2, 1));
    const QList<double> i1Vals = { 1, 1 }; // shorter than the stack
    const QList<double> i0Vals = { 2 };

    BoxSpectrumInputs in;
    in.i1 = &i1.imgs;
    in.i0 = &i0.imgs;
    in.dark = dark.get();
    in.darkExpMs = 100;
    in.i1ExpMs = in.i0ExpMs = 100;
    in.i1DarkVals = &i1Vals;
    in.i0DarkVals = &i0Vals;
    in.imgW = in.imgH = 6;
    // A box across the corner: rows and columns -2 .. 2 around (0, 0), 25 pixels.
    const Spectrum s = boxSpectrum(in, 0, 0, 2, 2);
    QCOMPARE(s.count(), 8);
    const double n = 25;
    const double darkSum = 4; // the 2 x 2 dark image inside the box
    for (int i = 0; i < 8; ++i) {
        const double s1 = 9 * 10;
        const double d1 = (i < 2 ? n : 0) + darkSum;
        const double d0 = (i < 1 ? 2 * n : 0) + darkSum;
        const double e = 8000 + i;
        // I0 box sums: image a covers columns 2 .. 4 (1 column of it in the box), the other
        // 9 x 4 covers 3 x 3 of the box.
        const double sa = 3 * 20, sb = 9 * 20;
        const double i0 = sa + (e - 8000) * (sb - sa) / 7;
        QCOMPARE(s.points.at(i).y(), transmission(i0 - d0, s1 - d1));
    }
    // A centre outside the image gives nothing.
    QCOMPARE(boxSpectrum(in, 6, 0, 2, 2).count(), 0);
    QCOMPARE(boxSpectrum(in, 0, -1, 2, 2).count(), 0);
    // A total-I0 file of 5 points against 8 images: the rest get I0 = 0, so 1.
    Spectrum total;
    for (int i = 0; i < 5; ++i)
        total.append(8000 + i, 1000 + i);
    in.totalI0 = &total;
    in.totalI0Points = 5;
    in.i1DarkVals = in.i0DarkVals = nullptr;
    in.dark = nullptr;
    const QList<double> y = ys(boxSpectrum(in, 3, 3, 1, 1));
    QCOMPARE(y.size(), 8);
    for (int i = 0; i < 5; ++i)
        QCOMPARE(y.at(i), std::log((1000.0 + i) / 90));
    for (int i = 5; i < 8; ++i)
        QCOMPARE(y.at(i), 1.0);
    // A negative half width is its absolute value.
    in.totalI0 = nullptr;
    QCOMPARE(ys(boxSpectrum(in, 3, 3, -1, 2)), ys(boxSpectrum(in, 3, 3, 1, -2)));
}

// Half widths at the int limits: the count is wide, the sums cover the whole image.
void TestCursorSpectrum::boxAtTheIntLimits()
{
    QCOMPARE(boxPixelCount(INT_MIN, 0), 4294967297.0);
    QCOMPARE(boxPixelCount(INT_MAX, INT_MIN), 4294967295.0 * 4294967297.0);
    QCOMPARE(boxPixelCount(-3, 2), 35.0);
    ImageStack i1;
    i1.add(flatImage(4, 4, 2, 8000));
    BoxSpectrumInputs in;
    in.i1 = &i1.imgs;
    in.useI0 = false;
    in.imgW = in.imgH = 4;
    const Spectrum s = boxSpectrum(in, 3, 3, INT_MIN, INT_MAX);
    QCOMPARE(s.count(), 1);
    QCOMPARE(s.points.at(0).y(), std::log(boxPixelCount(INT_MIN, INT_MAX) / 32));
    Spectrum raw;
    boxSpectrum(in, 0, 0, INT_MAX, INT_MAX, &raw);
    QCOMPARE(raw.points.at(0).y(), 32.0);
}

// Where no value is defined, transmission gives 1 and fluorescence 0: nothing infinite or NaN
// reaches the spectrum's analysis.
void TestCursorSpectrum::absorptionGuards_data()
{
    QTest::addColumn<double>("v");
    QTest::addColumn<double>("s0");
    QTest::addColumn<bool>("fluo");
    QTest::addColumn<double>("mu");
    const double inf = qInf(), nan = qQNaN();
    QTest::newRow("transmission") << 100.0 << 441.0 << false << std::log(4.41);
    QTest::newRow("zero difference") << 0.0 << 441.0 << false << 1.0;
    QTest::newRow("wrong sign") << -5.0 << 441.0 << false << 1.0;
    QTest::newRow("I0 negative") << 5.0 << -441.0 << false << 1.0;
    QTest::newRow("NaN") << nan << 441.0 << false << 1.0;
    QTest::newRow("infinite I0") << 5.0 << inf << false << 1.0;
    QTest::newRow("ratio overflows") << 1e-300 << 1e300 << false << 1.0;
    QTest::newRow("fluorescence") << 100.0 << 400.0 << true << 0.25;
    QTest::newRow("fluorescence, negative") << -100.0 << 400.0 << true << -0.25;
    QTest::newRow("fluorescence, I0 of 0") << 100.0 << 0.0 << true << 0.0;
    QTest::newRow("fluorescence, 0 over 0") << 0.0 << 0.0 << true << 0.0;
    QTest::newRow("fluorescence, NaN") << nan << 4.0 << true << 0.0;
    QTest::newRow("fluorescence, infinite") << inf << 4.0 << true << 0.0;
}

void TestCursorSpectrum::absorptionGuards()
{
    QFETCH(double, v);
    QFETCH(double, s0);
    QFETCH(bool, fluo);
    QFETCH(double, mu);
    QCOMPARE(absorption(v, s0, fluo), mu);
}

// I0 is interpolated between the images whose energies bracket the I1 energy, whatever the
// order of loading; the dark values stay paired by index.
void TestCursorSpectrum::i0InterpolatedInEnergyOrder_data()
{
    QTest::addColumn<QList<double>>("i0Energies");
    QTest::addColumn<QList<double>>("i0Values");
    QTest::newRow("rising") << QList<double> { 8000, 8010, 8020 } << QList<double> { 10, 20, 40 };
    QTest::newRow("falling") << QList<double> { 8020, 8010, 8000 } << QList<double> { 40, 20, 10 };
    QTest::newRow("two loads") << QList<double> { 8010, 8020, 8000 } << QList<double> { 20, 40, 10 };
}

void TestCursorSpectrum::i0InterpolatedInEnergyOrder()
{
    QFETCH(QList<double>, i0Energies);
    QFETCH(QList<double>, i0Values);
    ImageStack i1, i0;
    for (double e : { 7995.0, 8005.0, 8015.0, 8030.0 })
        i1.add(flatImage(1, 1, 1, e));
    for (int i = 0; i < i0Energies.size(); ++i)
        i0.add(flatImage(1, 1, i0Values.at(i), i0Energies.at(i)));
    BoxSpectrumInputs in;
    in.i1 = &i1.imgs;
    in.i0 = &i0.imgs;
    in.imgW = in.imgH = 1;
    // 7995 extrapolates from 8000 and 8010, 8030 from 8010 and 8020.
    const QList<double> i0At = { 5, 15, 30, 60 };
    const Spectrum s = boxSpectrum(in, 0, 0, 0, 0);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(s.points.at(i).y(), std::log(i0At.at(i)));
    const EnergyOrder order(i0.imgs);
    QCOMPARE(order.sumAt(8005, 0, 0, 0, 0), 15.0);
}

void TestCursorSpectrum::rawSpectrum()
{
    ImageStack i1;
    i1.add(memoryImage(5, 4, ramp, 8000));
    i1.add(memoryImage(5, 4, ramp, 8001));
    const Spectrum s = ::rawSpectrum(i1.imgs, 5, 4, 1, 2, 1, 1);
    QCOMPARE(xs(s), (QList<double> { 8000, 8001 }));
    QCOMPARE(s.points.at(0).y(), naiveBoxSum(i1.imgs.at(0), 1, 2, 1, 1));
    QCOMPARE(::rawSpectrum(i1.imgs, 5, 4, 5, 0, 1, 1).count(), 0);
    QCOMPARE(::rawSpectrum(i1.imgs, -1, -1, 0, 0, 1, 1).count(), 0);
}

// Both profiles against the plain formula: the box sum at every position, and for an I1 image
// mu against the I0 stack at its energy. Images of other sizes and shifts read 0 outside.
void TestCursorSpectrum::profiles_data()
{
    QTest::addColumn<bool>("isI1");
    QTest::addColumn<bool>("fluo");
    QTest::addColumn<int>("along");
    QTest::addColumn<int>("across");
    QTest::addColumn<int>("i0Count");
    QTest::newRow("I0 image") << false << false << 1 << 2 << 2;
    QTest::newRow("I1 transmission") << true << false << 1 << 2 << 2;
    QTest::newRow("I1 fluorescence") << true << true << 1 << 3 << 2;
    QTest::newRow("I1, one I0 image") << true << false << 2 << 1 << 1;
    QTest::newRow("I1, no I0 image") << true << false << 1 << 1 << 0;
    QTest::newRow("negative widths") << true << false << -1 << -2 << 2;
    QTest::newRow("width past the image") << true << false << 40 << 1 << 2;
}

void TestCursorSpectrum::profiles()
{
    QFETCH(bool, isI1);
    QFETCH(bool, fluo);
    QFETCH(int, along);
    QFETCH(int, across);
    QFETCH(int, i0Count);
    const int w = 12, h = 9;
    ImageStack i1, i0;
    TiffData* img = i1.add(memoryImage(w, h, ramp, 8004));
    if (i0Count > 0) {
        TiffData* a = i0.add(memoryImage(
            w + 3, h - 2, [](int x, int y) { return 500 + x * y; }, 8000));
        a->dx = -2;
        a->dy = 1;
    }
    if (i0Count > 1)
        i0.add(memoryImage(
            w, h, [](int x, int y) { return 900 - x - y; }, 8010));
    ProfileInputs in;
    in.image = isI1 ? img : i0.imgs.value(0, img);
    in.isI1 = isI1;
    in.i0 = &i0.imgs;
    in.fluo = fluo;
    in.imgW = w;
    in.imgH = h;
    auto expected = [&](int x, int y, int a, int b) {
        const double s = naiveBoxSum(in.image, x, y, a, b);
        if (!isI1)
            return s;
        const double s0 = EnergyOrder(i0.imgs).sumAt(in.image->energy, x, y, a, b);
        return absorption(s, s0, fluo);
    };
    const int iy = 4, ix = 7;
    const Spectrum hp = hProfile(in, iy, along, across);
    QCOMPARE(hp.count(), w);
    for (int x = 0; x < w; ++x) {
        QCOMPARE(hp.points.at(x).x(), double(x));
        QCOMPARE(hp.points.at(x).y(), expected(x, iy, along, across));
    }
    const Spectrum vp = vProfile(in, ix, along, across);
    QCOMPARE(vp.count(), h);
    for (int y = 0; y < h; ++y) {
        QCOMPARE(vp.points.at(y).x(), double(h - y));
        QCOMPARE(vp.points.at(y).y(), expected(ix, y, across, along));
    }
    QCOMPARE(hProfile(in, h, along, across).count(), 0);
    QCOMPARE(vProfile(in, -1, along, across).count(), 0);
}

void TestCursorSpectrum::energyShift_data()
{
    QTest::addColumn<bool>("quad");
    QTest::addColumn<int>("ix");
    QTest::addColumn<int>("iy");
    QTest::addColumn<int>("imgX0");
    QTest::addColumn<int>("eMapX0");
    QTest::addColumn<double>("expected");
    // The map holds 100 y + x; its surface is 2 x² + 1.
    QTest::newRow("value") << false << 3 << 2 << 0 << 0 << 203.0;
    QTest::newRow("offsets") << false << 3 << 2 << 10 << 12 << 201.0;
    QTest::newRow("surface") << true << 3 << 2 << 0 << 0 << 19.0;
    QTest::newRow("left of the map") << false << 1 << 2 << 0 << 2 << 0.0;
    QTest::newRow("below the map") << false << 1 << 4 << 0 << 0 << 0.0;
    QTest::newRow("surface outside") << true << 5 << 0 << 0 << 0 << 0.0;
    QTest::newRow("int limits") << false << INT_MAX << 0 << INT_MAX << INT_MIN << 0.0;
}

void TestCursorSpectrum::energyShift()
{
    QFETCH(bool, quad);
    QFETCH(int, ix);
    QFETCH(int, iy);
    QFETCH(int, imgX0);
    QFETCH(int, eMapX0);
    QFETCH(double, expected);
    Analyzed2DRes map(QStringLiteral("a2d esm"));
    AnalyzeCond ac;
    ac.set(5, 4, 0, 0, QRectF(0, 0, 5, 4), -1, -1);
    map.setAnalyzeCond(ac);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            map.values[size_t(y * 5 + x)] = 100 * y + x;
    map.surface.coef[0] = 2;
    map.surface.coef[5] = 1;
    const MapOffsets off { imgX0, 0, eMapX0, 0 };
    QCOMPARE(energyShiftAt(map, quad, off, ix, iy), expected);
    // No map yet, or an area without grids: 0, nothing read.
    Analyzed2DRes none(QStringLiteral("a2d esm"));
    QCOMPARE(energyShiftAt(none, quad, off, ix, iy), 0.0);
    none.area = ac;
    QCOMPARE(energyShiftAt(none, quad, MapOffsets {}, 1, 1), 0.0);
}

void TestCursorSpectrum::darkAreaValues()
{
    ImageStack imgs;
    imgs.add(flatImage(30, 30, 150));
    imgs.add(memoryImage(30, 30, [](int x, int y) { return x < 11 && y < 11 ? 10 : 1000; }));
    std::unique_ptr<TiffData> dark(flatImage(30, 30, 50));
    // 100 brighter than the dark image over the area.
    QCOMPARE(darkAreaValue(*imgs.imgs.at(0), dark.get(), QRectF(2, 2, 10, 10)), 100.0);
    // A 10 x 10 area averages 11 x 11 pixels (the second image is 10 exactly there).
    QCOMPARE(darkAreaValue(*imgs.imgs.at(1), nullptr, QRectF(0, 0, 10, 10)), 10.0);
    QCOMPARE(
        darkAreaValue(*imgs.imgs.at(1), nullptr, QRectF(0, 0, 11, 10)), (11 * 11 * 10.0 + 11 * 1000) / 132);
    // Values are appended only for the images that have none.
    QList<double> vals = { 7 };
    appendDarkAreaValues(vals, imgs.imgs, dark.get(), QRectF(0, 0, 0, 0));
    QCOMPARE(vals, (QList<double> { 7, -40 }));
    appendDarkAreaValues(vals, imgs.imgs, dark.get(), QRectF(0, 0, 0, 0));
    QCOMPARE(vals.size(), 2);
}

void TestCursorSpectrum::positionLabels_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("next");
    QTest::newRow("A00") << QStringLiteral("A00") << QStringLiteral("A01");
    QTest::newRow("A09") << QStringLiteral("A09") << QStringLiteral("A10");
    QTest::newRow("A99") << QStringLiteral("A99") << QStringLiteral("A100");
    QTest::newRow("B") << QStringLiteral("B") << QStringLiteral("B01");
    QTest::newRow("empty") << QString() << QStringLiteral("01");
    QTest::newRow("P1X") << QStringLiteral("P1X") << QStringLiteral("P1X01");
    QTest::newRow("digits only") << QStringLiteral("7") << QStringLiteral("8");
    QTest::newRow("beyond int") << QStringLiteral("A99999999999") << QStringLiteral("A00000000001");
    QTest::newRow("int max") << QStringLiteral("Q2147483647") << QStringLiteral("Q2147483648");
}

void TestCursorSpectrum::positionLabels()
{
    QFETCH(QString, label);
    QFETCH(QString, next);
    QCOMPARE(nextPosLabel(label), next);
}

void TestCursorSpectrum::fieldsAndReadouts()
{
    QCOMPARE(readoutText(1234), QStringLiteral("1,234"));
    QCOMPARE(readoutText(123456), QStringLiteral("1.235e+05"));
    QCOMPARE(readoutText(-1234), QStringLiteral("-1,234"));
    QCOMPARE(readoutText(0.5), QStringLiteral("0.5"));
    QCOMPARE(darkReadoutText(123456), QStringLiteral("123,456"));

    int v = 5;
    QVERIFY(!truncatedInt(1e30, v));
    QVERIFY(!truncatedInt(qQNaN(), v));
    QVERIFY(!truncatedInt(-qInf(), v));
    QCOMPARE(v, 5);
    QVERIFY(truncatedInt(-2147483648.9, v));
    QCOMPARE(v, INT_MIN);
    QVERIFY(truncatedInt(2147483647.9, v));
    QCOMPARE(v, INT_MAX);
    QVERIFY(truncatedInt(-3.7, v));
    QCOMPARE(v, -3);
    QCOMPARE(cursorCoord(12.9, 0), 12);
    QCOMPARE(cursorCoord(qQNaN(), 4), 4);
    QCOMPARE(cursorCoord(1e30, 4), INT_MAX);
    QCOMPARE(cursorCoord(-1e30, 4), INT_MIN);

    QCOMPARE(fieldInt(QStringLiteral("12")), 12);
    QCOMPARE(fieldInt(QStringLiteral("1e3")), 0);
    QCOMPARE(fieldInt(QStringLiteral("99999999999")), 0);
    QCOMPARE(fieldDouble(QStringLiteral("x")), 0.0);
    QCOMPARE(fieldDouble(QStringLiteral(" 2.5 ")), 2.5);

    const QString entry = posEntry(QStringLiteral("A00"), QStringLiteral(" 123"), QStringLiteral("  45"));
    QCOMPARE(entry, QStringLiteral("[A00]  123   45"));
    const PosEntryItems e = posEntryItems(entry);
    QCOMPARE(e.label, QStringLiteral("[A00]"));
    QCOMPARE(e.x, 123);
    QCOMPARE(e.y, 45);
    const PosEntryItems bad = posEntryItems(QStringLiteral("[B] a 1e30"));
    QCOMPARE(bad.x, 0);
    QCOMPARE(bad.y, 0);
}

void TestCursorSpectrum::edgeEnergyAndNetworkButton()
{
    loadVictoreenTable();
    const int fe = symbolToZ(QStringLiteral("Fe"));
    QCOMPARE(
        suggestedEdgeEnergy(QStringLiteral("Fe"), 0), QString::number(EdgeTable[fe].edge[0] * 1000, 'g', 6));
    QVERIFY(suggestedEdgeEnergy(QStringLiteral("Fe"), 0).startsWith(QStringLiteral("711")));
    QVERIFY(suggestedEdgeEnergy(QStringLiteral("Xx"), 0).isEmpty());
    QVERIFY(suggestedEdgeEnergy(QStringLiteral("Fe"), -1).isEmpty());
    QVERIFY(suggestedEdgeEnergy(QStringLiteral("Fe"), 4).isEmpty());
    // Edges without an energy in the table read 0 there.
    QCOMPARE(suggestedEdgeEnergy(QStringLiteral("H"), 0), QStringLiteral("0"));
    QCOMPARE(suggestedEdgeEnergy(QStringLiteral("He"), 1), QStringLiteral("0"));

    const struct {
        const char* value;
        bool shown;
    } cases[] = { { "1", true }, { "01", true }, { "0", false }, { "yes", false }, { nullptr, false } };
    for (const auto& c : cases) {
        ConfigStore cfg;
        if (c.value)
            cfg.set(QStringLiteral("show_send_to_stars_on_xafs_view"), QString::fromLatin1(c.value),
                QString(), QString());
        QCOMPARE(showSendToStars(cfg), c.shown);
    }
}

QTEST_APPLESS_MAIN(TestCursorSpectrum)
#include "tst_cursorspectrum.moc"
