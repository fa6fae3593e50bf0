// The file of the spectra of every point: header, point lines, progress, and the writer that
// replaces a file whole or not at all.

#include "analyzecond.h"
#include "eachspectra.h"
#include "spectrum.h"

#include "../debuglog.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace
{
// Builds the raster over r for a w x h image with bin half-widths halfX and halfY; the header and
// progress cases below are computed from it.
AnalyzeCond areaOf(int w, int h, int halfX, int halfY, const QRectF& r)
{
    AnalyzeCond a;
    a.set(w, h, halfX, halfY, r, -1, -1);
    return a;
}

// Returns a marker instead of an empty array when the file can't be opened, so a failed comparison
// shows the file was absent rather than empty.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
} // namespace

class TestEachSpectra final : public QObject
{
    Q_OBJECT

private slots:
    // The temporary directory must exist before any write test puts files in it.
    void initTestCase() { QVERIFY(dir.isValid()); }

    void header_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<AnalyzeCond>("area");
        QTest::addColumn<QByteArray>("expected");
        // Expected values follow step dX = 2 * half-width + 1 and steps = range / dX rounded up:
        // width 10 at half-width 2 gives dX 5 and 2 steps.
        QTest::newRow("0..10 at bin 2, normalised")
            << int(EachSpectraKind::NormalizedXafs) << areaOf(64, 48, 2, 2, QRectF(0, 0, 10, 10))
            << QByteArray("# Plomvexard Save Normalized Xafs Spectra 1.0\n"
                          "# X-Range (x0, x1), steps : 0 10 2\n"
                          "# Y-Range (y0, y1), steps : 0 10 2\n"
                          "# Full Width, Height      : 64 48\n"
                          "# Bin Half Width, Height  : 2 2\n"
                          "# Step dX, dY             : 5 5\n"
                          "# End of Header\n");
        // Ranges end at x + width, 4 + 20 = 24; 20 / 7 rounds up to 3 steps, and height 9 at
        // half-width 1 gives dY 3 and 3 steps.
        QTest::newRow("half-widths 3 and 1, raw XAFS")
            << int(EachSpectraKind::RawXafs) << areaOf(64, 48, 3, 1, QRectF(4, 2, 20, 9))
            << QByteArray("# Plomvexard Save Raw Xafs Spectra 1.0\n"
                          "# X-Range (x0, x1), steps : 4 24 3\n"
                          "# Y-Range (y0, y1), steps : 2 11 3\n"
                          "# Full Width, Height      : 64 48\n"
                          "# Bin Half Width, Height  : 3 1\n"
                          "# Step dX, dY             : 7 3\n"
                          "# End of Header\n");
        // Half-width 0 gives a step of 1, so a width of 2 holds 2 steps and a height of 1 holds 1.
        QTest::newRow("raw") << int(EachSpectraKind::Raw) << areaOf(8, 8, 0, 0, QRectF(0, 0, 2, 1))
                             << QByteArray("# Plomvexard Save Raw Spectra 1.0\n"
                                           "# X-Range (x0, x1), steps : 0 2 2\n"
                                           "# Y-Range (y0, y1), steps : 0 1 1\n"
                                           "# Full Width, Height      : 8 8\n"
                                           "# Bin Half Width, Height  : 0 0\n"
                                           "# Step dX, dY             : 1 1\n"
                                           "# End of Header\n");
    }
    void header()
    {
        QFETCH(int, kind);
        QFETCH(AnalyzeCond, area);
        QFETCH(QByteArray, expected);
        QCOMPARE(eachSpectraHeader(EachSpectraKind(kind), area), expected);
    }

    void pointLines_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("eShift");
        QTest::addColumn<QList<QPointF>>("pairs");
        QTest::addColumn<QByteArray>("line");
        const QList<QPointF> two { { 8979.5, 0.25 }, { 8980, 1234567.0 } };
        // XAFS lines carry x, y and the energy shift before the pairs; 1234567 is printed with six
        // significant digits as 1.23457e+06.
        QTest::newRow("XAFS: three leading numbers") << int(EachSpectraKind::RawXafs) << -1.5 << two
                                                     << QByteArray("7 2 -1.5 8979.5 0.25 8980 1.23457e+06\n");
        // Raw lines leave out the shift, so only x and y precede the pairs.
        QTest::newRow("raw: two leading numbers")
            << int(EachSpectraKind::Raw) << -1.5 << two << QByteArray("7 2 8979.5 0.25 8980 1.23457e+06\n");
        // A point with no pairs still gets its line, which ends after the shift.
        QTest::newRow("outside the image: no pairs")
            << int(EachSpectraKind::NormalizedXafs) << 0.0 << QList<QPointF>() << QByteArray("7 2 0\n");
    }
    void pointLines()
    {
        QFETCH(int, kind);
        QFETCH(double, eShift);
        QFETCH(QList<QPointF>, pairs);
        QFETCH(QByteArray, line);
        QCOMPARE(eachSpectraLine(EachSpectraKind(kind), 7, 2, EachSpectraPoint { eShift, pairs }), line);
    }

    void normalizedValues()
    {
        Spectrum s, dbl, shortDbl;
        for (int i = 0; i < 3; ++i) {
            s.append(8980 + i, 10 + i);
            dbl.append(8980 + i, 0.5 * i);
        }
        shortDbl.append(8980, 0.5);
        // Pairs take the energies of s and the values of dbl in order, so the values 10 to 12 of s
        // never appear.
        QCOMPARE(normalizedPairs(s, dbl), (QList<QPointF> { { 8980, 0 }, { 8981, 0.5 }, { 8982, 1 } }));
        // When dbl has fewer points than s, every value comes out 0 while the energies of s stay.
        QCOMPARE(normalizedPairs(s, shortDbl), (QList<QPointF> { { 8980, 0 }, { 8981, 0 }, { 8982, 0 } }));
    }

    void progress()
    {
        const AnalyzeCond a = areaOf(64, 48, 2, 2, QRectF(0, 0, 10, 10));
        // The results match y as a percentage of the 10-pixel y range starting at 0: y 2 gives 20,
        // y 7 gives 70.
        QCOMPARE(eachSpectraProgress(a, 2), 20.0);
        QCOMPARE(eachSpectraProgress(a, 7), 70.0);
        // A zero-height range must give 0 rather than the result of dividing by zero.
        const AnalyzeCond flat = areaOf(64, 48, 0, 0, QRectF(0, 5, 10, 0));
        QCOMPARE(eachSpectraProgress(flat, 5), 0.0); // not NaN
    }

    void writesEveryPointInRasterOrder()
    {
        const QString path = dir.filePath(QStringLiteral("every.dat"));
        const AnalyzeCond a = areaOf(64, 48, 2, 2, QRectF(0, 0, 10, 10));
        QList<QPoint> asked;
        QStringList progressLines;
        bool ok = false;
        {
            // Messages are captured only inside this block, so the progress lines are collected
            // before the capture ends.
            const TestLog::Capture log;
            // The callback records each point asked for and returns shift 0.5 with one pair whose
            // value is x, so every line shows which point it came from.
            ok = writeEachSpectra(path, EachSpectraKind::RawXafs, a, [&](int x, int y) {
                asked << QPoint(x, y);
                return EachSpectraPoint { 0.5, { { 1.0, double(x) } } };
            });
            for (const QString& m : log.messages(QtDebugMsg))
                if (m.startsWith(QLatin1String("Save Xafs Spectra")))
                    progressLines << m;
        }
        QVERIFY(ok);
        // Points start at x0 + half-width and advance by dX = 5, x fastest: the row at y = 2 comes
        // before the row at y = 7.
        QCOMPARE(asked, (QList<QPoint> { { 2, 2 }, { 7, 2 }, { 2, 7 }, { 7, 7 } }));
        // One progress line per row; the last, for y = 7, reports 70.
        QCOMPARE(progressLines.size(), 2);
        QVERIFY2(progressLines.last().endsWith(QLatin1String("70")), qPrintable(progressLines.last()));
        const QByteArray text = readAll(path);
        QVERIFY(text.startsWith(eachSpectraHeader(EachSpectraKind::RawXafs, a)));
        // Each line is x, y, the shift 0.5, then the pair energy 1 and the value x.
        QVERIFY(text.endsWith("# End of Header\n2 2 0.5 1 2\n7 2 0.5 1 7\n2 7 0.5 1 2\n7 7 0.5 1 7\n"));
    }

    void unwritableTargetFails()
    {
        const QString path = dir.filePath(QStringLiteral("no/such/dir/every.dat"));
        int asked = 0;
        // The failed open warns with the path; ignoreMessage also fails the test if that warning
        // is never emitted.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Can't open .*every\\.dat")));
        QVERIFY(!writeEachSpectra(
            path, EachSpectraKind::Raw, areaOf(8, 8, 0, 0, QRectF(0, 0, 2, 1)), [&](int, int) {
                ++asked;
                return EachSpectraPoint();
            }));
        // The callback must not run when the file cannot be opened, and nothing may be left at the
        // target.
        QCOMPARE(asked, 0);
        QVERIFY(!QFile::exists(path));
    }

private:
    QTemporaryDir dir;
};

// No application object is created, as these tests use no widgets.
QTEST_APPLESS_MAIN(TestEachSpectra)
#include "tst_eachspectra.moc"
