// Map processing and the correlation arithmetic, without a window.

#include "analyzed2dres.h"
#include "correlation.h"
#include "elemrowlookup.h"
#include "mapprocessing.h"
#include "mapsame.h"
#include "walktally.h"

#include "../debuglog.h"

#include <QTest>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Builds an area over a w x h grid with the same half-width on both axes, covering the rectangle
// r; the two trailing -1 arguments take the place that later tests fill from their step column.
AnalyzeCond areaOf(int w, int h, int half, const QRectF& r)
{
    AnalyzeCond ac;
    ac.set(w, h, half, half, r, -1, -1);
    return ac;
}

// A w x h map holding v in every cell.
void fillMap(Analyzed2DRes& map, int w, int h, double v)
{
    // The map gets an area of its own size with half-widths 0, so each setData call below fills
    // exactly one cell; genImg runs only after every cell holds v.
    map.setAnalyzeCond(areaOf(w, h, 0, QRectF(0, 0, w, h)));
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            map.setData(x, y, 0, 0, v);
    map.genImg();
}

// Reads the row-major values buffer, whose row length is area.w; callers keep x and y inside the
// map's grid.
double cellAt(const Analyzed2DRes& map, int x, int y)
{
    return map.values[y * map.area.w + x];
}

} // namespace

// Registers MapProcType with the meta-type system so it can be a QTest data column.
Q_DECLARE_METATYPE(MapProcType)

class TestMapProcessing final : public QObject
{
    Q_OBJECT

private slots:
    // Some checks read debug lines.
    void initTestCase() { TestLog::enableApplicationDebug(); }

    // Single-value rules as these rows expect them: Div by 0 or -0 gives 1 (even 0 by 0), Mask
    // keeps a only where b is positive, and a zero, negative, tiny negative or NaN mask gives 0;
    // Inf minus Inf is NaN.
    void processedValues_data()
    {
        QTest::addColumn<MapProcType>("type");
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<double>("v");
        QTest::newRow("sub") << MapProcType::Sub << 45.0 << 18.0 << 27.0;
        QTest::newRow("div") << MapProcType::Div << 45.0 << 18.0 << 2.5;
        QTest::newRow("div by 0") << MapProcType::Div << 45.0 << 0.0 << 1.0;
        QTest::newRow("div by -0") << MapProcType::Div << 45.0 << -0.0 << 1.0;
        QTest::newRow("0 by 0") << MapProcType::Div << 0.0 << 0.0 << 1.0;
        QTest::newRow("div by inf") << MapProcType::Div << 45.0 << Inf << 0.0;
        QTest::newRow("div inf") << MapProcType::Div << Inf << 2.0 << Inf;
        QTest::newRow("div by nan") << MapProcType::Div << 45.0 << NaN << NaN;
        QTest::newRow("mask") << MapProcType::Mask << 45.0 << 18.0 << 45.0;
        QTest::newRow("mask 0") << MapProcType::Mask << 45.0 << 0.0 << 0.0;
        QTest::newRow("mask negative") << MapProcType::Mask << 45.0 << -1e-300 << 0.0;
        QTest::newRow("mask nan") << MapProcType::Mask << 45.0 << NaN << 0.0;
        QTest::newRow("mask nan value") << MapProcType::Mask << NaN << 1.0 << NaN;
        QTest::newRow("sub inf") << MapProcType::Sub << Inf << Inf << NaN;
    }

    // NaN never compares equal to itself, so rows that expect NaN are checked with isnan instead
    // of QCOMPARE.
    void processedValues()
    {
        QFETCH(MapProcType, type);
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(double, v);
        const double got = processedValue(type, a, b);
        if (std::isnan(v))
            QVERIFY(std::isnan(got));
        else
            QCOMPARE(got, v);
    }

    // Half-widths 1: every point sums a 3 x 3 block, 45 of map 1 and 18 of map 2 inside the grid.
    void processMapsInside_data()
    {
        // A 3 x 3 block of 5 sums to 45 and of 2 to 18, so Sub gives 45 - 18 = 27, Div 45 / 18 =
        // 2.5 and Mask keeps 45.
        QTest::addColumn<MapProcType>("type");
        QTest::addColumn<double>("v");
        QTest::newRow("sub") << MapProcType::Sub << 27.0;
        QTest::newRow("div") << MapProcType::Div << 2.5;
        QTest::newRow("mask") << MapProcType::Mask << 45.0;
    }

    void processMapsInside()
    {
        QFETCH(MapProcType, type);
        QFETCH(double, v);
        Analyzed2DRes m1(QStringLiteral("1")), m2(QStringLiteral("2")), out(QStringLiteral("out"));
        fillMap(m1, 10, 10, 5);
        fillMap(m2, 10, 10, 2);
        // Half-width 1 over the rectangle from (3, 3), 6 wide and 3 high, gives the two points the
        // loop below checks.
        const AnalyzeCond ac = areaOf(10, 10, 1, QRectF(3, 3, 6, 3));
        combineMaps(m1, m2, out, ac, type);
        // The output takes the area's grid width and origin, not the operands' rectangle.
        QCOMPARE(out.area.w, 10);
        QCOMPARE(out.area.x0, 3);
        // Points (4, 4) and (7, 4); their blocks cover columns 3..8 of rows 3..5.
        for (int y = 0; y < 10; y++) {
            for (int x = 0; x < 10; x++) {
                // Each point's value is written over its whole 3 x 3 block, and cells no block
                // covers stay 0.
                const bool inBlock = x >= 3 && x <= 8 && y >= 3 && y <= 5;
                QCOMPARE(cellAt(out, x, y), inBlock ? v : 0.0);
            }
        }
        // The range holds only the processed value, and combineMaps leaves the image to be
        // rendered later.
        QCOMPARE(out.dataMin, v);
        QCOMPARE(out.dataMax, v);
        QVERIFY(!out.imgValid);
    }

    // One debug line per point: x, y, v, the stored value, half-widths and the map's size.
    void processMapsDebugLine()
    {
        Analyzed2DRes m1(QStringLiteral("1")), m2(QStringLiteral("2")), out(QStringLiteral("out"));
        fillMap(m1, 10, 10, 5);
        fillMap(m2, 10, 10, 2);
        // QTest fails if an ignored message never arrives, so these lines also prove that both
        // points, (4, 4) and (4, 7), were processed. initTestCase turns debug output on.
        QTest::ignoreMessage(QtDebugMsg, "4 4 27 27 1 1 10 10");
        QTest::ignoreMessage(QtDebugMsg, "4 7 27 27 1 1 10 10");
        combineMaps(m1, m2, out, areaOf(10, 10, 1, QRectF(3, 3, 3, 6)), MapProcType::Sub);
    }

    // Operands smaller than the area count 0 outside their grids; Div there gives 1, and a
    // point beyond the area's own grid is processed without a write.
    void processMapsOperandsOfOtherSizes()
    {
        // Map 1 is 4 x 4 and map 2 is 2 x 2 inside a 6 x 6 area whose rectangle runs to 8. At (0,
        // 0) the value is 5 / 2 = 2.5, at (3, 3) it is 5 / 0 and at (5, 5) it is 0 / 0, both 1
        // under Div.
        Analyzed2DRes m1(QStringLiteral("1")), m2(QStringLiteral("2")), out(QStringLiteral("out"));
        fillMap(m1, 4, 4, 5);
        fillMap(m2, 2, 2, 2);
        combineMaps(m1, m2, out, areaOf(6, 6, 0, QRectF(0, 0, 8, 8)), MapProcType::Div);
        QCOMPARE(cellAt(out, 0, 0), 2.5);
        QCOMPARE(cellAt(out, 1, 1), 2.5);
        QCOMPARE(cellAt(out, 3, 3), 1.0); // b is 0 outside map 2
        QCOMPARE(cellAt(out, 5, 5), 1.0); // a and b both 0
        // The maximum comes from the cells where both operands have data.
        QCOMPARE(out.dataMax, 2.5);

        // The same output is reused. Sub gives 5 - 2 = 3 inside both grids, 5 - 0 = 5 inside map 1
        // only and 0 - 0 = 0 beyond both.
        combineMaps(m1, m2, out, areaOf(6, 6, 0, QRectF(0, 0, 8, 8)), MapProcType::Sub);
        QCOMPARE(cellAt(out, 1, 1), 3.0);
        QCOMPARE(cellAt(out, 3, 3), 5.0);
        QCOMPARE(cellAt(out, 5, 5), 0.0);
    }

    // No image loaded: the default area has no grid, its one point is processed, nothing stored.
    void processMapsDefaultArea()
    {
        Analyzed2DRes m1(QStringLiteral("1")), m2(QStringLiteral("2")), out(QStringLiteral("out"));
        fillMap(m1, 4, 4, 5);
        fillMap(m2, 4, 4, 2);
        // A default AnalyzeCond stands for an area before any image is loaded.
        combineMaps(m1, m2, out, AnalyzeCond(), MapProcType::Sub);
        QVERIFY(!out.hasGrids());
        // The single point (0, 0) gives 5 - 2 = 3, so it reaches the range even though no grid
        // stores it.
        QCOMPARE(out.dataMax, 3.0); // the point at (0, 0) entered the range
        out.genImg();
        // With no grid to draw, genImg leaves the image invalid.
        QVERIFY(!out.imgValid);
    }

    // An area reaching past the grids (a selection far out, a view window zoomed out): the
    // processed map holds what processing every point of the area one by one gives (its grid,
    // its range and where the ends were reached, its surface to the bit), but only the points
    // whose blocks reach a grid are visited, each with its debug line. The operands' values are
    // small integers and powers of two, so every sum the surface forms is exact, and the
    // surfaces agree to the bit, except for quotients of block sums (Div at a bin): the points
    // left out, each 1, are added to the surface's sums together, so those sums round elsewhere.
    void processMapsPastTheGrids_data()
    {
        QTest::addColumn<MapProcType>("type");
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<int>("half");
        QTest::addColumn<int>("step");
        // The tolerance is 0 for every row except Div with a bin, where block-sum quotients may
        // round differently.
        QTest::addColumn<double>("surfaceTolerance");
        const QList<std::pair<const char*, MapProcType>> types { { "sub", MapProcType::Sub },
            { "div", MapProcType::Div }, { "mask", MapProcType::Mask } };
        for (const auto& [name, type] : types) {
            // Only Div rows with a nonzero half-width get the 1e-12 surface tolerance, as the
            // comment above explains.
            const double binned = type == MapProcType::Div ? 1e-12 : 0.0;
            QTest::addRow("%s, inside", name) << type << QRectF(1, 1, 6, 4) << 1 << 1 << 0.0;
            // Step -1 is passed where the step is left to the area, as in areaOf. The "inside" row
            // instead sets half 1 and step 1, so its blocks overlap.
            QTest::addRow("%s, partly off", name) << type << QRectF(-6, -3, 11, 12) << 0 << -1 << 0.0;
            QTest::addRow("%s, wholly off", name) << type << QRectF(40, -20, 9, 9) << 0 << -1 << 0.0;
            QTest::addRow("%s, enclosing", name) << type << QRectF(-130, -110, 260, 240) << 0 << -1 << 0.0;
            QTest::addRow("%s, enclosing, bin 2", name)
                << type << QRectF(-131, -112, 263, 239) << 2 << -1 << binned;
            // A negative width and height give a reversed rectangle. With step 2 and half-width 1,
            // neighbouring 3-wide blocks overlap by one cell.
            QTest::addRow("%s, reversed, overlapping blocks", name)
                << type << QRectF(40, 30, -73, -61) << 1 << 2 << binned;
        }
    }
    void processMapsPastTheGrids()
    {
        QFETCH(MapProcType, type);
        QFETCH(QRectF, rect);
        QFETCH(int, half);
        QFETCH(int, step);
        QFETCH(double, surfaceTolerance);
        Analyzed2DRes m1(QStringLiteral("1")), m2(QStringLiteral("2")), out(QStringLiteral("out")),
            expected(QStringLiteral("expected"));
        // The operands differ in size, 8 x 6 and 6 x 7, and the loop spans the 8 x 7 cells that
        // cover both.
        m1.setAnalyzeCond(areaOf(8, 6, 0, QRectF(0, 0, 8, 6)));
        m2.setAnalyzeCond(areaOf(6, 7, 0, QRectF(0, 0, 6, 7)));
        for (int y = 0; y < 7; y++) {
            for (int x = 0; x < 8; x++) {
                // m1 holds small integers from -2 to 4 and m2 holds 1, 2 or 4, so every block sum
                // is exact in double.
                m1.setData(x, y, 0, 0, (x * 5 + y * 3) % 7 - 2);
                m2.setData(x, y, 0, 0, 1 << ((x + y) % 3));
            }
        }
        AnalyzeCond ac;
        ac.set(8, 6, half, half, rect, step, step);
        // The reference value at a point applies processedValue to the two operands' block sums at
        // that point, with the area's half-widths.
        const auto value = [&](int x, int y) {
            return processedValue(
                type, m1.blockSum(x, y, ac.halfX, ac.halfY), m2.blockSum(x, y, ac.halfX, ac.halfY));
        };
        expected.setAnalyzeCond(ac);
        // fillEveryPoint visits every point of the area one by one. It is the slow reference that
        // the walk inside combineMaps must match.
        fillEveryPoint(expected, ac, value);

        // The points visited: those whose blocks reach the 8 x 7 cells of the three grids.
        const qint64 near = pointsIn(ac, blockReach(CentreBox { 0, 8, 0, 7 }, ac.halfX, ac.halfY));
        // Captures debug output so the number of per-point lines can be checked after the walk.
        const TestLog::Capture log;
        {
            // The tally is scoped so it counts only this combineMaps call. The step count must
            // equal the near points, so far points are never visited one by one.
            const WalkTally tally(near);
            combineMaps(m1, m2, out, ac, type);
            QCOMPARE(tally.steps(), near);
        }
        // An empty string means the maps agree in grid, range, extreme positions and surface,
        // within the tolerance.
        const QString difference = mapDifference(out, expected, surfaceTolerance);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        QCOMPARE(log.messages(QtDebugMsg).size(), near);
    }

    // The whole int range at bin 1: 2^64 / 9 points, of which the walk visits those near the
    // grids; the rest enter the range at the area's first point, with the value of two empty sums.
    void processMapsOverTheIntRange()
    {
        Analyzed2DRes m1(QStringLiteral("1")), m2(QStringLiteral("2")), out(QStringLiteral("out")),
            near(QStringLiteral("near"));
        fillMap(m1, 8, 6, 5);
        fillMap(m2, 8, 6, 2);
        AnalyzeCond ac;
        // A width of 4294967295, which is 2^32 - 1, makes the rectangle span every int from
        // INT_MIN to INT_MAX on both axes.
        ac.set(8, 6, 1, 1, QRectF(INT_MIN, INT_MIN, 4294967295.0, 4294967295.0), -1, -1);
        AnalyzeCond nearArea;
        // Builds the smaller area holding only the points whose 3 x 3 blocks reach the image; the
        // check requires that such an area exists.
        QVERIFY(areaOfPointsIn(ac, blockReach(imageBox(ac), 1, 1), nearArea));
        {
            // The count is formed in qint64 because the full area's point count does not fit in
            // int.
            const qint64 nearPoints = nearArea.pointsPerRow() * nearArea.rowCount();
            const WalkTally tally(nearPoints);
            // Only the near points may be stepped through, even though the area holds about 2^64 /
            // 9 points.
            combineMaps(m1, m2, out, ac, MapProcType::Div);
            QCOMPARE(tally.steps(), nearPoints);
        }
        combineMaps(m1, m2, near, nearArea, MapProcType::Div);
        // memcmp compares the 48 stored doubles bit for bit, so a NaN or a signed zero must match
        // exactly.
        QVERIFY(std::memcmp(out.values.get(), near.values.get(), 8 * 6 * sizeof(double)) == 0);
        // Plain == is used because QCOMPARE on doubles allows a fuzzy match.
        QVERIFY(out.dataMax == near.dataMax);
        // Far points sum two empty blocks, and 0 / 0 gives 1 under Div, which becomes the minimum.
        QCOMPARE(out.dataMin, 1.0); // 0 / 0
        // With half-width 1 the area's first point sits one cell in from INT_MIN on each axis, and
        // the far points' minimum is recorded there.
        QCOMPARE(QPoint(out.minX, out.minY), QPoint(INT_MIN + 1, INT_MIN + 1));
    }

    // Not-a-number and infinite operands are stored as they come; the map still renders.
    void processMapsNonFinite()
    {
        Analyzed2DRes m1(QStringLiteral("1")), m2(QStringLiteral("2")), out(QStringLiteral("out"));
        fillMap(m1, 2, 1, 5);
        fillMap(m2, 2, 1, 2);
        m1.setData(0, 0, 0, 0, NaN);
        m2.setData(1, 0, 0, 0, Inf);
        combineMaps(m1, m2, out, areaOf(2, 1, 0, QRectF(0, 0, 2, 1)), MapProcType::Div);
        // NaN over 2 stays NaN, and 5 over Inf is 0.
        QVERIFY(std::isnan(cellAt(out, 0, 0)));
        QCOMPARE(cellAt(out, 1, 0), 0.0);
        out.genImg();
        QVERIFY(out.imgValid);
        // The test takes ownership of the returned buffer and frees it with delete[]. Its first
        // sample, for the NaN cell, must be 0.
        std::unique_ptr<quint16[]> tiff(out.tiffDataForSave(false, 0, 0, true));
        QVERIFY(tiff);
        QCOMPARE(tiff[0], quint16(0));
    }

    void cosine_data()
    {
        QTest::addColumn<QList<double>>("d");
        QTest::addColumn<QList<double>>("s");
        QTest::addColumn<bool>("defined");
        QTest::addColumn<double>("c");
        using L = QList<double>;
        QTest::newRow("parallel") << L { 1, 2 } << L { 2, 4 } << true << 1.0;
        QTest::newRow("orthogonal") << L { 1, 2 } << L { 2, -1 } << true << 0.0;
        QTest::newRow("opposite") << L { 1, 2 } << L { -3, -6 } << true << -1.0;
        // (3·4 + 4·3) / (5·5) = 24 / 25 = 0.96.
        QTest::newRow("3-4") << L { 3, 4 } << L { 4, 3 } << true << 0.96;
        // Squaring 3e200 directly would overflow double, and the other vector's squares would
        // underflow. The expected cosine is still 0.96 because cosine does not depend on scale.
        QTest::newRow("huge") << L { 3e200, 4e200 } << L { 4e-200, 3e-200 } << true << 0.96;
        QTest::newRow("tiny") << L { 3e-170, 4e-170 } << L { 4e-170, 3e-170 } << true << 0.96;
        // The dot product 1.5e308 + 1.7e308 overflows double. The expected value is 3.2 / sqrt(2 ·
        // 5.14), about 0.998.
        QTest::newRow("largest") << L { 1.5e308, 1.7e308 } << L { 1, 1 } << true
                                 << 3.2 / std::sqrt(2 * (1.5 * 1.5 + 1.7 * 1.7));
        // 5e-324 is the smallest positive subnormal double. It is still parallel to (1, 0).
        QTest::newRow("subnormal") << L { 5e-324, 0 } << L { 1, 0 } << true << 1.0;
        // A zero vector, an empty pair or a NaN component gives no cosine at all, while an
        // infinite component gives a defined NaN.
        QTest::newRow("zero d") << L { 0, 0 } << L { 1, 2 } << false << 0.0;
        QTest::newRow("zero s") << L { 1, 2 } << L { 0, 0 } << false << 0.0;
        QTest::newRow("empty") << L {} << L {} << false << 0.0;
        QTest::newRow("nan") << L { NaN, 1 } << L { 1, 1 } << false << 0.0;
        QTest::newRow("inf") << L { Inf, 1 } << L { 1, 1 } << true << NaN;
    }

    void cosine()
    {
        QFETCH(QList<double>, d);
        QFETCH(QList<double>, s);
        QFETCH(bool, defined);
        QFETCH(double, c);
        // The length is taken from d, so both lists in a row must have the same size; an empty
        // list passes length 0.
        const std::optional<double> got = cosineCorrelation(d.constData(), s.constData(), int(d.size()));
        QCOMPARE(got.has_value(), defined);
        if (!defined)
            return;
        if (std::isnan(c))
            QVERIFY(std::isnan(*got));
        else
            QVERIFY2(std::fabs(*got - c) <= 4e-16, qPrintable(QString::number(*got, 'g', 17)));
    }

    // Against a long-double reference over vectors of mixed magnitudes.
    void cosineAgainstReference()
    {
        double d[5], s[5];
        quint32 seed = 12345;
        // This is a linear congruential step on a fixed seed, so every run sees the same vectors.
        // The top 24 bits divided by 2^24 give a value in [0, 1).
        const auto rnd = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return (seed >> 8) / double(1 << 24);
        };
        for (int k = 0; k < 2000; k++) {
            // The scales range from 10^-200 to 10^200, so raw products of the components can
            // overflow or underflow double.
            const double scaleD = std::pow(10.0, (rnd() - 0.5) * 400);
            const double scaleS = std::pow(10.0, (rnd() - 0.5) * 400);
            long double dd = 0, ss = 0, ds = 0;
            for (int i = 0; i < 5; i++) {
                // Components fall in [-0.3, 0.7) times the scale, so their signs are mixed.
                d[i] = (rnd() - 0.3) * scaleD;
                s[i] = (rnd() - 0.3) * scaleS;
                // The reference divides the scale back out before summing in long double. The
                // positive scales do not change the cosine, so the reference sums stay well within
                // range.
                const long double a = (long double)d[i] / scaleD, b = (long double)s[i] / scaleS;
                dd += a * a;
                ss += b * b;
                ds += a * b;
            }
            // The reference is rounded to double before the 1e-14 comparison.
            const double ref = double(ds / std::sqrt(dd * ss));
            const std::optional<double> got = cosineCorrelation(d, s, 5);
            QVERIFY(got.has_value());
            QVERIFY2(
                std::fabs(*got - ref) <= 1e-14, qPrintable(QStringLiteral("%1 vs %2").arg(*got).arg(ref)));
        }
    }

    void progress_data()
    {
        // The expected text is (y - y0) / (y1 - y0) as a percentage with two decimals, padded to
        // five characters. For example, y 14 in rows 10 to 16 gives 4 / 6 = 66.67.
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("y0");
        QTest::addColumn<int>("y1");
        QTest::addColumn<QString>("text");
        QTest::newRow("first row") << 0 << 0 << 3 << " 0.00";
        QTest::newRow("second of three") << 1 << 0 << 3 << "33.33";
        QTest::newRow("third of three") << 2 << 0 << 3 << "66.67";
        QTest::newRow("offset") << 14 << 10 << 16 << "66.67";
        QTest::newRow("end") << 3 << 0 << 3 << "100.00";
        // A zero-height span gives " 0.00" rather than dividing by zero, even when y lies past the
        // end.
        QTest::newRow("no height") << 5 << 5 << 5 << " 0.00";
        QTest::newRow("no height beyond") << 6 << 5 << 5 << " 0.00";
        // INT_MAX - INT_MIN overflows int, yet the full span must still read 100.00.
        QTest::newRow("int extremes") << INT_MAX << INT_MIN << INT_MAX << "100.00";
    }

    void progress()
    {
        QFETCH(int, y);
        QFETCH(int, y0);
        QFETCH(int, y1);
        QFETCH(QString, text);
        QCOMPARE(progressText(y, y0, y1), text);
    }

    void styleSheets()
    {
        QCOMPARE(correlationStyleSheet(true), QStringLiteral("background-color: rgb(211, 255, 241);"));
        QCOMPARE(correlationStyleSheet(false), QStringLiteral("background-color: rgb(176, 192, 192);"));
    }

    // Two used element rows over an area of three rows of three points.
    void correlationMaps()
    {
        // Two ratio maps with standards 1 and 2 give each point a two-component vector compared
        // with s = (1, 2).
        Analyzed2DRes r0(QStringLiteral("r0")), r2(QStringLiteral("r2"));
        Analyzed2DRes cor(QStringLiteral("cor")), corTh(QStringLiteral("corTh"));
        const AnalyzeCond area = areaOf(3, 3, 0, QRectF(0, 0, 3, 3));
        r0.setAnalyzeCond(area);
        r2.setAnalyzeCond(area);
        // Ratios (1, 2) at every point except (2, 1): (2, -1), (1, 1): (0, 0) and (0, 2): (3, 4).
        for (int y = 0; y < 3; y++) {
            for (int x = 0; x < 3; x++) {
                r0.setData(x, y, 0, 0, 1);
                r2.setData(x, y, 0, 0, 2);
            }
        }
        r0.setData(2, 1, 0, 0, 2);
        r2.setData(2, 1, 0, 0, -1);
        r0.setData(1, 1, 0, 0, 0);
        r2.setData(1, 1, 0, 0, 0);
        r0.setData(0, 2, 0, 0, 3);
        r2.setData(0, 2, 0, 0, 4);
        cor.setAnalyzeCond(area);
        corTh.setAnalyzeCond(area);

        QStringList progress;
        // The callback receives one progress text at the start of each of the three rows, so
        // 100.00 never appears.
        fillCorrelationMaps(area, { { &r0, 1 }, { &r2, 2 } }, true, 0.99, cor, corTh,
            [&](const QString& t) { progress.append(t); });
        QCOMPARE(progress,
            (QStringList { QStringLiteral(" 0.00"), QStringLiteral("33.33"), QStringLiteral("66.67") }));
        QCOMPARE(cellAt(cor, 0, 0), 1.0);
        QCOMPARE(cellAt(cor, 2, 1), 0.0);
        QCOMPARE(cellAt(cor, 1, 1), 0.0);
        QVERIFY(std::fabs(cellAt(cor, 0, 2) - 11 / (5 * std::sqrt(5.0))) < 1e-15);
        QCOMPARE(cellAt(corTh, 0, 0), 1.0);
        // Values below the threshold are written as 0 in the thresholded map, while the plain map
        // keeps them.
        QCOMPARE(cellAt(corTh, 0, 2), 0.0); // 0.984 lies below 0.99
        QCOMPARE(cellAt(corTh, 2, 1), 0.0);
    }

    // A point whose correlation equals the threshold keeps it in the thresholded map.
    void thresholdEquality()
    {
        Analyzed2DRes r(QStringLiteral("r")), cor(QStringLiteral("cor")), corTh(QStringLiteral("corTh"));
        const AnalyzeCond area = areaOf(2, 1, 0, QRectF(0, 0, 2, 1));
        r.setAnalyzeCond(area);
        r.setData(0, 0, 0, 0, 1);
        r.setData(1, 0, 0, 0, -1);
        cor.setAnalyzeCond(area);
        corTh.setAnalyzeCond(area);
        // With one row of standard 1, the values 1 and -1 give cosines 1 and -1. The threshold 1.0
        // keeps only the first, and an empty callback is allowed.
        fillCorrelationMaps(area, { { &r, 1 } }, true, 1.0, cor, corTh, {});
        QCOMPARE(cellAt(corTh, 0, 0), 1.0);
        QCOMPARE(cellAt(corTh, 1, 0), 0.0);
        QCOMPARE(cellAt(cor, 1, 0), -1.0);
    }

    // Ratio maps smaller than the area contribute 0 outside their grids; no used row writes 0;
    // no element rows at all write nothing.
    void correlationEdges()
    {
        Analyzed2DRes small(QStringLiteral("small")), cor(QStringLiteral("cor")),
            corTh(QStringLiteral("corTh"));
        fillMap(small, 1, 1, 2);
        const AnalyzeCond area = areaOf(3, 1, 0, QRectF(0, 0, 3, 1));
        cor.setAnalyzeCond(area);
        corTh.setAnalyzeCond(area);
        // Inside the 1 x 1 map the vector (2) is parallel to (1), giving 1. Outside it the
        // component is 0, which has no cosine and is stored as 0.
        fillCorrelationMaps(area, { { &small, 1 } }, true, 0.5, cor, corTh, {});
        QCOMPARE(cellAt(cor, 0, 0), 1.0);
        QCOMPARE(cellAt(cor, 1, 0), 0.0);
        QCOMPARE(cellAt(cor, 2, 0), 0.0);

        // Setting the area again starts the map afresh, so each run's range can be checked alone.
        cor.setAnalyzeCond(area);
        // With the flag true and no rows, every point is written as 0, so the range becomes
        // exactly [0, 0].
        fillCorrelationMaps(area, {}, true, 0.5, cor, corTh, {});
        QCOMPARE(cor.dataMin, 0.0);
        QCOMPARE(cor.dataMax, 0.0);

        cor.setAnalyzeCond(area);
        int rows = 0;
        // With the flag false nothing is written, yet the callback still runs once for the area's
        // single row, and the maximum stays at -1e300.
        fillCorrelationMaps(area, {}, false, 0.5, cor, corTh, [&](const QString&) { rows++; });
        QCOMPARE(rows, 1);
        QCOMPARE(cor.dataMax, -1e300); // nothing written
    }

    // Maps without an area (nothing analysed yet): one point, inside no grid.
    void correlationWithoutArea()
    {
        Analyzed2DRes r(QStringLiteral("r")), cor(QStringLiteral("cor")), corTh(QStringLiteral("corTh"));
        fillMap(r, 2, 2, 1);
        QStringList progress;
        // cor.area has never been set, so it is the default single-point area; the point at (0, 0)
        // lies inside r's grid.
        fillCorrelationMaps(
            cor.area, { { &r, 1 } }, true, 0.5, cor, corTh, [&](const QString& t) { progress.append(t); });
        QCOMPARE(progress, QStringList { QStringLiteral(" 0.00") });
        QVERIFY(!cor.hasGrids());
        // Ratio 1 against standard 1 gives cosine 1, which enters the range although no grid
        // stores it.
        QCOMPARE(cor.dataMax, 1.0);
    }

    // The maps hold, at every point the walk visits, the cosine of that point's cells taken one
    // by one: areas reaching outside the grids on every side, steps other than 1, bins, rows
    // longer than the walk's chunks, ratio maps of other sizes and an infinite standard.
    void correlationMatchesPointByPoint_data()
    {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<int>("half");
        QTest::addColumn<int>("step");
        QTest::addColumn<double>("lastStd");
        // Rows of 600 or more points are longer than the walk's chunks, and the rectangles reach
        // past every edge.
        QTest::newRow("whole grid") << QRectF(0, 0, 600, 3) << 0 << -1 << 0.5;
        QTest::newRow("beyond every edge") << QRectF(-5, -2, 610, 8) << 0 << -1 << 0.5;
        QTest::newRow("step 3") << QRectF(-7, 0, 620, 4) << 0 << 3 << 0.5;
        QTest::newRow("bin 1") << QRectF(-1, -1, 603, 5) << 1 << -1 << 0.5;
        // An infinite standard can make the cosine NaN, which the checks below allow for.
        QTest::newRow("infinite standard") << QRectF(-3, -1, 605, 5) << 0 << -1 << qInf();
    }

    void correlationMatchesPointByPoint()
    {
        QFETCH(QRectF, rect);
        QFETCH(int, half);
        QFETCH(int, step);
        QFETCH(double, lastStd);
        // Three ratio maps: the area's size, narrower, and shorter.
        const int sizes[3][2] = { { 600, 3 }, { 300, 3 }, { 600, 2 } };
        Analyzed2DRes maps[3] = { Analyzed2DRes(QStringLiteral("a")), Analyzed2DRes(QStringLiteral("b")),
            Analyzed2DRes(QStringLiteral("c")) };
        quint32 seed = 7;
        for (int m = 0; m < 3; m++) {
            const int w = sizes[m][0], h = sizes[m][1];
            maps[m].setAnalyzeCond(areaOf(w, h, 0, QRectF(0, 0, w, h)));
            for (int y = 0; y < h; y++) {
                for (int x = 0; x < w; x++) {
                    seed = seed * 1664525u + 1013904223u;
                    // Cell values fall in [-0.2, 0.8), so the vectors have mixed signs.
                    maps[m].setData(x, y, 0, 0, (seed >> 8) / double(1 << 24) - 0.2);
                }
            }
        }
        const QList<CorrelationRow> used { { &maps[0], 1.5 }, { &maps[1], -0.25 }, { &maps[2], lastStd } };
        AnalyzeCond area;
        area.set(600, 3, half, half, rect, step, step);
        Analyzed2DRes cor(QStringLiteral("cor")), corTh(QStringLiteral("corTh"));
        cor.setAnalyzeCond(area);
        corTh.setAnalyzeCond(area);
        fillCorrelationMaps(area, used, true, 0.3, cor, corTh, {});

        const double s[3] = { 1.5, -0.25, lastStd };
        // The copy is rewound and stepped with next() so that every point of the area is
        // enumerated independently of fillCorrelationMaps.
        AnalyzeCond ac = area;
        ac.rewind();
        int points = 0;
        do {
            double d[3];
            for (int m = 0; m < 3; m++) {
                const AnalyzeCond& g = maps[m].area;
                const bool inside = ac.curX >= 0 && ac.curY >= 0 && ac.curX < g.w && ac.curY < g.h;
                // Each ratio map contributes 0 outside its own grid, so the narrower and shorter
                // maps give zero components there.
                d[m] = inside ? cellAt(maps[m], ac.curX, ac.curY) : 0.0;
            }
            // An undefined cosine is expected to be stored as 0.
            const double c = cosineCorrelation(d, s, 3).value_or(0.0);
            if (ac.inGrid()) {
                const double got = cellAt(cor, ac.curX, ac.curY);
                // The match must be exact, with two NaNs counted as equal.
                QVERIFY2(got == c || (std::isnan(got) && std::isnan(c)),
                    qPrintable(
                        QStringLiteral("(%1, %2): %3 vs %4").arg(ac.curX).arg(ac.curY).arg(got).arg(c)));
                const double th = cellAt(corTh, ac.curX, ac.curY);
                // NaN is not below 0.3, so a NaN cosine stays NaN in the thresholded map as well.
                QVERIFY(th == (c < 0.3 ? 0.0 : c) || (std::isnan(th) && std::isnan(c)));
            }
            points++;
        } while (ac.next());
        // Guards against a walk that ends early and so passes the checks on only a handful of
        // points.
        QVERIFY(points > 200);
    }

    // An area reaching past every grid: the maps hold what correlating every point of the area
    // one by one gives them (grids, ranges and where their ends were reached, surfaces to the
    // bit), the maps' own earlier range and surface included; the points left out correlate only
    // zeros and add 0, and only rows with a point near a grid report progress.
    void correlationPastTheGrids_data()
    {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<int>("half");
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("earlierRun");
        QTest::newRow("partly off") << QRectF(-4, -3, 9, 14) << 0 << -1 << false;
        QTest::newRow("wholly off") << QRectF(-60, 20, 30, 10) << 0 << -1 << true;
        QTest::newRow("enclosing") << QRectF(-150, -140, 300, 290) << 0 << -1 << false;
        // The earlier-run rows seed the same two values into all four maps first, so the earlier
        // range and surface must survive the walk.
        QTest::newRow("enclosing, bin 1, after a run") << QRectF(-151, -142, 302, 291) << 1 << -1 << true;
        QTest::newRow("reversed, step 2") << QRectF(70, 50, -130, -110) << 0 << 2 << true;
    }
    void correlationPastTheGrids()
    {
        QFETCH(QRectF, rect);
        QFETCH(int, half);
        QFETCH(int, step);
        QFETCH(bool, earlierRun);
        Analyzed2DRes r0(QStringLiteral("r0")), r1(QStringLiteral("r1"));
        r0.setAnalyzeCond(areaOf(8, 6, 0, QRectF(0, 0, 8, 6)));
        r1.setAnalyzeCond(areaOf(5, 7, 0, QRectF(0, 0, 5, 7)));
        for (int y = 0; y < 7; y++) {
            for (int x = 0; x < 8; x++) {
                r0.setData(x, y, 0, 0, ((x * 3 + y) % 5) * 0.5 - 0.5);
                r1.setData(x, y, 0, 0, (x + y * 2) % 4 + 0.25);
            }
        }
        const QList<CorrelationRow> used { { &r0, 1.5 }, { &r1, -0.5 } };
        AnalyzeCond area;
        area.set(8, 6, half, half, rect, step, step);
        Analyzed2DRes cor(QStringLiteral("cor")), corTh(QStringLiteral("corTh")),
            expCor(QStringLiteral("ec")), expTh(QStringLiteral("et"));
        for (Analyzed2DRes* m : { &cor, &corTh, &expCor, &expTh }) {
            m->setAnalyzeCond(area);
            if (earlierRun) {
                m->setData(2, 3, half, half, 0.75);
                m->setData(5, 1, half, half, -0.5);
            }
        }
        // Only centres whose blocks reach the 8 x 7 cells covered by the ratio maps need visiting.
        const CentreBox box = blockReach(CentreBox { 0, 8, 0, 7 }, half, half);
        QStringList progress;
        {
            // The walk may step only through the points inside that box, and the far points are
            // accounted for without visiting them.
            const WalkTally tally(pointsIn(area, box));
            fillCorrelationMaps(
                area, used, true, 0.2, cor, corTh, [&](const QString& t) { progress.append(t); });
            QCOMPARE(tally.steps(), pointsIn(area, box));
        }

        const double s[2] = { 1.5, -0.5 };
        const auto correlation = [&](int x, int y) {
            // Each ratio map contributes 0 outside its own grid, matching how the walk treats
            // missing cells.
            const double d[2] = { r0.area.w > x && x >= 0 && y >= 0 && y < r0.area.h ? cellAt(r0, x, y) : 0.0,
                r1.area.w > x && x >= 0 && y >= 0 && y < r1.area.h ? cellAt(r1, x, y) : 0.0 };
            return cosineCorrelation(d, s, 2).value_or(0.0);
        };
        fillEveryPoint(expCor, area, correlation);
        fillEveryPoint(expTh, area, [&](int x, int y) {
            const double c = correlation(x, y);
            return c < 0.2 ? 0.0 : c;
        });
        QString difference = mapDifference(cor, expCor);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        difference = mapDifference(corTh, expTh);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));

        // These are the index ranges of the area's columns and rows that fall inside the box.
        const auto [k0, k1] = rasterColumns(area).within(box.left, box.right);
        const auto [j0, j1] = rasterRows(area).within(box.top, box.bottom);
        // Progress is reported once per row in the box, but only if some column also lies in it.
        QCOMPARE(progress.size(), k0 < k1 ? j1 - j0 : 0);
    }

    // The whole int range: the walk ends with the rows near the grids.
    void correlationOverTheIntRange()
    {
        Analyzed2DRes r(QStringLiteral("r")), cor(QStringLiteral("cor")), corTh(QStringLiteral("corTh"));
        fillMap(r, 8, 6, 2);
        AnalyzeCond area;
        area.set(8, 6, 0, 0, QRectF(INT_MIN, INT_MIN, 4294967295.0, 4294967295.0), -1, -1);
        cor.setAnalyzeCond(area);
        corTh.setAnalyzeCond(area);
        int rows = 0;
        {
            // With half-width 0 the near points are exactly the 8 x 6 grid cells, so the walk must
            // take 48 steps.
            const WalkTally tally(8 * 6);
            fillCorrelationMaps(area, { { &r, 1 } }, true, 0.5, cor, corTh, [&](const QString&) { rows++; });
            QCOMPARE(tally.steps(), 8 * 6);
        }
        // Only the 6 rows that cross the grid report progress.
        QCOMPARE(rows, 6);
        QCOMPARE(cellAt(cor, 7, 5), 1.0);
        // The far points correlate only zeros and are stored as 0, so the minimum is 0. It is
        // recorded at the area's first point, (INT_MIN, INT_MIN).
        QCOMPARE(cor.dataMin, 0.0);
        QCOMPARE(QPoint(cor.minX, cor.minY), QPoint(INT_MIN, INT_MIN));
    }

    void rowLookup_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<int>>("byName");
        QTest::addColumn<int>("first");
        // A duplicated name shows that byName lists every match in order.
        const QStringList three { QStringLiteral("Fe-K"), QStringLiteral("Cu-K"), QStringLiteral("Cu-K") };
        QTest::newRow("name") << three << "Fe-K" << QList<int> { 0 } << 0;
        QTest::newRow("twice") << three << "Cu-K" << QList<int> { 1, 2 } << 1;
        // As these rows expect it, name matching is case-sensitive. A non-numeric name, an empty
        // name or a number too large for int falls back to row 0. A number within range selects
        // that row, and a number out of range or negative gives -1.
        QTest::newRow("case") << three << "cu-K" << QList<int> {} << 0;
        QTest::newRow("index") << three << "1" << QList<int> {} << 1;
        QTest::newRow("index out of range") << three << "7" << QList<int> {} << -1;
        QTest::newRow("negative") << three << "-1" << QList<int> {} << -1;
        QTest::newRow("beyond int") << three << "99999999999" << QList<int> {} << 0;
        QTest::newRow("empty") << three << "" << QList<int> {} << 0;
        QTest::newRow("no rows") << QStringList {} << "Zz" << QList<int> {} << -1;
        // A name match wins over reading the text as an index, so "0" selects row 1.
        QTest::newRow("name that reads as index")
            << QStringList { QStringLiteral("A"), QStringLiteral("0") } << "0" << QList<int> { 1 } << 1;
    }

    void rowLookup()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, name);
        QFETCH(QList<int>, byName);
        QFETCH(int, first);
        const ElemRowMatch m = lookupElemRows(names, name);
        QCOMPARE(m.byName, byName);
        QCOMPARE(m.first(), first);
        // matchedByName must hold exactly when at least one row matched by name.
        QCOMPARE(m.matchedByName(), !byName.isEmpty());
    }
};

// QTEST_MAIN provides main(). The moc include is needed because the Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(TestMapProcessing)
#include "tst_mapprocessing.moc"
