// The energy-shift map file without a window: the angle conversion against a long-double
// reference, the header reader, the whole-or-nothing reader with its refusals, and the writer
// held against the reader.

#include "analyzed2dres.h"
#include "empfile.h"
#include "energyoffiles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <cmath>

namespace
{

// Spacing used in every conversion and written into the test headers; read back from a written
// file it returns as 3.13553, since the writer keeps six significant digits.
constexpr double Si111 = 3.1355316;
constexpr double E0 = 8980.48;

// The same conversions in long double with the ten-digit pi, as the formulas state them.
long double refAngle(long double e, long double d)
{
    // The sine of the Bragg angle: the constant over twice the spacing times the energy. With d =
    // 3.1355316 this reaches 1 at about 1977.08 eV, the limit that belowTheAngleLimit probes.
    const long double x = 12398.424360387684L / (2 * d * e);
    // An energy with no angle returns -1, the same value Eof::braggAngle gives, so the reference
    // and the code agree below the limit too.
    if (std::fabs(x) > 1)
        return -1;
    // asin gives radians; dividing by this pi and multiplying by 180 gives degrees.
    return std::asin(x) / 3.1415926535L * 180;
}

long double refAngleShift(long double s, long double e0, long double d)
{
    // A positive shift s lowers the energy to e0 - s, so the angle grows and the result is
    // positive. At s = 0 both terms are equal and the difference is 0.
    return refAngle(e0 - s, d) - refAngle(e0, d);
}

long double refEnergyShift(long double v, long double e0, long double d)
{
    // Inverse of refAngleShift: it adds the angle shift to the edge angle and turns that angle
    // back into an energy, so e0 minus it is the energy shift. An edge angle of -1 enters the sine
    // unchanged.
    return e0 - 12398.424360387684L / (2 * d * std::sin((v + refAngle(e0, d)) / 180 * 3.1415926535L));
}

QString header(const QStringList& lines)
{
    // The last line also gets a line feed, so the final header line is terminated and any data
    // appended after it start on a line of their own.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// A complete header of a w x h map followed by the data text.
QString fileText(int w, int h, const QString& data, double e0 = E0, double d = Si111)
{
    // Only these five fields and the end marker are written. The doubles use 17 significant digits
    // so the parsed value equals the double given, and the data text follows the marker directly.
    return header({
               QStringLiteral("###Plomvexard::PMKT"),
               QStringLiteral("Std Edge Energy [eV]    : %1").arg(e0, 0, 'g', 17),
               QStringLiteral("Spacing [nm]            : %1").arg(d, 0, 'g', 17),
               QStringLiteral("Width [pix]             : %1").arg(w),
               QStringLiteral("Height [pix]            : %1").arg(h),
               QStringLiteral("##-----------------"),
           })
        + data;
}

EMPHeader readHeader(QString text)
{
    // The stream reads through a pointer to the string; taking the text by value gives it a local
    // copy that lives as long as the stream.
    QTextStream in(&text);
    return Emp::readEMPHeader(in);
}

bool readText(QString text, const Emp::EMPReadRequest& req, Emp::EMPMap& out, QString* error = nullptr)
{
    QTextStream in(&text);
    // The name t.emp is used only in messages, which is why each expected refusal ends in ":
    // t.emp".
    return Emp::readEMP(in, QStringLiteral("t.emp"), req, out, error);
}

// Shifts of a smooth map over w x h with both signs and several magnitudes.
double shiftAt(int x, int y)
{
    // The sine of amplitude 3 gives both signs and the quadratic term pulls later rows negative.
    // The small linear term makes (0, 0) come out at 0.001 rather than 0.
    return 3.0 * std::sin(0.3 * x) - 0.02 * y * y + 1e-3 * (x + 1);
}

void fillMap(Analyzed2DRes& map, int w, int h)
{
    AnalyzeCond c;
    // Bin half sizes 0 and an area over the whole raster; the condition is installed before any
    // cell is filled.
    c.set(w, h, 0, 0, QRectF(0, 0, w, h), -1, -1);
    map.setAnalyzeCond(c);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            map.setData(x, y, 0, 0, shiftAt(x, y));
}

Emp::EMPWriteInput writeInput(int w, int h)
{
    Emp::EMPWriteInput in;
    in.e0 = E0;
    in.spacing = Si111;
    // Both offsets are non-zero and one is negative, so roundTrip can see that the values and the
    // sign survive.
    in.xOffset = 12;
    in.yOffset = -3;
    // Bin half sizes 2 and 1 come back as binHalfW and binHalfH and apply as steps 2 * 2 + 1 = 5
    // and 2 * 1 + 1 = 3. The area starts at x = 1, so for w = 3 the header shows Area X0 1, X1 3,
    // Y0 0, Y1 2.
    in.cond.set(w, h, 2, 1, QRectF(1, 0, w - 1, h), -1, -1);
    in.stdFileName = QStringLiteral("/data/std.dat");
    return in;
}

QString written(const Emp::EMPWriteInput& in, const Analyzed2DRes& map)
{
    QString text;
    QTextStream out(&text);
    Emp::writeEMP(out, in, map);
    // QTextStream buffers its output; without the flush the returned string could lack the tail of
    // the file.
    out.flush();
    return text;
}

} // namespace

// Each slot exercises one part of the Emp functions through in-memory streams or temporary
// directories, so no window is involved.
class TestEmpFile final : public QObject
{
    Q_OBJECT

private slots:
    void angles_data()
    {
        QTest::addColumn<double>("s");
        QTest::addColumn<double>("e0");
        QTest::newRow("1.5 eV at the Cu edge") << 1.5 << E0;
        QTest::newRow("negative shift") << -4.25 << E0;
        // A 1e-7 eV shift is where subtracting two nearly equal angles would lose most digits.
        QTest::newRow("tiny shift") << 1e-7 << E0;
        QTest::newRow("large shift") << 350.0 << E0;
        QTest::newRow("low energy edge") << 0.8 << 2472.0;
        // Both energies, 1978.5 and 1979, lie just above the limit of about 1977.08 eV, where the
        // angle is near 90 degrees and changes fastest.
        QTest::newRow("near the angle limit") << -0.5 << 1978.5;
    }
    // Both conversions keep their digits where the plain difference of two angles would not,
    // and one undoes the other.
    void angles()
    {
        QFETCH(double, s);
        QFETCH(double, e0);
        const double v = Emp::angleShift(s, e0, Si111);
        // The relative bound 1e-12, plus a tiny absolute term, still holds for the 1e-7 eV row
        // even though its angle shift is minute.
        const long double rv = refAngleShift(s, e0, Si111);
        // The reference's own angles carry about 1e-18 degrees of rounding.
        QVERIFY2(std::fabs(v - rv) <= 1e-12 * std::fabs(rv) + 1e-17, qPrintable(QString::number(v, 'g', 17)));
        // Converting the code's own angle back must return s to within 1e-9 relative. The
        // reference's inverse from rv is the yardstick for that conversion.
        const double back = Emp::energyShift(v, e0, Si111);
        const long double rs = refEnergyShift(rv, e0, Si111);
        QVERIFY2(
            std::fabs(back - rs) <= 1e-9 * std::fabs(rs) + 1e-12, qPrintable(QString::number(back, 'g', 17)));
        QVERIFY(std::fabs(back - s) <= 1e-9 * std::fabs(s));
        // A zero shift must give exactly 0.0, with no rounding residue.
        QCOMPARE(Emp::angleShift(0, e0, Si111), 0.0);
    }

    // Below hc / 2D (about 1977 eV for Si(111)) an energy has no Bragg angle: that term is -1.
    void belowTheAngleLimit()
    {
        // 1977.0 lies just under the limit of about 1977.08 eV, so the sine would exceed 1 and the
        // sentinel comes back; 1977.2 lies just above it.
        QCOMPARE(Eof::braggAngle(1977.0, Si111), -1.0);
        QVERIFY(Eof::braggAngle(1977.2, Si111) > 89.0);
        // With s = 5 the shifted energy 1975 is below the limit and has angle -1, while 1980 still
        // has a real angle.
        QCOMPARE(Emp::angleShift(5.0, 1980.0, Si111), -1.0 - Eof::braggAngle(1980.0, Si111));
        // An edge below the limit converts by the plain formula with its angle -1.
        const double v = 0.25;
        // The edge 1900 has angle -1, so v = 0.25 becomes a sine of -0.75 degrees. That negative
        // sine puts the result well above 1900, and the code must still give exactly this value.
        QCOMPARE(Emp::energyShift(v, 1900.0, Si111),
            1900.0 - Eof::Hc / (2 * Si111 * std::sin((v - 1.0) / 180.0 * Eof::Pi)));
    }

    void headers_data()
    {
        // width and areaX1 are compared even on invalid rows, which shows what the reader has
        // filled in before it decides validity.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("areaX1");
        const QString w = QStringLiteral("Width [pix]             : 40");
        const QString h = QStringLiteral("Height [pix]            : 30");
        const QString e = QStringLiteral("Std Edge Energy [eV]    : 8980.5");
        const QString d = QStringLiteral("Spacing [nm]            : 3.13553");
        const QString a = QStringLiteral("Area X1                 : 37");
        const QString end = QStringLiteral("##-----------------");
        // The long magic and the bare ###PMKT prefix are both accepted, and only in upper case.
        const QString magic = QStringLiteral("###Plomvexard::PMKT");
        QTest::newRow("long magic") << header({ magic, w, h, e, d, a, end }) << true << 40 << 37;
        QTest::newRow("short magic") << header({ QStringLiteral("###PMKT"), w, h, e, d, end }) << true << 40
                                     << 0;
        QTest::newRow("short magic and text")
            << header({ QStringLiteral("###PMKT v2 map"), w, h, e, d, end }) << true << 40 << 0;
        QTest::newRow("lower case magic")
            << header({ QStringLiteral("###pmkt"), w, h, e, d, end }) << false << 0 << 0;
        QTest::newRow("no magic") << header({ w, h, e, d, end }) << false << 0 << 0;
        QTest::newRow("empty") << QString() << false << 0 << 0;
        // "Map Height : 3" is not taken as "Height [pix]": the height still reads 30. Labels must
        // match in full, and the order of the lines does not matter.
        QTest::newRow("other order, other lines") << header(
            { magic, a, QStringLiteral("Comment : x"), d, e, QStringLiteral("Map Height : 3"), h, w, end })
                                                  << true << 40 << 37;
        // Without the end marker, or with spacing after it, the header is invalid, yet the width
        // already read stays 40.
        QTest::newRow("no end marker") << header({ magic, w, h, e, d }) << false << 40 << 0;
        QTest::newRow("end marker before spacing") << header({ magic, w, h, e, end, d }) << false << 40 << 0;
        QTest::newRow("no width") << header({ magic, h, e, d, end }) << false << 0 << 0;
        QTest::newRow("label twice: the last wins")
            << header({ magic, w, h, e, d, QStringLiteral("Width [pix]             : 41"), end }) << true
            << 41 << 0;
        QTest::newRow("width with no value")
            << header({ magic, QStringLiteral("Width [pix]             :   "), h, e, d, end }) << false << 0
            << 0;
        QTest::newRow("non-numeric area reads 0")
            << header({ magic, w, h, e, d, QStringLiteral("Area X1                 : abc"), end }) << true
            << 40 << 0;
        // 4294967296 is 2^32, past any 32-bit integer, so the field falls back to 0 like a
        // non-numeric value and the header stays valid.
        QTest::newRow("beyond 32 bits reads 0")
            << header({ magic, w, h, e, d, QStringLiteral("Area X1                 : 4294967296"), end })
            << true << 40 << 0;
    }
    void headers()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(int, width);
        QFETCH(int, areaX1);
        // Only rows with neither magic prefix make the reader warn. ignoreMessage hides that
        // warning and also fails the test if it never appears.
        if (!text.startsWith(QLatin1String("###PMKT"))
            && !text.startsWith(QLatin1String("###Plomvexard::PMKT")))
            QTest::ignoreMessage(QtWarningMsg, "Not a emp file.");
        const EMPHeader hd = readHeader(text);
        QCOMPARE(hd.valid, valid);
        QCOMPARE(hd.width, width);
        QCOMPARE(hd.areaX1, areaX1);
        // Invalid rows may leave the remaining fields partly filled, so those fields are checked
        // only on valid rows.
        if (valid) {
            QCOMPARE(hd.height, 30);
            QCOMPARE(hd.stdEdgeEnergy, 8980.5);
            QCOMPARE(hd.spacing, 3.13553);
        }
    }

    // The header reader leaves the stream at the first data line.
    void headerStopsAtData()
    {
        QString text = fileText(2, 1, QStringLiteral("0.5 0.25\n"));
        QTextStream in(&text);
        QVERIFY(Emp::readEMPHeader(in).valid);
        // The next line read is the first data line, so the header reader consumed nothing after
        // the end marker.
        QCOMPARE(in.readLine(), QStringLiteral("0.5 0.25"));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("checkSize");
        QTest::addColumn<int>("imgW");
        QTest::addColumn<double>("panelE0");
        QTest::addColumn<QString>("message");
        const QString two = QStringLiteral("0.1 0.2\n0.3 0.4\n");
        // In this row and most others, checkSize false and -1 keep the size check out of play. The
        // mismatch row uses its 3 for both image width and height.
        QTest::newRow("not a map") << QStringLiteral("hello\n") << false << -1 << 0.0
                                   << QStringLiteral("Invalid Energy Map Data File : t.emp");
        QTest::newRow("size differs from the images")
            << fileText(2, 2, two) << true << 3 << 0.0
            << QStringLiteral(
                   "Loading Energy Map size : 2 x 2 : is not matched to the current image size : 3 x 3");
        // 65536 x 65536 is 2^32 cells, more than an int can count.
        QTest::newRow("larger than an image")
            << fileText(65536, 65536, two) << false << -1 << 0.0
            << QStringLiteral("Energy Map size : 65536 x 65536 : is larger than an image may be : t.emp");
        // Width 0 with a huge height is refused here, while 0 x 0 is accepted in emptyMap.
        QTest::newRow("no columns, many rows")
            << fileText(0, 155555555, QString()) << false << -1 << 0.0
            << QStringLiteral("Energy Map size : 0 x 155555555 : is not the size of a map : t.emp");
        QTest::newRow("negative width")
            << fileText(-2, 2, two) << false << -1 << 0.0
            << QStringLiteral("Energy Map size : -2 x 2 : is not the size of a map : t.emp");
        // Messages print the spacing with six significant digits, so the 17-digit value shows as
        // 3.13553 in the edge-energy row.
        QTest::newRow("spacing 0")
            << fileText(2, 2, two, E0, 0) << false << -1 << 0.0
            << QStringLiteral("Energy Map spacing 0 or edge energy 8980.48 is not a positive number : t.emp");
        QTest::newRow("spacing nan")
            << fileText(2, 2, two, E0, qQNaN()) << false << -1 << 0.0
            << QStringLiteral(
                   "Energy Map spacing nan or edge energy 8980.48 is not a positive number : t.emp");
        // Panel energy 0 gives no fallback, so the file's own 0 is the one checked.
        QTest::newRow("edge energy 0, none on the panel")
            << fileText(2, 2, two, 0) << false << -1 << 0.0
            << QStringLiteral("Energy Map spacing 3.13553 or edge energy 0 is not a positive number : t.emp");
        // Values are counted across line breaks: three numbers were read of 2 x 2 = 4.
        QTest::newRow("truncated") << fileText(2, 2, QStringLiteral("0.1 0.2\n0.3\n")) << false << -1 << 0.0
                                   << QStringLiteral("Energy Map data end after 3 of 4 values : t.emp");
        QTest::newRow("no data") << fileText(2, 2, QString()) << false << -1 << 0.0
                                 << QStringLiteral("Energy Map data end after 0 of 4 values : t.emp");
        // Values are numbered from 1, so "x" is value 2. inf in the next row parses as a number
        // but is refused too.
        QTest::newRow("not a number")
            << fileText(2, 2, QStringLiteral("0.1 x 0.3 0.4\n")) << false << -1 << 0.0
            << QStringLiteral("Energy Map data value 2 of 4 is not a number that gives a shift : t.emp");
        QTest::newRow("infinite")
            << fileText(2, 2, QStringLiteral("0.1 0.2 inf 0.4\n")) << false << -1 << 0.0
            << QStringLiteral("Energy Map data value 3 of 4 is not a number that gives a shift : t.emp");
    }
    // A refused file gives nothing to apply, with one line that says why.
    void refusals()
    {
        QFETCH(QString, text);
        QFETCH(bool, checkSize);
        QFETCH(int, imgW);
        QFETCH(double, panelE0);
        QFETCH(QString, message);
        if (!text.startsWith(QLatin1String("###")))
            QTest::ignoreMessage(QtWarningMsg, "Not a emp file.");
        // The refusal is also logged as a warning, with exactly the text that comes back in error.
        QTest::ignoreMessage(QtWarningMsg, qPrintable(message));
        Emp::EMPReadRequest req;
        req.checkSize = checkSize;
        req.imgW = req.imgH = imgW;
        req.panelEdgeEnergy = panelE0;
        Emp::EMPMap out;
        QString error;
        // Whole-or-nothing: after a refusal out holds an invalid header and no shifts, even when
        // some values had parsed.
        QVERIFY(!readText(text, req, out, &error));
        QCOMPARE(error, message);
        QVERIFY(!out.header.valid);
        QVERIFY(out.shifts.empty());
    }

    void sizeCheck_data()
    {
        QTest::addColumn<bool>("checkSize");
        QTest::addColumn<int>("imgW");
        QTest::addColumn<int>("imgH");
        QTest::addColumn<bool>("setsImageSize");
        // An image size of -1 means no images yet; the map then supplies the size and
        // setsImageSize is set. A matching or unchecked size leaves it clear.
        QTest::newRow("same size") << true << 3 << 2 << false;
        QTest::newRow("no images yet") << true << -1 << -1 << true;
        QTest::newRow("unchecked, other size") << false << 100 << 80 << false;
    }
    void sizeCheck()
    {
        QFETCH(bool, checkSize);
        QFETCH(int, imgW);
        QFETCH(int, imgH);
        QFETCH(bool, setsImageSize);
        // Aggregate initialisation fills the request's members in declaration order.
        Emp::EMPReadRequest req { 0, checkSize, imgW, imgH };
        Emp::EMPMap out;
        QVERIFY(readText(fileText(3, 2, QStringLiteral("0 0 0\n0 0 0\n")), req, out));
        QCOMPARE(out.setsImageSize, setsImageSize);
        // Every row yields 3 x 2 = 6 shifts, including the unchecked one whose images are 100 x
        // 80.
        QCOMPARE(out.shifts.size(), size_t(6));
    }

    // The panel's edge energy, when positive, is the one the angles are read at; numbers past
    // width x height are not read; line breaks do not matter.
    void edgeEnergyAndLayout()
    {
        // v is the angle shift for 2 eV at E0. Written with 17 digits, it reads back at E0 as 2 to
        // well under 1e-9.
        const double v = Emp::angleShift(2.0, E0, Si111);
        // The reader takes v, v, 0, v across the blank line and ignores the three 7s past the
        // fourth value, so shifts[2] is the 0.
        const QString data = QStringLiteral("%1\n%1 0\n\n%1 7 7 7\n").arg(v, 0, 'g', 17);
        Emp::EMPMap fromFile, fromPanel;
        QVERIFY(readText(fileText(2, 2, data), {}, fromFile));
        Emp::EMPReadRequest req;
        req.panelEdgeEnergy = 7112.0;
        QVERIFY(readText(fileText(2, 2, data), req, fromPanel));
        QCOMPARE(fromFile.e0, E0);
        QCOMPARE(fromPanel.e0, 7112.0);
        QVERIFY(std::fabs(fromFile.shifts[0] - 2.0) < 1e-9);
        QVERIFY(std::fabs(fromFile.shifts[1] - 2.0) < 1e-9);
        QVERIFY(std::fabs(fromFile.shifts[2]) < 1e-9);
        QVERIFY(std::fabs(fromFile.shifts[3] - 2.0) < 1e-9);
        // At 7112 eV the same angle stands for a different energy shift, which shows that the
        // panel's energy took over.
        QVERIFY(std::fabs(fromPanel.shifts[0] - 2.0) > 0.1);
    }

    // A map of no cells reads no numbers and applies as an empty map.
    void emptyMap()
    {
        Emp::EMPMap out;
        QVERIFY(readText(fileText(0, 0, QString()), {}, out));
        Analyzed2DRes map(QStringLiteral("a2d esm"));
        fillMap(map, 3, 3);
        // Applying the empty map removes the grids the 3 x 3 fill had made, so applying replaces
        // the target's content rather than merging into it.
        Emp::applyEMP(out, map);
        QVERIFY(!map.hasGrids());
    }

    // Saved and loaded back, every shift comes back to six significant digits, with the
    // geometry of the raster.
    void roundTrip()
    {
        const int w = 37, h = 23;
        Analyzed2DRes map(QStringLiteral("a2d esm"));
        fillMap(map, w, h);
        const Emp::EMPWriteInput in = writeInput(w, h);
        QTemporaryDir dir;
        // The name has no suffix, so saveEMP appends .emp; the file is loaded back under name +
        // ".emp".
        const QString name = dir.filePath(QStringLiteral("shifts"));
        QVERIFY(Emp::saveEMP(name, in, map, nullptr));
        Emp::EMPMap out;
        QVERIFY(Emp::loadEMPFile(name + QStringLiteral(".emp"), {}, out, nullptr));
        const EMPHeader& hd = out.header;
        QVERIFY(hd.valid);
        QCOMPARE(hd.xOffset, 12);
        QCOMPARE(hd.yOffset, -3);
        QCOMPARE(hd.width, w);
        QCOMPARE(hd.height, h);
        QCOMPARE(hd.binHalfW, 2);
        QCOMPARE(hd.binHalfH, 1);
        QCOMPARE(hd.areaX0, in.cond.x0);
        QCOMPARE(hd.areaX1, in.cond.x1);
        QCOMPARE(hd.areaY0, in.cond.y0);
        QCOMPARE(hd.areaY1, in.cond.y1);
        QCOMPARE(hd.stdEdgeEnergy, E0);
        QCOMPARE(hd.spacing, 3.13553); // as written, six digits: the angles were taken with it

        Analyzed2DRes loaded(QStringLiteral("a2d esm"));
        // Applying into a fresh result rebuilds its geometry: steps 5 and 3 come from half bins 2
        // and 1, and the area origin comes from the header.
        Emp::applyEMP(out, loaded);
        QCOMPARE(loaded.area.w, w);
        QCOMPARE(loaded.area.stepX, 5);
        QCOMPARE(loaded.area.stepY, 3);
        QCOMPARE(loaded.area.x0, in.cond.x0);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const double s = shiftAt(x, y);
                // Values are row-major at y * w + x. The bound covers rounding of the stored
                // angles to six significant digits, at most about 5e-6 relative, with a little
                // slack.
                const double got = loaded.values[y * w + x];
                QVERIFY2(std::fabs(got - s) <= 5.1e-6 * std::fabs(s),
                    qPrintable(
                        QStringLiteral("(%1, %2): %3 for %4").arg(x).arg(y).arg(got, 0, 'g', 10).arg(s)));
            }
        }
    }

    // The header in its order and form; the data cover the raster's width x height whatever
    // the map's own grid, cells outside the grid written as 0; a line break in the standard's
    // name adds no header line.
    void writtenLayout()
    {
        Analyzed2DRes map(QStringLiteral("a2d esm"));
        fillMap(map, 2, 1);
        Emp::EMPWriteInput in = writeInput(3, 2);
        // Each line feed or carriage return in the name becomes a blank, so the embedded Width
        // text stays inside the Std File Name value and adds no header line.
        in.stdFileName = QStringLiteral("a\nWidth [pix]             : 99\rb");
        // The expected second line shows the record time written as two-digit year/month/day with
        // milliseconds.
        in.recorded = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 89));
        const QStringList lines = written(in, map).split(QLatin1Char('\n'));
        // The Map Height and Map Width lines describe the map's own 2 x 1 grid, while Width and
        // Height follow the 3 x 2 condition.
        const QStringList expected {
            QStringLiteral("###Plomvexard::PMKT"),
            QStringLiteral("Record Date             : 26/03/04 05:06:07.089"),
            QStringLiteral("Std Edge Energy [eV]    : 8980.48"),
            QStringLiteral("Spacing [nm]            : 3.13553"),
            QStringLiteral("X Offset [pix]          : 12"),
            QStringLiteral("Y Offset [pix]          : -3"),
            QStringLiteral("Width [pix]             : 3"),
            QStringLiteral("Height [pix]            : 2"),
            QStringLiteral("Bin Half Width [pix]    : 2"),
            QStringLiteral("Bin Half Height [pix]   : 1"),
            QStringLiteral("Area X0                 : 1"),
            QStringLiteral("Area X1                 : 3"),
            QStringLiteral("Area Y0                 : 0"),
            QStringLiteral("Area Y1                 : 2"),
            QStringLiteral("Std File Name           : a Width [pix]             : 99 b"),
            QStringLiteral("Map Height              : 1"),
            QStringLiteral("Map Width               : 0 2"),
            QStringLiteral("##-----------------"),
        };
        QCOMPARE(lines.mid(0, expected.size()), expected);
        const QStringList data = lines.mid(expected.size());
        // Splitting on '\n' after the final line feed leaves an empty last element.
        QCOMPARE(data.size(), 3); // two rows and the end after the last line feed
        QCOMPARE(data[0].split(QLatin1Char(' ')).size(), 4); // three values, each followed by a blank
        // Values use QString::number's default of six significant digits, which is where
        // roundTrip's six-digit precision comes from.
        QCOMPARE(
            data[0].split(QLatin1Char(' '))[0], QString::number(Emp::angleShift(shiftAt(0, 0), E0, Si111)));
        // Column 2 lies outside the map's 2 x 1 grid and is written as 0, as is all of row 1.
        QCOMPARE(data[0].split(QLatin1Char(' '))[2], QStringLiteral("0"));
        QCOMPARE(data[1], QStringLiteral("0 0 0 "));
        QCOMPARE(data[2], QString());

        Emp::EMPMap out;
        // The written text goes back through the normal reader, so the filtered name line did not
        // break the header.
        QVERIFY(readText(lines.join(QLatin1Char('\n')), {}, out));
        QCOMPARE(out.header.width, 3);
    }

    void fileNames_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("saved");
        QTest::newRow("no suffix") << QStringLiteral("map") << QStringLiteral("map.emp");
        QTest::newRow("emp") << QStringLiteral("map.emp") << QStringLiteral("map.emp");
        // Only a name with no suffix gets .emp; any other suffix is kept.
        QTest::newRow("other suffix") << QStringLiteral("map.dat") << QStringLiteral("map.dat");
    }
    void fileNames()
    {
        QFETCH(QString, given);
        QFETCH(QString, saved);
        QTemporaryDir dir;
        Analyzed2DRes map(QStringLiteral("a2d esm"));
        fillMap(map, 2, 2);
        QVERIFY(Emp::saveEMP(dir.filePath(given), writeInput(2, 2), map, nullptr));
        QVERIFY(QFile::exists(dir.filePath(saved)));
        // empFilePath applies the same suffix rule and also makes the path absolute.
        QCOMPARE(Emp::empFilePath(dir.filePath(given)), QDir(dir.path()).absoluteFilePath(saved));
    }

    // A save that would lose every shift, or that cannot be written, says so and leaves the
    // old file as it was.
    void refusedSaves()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("old.emp"));
        QFile f(name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file gets known content so the refused saves can be shown to leave it unchanged.
        f.write("old");
        f.close();
        Analyzed2DRes map(QStringLiteral("a2d esm"));
        fillMap(map, 2, 2);
        Emp::EMPWriteInput in = writeInput(2, 2);
        // With edge energy 0 the save is refused and the message names that value.
        in.e0 = 0;
        QString error;
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(QStringLiteral("^No energy map saved : edge energy 0 ")));
        QVERIFY(!Emp::saveEMP(name, in, map, &error));
        QVERIFY(error.startsWith(QLatin1String("No energy map saved")));
        in.e0 = E0;
        // Infinite spacing is refused the same way; no error pointer is needed for that.
        in.spacing = qInf();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^No energy map saved")));
        QVERIFY(!Emp::saveEMP(name, in, map, nullptr));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Neither refusal altered the existing file.
        QCOMPARE(f.readAll(), QByteArray("old"));
        f.close();

        in.spacing = Si111;
        // A path in missing directories cannot be opened; the warning names the path, and error is
        // filled in.
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(QStringLiteral("^Can not open .*/no/such/dir/m.emp : ")));
        QVERIFY(!Emp::saveEMP(dir.filePath(QStringLiteral("no/such/dir/m.emp")), in, map, &error));
        QVERIFY(!error.isEmpty());
    }

    void edgeEnergyInUse()
    {
        // A positive panel energy wins; zero or negative falls back to the file's energy. 0 with 0
        // gives 0, which the reader then refuses as not positive.
        QCOMPARE(Emp::edgeEnergyInUse(7112, 8980), 7112.0);
        QCOMPARE(Emp::edgeEnergyInUse(0, 8980), 8980.0);
        QCOMPARE(Emp::edgeEnergyInUse(-5, 8980), 8980.0);
        QCOMPARE(Emp::edgeEnergyInUse(0, 0), 0.0);
    }
};

// A core application is enough for these tests. The moc include is needed because the Q_OBJECT
// class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestEmpFile)
#include "tst_empfile.moc"
