#pragma once
// The rules that give every image of a stack its X-ray energy: a number in the file name, even
// steps from the file's position (in energy or in the monochromator's Bragg angle, or angles
// given directly), or a table read from a reference file. Energies are in eV, angles are Bragg
// angles in degrees, D is the crystal's lattice spacing in Angstrom.
//
// Every energy these functions return is finite: where a rule would give an infinite or
// undefined value the energy is 0, the value a file name without a number gives.

#include <QList>
#include <QString>
#include <QStringList>

class QIODevice;

namespace Eof
{

constexpr double Hc = 12398.424360387684; // eV * Angstrom
constexpr double Pi = 3.1415926535;
constexpr double DefaultD = 3.13553; // Si(111)

// Units of the even-step fields, the index of the unit combo box.
enum Unit : int { UnitNone = -1, UnitEV = 0, UnitKeV = 1, UnitDeg = 2 };

// hc / (2 D sin(theta)); 0 when that is not finite (theta 0).
double braggEnergy(double thetaDeg, double d);
// asin(hc / (2 D E)) in degrees; -1 when E has no Bragg angle (below hc / 2D, or not positive).
double braggAngle(double energy, double d);

// A number typed into a field: 0 when the text is not a finite number.
double fieldNumber(const QString& text);
// A count typed into a field: 0 when the text is not a 32-bit decimal integer.
int fieldCount(const QString& text);
// Numbers shown in the fields: general form, 6 significant digits.
QString fieldText(double v);

// The file-name patterns offered at first, in order; the first is selected.
QStringList defaultEnergyPatterns();
// "1000" when the pattern reads keV (contains "KEV" in any letter case), else "1".
QString factorTextForPattern(const QString& pattern);
// The factor field as a number: 1 when it is not a positive finite number.
double factorValue(const QString& text);
// The number a file name carries: the first match of the pattern in the file's own name, or in
// the whole path when the name holds none (a folder may carry the energy); "_" reads as the
// decimal point and a trailing "keV" or "eV" is dropped. i when nothing matches, 0 when the
// match is not a number.
double numberInFileName(const QString& pattern, const QString& fileName, int i);
double energyFromFileName(const QString& pattern, const QString& fileName, int i, double factor);

// The even-step fields of the window, read as numbers.
struct EvenSteps final {
    double start = 8000.0;
    double delta = 1.0;
    double end = 9000.0;
    int num = 1000;
    int unit = UnitEV;
    bool evenInEnergy = false;
};
// The energy of file i by even steps. The angle interpolation runs between the Bragg angles of
// the two end energies; when either end has no Bragg angle the steps are even in energy
// between them instead, and with no count (num 0) the angle step is 0.
double energyByCalculation(const EvenSteps& s, int i, double d);
double angleInterpolation(double startEnergy, double endEnergy, int i, int num, double d);
// The field the others determine: End from Start, Delta and the count; Delta from Start, End
// and the count. deltaFor is not finite when the count is 0 (callers keep the old Delta).
double endFor(double start, double delta, int num);
double deltaFor(double start, double end, int num);

// Entry i of a table for a selection of totalFiles files; counted from the end (so the last
// file takes the last entry) when fromEnd; clamped to the table; i + 8000 when it is empty.
double energyFromRefTable(const QList<double>& table, int i, int totalFiles, bool fromEnd);

// A reference file read into energies.
struct RefTable final {
    QList<double> energies;
    bool scanFile = false; // a "9809" scan file: the second column after the "Offset" line
    bool started = false; // a scan file's "Offset" line was found (always true for plain files)
    int unusable = 0; // data lines (blank ones too) whose angle gives no energy; 0 eV entries
};
// The first line decides the format: "9809" (a beamline scan file) or anything else (a plain
// column of angles, the first line being no value). Lines beginning "#" are not data; a blank
// line of a plain file is an entry of 0 eV, like any line without a usable angle.
RefTable readRefTable(QIODevice& in, double d);

} // namespace Eof
