/*
 * Reads and writes energy-shift maps as text files. A file holds a header of labelled lines closed
 * by EndMarker, then one number per pixel in row order. The numbers are Bragg angle shifts in
 * degrees, taken at the header's edge energy and crystal spacing. angleShift turns an energy shift
 * into an angle when writing, and energyShift turns an angle back into an energy shift when
 * reading. loadEMPFile and readEMP check the whole file into an EMPMap before anything else
 * changes; applyEMP then writes that EMPMap into the map. saveEMP refuses a non-positive edge or
 * spacing, then writes the header and values through saveFileWhole.
 */
#include "empfile.h"

#include "analyzed2dres.h"
#include "energyoffiles.h"
#include "globals.h"
#include "mainwindowlog.h"
#include "savefile.h"
#include "textutils.h"
#include "tiffdata.h"

#include <QFile>
#include <QIODevice>
#include <QRectF>
#include <QTextStream>

#include <algorithm>
#include <cmath>

namespace Emp
{

namespace
{

using Eof::braggAngle;
using Eof::Hc;
using Eof::Pi;

// Every header label is 24 characters padded with blanks, then ": ".
QString label(const char* text)
{
    return padRight(QLatin1String(text), 24) + QStringLiteral(": ");
}

// The reader matches lines against these same strings that the writer puts out, so both sides stay
// in step.
const QString XOffsetLabel = label("X Offset [pix]");
const QString YOffsetLabel = label("Y Offset [pix]");
const QString WidthLabel = label("Width [pix]");
const QString HeightLabel = label("Height [pix]");
const QString BinHalfWLabel = label("Bin Half Width [pix]");
const QString BinHalfHLabel = label("Bin Half Height [pix]");
const QString AreaX0Label = label("Area X0");
const QString AreaX1Label = label("Area X1");
const QString AreaY0Label = label("Area Y0");
const QString AreaY1Label = label("Area Y1");
const QString EdgeLabel = label("Std Edge Energy [eV]");
const QString SpacingLabel = label("Spacing [nm]");

bool finitePositive(double v)
{
    // NaN and infinities fail here, as do 0 and negative values.
    return std::isfinite(v) && v > 0;
}

void fail(const QString& line, QString* error)
{
    qCWarning(lcMainWindow).noquote() << line;
    if (error)
        *error = line;
}

// The first item after the label; false when the line is not the label's or holds no value.
bool valueAfter(const QString& line, const QString& lbl, QString& value)
{
    // A line must begin with the whole padded label, so a label that is a prefix of another cannot
    // match it.
    if (!beginsWith(line, lbl))
        return false;
    const QStringList items = itemsAfter(line, lbl);
    if (items.isEmpty() || items.first().isEmpty())
        return false;
    value = items.first();
    return true;
}

int intValue(const QString& text)
{
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    // Text that is not a whole base-10 integer, such as "12a", reads as 0.
    return ok ? v : 0;
}

double doubleValue(const QString& text)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok ? v : 0.0;
}

// Line breaks inside a value would start header lines of their own.
QString oneLine(QString text)
{
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        // Besides CR and LF, this also replaces VT, FF, NEL and the Unicode line and paragraph
        // separators.
        if (u == u'\n' || u == u'\r' || u == u'\v' || u == u'\f' || u == 0x85 || u == 0x2028 || u == 0x2029)
            c = QLatin1Char(' ');
    }
    return text;
}

// A number as the header holds it once written (6 significant digits): the angles are taken
// at the edge energy and spacing the reader will find.
double asWritten(double v)
{
    // Example: 8979.123456 becomes "8979.12" and so 8979.12, which is what the text stream's
    // default six-digit precision writes into the header.
    return QString::number(v, 'g', 6).toDouble();
}

} // namespace

double angleShift(double s, double e0, double d)
{
    const double a1 = braggAngle(e0 - s, d);
    const double a0 = braggAngle(e0, d);
    // braggAngle returned -1 for one of the energies, so the plain difference is returned.
    if (a1 == -1.0 || a0 == -1.0)
        return a1 - a0;
    // A zero shift gives exactly zero instead of a rounding remainder.
    if (s == 0)
        return 0.0;
    // asin(x1) - asin(x0) = asin((x1² - x0²) / (x1·cos0 + x0·cos1)), with x1 - x0 taken
    // from s directly: no difference of two nearly equal numbers anywhere.
    const double k = Hc / (2.0 * d);
    const double x0 = k / e0;
    const double x1 = k / (e0 - s);
    // This is k · (1/(e0 - s) - 1/e0) with the subtraction done algebraically, which keeps the
    // digits for small shifts.
    const double dx = k * s / (e0 * (e0 - s));
    // Writing cos θ as the square root of (1 - x)(1 + x) keeps precision when x is near 1.
    const double c0 = std::sqrt((1.0 - x0) * (1.0 + x0));
    const double c1 = std::sqrt((1.0 - x1) * (1.0 + x1));
    const double arg = dx * (x1 + x0) / (x1 * c0 + x0 * c1);
    // The clamp keeps rounding from taking asin out of its domain; the result is converted to
    // degrees. A positive s, a lower energy, gives a positive angle.
    return std::asin(std::clamp(arg, -1.0, 1.0)) * 180.0 / Pi;
}

double energyShift(double v, double e0, double d)
{
    const double a0 = braggAngle(e0, d);
    if (a0 == -1.0)
        return e0 - Hc / (2.0 * d * std::sin((v + a0) / 180.0 * Pi));
    // e0 - hc/(2d·sin t1) = e0·(sin t1 - sin t0) / sin t1 since hc/(2d) = e0·sin t0, and
    // sin t1 - sin t0 = 2·cos(t0 + δ/2)·sin(δ/2): small shifts keep their digits.
    const double t0 = a0 / 180.0 * Pi;
    // The angle shift in radians; t1 is the point's own angle.
    const double delta = v / 180.0 * Pi;
    const double t1 = (v + a0) / 180.0 * Pi;
    // The inverse of angleShift: a positive angle shift gives a positive energy shift, so a
    // written value reads back as its shift.
    return e0 * 2.0 * std::cos(t0 + delta / 2.0) * std::sin(delta / 2.0) / std::sin(t1);
}

double edgeEnergyInUse(double panelEdge, double sourceEdge)
{
    // A NaN panel edge fails the test too and falls back to sourceEdge.
    return panelEdge > 0 ? panelEdge : sourceEdge;
}

EMPHeader readEMPHeader(QTextStream& in)
{
    EMPHeader h;
    // An empty stream gives an empty first line, which fails the magic check.
    const QString first = in.atEnd() ? QString() : in.readLine();
    if (!beginsWith(first, ShortMagic) && !beginsWith(first, Magic)) {
        qCWarning(lcMainWindow, "Not a emp file.");
        return h;
    }
    struct IntField {
        const QString& label;
        int EMPHeader::*field;
    };
    // The integer fields are driven by one table. A label that appears twice keeps its last value.
    const IntField ints[] = {
        { XOffsetLabel, &EMPHeader::xOffset },
        { YOffsetLabel, &EMPHeader::yOffset },
        { WidthLabel, &EMPHeader::width },
        { HeightLabel, &EMPHeader::height },
        { BinHalfWLabel, &EMPHeader::binHalfW },
        { BinHalfHLabel, &EMPHeader::binHalfH },
        { AreaX0Label, &EMPHeader::areaX0 },
        { AreaX1Label, &EMPHeader::areaX1 },
        { AreaY0Label, &EMPHeader::areaY0 },
        { AreaY1Label, &EMPHeader::areaY1 },
    };
    bool hasW = false, hasH = false, hasE = false, hasD = false, ended = false;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        QString value;
        for (const IntField& f : ints) {
            if (!valueAfter(line, f.label, value))
                continue;
            // A value that does not parse stores 0, but a width or height still counts as present.
            h.*f.field = intValue(value);
            if (f.field == &EMPHeader::width) {
                hasW = true;
                qCDebug(lcMainWindow) << "emp W" << h.width;
            } else if (f.field == &EMPHeader::height) {
                hasH = true;
                qCDebug(lcMainWindow) << "emp H" << h.height;
            }
        }
        if (valueAfter(line, EdgeLabel, value)) {
            h.stdEdgeEnergy = doubleValue(value);
            hasE = true;
        }
        if (valueAfter(line, SpacingLabel, value)) {
            h.spacing = doubleValue(value);
            hasD = true;
        }
        // The end marker stops the header; the stream is left at the first data line.
        if (beginsWith(line, EndMarker)) {
            ended = true;
            break;
        }
    }
    // A header is valid only with the end marker, a width, a height, an edge energy and a spacing;
    // any other field may be missing.
    h.valid = ended && hasW && hasH && hasE && hasD;
    return h;
}

bool readEMP(QTextStream& in, const QString& fname, const EMPReadRequest& req, EMPMap& out, QString* error)
{
    // out is reset first, so every refusal leaves an empty map behind.
    out = EMPMap();
    out.header = readEMPHeader(in);
    EMPHeader& h = out.header;
    if (!h.valid) {
        fail(QStringLiteral("Invalid Energy Map Data File : ") + fname, error);
        return false;
    }
    if (req.checkSize && (h.width != req.imgW || h.height != req.imgH)) {
        // A mismatch is refused while any image size is known. With both sizes negative, meaning
        // no image, the file's size is adopted instead.
        if (req.imgW >= 0 || req.imgH >= 0) {
            h.valid = false;
            fail(QStringLiteral(
                     "Loading Energy Map size : %1 x %2 : is not matched to the current image size : "
                     "%3 x %4")
                     .arg(h.width)
                     .arg(h.height)
                     .arg(req.imgW)
                     .arg(req.imgH),
                error);
            return false;
        }
        out.setsImageSize = true;
    }
    // A side of no pixels with another of many holds no values, yet a map written back would
    // still spend a line on each of its rows: only an empty map may have an empty side.
    if (h.width < 0 || h.height < 0 || (h.width == 0) != (h.height == 0)) {
        h.valid = false;
        fail(QStringLiteral("Energy Map size : %1 x %2 : is not the size of a map : %3")
                 .arg(h.width)
                 .arg(h.height)
                 .arg(fname),
            error);
        return false;
    }
    // The product is taken in 64 bits, so 70000 x 70000 cannot wrap around an int before it is
    // compared.
    const qint64 cells = qint64(h.width) * h.height;
    if (cells > TiffData::MaxPixels) {
        h.valid = false;
        fail(QStringLiteral("Energy Map size : %1 x %2 : is larger than an image may be : %3")
                 .arg(h.width)
                 .arg(h.height)
                 .arg(fname),
            error);
        return false;
    }
    out.e0 = edgeEnergyInUse(req.panelEdgeEnergy, h.stdEdgeEnergy);
    // The edge checked is the one the angles are converted at, panel or header, not only the
    // header's.
    if (!finitePositive(h.spacing) || !finitePositive(out.e0)) {
        h.valid = false;
        fail(QStringLiteral("Energy Map spacing %1 or edge energy %2 is not a positive number : %3")
                 .arg(h.spacing)
                 .arg(out.e0)
                 .arg(fname),
            error);
        return false;
    }

    // The area sides are taken in double, so x1 - x0 cannot overflow an int.
    out.cond.set(h.width, h.height, h.binHalfW, h.binHalfH,
        QRectF(h.areaX0, h.areaY0, double(h.areaX1) - h.areaX0, double(h.areaY1) - h.areaY0), -1, -1);
    // Grown as numbers arrive: a header that promises more than the file holds allocates
    // no more than the file's size.
    for (qint64 k = 0; k < cells; ++k) {
        double v = 0;
        in >> v;
        // A short file is told apart from a bad value: ReadPastEnd means the numbers ran out.
        if (in.status() == QTextStream::ReadPastEnd) {
            h.valid = false;
            // Partial data is dropped, so a refused file never gives a half-filled map.
            out.shifts = {};
            fail(
                QStringLiteral("Energy Map data end after %1 of %2 values : %3").arg(k).arg(cells).arg(fname),
                error);
            return false;
        }
        const double s = energyShift(v, out.e0, h.spacing);
        // A value that is not a number leaves the stream in a status other than Ok. An angle that
        // converts to an infinite shift is refused as well.
        if (in.status() != QTextStream::Ok || !std::isfinite(v) || !std::isfinite(s)) {
            h.valid = false;
            out.shifts = {};
            fail(QStringLiteral("Energy Map data value %1 of %2 is not a number that gives a shift : %3")
                     .arg(k + 1)
                     .arg(cells)
                     .arg(fname),
                error);
            return false;
        }
        out.shifts.push_back(s);
    }
    return true;
}

bool loadEMPFile(const QString& fname, const EMPReadRequest& req, EMPMap& out, QString* error)
{
    QFile f(fname);
    // Text mode turns CRLF line ends into LF before the header lines are compared.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        out = EMPMap();
        fail(QStringLiteral("Can not open ") + fname, error);
        return false;
    }
    QTextStream in(&f);
    debugWithTime(QStringLiteral("Start Reading EMP file "));
    const bool ok = readEMP(in, fname, req, out, error);
    if (ok)
        debugWithTime(QStringLiteral("End Reading EMP file   "));
    return ok;
}

void applyEMP(const EMPMap& data, Analyzed2DRes& map)
{
    // The map is re-created over the file's raster even when it holds no shifts.
    map.setAnalyzeCond(data.cond);
    const int w = data.header.width;
    if (data.shifts.empty() || w <= 0)
        return;
    const qint64 n = qint64(data.shifts.size());
    for (qint64 k = 0; k < n; ++k)
        map.setData(int(k % w), int(k / w), 0, 0, data.shifts[size_t(k)]);
}

QString empFilePath(const QString& fname)
{
    return changeSuffix(fname, QStringLiteral("emp"), true, true);
}

void writeEMP(QTextStream& out, const EMPWriteInput& in, const Analyzed2DRes& map)
{
    const AnalyzeCond& c = in.cond;
    out << Magic << '\n';
    out << label("Record Date") << in.recorded.toString(QStringLiteral("yy/MM/dd hh:mm:ss.zzz")) << '\n';
    out << EdgeLabel << in.e0 << '\n';
    out << SpacingLabel << in.spacing << '\n';
    out << XOffsetLabel << in.xOffset << '\n';
    out << YOffsetLabel << in.yOffset << '\n';
    out << WidthLabel << c.w << '\n';
    out << HeightLabel << c.h << '\n';
    out << BinHalfWLabel << c.halfX << '\n';
    out << BinHalfHLabel << c.halfY << '\n';
    out << AreaX0Label << c.x0 << '\n';
    out << AreaX1Label << c.x1 << '\n';
    out << AreaY0Label << c.y0 << '\n';
    out << AreaY1Label << c.y1 << '\n';
    out << label("Std File Name") << oneLine(in.stdFileName) << '\n';
    // A map without grids gives 0 for both sides, so each value written below is 0.
    const int mapW = map.hasGrids() ? map.area.w : 0;
    const int mapH = map.hasGrids() ? map.area.h : 0;
    out << label("Map Height") << map.area.h << '\n';
    const QString widthLine = label("Map Width");
    // One "Map Width" line is written per row, in the form "i w".
    for (int i = 0; i < map.area.h; ++i)
        out << widthLine << i << ' ' << map.area.w << '\n';
    out << EndMarker << '\n';

    debugWithTime(QStringLiteral("EMap Write Start : "));
    // Angles are taken at the header's rounded edge and spacing, so energyShift on reading lands
    // on the same shift.
    const double e0 = asWritten(in.e0);
    const double d = asWritten(in.spacing);
    const double* grid = map.values.get();
    // The rows and columns follow in.cond, and map cells outside its grid are written as 0.
    for (int y = 0; y < c.h; ++y) {
        for (int x = 0; x < c.w; ++x) {
            const double s = x < mapW && y < mapH ? grid[qint64(y) * mapW + x] : 0.0;
            // A non-finite shift is written as an angle of 0.
            out << (std::isfinite(s) ? angleShift(s, e0, d) : 0.0) << ' ';
        }
        out << '\n';
    }
    debugWithTime(QStringLiteral("EMap Write End   : "));
}

bool saveEMP(const QString& fname, const EMPWriteInput& in, const Analyzed2DRes& map, QString* error)
{
    // The values are checked before any file is touched, so a refused save leaves an existing file
    // alone.
    if (!finitePositive(in.e0) || !finitePositive(in.spacing)) {
        fail(
            QStringLiteral("No energy map saved : edge energy %1 or spacing %2 is not a positive number : %3")
                .arg(in.e0)
                .arg(in.spacing)
                .arg(fname),
            error);
        return false;
    }
    QString why;
    const bool ok = saveFileWhole(
        empFilePath(fname),
        [&](QIODevice& dev) {
            QTextStream out(&dev);
            writeEMP(out, in, map);
            out.flush();
            // Success depends on the stream having written everything without error.
            return out.status() == QTextStream::Ok;
        },
        &why, SaveMode::Text);
    if (!ok)
        fail(QStringLiteral("Can not open ") + fname + QStringLiteral(" : ") + why, error);
    return ok;
}

} // namespace Emp
