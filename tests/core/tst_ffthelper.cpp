/*
 * Tests FFTHelper, which holds a transform of a set size. The forward result is exposed as
 * magnitudes and the backward result as complex values. setSize must come first: before it, or
 * after a size of 0 or below, forward and backward do nothing and magnitude() is null. Forward
 * results are checked against a direct DFT, including spectra shorter or longer than the size.
 */
#include "ffthelper.h"

#include <QTest>

#include <cmath>
#include <complex>

class TestFFTHelper final : public QObject
{
    Q_OBJECT

private slots:
    void unsizedDoesNothing()
    {
        FFTHelper f;
        QCOMPARE(f.magnitude(), nullptr);
        Spectrum s;
        s.append(0, 1);
        f.forward(s);
        const double v[1] = { 1 };
        f.forward(v);
        const FFTHelper::Complex c[1] = { { 1, 0 } };
        f.backward(c);
        QCOMPARE(f.magnitude(), nullptr);
    }

    void constantSpectrum()
    {
        FFTHelper f;
        f.setSize(6);
        Spectrum s;
        for (int i = 0; i < 6; i++)
            s.append(i, -2.5);
        f.forward(s);
        const double* m = f.magnitude();
        QVERIFY(m);
        // A constant input puts everything into bin 0: 6 × -2.5 = -15, whose magnitude is 15, and
        // every other bin vanishes.
        QVERIFY(std::fabs(m[0] - 15) < 1e-12);
        for (int k = 1; k < 6; k++)
            QVERIFY(std::fabs(m[k]) < 1e-12);
    }

    void paddedAndCut()
    {
        // Against a direct DFT of the y values padded with zeros (or cut) to 8.
        const double ys[10] = { 1, -2, 0.5, 3, 4, -1, 2, 0, 7, 9 };
        // Three points are padded with zeros to 8, and ten points are cut to their first 8.
        for (int count : { 3, 10 }) {
            Spectrum s;
            for (int i = 0; i < count; i++)
                s.append(i, ys[i]);
            FFTHelper f;
            f.setSize(8);
            f.forward(s);
            const double* m = f.magnitude();
            for (int k = 0; k < 8; k++) {
                std::complex<double> sum = 0;
                for (int j = 0; j < std::min(count, 8); j++)
                    sum += ys[j] * std::polar(1.0, -2 * M_PI * j * k / 8);
                QVERIFY2(std::fabs(m[k] - std::abs(sum)) < 1e-9, qPrintable(QString::number(k)));
            }
        }
    }

    void resizing()
    {
        FFTHelper f;
        f.setSize(4);
        const double v[4] = { 1, 1, 1, 1 };
        f.forward(v);
        QCOMPARE(f.magnitude()[0], 4.0);
        // Setting the size it already has keeps the last result.
        f.setSize(4); // same size: result kept
        QCOMPARE(f.magnitude()[0], 4.0);
        f.setSize(0);
        QCOMPARE(f.size(), 0);
        QCOMPARE(f.magnitude(), nullptr);
        f.forward(v); // no plan left to run
        // A negative size behaves like 0.
        f.setSize(-3);
        QCOMPARE(f.magnitude(), nullptr);
        f.setSize(2);
        QCOMPARE(f.size(), 2);
        f.forward(v);
        // Size 2 reads only the first two of the four values: 1 + 1 = 2.
        QCOMPARE(f.magnitude()[0], 2.0);
    }

    void backwardIsUnscaled()
    {
        FFTHelper f;
        f.setSize(4);
        const FFTHelper::Complex in[4] = { { 1, 0 }, { 0, 0 }, { 0, 0 }, { 0, 0 } };
        // An impulse at 0 gives ones everywhere, not 1/4, so backward is not normalised.
        f.backward(in);
        for (int i = 0; i < 4; i++) {
            QCOMPARE(f.backwardResult()[i][0], 1.0);
            QCOMPARE(f.backwardResult()[i][1], 0.0);
        }
        const FFTHelper::Complex delta1[4] = { { 0, 0 }, { 1, 0 }, { 0, 0 }, { 0, 0 } };
        f.backward(delta1); // +2πi convention: e^{+iπk/2}
        QVERIFY(std::fabs(f.backwardResult()[1][1] - 1) < 1e-12);
    }
};

QTEST_APPLESS_MAIN(TestFFTHelper)
#include "tst_ffthelper.moc"
