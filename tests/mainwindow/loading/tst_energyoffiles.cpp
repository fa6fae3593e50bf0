/*
 * Qt Test cases for the Eof energy helpers: Bragg angle and energy conversion, energies of
 * numbered files computed from evenly stepped settings, parsing of form fields, energies read from
 * file or folder names through regular expressions, and energies picked from a reference table
 * read from text. Two local helpers feed the tests: readTable runs readRefTable over an in-memory
 * buffer, and steps fills an EvenSteps value. Each data-driven test takes its rows from the
 * matching _data function by column name. The tests share no state and can run in any order.
 */
#include "energyoffiles.h"

#include <QBuffer>
#include <QTest>

#include <climits>
#include <cmath>
#include <limits>

using namespace Eof;

namespace
{

constexpr double D = DefaultD;

// QBuffer takes a non-const QByteArray pointer, hence the local copy; it outlives the buffer
// because readRefTable has read everything before returning.
RefTable readTable(const QByteArray& text)
{
    QByteArray copy = text;
    QBuffer b(&copy);
    b.open(QIODevice::ReadOnly | QIODevice::Text);
    return readRefTable(b, D);
}

// Arguments follow the column order of energyByCalculation_data, so a row maps onto the struct
// field by field.
EvenSteps steps(double start, double delta, double end, int num, int unit, bool evenInEnergy)
{
    EvenSteps s;
    s.start = start;
    s.delta = delta;
    s.end = end;
    s.num = num;
    s.unit = unit;
    s.evenInEnergy = evenInEnergy;
    return s;
}

} // namespace

class TestEnergyOfFiles final : public QObject
{
    Q_OBJECT

private slots:
    // Besides the round trip, this pins the edge cases: below Hc/(2D) no angle exists and
    // braggAngle returns -1, as it does for zero, negative and NaN energies, while braggEnergy
    // gives 0 for a zero or NaN angle.
    void braggConversions()
    {
        QVERIFY(std::fabs(braggEnergy(14.0, D) - 8172.414) < 1e-3);
        QVERIFY(std::fabs(braggAngle(braggEnergy(14.0, D), D) - 14.0) < 1e-9);
        // The lowest energy the crystal reaches is at 90 degrees.
        const double lowest = Hc / (2.0 * D);
        QVERIFY(std::fabs(lowest - 1977.09) < 0.01);
        // An energy a hair above the lowest one still gives about 90 degrees.
        QVERIFY(std::fabs(braggAngle(lowest * (1.0 + 1e-12), D) - 90.0) < 1e-3);
        QCOMPARE(braggAngle(lowest * 0.99, D), -1.0);
        QCOMPARE(braggAngle(0.0, D), -1.0);
        QCOMPARE(braggAngle(-9000.0, D), -1.0);
        QCOMPARE(braggAngle(std::nan(""), D), -1.0);
        QCOMPARE(braggEnergy(0.0, D), 0.0);
        QCOMPARE(braggEnergy(std::nan(""), D), 0.0);
    }

    // Worked example, row "defaults, file 500": steps are even in angle, roughly 14.31 degrees at
    // 8000 eV and 12.69 at 9000 eV, so file 500 sits near 13.50 degrees, about 8469.7 eV rather
    // than 8500. The fault rows fall back to even steps in energy of (end - start) / num: 1000 +
    // 250 * 8000 / 1000 = 3000, and 8000 + 50 * (0 - 8000) / 100 = 4000; the given delta is not
    // used there.
    void energyByCalculation_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("delta");
        QTest::addColumn<double>("end");
        QTest::addColumn<int>("num");
        QTest::addColumn<int>("unit");
        QTest::addColumn<bool>("evenInEnergy");
        QTest::addColumn<int>("file");
        QTest::addColumn<double>("expected");
        QTest::addColumn<double>("tolerance");
        QTest::newRow("defaults, file 0")
            << 8000.0 << 1.0 << 9000.0 << 1000 << int(UnitEV) << false << 0 << 8000.0 << 1e-9;
        QTest::newRow("defaults, file 1000")
            << 8000.0 << 1.0 << 9000.0 << 1000 << int(UnitEV) << false << 1000 << 9000.0 << 1e-6;
        QTest::newRow("defaults, file 500")
            << 8000.0 << 1.0 << 9000.0 << 1000 << int(UnitEV) << false << 500 << 8469.744 << 1e-3;
        // Even rows add file * delta: 8000 + 10 * 0.5 = 8005; in keV 8 + 10 * 0.001 = 8.010 keV,
        // returned as 8010 eV.
        QTest::newRow("even in eV") << 8000.0 << 0.5 << 0.0 << 0 << int(UnitEV) << true << 10 << 8005.0
                                    << 1e-9;
        QTest::newRow("even in keV") << 8.0 << 0.001 << 0.0 << 0 << int(UnitKeV) << true << 10 << 8010.0
                                     << 1e-9;
        QTest::newRow("angle in keV")
            << 8.0 << 1.0 << 9.0 << 1000 << int(UnitKeV) << false << 500 << 8469.744 << 1e-3;
        QTest::newRow("degrees, even in angle")
            << 14.0 << 0.01 << 0.0 << 0 << int(UnitDeg) << false << 0 << 8172.414 << 1e-3;
        QTest::newRow("degrees, even in energy")
            << 14.0 << 0.01 << 0.0 << 0 << int(UnitDeg) << true << 0 << 8172.414 << 1e-3;
        // With no unit the value is stepped as is, 100 + 3 * 2 = 106, with no Bragg conversion.
        QTest::newRow("no unit") << 100.0 << 2.0 << 0.0 << 0 << int(UnitNone) << false << 3 << 106.0 << 1e-9;
        // Faults: defined, finite energies.
        QTest::newRow("angle 0 in degrees")
            << 0.0 << 1.0 << 0.0 << 0 << int(UnitDeg) << false << 0 << 0.0 << 0.0;
        QTest::newRow("count 0, angle mode: the start for every file")
            << 8000.0 << 1.0 << 9000.0 << 0 << int(UnitEV) << false << 7 << 8000.0 << 1e-6;
        QTest::newRow("start below the crystal's reach: even in energy")
            << 1000.0 << 1.0 << 9000.0 << 1000 << int(UnitEV) << false << 250 << 3000.0 << 1e-9;
        QTest::newRow("end not positive: even in energy")
            << 8000.0 << 1.0 << 0.0 << 100 << int(UnitEV) << false << 50 << 4000.0 << 1e-9;
        QTest::newRow("no reach and no count")
            << 1000.0 << 1.0 << 9000.0 << 0 << int(UnitEV) << false << 5 << 1000.0 << 1e-9;
    }
    void energyByCalculation()
    {
        QFETCH(double, start);
        QFETCH(double, delta);
        QFETCH(double, end);
        QFETCH(int, num);
        QFETCH(int, unit);
        QFETCH(bool, evenInEnergy);
        QFETCH(int, file);
        QFETCH(double, expected);
        QFETCH(double, tolerance);
        // The failure message prints the energy to 17 significant digits so near misses show.
        const double e = Eof::energyByCalculation(steps(start, delta, end, num, unit, evenInEnergy), file, D);
        QVERIFY2(std::fabs(e - expected) <= tolerance, qPrintable(QString::number(e, 'g', 17)));
    }

    // Across a whole selection, no rule gives an infinite or undefined energy.
    void calculatedEnergiesAreAlwaysFinite()
    {
        // Used as an end so an infinite input is part of the check.
        const double inf = std::numeric_limits<double>::infinity();
        // Rows cover a negative start, a negative count, a zero and a negative angle, and values
        // near the double limit whose sums overflow.
        const QList<EvenSteps> cases = {
            steps(8000, 1, 9000, 10, UnitEV, false), // angles run past 0 beyond the count
            steps(-5000, 1, 9000, 1000, UnitEV, false),
            steps(8000, 1, 9000, -3, UnitEV, false),
            steps(0, 0, 0, 0, UnitDeg, true),
            steps(-90, 45, 0, 0, UnitDeg, false),
            steps(1e308, 1e308, inf, 1, UnitKeV, true),
            steps(1e308, 1e308, 1e308, 1, UnitKeV, false),
        };
        for (const EvenSteps& s : cases) {
            // File numbers up to INT_MAX reach products of index and step far beyond the table
            // sizes used elsewhere.
            for (int i : { 0, 1, 5, 89, 1000, 100000, INT_MAX })
                QVERIFY(std::isfinite(Eof::energyByCalculation(s, i, D)));
        }
    }

    void endAndDelta()
    {
        // deltaFor is (end - start) / count, 500 / 1000 = 0.5; endFor is start + delta * count,
        // 8000 + 2 * 1000 = 10000.
        QCOMPARE(deltaFor(8000, 8500, 1000), 0.5);
        QCOMPARE(endFor(8000, 2, 1000), 10000.0);
        // A zero count gives a non-finite delta, so callers must check before using it.
        QVERIFY(!std::isfinite(deltaFor(8000, 8500, 0)));
        QCOMPARE(fieldText(0.5), QStringLiteral("0.5"));
        // Text keeps six significant digits here, 8469.7443 becoming 8469.74.
        QCOMPARE(fieldText(8469.7443), QStringLiteral("8469.74"));
        QCOMPARE(fieldText(10000), QStringLiteral("10000"));
    }

    void fields()
    {
        QCOMPARE(fieldNumber(QStringLiteral("12.5")), 12.5);
        // Text that is not a number, or reads as NaN, infinity or an overflowing value, gives 0.
        QCOMPARE(fieldNumber(QStringLiteral("abc")), 0.0);
        QCOMPARE(fieldNumber(QStringLiteral("nan")), 0.0);
        QCOMPARE(fieldNumber(QStringLiteral("inf")), 0.0);
        QCOMPARE(fieldNumber(QStringLiteral("1e999")), 0.0);
        QCOMPARE(fieldCount(QStringLiteral("1000")), 1000);
        // Counts must be whole numbers within int range; anything else gives 0.
        QCOMPARE(fieldCount(QStringLiteral("1.5")), 0);
        QCOMPARE(fieldCount(QStringLiteral("99999999999")), 0);
        QCOMPARE(fieldCount(QStringLiteral("x")), 0);
        QCOMPARE(factorValue(QStringLiteral("1000")), 1000.0);
        // A factor must be positive and finite, otherwise it falls back to 1, a factor that
        // changes nothing.
        QCOMPARE(factorValue(QStringLiteral("0")), 1.0);
        QCOMPARE(factorValue(QStringLiteral("-2")), 1.0);
        QCOMPARE(factorValue(QStringLiteral("x")), 1.0);
        QCOMPARE(factorValue(QStringLiteral("inf")), 1.0);
        // A pattern ending in kev gives a factor of 1000, one ending in eV a factor of 1.
        QCOMPARE(factorTextForPattern(QStringLiteral("\\d_\\d\\d\\d\\d\\d\\dkev")), QStringLiteral("1000"));
        QCOMPARE(factorTextForPattern(QStringLiteral("\\d\\d\\d\\d_\\d\\deV")), QStringLiteral("1"));
    }

    void patterns_data()
    {
        QTest::addColumn<int>("pattern");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<double>("expected");
        QTest::newRow("1") << 0 << QStringLiteral("C:/Data/Cu_08979_1234.tif") << 8979.1234;
        QTest::newRow("1, four digits") << 0 << QStringLiteral("/d/Cu_8979_1234.tif") << 8979.1234;
        QTest::newRow("2") << 1 << QStringLiteral("/d/s_8979_1234.tif") << 8979.1234;
        QTest::newRow("3") << 2 << QStringLiteral("/d/s_8979_12.tif") << 8979.12;
        QTest::newRow("4") << 3 << QStringLiteral("/d/s_8979_12eV.tif") << 8979.12;
        QTest::newRow("5") << 4 << QStringLiteral("/d/s8979.1234.tif") << 8979.1234;
        QTest::newRow("6") << 5 << QStringLiteral("/d/s8979.12.tif") << 8979.12;
        QTest::newRow("7") << 6 << QStringLiteral("/d/s8979.12eV.tif") << 8979.12;
        QTest::newRow("8") << 7 << QStringLiteral("/d/s8979.1.tif") << 8979.1;
        QTest::newRow("9") << 8 << QStringLiteral("/d/scan_08_979123KeV.tif") << 8979.123;
        QTest::newRow("10") << 9 << QStringLiteral("/d/scan_8_979123KeV.tif") << 8979.123;
        // When nothing matches, the file number passed in (17) is the energy.
        QTest::newRow("no number: the file number") << 0 << QStringLiteral("/d/Cu_scan.tif") << 17.0;
        // A match in the file name wins over digits in the folder name; the folder is read only
        // when the name holds no match, as the next two rows show.
        QTest::newRow("dated folder: the name decides")
            << 0 << QStringLiteral("/d/2024_1214/Cu_08979_1234.tif") << 8979.1234;
        QTest::newRow("energy in the folder only")
            << 0 << QStringLiteral("/d/08979_1234/img001.tif") << 8979.1234;
        QTest::newRow("dated folder, no number in the name")
            << 2 << QStringLiteral("/d/2024_1214/img.tif") << 2024.12;
    }
    void patterns()
    {
        QFETCH(int, pattern);
        QFETCH(QString, fileName);
        QFETCH(double, expected);
        const QString p = defaultEnergyPatterns().at(pattern);
        // The factor comes from the pattern text, so the keV patterns scale 8.979123 to 8979.123.
        const double e = energyFromFileName(p, fileName, 17, factorValue(factorTextForPattern(p)));
        QVERIFY2(std::fabs(e - expected) < 1e-9, qPrintable(QString::number(e, 'g', 17)));
    }

    void patternFaults()
    {
        QCOMPARE(defaultEnergyPatterns().size(), 10);
        // A match that is not a number gives 0; so does a match reading as infinite or NaN.
        QCOMPARE(energyFromFileName(QStringLiteral("[a-z]+"), QStringLiteral("/d/abc.tif"), 3, 1.0), 0.0);
        QCOMPARE(energyFromFileName(QStringLiteral("nan"), QStringLiteral("/d/banana.tif"), 3, 1.0), 0.0);
        QCOMPARE(energyFromFileName(QStringLiteral("inf"), QStringLiteral("/d/info.tif"), 3, 1.0), 0.0);
        // A 401-digit match overflows to infinity and therefore gives 0.
        QCOMPARE(
            energyFromFileName(QStringLiteral("\\d+"), QStringLiteral("/d/1") + QString(400, u'9'), 3, 1.0),
            0.0);
        // An invalid expression matches nothing.
        QCOMPARE(energyFromFileName(QStringLiteral("(\\d"), QStringLiteral("/d/8979.tif"), 3, 2.0), 6.0);
    }

    // The third argument is the number of files and the fourth counts them from the table end:
    // index = size - count + file, so 100 - 90 + 0 = 10 gives 8010.
    void refTableEnergies()
    {
        QList<double> table;
        for (int k = 0; k < 100; ++k)
            table.append(8000.0 + k);
        QCOMPARE(energyFromRefTable(table, 0, 90, true), 8010.0);
        QCOMPARE(energyFromRefTable(table, 89, 90, true), 8099.0);
        QCOMPARE(energyFromRefTable(table, 0, 90, false), 8000.0);
        // Indexes past either end clamp to the first or last entry; a count of INT_MAX still
        // clamps to the first.
        QCOMPARE(energyFromRefTable(table, 120, 130, false), 8099.0);
        QCOMPARE(energyFromRefTable(table, 0, 130, true), 8000.0); // before the table: the first entry
        QCOMPARE(energyFromRefTable(table, 5, INT_MAX, true), 8000.0);
        QCOMPARE(energyFromRefTable({}, 7, 90, true), 8007.0);
    }

    void readsScanFiles()
    {
        const QByteArray scan = "9809     AichiSR BL5S1\n"
                                "2024.12.14 10:00\n"
                                "Mono : Si(111)   D= 3.13553 A\n"
                                "Offset      0      0      0\n"
                                "    8000.00   14.000000   1.0   1   2\n"
                                "    8001.00   13.500000   1.0   1   2\n"
                                "#  a comment\n"
                                "    8002.00   13.000000   1.0   1   2\n"
                                "\n";
        // Each data row yields the energy of its angle column (14 degrees, not the 8000 beside
        // it); the comment line and the trailing blank line give no entry.
        const RefTable t = readTable(scan);
        QVERIFY(t.scanFile);
        QVERIFY(t.started);
        QCOMPARE(t.energies.size(), 3);
        QVERIFY(std::fabs(t.energies.at(0) - 8172.414) < 1e-3);
        QVERIFY(std::fabs(t.energies.at(2) - braggEnergy(13.0, D)) < 1e-9);
        QCOMPARE(t.unusable, 0);

        // A file taken as a scan whose rows never start gives no energies, even though its lines
        // hold angles.
        const RefTable none = readTable("9809 header\n 1 14.0\n 2 13.5\n");
        QVERIFY(none.scanFile);
        QVERIFY(!none.started);
        QVERIFY(none.energies.isEmpty());
    }

    void readsPlainFiles()
    {
        // The first line is skipped as a heading even when it is a number, so only one of the two
        // 14.0 lines counts; a comment line is skipped and 13.5 extra reads its first number.
        const RefTable t = readTable("14.0\n14.0\n#13.9\n  13.5 extra\n13.0\n0\nabc\n");
        QVERIFY(!t.scanFile);
        QCOMPARE(t.energies.size(), 5);
        QVERIFY(std::fabs(t.energies.at(0) - 8172.414) < 1e-3);
        QVERIFY(std::fabs(t.energies.at(1) - braggEnergy(13.5, D)) < 1e-9);
        QVERIFY(std::fabs(t.energies.at(2) - braggEnergy(13.0, D)) < 1e-9);
        // Angle 0 and a word give no energy: 0 eV entries keep the lines after them in place.
        QCOMPARE(t.energies.at(3), 0.0);
        QCOMPARE(t.energies.at(4), 0.0);
        QCOMPARE(t.unusable, 2);
        QVERIFY(readTable("").energies.isEmpty());
    }

    // A blank line of a plain table is an entry of its own (0 eV), so every file keeps the
    // angle of its line, counted from the start or from the end.
    void blankLinesKeepTheirPlaces()
    {
        // Reading from the end: 5 - 4 + 0 = 1 gives 13.9, and 5 - 4 + 3 = 4 gives 13.6.
        const RefTable t = readTable("angles\n14.0\n13.9\n\n13.7\n13.6\n");
        QCOMPARE(t.energies.size(), 5);
        QCOMPARE(t.energies.at(2), 0.0);
        QCOMPARE(t.unusable, 1);
        QCOMPARE(energyFromRefTable(t.energies, 3, 5, false), braggEnergy(13.7, D));
        QCOMPARE(energyFromRefTable(t.energies, 0, 4, true), braggEnergy(13.9, D));
        QCOMPARE(energyFromRefTable(t.energies, 3, 4, true), braggEnergy(13.6, D));
        // A trailing blank line is the last entry too.
        QCOMPARE(readTable("angles\n14.0\n\n").energies, (QList<double> { braggEnergy(14.0, D), 0.0 }));
    }
};

// No application object is created; none of these functions needs an event loop.
QTEST_APPLESS_MAIN(TestEnergyOfFiles)
#include "tst_energyoffiles.moc"
