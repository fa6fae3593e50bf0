// The Fourier analysis without a window: the sums of every component against a direct DFT, the
// per-component loop giving the same lines, points outside the image and the "Res" lines.

#include "analyzecond.h"
#include "ffthelper.h"
#include "fourieranalysis.h"
#include "mapsame.h"
#include "memoryimages.h"
#include "tiffdata.h"
#include "walktally.h"

#include <QTest>

#include <climits>
#include <cmath>

namespace
{

// Pixel (x, y) of image k: varied enough that every component differs from point to point.
double pixelOf(int k, int x, int y)
{
    return 100 + 17 * ((x * 7 + y * 3 + k * k * 5) % 11) + 3 * k * (x + 1);
}

void addStack(MemoryStack& stack, int n, int w, int h)
{
    for (int k = 0; k < n; ++k)
        stack.add(w, h, [k](int x, int y) { return pixelOf(k, x, y); });
}

AnalyzeCond wholeImage(int w, int h, int half)
{
    AnalyzeCond ac;
    ac.set(w, h, half, half, QRectF(0, 0, w, h), -1, -1);
    return ac;
}

// The sums in long double, the magnitudes by a direct DFT.
std::vector<FourierSums> referenceSums(const QList<TiffData*>& stack, AnalyzeCond area)
{
    const int n = int(stack.size());
    std::vector<long double> sgg(static_cast<size_t>(n)), shh(static_cast<size_t>(n)),
        sgh(static_cast<size_t>(n));
    area.rewind();
    do {
        const int x = area.curX, y = area.curY;
        const long double g = stack.first()->sumAround(x, y, area.halfX, area.halfY);
        const std::vector<double> s = rawBoxSums(stack, x, y, area.halfX, area.halfY, area.w, area.h);
        for (int i = 0; i < n; ++i) {
            long double re = 0, im = 0;
            for (size_t t = 0; t < s.size(); ++t) {
                const long double a = -2 * 3.14159265358979323846264338327950288L * i * t / n;
                re += s[t] * std::cos(a);
                im += s[t] * std::sin(a);
            }
            const long double h = std::sqrt(re * re + im * im);
            sgg[size_t(i)] += g * g;
            shh[size_t(i)] += h * h;
            sgh[size_t(i)] += g * h;
        }
    } while (area.next());
    std::vector<FourierSums> out(static_cast<size_t>(n));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = FourierSums { double(sgg[i]), double(shh[i]), double(sgh[i]) };
    return out;
}

} // namespace

class TestFourierAnalysis final : public QObject
{
    Q_OBJECT

private slots:
    void sumsMatchADirectTransform()
    {
        MemoryStack stack;
        addStack(stack, 8, 13, 11);
        const AnalyzeCond area = wholeImage(13, 11, 1);
        FFTHelper fft;
        const std::vector<FourierSums> sums = fourierSums(stack.images, area, fft);
        const std::vector<FourierSums> ref = referenceSums(stack.images, area);
        QCOMPARE(sums.size(), size_t(8));
        for (size_t i = 0; i < sums.size(); ++i) {
            QVERIFY(std::abs(sums[i].sgg - ref[i].sgg) <= 1e-12 * ref[i].sgg);
            QVERIFY(std::abs(sums[i].shh - ref[i].shh) <= 1e-9 * ref[i].shh);
            QVERIFY(std::abs(sums[i].sgh - ref[i].sgh) <= 1e-9 * ref[i].sgh);
        }
    }

    void eightImagesGiveEightIdenticalResLines()
    {
        MemoryStack stack;
        addStack(stack, 8, 16, 12);
        const AnalyzeCond area = wholeImage(16, 12, 2);
        FFTHelper fft;
        const QStringList lines = execFourierAnalysis(stack.images, area, fft);
        QCOMPARE(lines.size(), 8);
        for (int i = 0; i < 8; ++i)
            QVERIFY2(lines.at(i).startsWith(QStringLiteral("Res %1 ").arg(i)), qPrintable(lines.at(i)));
        QCOMPARE(lines.at(0).split(QLatin1Char(' ')).size(), 6);
        QCOMPARE(fourierResLines(fourierSumsPerComponent(stack.images, area, fft)), lines);
    }

    void pointOutsideTheImageAddsAZeroSpectrum()
    {
        MemoryStack stack;
        addStack(stack, 4, 6, 6);
        // One point, at column 6 just right of the image: its box still reaches column 5.
        AnalyzeCond area;
        area.set(6, 6, 1, 1, QRectF(5, 2, 1, 1), -1, -1);
        FFTHelper fft;
        const std::vector<FourierSums> sums = fourierSums(stack.images, area, fft);
        QCOMPARE(sums.size(), size_t(4));
        QVERIFY(sums[0].sgg > 0);
        QCOMPARE(sums[0].shh, 0.0);
        QCOMPARE(sums[0].sgh, 0.0);
        // 0 / 0 stays in the line as it comes out.
        QCOMPARE(fourierResLine(0, FourierSums { 0, 0, 0 }), QStringLiteral("Res 0 0 0 0 nan"));
        QCOMPARE(fourierResLine(3, FourierSums { 4, 9, 6 }), QStringLiteral("Res 3 4 9 6 1"));
    }

    // An area reaching past the image (a selection far out, a view window zoomed out to the whole
    // int range): the points whose blocks miss the image add +0 to every sum, so the sums are
    // those of the area holding just the points near the image, and the walk steps through those
    // alone.
    void areaPastTheImage_data()
    {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<int>("half");
        QTest::newRow("partly off") << QRectF(-4, -3, 9, 8) << 1;
        QTest::newRow("enclosing") << QRectF(-300, -200, 600, 400) << 0;
        QTest::newRow("reversed") << QRectF(40, 30, -75, -62) << 2;
        QTest::newRow("the whole int range") << QRectF(INT_MIN, INT_MIN, 4294967295.0, 4294967295.0) << 1;
    }
    void areaPastTheImage()
    {
        QFETCH(QRectF, rect);
        QFETCH(int, half);
        MemoryStack stack;
        addStack(stack, 4, 7, 5);
        AnalyzeCond far, near;
        far.set(7, 5, half, half, rect, -1, -1);
        QVERIFY(areaOfPointsIn(far, blockReach(imageBox(far), half, half), near));
        FFTHelper fft;
        const qint64 nearPoints = near.pointsPerRow() * near.rowCount();
        std::vector<FourierSums> sums;
        {
            const WalkTally tally(nearPoints);
            sums = fourierSums(stack.images, far, fft);
            QCOMPARE(tally.steps(), nearPoints);
        }
        const std::vector<FourierSums> nearSums = fourierSums(stack.images, near, fft);
        QCOMPARE(sums.size(), size_t(4));
        for (size_t i = 0; i < sums.size(); ++i) {
            QVERIFY(sums[i].sgg == nearSums[i].sgg);
            QVERIFY(sums[i].shh == nearSums[i].shh);
            QVERIFY(sums[i].sgh == nearSums[i].sgh);
        }
        QCOMPARE(fourierResLines(fourierSumsPerComponent(stack.images, far, fft)), fourierResLines(sums));
    }

    void noImageNothingHappens()
    {
        FFTHelper fft;
        QVERIFY(execFourierAnalysis({}, wholeImage(4, 4, 0), fft).isEmpty());
        QVERIFY(fourierSums({}, wholeImage(4, 4, 0), fft).empty());
    }
};

QTEST_MAIN(TestFourierAnalysis)
#include "tst_fourieranalysis.moc"
