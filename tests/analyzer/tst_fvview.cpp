#include "formtexts.h"
#include "fvmaps.h"
#include "fvview.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace
{

constexpr QRgb Red = 0xffff0000u;
constexpr QRgb Yellow = 0xffffff00u;
constexpr QRgb Blue = 0xff0000ffu;
constexpr QRgb Clear = 0x00ffffffu;
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

FeatureValue fv(double height, double width)
{
    return { height, 10, 10 + width };
}

// Heights and widths 0, 50 and 100: the middle sample maps to (256, 256), far from the other two,
// which lie on the picture's border (x = 0, y = 512) and (x = 512, y = 0).
FVSamples threeSamples()
{
    FVSamples s;
    s.add(fv(0, 0));
    s.add(fv(50, 50));
    s.add(fv(100, 100));
    return s;
}

struct Pictures {
    QImage points;
    QImage density;
};

// Updates the view and reads both files back.
Pictures update(FVView& view)
{
    QFile::remove(QStringLiteral("fvMap.png"));
    QFile::remove(QStringLiteral("fvHMap.png"));
    view.updateMap();
    return { QImage(QStringLiteral("fvMap.png")), QImage(QStringLiteral("fvHMap.png")) };
}

int countPixels(const QImage& img, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < img.height(); y++)
        for (int x = 0; x < img.width(); x++)
            n += img.pixel(x, y) == colour;
    return n;
}

int green(const QImage& img, int x, int y)
{
    return qGreen(img.pixel(x, y));
}

} // namespace

class TestFVView final : public QObject
{
    Q_OBJECT

private slots:
    void samples()
    {
        FVSamples s;
        QCOMPARE(s.heightMin, std::numeric_limits<double>::max());
        QCOMPARE(s.heightMax, std::numeric_limits<double>::lowest());
        QCOMPARE(s.widthMin, std::numeric_limits<double>::max());
        QCOMPARE(s.widthMax, std::numeric_limits<double>::lowest());
        s.add({ 2, 10, 13 });
        s.add({ -1, 5, 5.5 });
        s.last = { 7, 8, 9 };
        QCOMPARE(s.heights, QList<double>({ 2, -1 }));
        QCOMPARE(s.widths, QList<double>({ 3, 0.5 }));
        QCOMPARE(s.heightMin, -1.0);
        QCOMPARE(s.heightMax, 2.0);
        QCOMPARE(s.heightSum, 1.0);
        QCOMPARE(s.heightSumSq, 5.0);
        QCOMPARE(s.widthMin, 0.5);
        QCOMPARE(s.widthMax, 3.0);
        QCOMPARE(s.widthSum, 3.5);
        QCOMPARE(s.widthSumSq, 9.25);
        s.clear();
        QVERIFY(s.heights.isEmpty() && s.widths.isEmpty());
        QCOMPARE(s.heightMin, std::numeric_limits<double>::max());
        QCOMPARE(s.widthMax, std::numeric_limits<double>::lowest());
        QCOMPARE(s.heightSum + s.heightSumSq + s.widthSum + s.widthSumSq, 0.0);
        QCOMPARE(s.last.height, 7.0);
        QCOMPARE(s.last.e2, 9.0);
    }

    void form()
    {
        FVView view;
        QCOMPARE(view.windowTitle(), QStringLiteral("Show FV"));
        QCOMPARE(view.size(), QSize(849, 838));
        QCOMPARE(view.kernelHW_->text(), QStringLiteral("10"));
        QCOMPARE(view.kernelBVal_->text(), QStringLiteral("0.01"));
        QCOMPARE(view.kernelBVal_->styleSheet(), QStringLiteral("background-color: rgb(255, 255, 255);"));
        QCOMPARE(view.cRange_->text(), QStringLiteral("0.002"));
        for (QLineEdit* e : { view.kernelHW_, view.kernelBVal_, view.cRange_ }) {
            QVERIFY(e->alignment() & Qt::AlignRight);
            QCOMPARE(e->maximumWidth(), 60);
        }
        QCOMPARE(view.reDraw_->text(), QStringLiteral("ReDraw"));
        QVERIFY(view.dispA_);
        QVERIFY(!view.samples);
        QCOMPARE(view.vSize, 512);
        QCOMPARE(view.hSize, 512);
        QVERIFY(view.vMap.isNull() && view.vhMap.isNull());
        QCOMPARE(labelTexts(&view), strings({ "Border Val.", "Color Range", "HW", "Kernel:" }));
    }

    // The defaults (m 10, b 0.01, r 0.002) with top = 1: the isolated sample's 21 x 21 square is
    // yellow where dx² + dy² <= 134, its corner has green 12, everything away from the squares is
    // red. The border samples are not drawn as points but add to the density inside the picture.
    void isolatedSample()
    {
        FVSamples s = threeSamples();
        FVView view;
        view.samples = &s;
        const Pictures p = update(view);
        QCOMPARE(p.points.size(), QSize(512, 512));
        QCOMPARE(p.density.size(), QSize(512, 512));
        QVERIFY(p.points.hasAlphaChannel() && p.density.hasAlphaChannel());

        QCOMPARE(p.points.pixel(256, 256), Blue);
        QCOMPARE(countPixels(p.points, Blue), 1); // (0, 512) and (512, 0) lie outside
        QCOMPARE(countPixels(p.points, Clear), 512 * 512 - 1);

        for (int dy = -10; dy <= 10; dy++) {
            for (int dx = -10; dx <= 10; dx++) {
                const QRgb c = p.density.pixel(256 + dx, 256 + dy);
                QCOMPARE(qAlpha(c), 255);
                QCOMPARE(qRed(c), 255);
                QCOMPARE(qBlue(c), 0);
                if (dx * dx + dy * dy <= 134)
                    QCOMPARE(qGreen(c), 255);
                else
                    QVERIFY(qGreen(c) < 255);
            }
        }
        QCOMPARE(green(p.density, 266, 266), 12);
        QCOMPARE(green(p.density, 246, 246), 12);
        QCOMPARE(p.density.pixel(256, 267), Red);
        QCOMPARE(p.density.pixel(128, 128), Red);
        QCOMPARE(p.density.pixel(400, 300), Red);
        // The kernels of the border samples reach into the picture.
        QCOMPARE(p.density.pixel(511, 0), Yellow);
        QCOMPARE(p.density.pixel(0, 511), Yellow);
        QCOMPARE(p.density.pixel(511, 11), Red);

        // What is shown is what was saved.
        QCOMPARE(view.vMap.convertToFormat(QImage::Format_ARGB32), p.points);
        QCOMPARE(view.vhMap, p.density);
    }

    // The extra samples of a short width list sit at width 0.
    void shortWidthList()
    {
        FVSamples s;
        s.add(fv(0, -100));
        s.add(fv(100, 100));
        s.add(fv(50, 30));
        s.widths.removeLast();
        FVView view;
        view.samples = &s;
        const Pictures p = update(view);
        QCOMPARE(p.points.pixel(256, 256), Blue);
        QCOMPARE(countPixels(p.points, Blue), 1);
        QCOMPARE(p.density.pixel(256, 256), Yellow);
    }

    // A narrower kernel makes smaller spots; the points stay as they were.
    void redrawAfterKernelChange()
    {
        FVSamples s = threeSamples();
        FVView view;
        view.samples = &s;
        const Pictures before = update(view);
        QCOMPARE(before.density.pixel(261, 256), Yellow);

        view.kernelHW_->setText(QStringLiteral("3"));
        QFile::remove(QStringLiteral("fvMap.png"));
        QFile::remove(QStringLiteral("fvHMap.png"));
        view.reDraw_->click();
        const QImage points(QStringLiteral("fvMap.png"));
        const QImage density(QStringLiteral("fvHMap.png"));
        QCOMPARE(points, before.points);
        QCOMPARE(density.pixel(259, 256), Yellow);
        QCOMPARE(density.pixel(260, 256), Red);
        QCOMPARE(density.pixel(261, 256), Red);
        QVERIFY(countPixels(density, Red) > countPixels(before.density, Red));
    }

    // Degenerate fields and records; every case still writes both files, and nothing outside
    // the finite samples enters either picture.
    void faults_data()
    {
        QTest::addColumn<QString>("records"); // "three", "single", "none", "null", "nonfinite"
        QTest::addColumn<QString>("hw");
        QTest::addColumn<QString>("border");
        QTest::addColumn<QString>("range");
        QTest::addColumn<int>("yellowDx"); // yellow cells from (256, 256) along the row; -1 none
        QTest::addColumn<int>("blue");
        // No samples or no record: density top 0, all red.
        QTest::newRow("empty record") << "none"
                                      << "10"
                                      << "0.01"
                                      << "0.002" << -1 << 0;
        QTest::newRow("samples not set") << "null"
                                         << "10"
                                         << "0.01"
                                         << "0.002" << -1 << 0;
        // A single sample: zero-width ranges map to the middle.
        QTest::newRow("single sample") << "single"
                                       << "10"
                                       << "0.01"
                                       << "0.002" << 10 << 1;
        // Kernel half-width below 1: the sample's own cell only.
        QTest::newRow("hw 0") << "three"
                              << "0"
                              << "0.01"
                              << "0.002" << 0 << 1;
        QTest::newRow("hw negative") << "three"
                                     << "-4"
                                     << "0.01"
                                     << "0.002" << 0 << 1;
        QTest::newRow("hw not a number") << "three"
                                         << "abc"
                                         << "0.01"
                                         << "0.002" << 0 << 1;
        // A huge half-width: the kernel, nearly flat, covers the picture.
        QTest::newRow("hw huge") << "three"
                                 << "2000000000"
                                 << "0.01"
                                 << "0.002" << 255 << 1;
        // Border value 0, negative or not a number: the limit b -> 0, centre only.
        QTest::newRow("border 0") << "three"
                                  << "10"
                                  << "0"
                                  << "0.002" << 0 << 1;
        QTest::newRow("border negative") << "three"
                                         << "10"
                                         << "-1"
                                         << "0.002" << 0 << 1;
        QTest::newRow("border nan") << "three"
                                    << "10"
                                    << "nan"
                                    << "0.002" << 0 << 1;
        // Border value above 1 is a flat kernel.
        QTest::newRow("border 2") << "three"
                                  << "10"
                                  << "2"
                                  << "0.002" << 10 << 1;
        QTest::newRow("border inf") << "three"
                                    << "10"
                                    << "inf"
                                    << "0.002" << 10 << 1;
        // Colour range 0 or not a number: any density is the top colour.
        QTest::newRow("range 0") << "three"
                                 << "10"
                                 << "0.01"
                                 << "0" << 10 << 1;
        QTest::newRow("range nan") << "three"
                                   << "10"
                                   << "0.01"
                                   << "nan" << 10 << 1;
        // Samples with NaN or infinite values are left out; the rest is as for three samples.
        QTest::newRow("non-finite samples") << "nonfinite"
                                            << "10"
                                            << "0.01"
                                            << "0.002" << 10 << 1;
    }
    void faults()
    {
        QFETCH(QString, records);
        QFETCH(QString, hw);
        QFETCH(QString, border);
        QFETCH(QString, range);
        QFETCH(int, yellowDx);
        QFETCH(int, blue);
        FVSamples s;
        if (records == QLatin1String("three")) {
            s = threeSamples();
        } else if (records == QLatin1String("single")) {
            s.add(fv(3, 4));
        } else if (records == QLatin1String("nonfinite")) {
            s = threeSamples();
            s.add(fv(NaN, 50));
            s.add(fv(50, Inf));
            s.add(fv(-Inf, 20));
            s.add(fv(60, NaN));
        }
        FVView view;
        if (records != QLatin1String("null"))
            view.samples = &s;
        view.kernelHW_->setText(hw);
        view.kernelBVal_->setText(border);
        view.cRange_->setText(range);
        const Pictures p = update(view);
        QCOMPARE(p.points.size(), QSize(512, 512));
        QCOMPARE(p.density.size(), QSize(512, 512));
        QCOMPARE(countPixels(p.points, Blue), blue);
        QCOMPARE(countPixels(p.points, Clear), 512 * 512 - blue);
        if (blue)
            QCOMPARE(p.points.pixel(256, 256), Blue);

        // Every cell is opaque red to yellow.
        for (int y = 0; y < 512; y += 7)
            for (int x = 0; x < 512; x += 5)
                QVERIFY((p.density.pixel(x, y) & 0xffff00ffu) == Red);
        if (yellowDx < 0) {
            QCOMPARE(countPixels(p.density, Red), 512 * 512);
            return;
        }
        for (int dx = 0; dx <= yellowDx; dx++)
            QCOMPARE(p.density.pixel(256 + dx, 256), Yellow);
        if (256 + yellowDx + 1 < 512)
            QVERIFY(p.density.pixel(256 + yellowDx + 1, 256) != Yellow);
    }

    // The density written pixel by pixel from a separable kernel is the picture of the plain
    // rule: the (2m+1)² kernel table added around every sample, then one colour per cell.
    void densityAsThePlainRule_data()
    {
        QTest::addColumn<int>("m");
        QTest::addColumn<double>("b");
        QTest::addColumn<double>("r");
        QTest::newRow("defaults") << 10 << 0.01 << 0.002;
        QTest::newRow("narrow") << 3 << 0.01 << 0.002;
        QTest::newRow("wide, soft") << 40 << 0.2 << 0.05;
    }
    void densityAsThePlainRule()
    {
        QFETCH(int, m);
        QFETCH(double, b);
        QFETCH(double, r);
        FVSamples s;
        std::mt19937 gen(11);
        std::normal_distribution<double> noise(0.0, 1.0);
        for (int i = 0; i < 400; i++)
            s.add(fv((i % 2 ? 1.0 : 2.0) + 0.2 * noise(gen), (i % 3 ? 20.0 : 30.0) + 3 * noise(gen)));
        FVView view;
        view.samples = &s;
        view.kernelHW_->setText(QString::number(m));
        view.kernelBVal_->setText(QString::number(b));
        view.cRange_->setText(QString::number(r));
        const QImage density = update(view).density;

        ChCoord c;
        c.setScreenRect(0, 0, 512, 512);
        c.setRealRange(s.heightMin, s.widthMax, s.heightMax, s.widthMin);
        const double lnB = std::log(b);
        std::vector<double> kernel(size_t((2 * m + 1) * (2 * m + 1)));
        for (int j = -m; j <= m; j++)
            for (int k = -m; k <= m; k++)
                kernel[size_t((j + m) * (2 * m + 1) + k + m)] = std::exp(lnB / m / m * (j * j + k * k));
        std::vector<double> grid(512 * 512, 0.0);
        double top = 0;
        for (int i = 0; i < s.heights.size(); i++) {
            const int xa = int(c.realToScreenX(s.heights[i]));
            const int yb = int(c.realToScreenY(s.widths[i]));
            for (int dy = -m; dy <= m; dy++) {
                for (int dx = -m; dx <= m; dx++) {
                    const int col = xa + dx;
                    const int row = yb + dy;
                    if (col < 0 || col >= 512 || row < 0 || row >= 512)
                        continue;
                    double& cell = grid[size_t(row * 512 + col)];
                    cell += kernel[size_t((dy + m) * (2 * m + 1) + dx + m)];
                    top = std::max(top, cell);
                }
            }
        }
        int differing = 0;
        for (int row = 0; row < 512; row++) {
            for (int col = 0; col < 512; col++) {
                const int v = std::min(255, int(grid[size_t(row * 512 + col)] / (top * r) * 255.0));
                const QRgb got = density.pixel(col, row);
                QCOMPARE(got & 0xffff00ffu, Red);
                // Sums in another order may differ in the last bit, and a truncation at a whole
                // number with them.
                QVERIFY(std::abs(qGreen(got) - v) <= 1);
                differing += qGreen(got) != v;
            }
        }
        QVERIFY(differing <= 3);
        QVERIFY(countPixels(density, Red) < 512 * 512);
    }

    // Cells worked out by hand from the rule, b = 0.01 throughout: a sample adds
    // 0.01^((dx² + dy²) / m²) to every cell within m of it along both axes, and a cell's green is
    // 255 · grid / (top · r) truncated toward zero; below 0 the cell is not drawn.
    void densityByTheRule_data()
    {
        QTest::addColumn<QString>("records"); // "three" or "far"
        QTest::addColumn<int>("m");
        QTest::addColumn<double>("r");
        QTest::addColumn<QPoint>("cell");
        QTest::addColumn<QRgb>("colour");
        const auto green = [](int g) { return qRgb(255, g, 0); };
        // m = 1000, the three samples at (0, 512), (256, 256), (512, 0): top is at the middle,
        // 1 + 2 · 0.01^0.131072; (256, 0) gets 2 · 0.01^0.065536 + 0.01^0.32768, 255 · 0.81202.
        QTest::newRow("wide kernel, top middle") << "three" << 1000 << 1.0 << QPoint(256, 0) << green(207);
        // (0, 0): 2 · 0.01^0.262144 + 0.01^0.131072, 255 · 0.54684.
        QTest::newRow("wide kernel, corner") << "three" << 1000 << 1.0 << QPoint(0, 0) << green(139);
        // (100, 400): 0.01^0.022544 + 0.01^0.045072 + 0.01^0.329744, 255 · 0.92325.
        QTest::newRow("wide kernel, inside") << "three" << 1000 << 1.0 << QPoint(100, 400) << green(235);
        // A sample at (-1024, 256), outside the picture but within m = 2000: the top is at
        // (0, 256), 0.01^0.262144; (511, 256) gets 0.01^0.58905, 255 · 0.01^0.326906 = 56.6.
        QTest::newRow("outside sample, near") << "far" << 2000 << 1.0 << QPoint(0, 256) << green(255);
        QTest::newRow("outside sample, across") << "far" << 2000 << 1.0 << QPoint(511, 256) << green(56);
        // (0, 0) gets 0.01^0.278528, 255 · 0.01^0.016384 = 236.5.
        QTest::newRow("outside sample, corner") << "far" << 2000 << 1.0 << QPoint(0, 0) << green(236);
        // A negative colour range: the middle sample's own cell gives -510, its cell (10, 0) off
        // -5.1; not drawn. Its corner (10, 10) gives -0.051 and a cell without density -0, both
        // truncated to 0: red.
        QTest::newRow("negative range, centre") << "three" << 10 << -0.5 << QPoint(256, 256) << Clear;
        QTest::newRow("negative range, edge") << "three" << 10 << -0.5 << QPoint(266, 256) << Clear;
        QTest::newRow("negative range, corner") << "three" << 10 << -0.5 << QPoint(266, 266) << Red;
        QTest::newRow("negative range, empty") << "three" << 10 << -0.5 << QPoint(128, 128) << Red;
        QTest::newRow("negative range, wide") << "three" << 1000 << -1.0 << QPoint(256, 0) << Clear;
    }
    void densityByTheRule()
    {
        QFETCH(QString, records);
        QFETCH(int, m);
        QFETCH(double, r);
        QFETCH(QPoint, cell);
        QFETCH(QRgb, colour);
        FVSamples s = threeSamples();
        if (records == QLatin1String("far")) {
            // The record's bounds put heights 0..100 and widths 0..100 on the picture.
            s = FVSamples();
            s.add(fv(-200, 50));
            s.heightMin = 0;
            s.heightMax = 100;
            s.widthMin = 0;
            s.widthMax = 100;
        }
        FVView view;
        view.samples = &s;
        view.kernelHW_->setText(QString::number(m));
        view.cRange_->setText(QString::number(r));
        const QImage density = update(view).density;
        QCOMPARE(density.pixel(cell), colour);
        QCOMPARE(view.vhMap.pixel(cell), colour);
    }

    void kernel()
    {
        FVKernel k(10, 0.01);
        QCOMPARE(k.reach(), 10LL);
        QCOMPARE(k.weight(0), 1.0);
        QVERIFY(std::fabs(k.weight(-10) - 0.01) < 1e-15);
        QVERIFY(std::fabs(k.weight(10) * k.weight(-10) - 1e-4) < 1e-17);
        QCOMPARE(k.weight(11), 0.0);
        QCOMPARE(FVKernel(-3, 0.01).reach(), 0LL);
        QCOMPARE(FVKernel(10, 0).weight(1), 0.0);
        // A wide kernel keeps its fall-off: b at its own half-width, whether computed or tabled.
        FVKernel wide(1 << 30, 0.01);
        QVERIFY(std::fabs(wide.weight(1 << 30) - 0.01) < 1e-12);
        QVERIFY(std::fabs(wide.weight(1 << 29) - std::sqrt(std::sqrt(0.01))) < 1e-12);
        const double far = wide.weight(1000);
        wide.tabulate(2000);
        QCOMPARE(wide.weight(1000), far);
        QCOMPARE(wide.weight((1LL << 30) + 1), 0.0);
    }

    void drawsBothPictures()
    {
        FVSamples s = threeSamples();
        FVView view;
        view.samples = &s;
        view.resize(600, 600);
        view.show();
        // Before the first update two empty pictures are drawn.
        QVERIFY(!view.dispA_->grab().isNull());
        view.updateMap();
        const QImage shot = view.dispA_->grab().toImage();
        const int w = view.dispA_->width();
        const int h = view.dispA_->height();
        // The point of the middle sample, scaled with the picture.
        bool blueNearMiddle = false;
        for (int y = h / 2 - 3; y <= h / 2 + 3; y++)
            for (int x = w / 2 - 3; x <= w / 2 + 3; x++)
                blueNearMiddle = blueNearMiddle || shot.pixel(x, y) == qRgb(0, 0, 255);
        QVERIFY(blueNearMiddle);
        QCOMPARE(shot.pixel(w / 4, h / 4), qRgb(255, 0, 0));
    }

    // A save that cannot be written is ignored; the view still shows the new pictures.
    void failedSave()
    {
        QVERIFY(QDir().mkpath(QStringLiteral("ro")));
        const QString here = QDir::currentPath();
        QVERIFY(QDir::setCurrent(QStringLiteral("ro")));
        QVERIFY(QDir().mkpath(QStringLiteral("fvMap.png"))); // a folder where the file should go
        QVERIFY(QDir().mkpath(QStringLiteral("fvHMap.png")));
        FVSamples s = threeSamples();
        FVView view;
        view.samples = &s;
        view.updateMap();
        QCOMPARE(view.vMap.pixel(256, 256), Blue);
        QCOMPARE(view.vhMap.pixel(256, 256), Yellow);
        QVERIFY(QFileInfo(QStringLiteral("fvMap.png")).isDir());
        QVERIFY(QDir::setCurrent(here));
    }
};

QTEST_MAIN(TestFVView)
#include "tst_fvview.moc"
