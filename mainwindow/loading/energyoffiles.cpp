/*
 * Turns field texts, file names and reference files into energies in eV. energyByCalculation picks
 * a rule by unit. Angles go straight through braggEnergy. Energies either step evenly or go
 * through angleInterpolation, which turns both ends into Bragg angles with braggAngle, steps
 * evenly in angle and converts back. readRefTable converts each data line's angle with braggEnergy
 * into the list that energyFromRefTable indexes.
 */
#include "energyoffiles.h"

#include <QFileInfo>
#include <QIODevice>
#include <QRegularExpression>
#include <QTextStream>

#include <cmath>

namespace Eof
{

namespace
{

double finiteOrZero(double v)
{
    return std::isfinite(v) ? v : 0.0;
}

double toRadians(double deg)
{
    return deg * Pi / 180.0;
}

} // namespace

double braggEnergy(double thetaDeg, double d)
{
    return finiteOrZero(Hc / (2.0 * d * std::sin(toRadians(thetaDeg))));
}

double braggAngle(double energy, double d)
{
    const double s = Hc / (2.0 * d * energy);
    // The negated test also rejects a NaN energy; |s| > 1 means E lies below hc / 2D, where asin
    // has no real value.
    if (!(energy > 0.0) || !std::isfinite(s) || std::fabs(s) > 1.0)
        return -1.0;
    return std::asin(s) * 180.0 / Pi;
}

double fieldNumber(const QString& text)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

int fieldCount(const QString& text)
{
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    // Example: "12.5" and "3000000000" both fail toInt and give 0.
    return ok ? v : 0;
}

QString fieldText(double v)
{
    return QString::number(v, 'g', 6);
}

QStringList defaultEnergyPatterns()
{
    return {
        QStringLiteral("(\\d|)\\d\\d\\d\\d_\\d\\d\\d\\d"),
        QStringLiteral("\\d\\d\\d\\d_\\d\\d\\d\\d"),
        QStringLiteral("\\d\\d\\d\\d_\\d\\d"),
        QStringLiteral("\\d\\d\\d\\d_\\d\\deV"),
        QStringLiteral("\\d\\d\\d\\d\\.\\d\\d\\d\\d"),
        QStringLiteral("\\d\\d\\d\\d\\.\\d\\d"),
        QStringLiteral("\\d\\d\\d\\d\\.\\d\\deV"),
        QStringLiteral("\\d\\d\\d\\d\\.\\d"),
        QStringLiteral("\\d\\d_\\d\\d\\d\\d\\d\\dKeV"),
        QStringLiteral("\\d_\\d\\d\\d\\d\\d\\dKeV"),
    };
}

QString factorTextForPattern(const QString& pattern)
{
    return pattern.toUpper().contains(QLatin1String("KEV")) ? QStringLiteral("1000") : QStringLiteral("1");
}

double factorValue(const QString& text)
{
    bool ok = false;
    const double f = text.toDouble(&ok);
    // A zero, negative or non-numeric factor reads as 1, so the factor never zeroes an energy or
    // flips its sign.
    return ok && std::isfinite(f) && f > 0.0 ? f : 1.0;
}

double numberInFileName(const QString& pattern, const QString& fileName, int i)
{
    const QRegularExpression re(pattern);
    if (!re.isValid())
        return i; // matches nothing
    // A dated folder (2024_1214) matches the same patterns as an energy: the file's own name
    // decides first.
    QRegularExpressionMatch m = re.match(QFileInfo(fileName).fileName());
    if (!m.hasMatch())
        m = re.match(fileName);
    if (!m.hasMatch())
        return i;
    QString text = m.captured(0).toUpper();
    // Example: "8345_50" reads 8345.50, which gives 8345.5.
    text.replace(QLatin1Char('_'), QLatin1Char('.'));
    // KEV is removed before EV, since the other order would leave a K behind. Example:
    // "8_345600KeV" reads 8.345600, and a factor of 1000 gives 8345.6 eV.
    text.remove(QLatin1String("KEV"));
    text.remove(QLatin1String("EV"));
    return fieldNumber(text);
}

double energyFromFileName(const QString& pattern, const QString& fileName, int i, double factor)
{
    return finiteOrZero(numberInFileName(pattern, fileName, i) * factor);
}

double angleInterpolation(double startEnergy, double endEnergy, int i, int num, double d)
{
    const double thetaS = braggAngle(startEnergy, d);
    const double thetaE = braggAngle(endEnergy, d);
    if (thetaS < 0.0 || thetaE < 0.0) {
        // No Bragg angle for an end: even steps in energy between the ends the user typed.
        if (num == 0)
            return finiteOrZero(startEnergy);
        return finiteOrZero(startEnergy + double(i) * (endEnergy - startEnergy) / num);
    }
    const double step = num == 0 ? 0.0 : (thetaE - thetaS) / num;
    // Example: for end angles of 10 and 12 degrees with num 4, the step is 0.5, so file 2 sits at
    // 11 degrees before conversion back to energy.
    return braggEnergy(thetaS + double(i) * step, d);
}

double energyByCalculation(const EvenSteps& s, int i, double d)
{
    const double x = s.start + s.delta * double(i);
    switch (s.unit) {
    case UnitDeg:
        return braggEnergy(x, d);
    case UnitKeV:
        // keV fields are multiplied by 1000 to give eV.
        return s.evenInEnergy ? finiteOrZero(x * 1000.0)
                              : angleInterpolation(s.start * 1000.0, s.end * 1000.0, i, s.num, d);
    case UnitEV:
        return s.evenInEnergy ? finiteOrZero(x) : angleInterpolation(s.start, s.end, i, s.num, d);
    default:
        // For UnitNone or any other index, start + i delta is returned as it stands.
        return finiteOrZero(x);
    }
}

double endFor(double start, double delta, int num)
{
    return start + delta * num;
}

double deltaFor(double start, double end, int num)
{
    return (end - start) / num;
}

double energyFromRefTable(const QList<double>& table, int i, int totalFiles, bool fromEnd)
{
    const qint64 n = table.size();
    if (n == 0)
        return i + 8000.0;
    qint64 k = i;
    if (fromEnd)
        k += n - totalFiles;
    if (k < 0)
        return table.constFirst();
    if (k >= n)
        return table.constLast();
    return table.at(k);
}

RefTable readRefTable(QIODevice& in, double d)
{
    RefTable t;
    QTextStream text(&in);
    QString line;
    if (!text.readLineInto(&line))
        return t;
    const QStringList head = line.simplified().split(QLatin1Char(' '));
    t.scanFile = head.constFirst() == QLatin1String("9809");
    const QString startKey = t.scanFile ? QStringLiteral("Offset") : QString();
    const int column = t.scanFile ? 1 : 0;
    // A plain file starts at once; a scan file skips lines until a simplified line begins with
    // Offset.
    t.started = startKey.isEmpty();
    while (text.readLineInto(&line)) {
        const QString simple = line.simplified();
        if (!t.started) {
            t.started = simple.startsWith(startKey);
            continue;
        }
        if (line.startsWith(QLatin1Char('#')))
            continue;
        // A blank line is one empty item: an entry of a plain table, too short for a scan file.
        const QStringList items = simple.split(QLatin1Char(' '));
        // A scan file needs two items for column 1, so its blank lines are skipped.
        if (items.size() <= column)
            continue;
        bool ok = false;
        const double angle = items.at(column).toDouble(&ok);
        // A value that is not a number gives 0 and counts as unusable.
        const double e = ok ? braggEnergy(angle, d) : 0.0;
        // Kept as 0 eV (an angle of 0 would give an infinite energy) so that the lines after it
        // keep their places in the table.
        if (e == 0.0)
            ++t.unusable;
        t.energies.append(e);
    }
    return t;
}

} // namespace Eof
