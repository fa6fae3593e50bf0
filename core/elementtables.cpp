/*
 * Holds the element, unit and edge-name tables, maps element symbols and edge names to indices,
 * and loads absorption-edge coefficients from a text resource into EdgeTable. ElementTable and
 * UnitTable are constant. EdgeTable is filled by the loader, which resets edgeTableCount and then
 * writes one row per data line in file order. Only the first edgeTableCount rows come from the
 * latest load. Each row takes its atomic number from the line's second item and its edge numbers
 * from fixed item positions.
 */
#include "elementtables.h"

#include "corelog.h"

#include <QFile>
#include <QTextStream>

// Standard atomic weights; for elements without stable isotopes the mass of the longest-lived
// isotope, 0 where none is tabulated.
const ElementRow ElementTable[ElementTableRows] = {
    { 0, QStringLiteral(" "), 0 }, { 1, QStringLiteral("H"), 1.0079 }, { 2, QStringLiteral("He"), 4.002602 },
    { 3, QStringLiteral("Li"), 6.941 }, { 4, QStringLiteral("Be"), 9.012182 },
    { 5, QStringLiteral("B"), 10.811 }, { 6, QStringLiteral("C"), 12.0107 },
    { 7, QStringLiteral("N"), 14.0067 }, { 8, QStringLiteral("O"), 15.9994 },
    { 9, QStringLiteral("F"), 18.9984032 }, { 10, QStringLiteral("Ne"), 20.1797 },
    { 11, QStringLiteral("Na"), 22.98976928 }, { 12, QStringLiteral("Mg"), 24.305 },
    { 13, QStringLiteral("Al"), 26.9815386 }, { 14, QStringLiteral("Si"), 28.0855 },
    { 15, QStringLiteral("P"), 30.973762 }, { 16, QStringLiteral("S"), 32.065 },
    { 17, QStringLiteral("Cl"), 35.453 }, { 18, QStringLiteral("Ar"), 39.948 },
    { 19, QStringLiteral("K"), 39.0983 }, { 20, QStringLiteral("Ca"), 40.078 },
    { 21, QStringLiteral("Sc"), 44.955912 }, { 22, QStringLiteral("Ti"), 47.867 },
    { 23, QStringLiteral("V"), 50.9415 }, { 24, QStringLiteral("Cr"), 51.9961 },
    { 25, QStringLiteral("Mn"), 54.938045 }, { 26, QStringLiteral("Fe"), 55.845 },
    { 27, QStringLiteral("Co"), 58.933195 }, { 28, QStringLiteral("Ni"), 58.6934 },
    { 29, QStringLiteral("Cu"), 63.546 }, { 30, QStringLiteral("Zn"), 65.38 },
    { 31, QStringLiteral("Ga"), 69.723 }, { 32, QStringLiteral("Ge"), 72.64 },
    { 33, QStringLiteral("As"), 74.9216 }, { 34, QStringLiteral("Se"), 78.96 },
    { 35, QStringLiteral("Br"), 79.904 }, { 36, QStringLiteral("Kr"), 83.798 },
    { 37, QStringLiteral("Rb"), 85.4678 }, { 38, QStringLiteral("Sr"), 87.62 },
    { 39, QStringLiteral("Y"), 88.90585 }, { 40, QStringLiteral("Zr"), 91.224 },
    { 41, QStringLiteral("Nb"), 92.90638 }, { 42, QStringLiteral("Mo"), 95.96 },
    { 43, QStringLiteral("Tc"), 97.9072 }, { 44, QStringLiteral("Ru"), 101.07 },
    { 45, QStringLiteral("Rh"), 102.9055 }, { 46, QStringLiteral("Pd"), 106.42 },
    { 47, QStringLiteral("Ag"), 107.8682 }, { 48, QStringLiteral("Cd"), 112.411 },
    { 49, QStringLiteral("In"), 114.818 }, { 50, QStringLiteral("Sn"), 118.71 },
    { 51, QStringLiteral("Sb"), 121.76 }, { 52, QStringLiteral("Te"), 127.6 },
    { 53, QStringLiteral("I"), 126.90447 }, { 54, QStringLiteral("Xe"), 131.293 },
    { 55, QStringLiteral("Cs"), 132.9054519 }, { 56, QStringLiteral("Ba"), 137.327 },
    { 57, QStringLiteral("La"), 138.90547 }, { 58, QStringLiteral("Ce"), 140.116 },
    { 59, QStringLiteral("Pr"), 140.90765 }, { 60, QStringLiteral("Nd"), 144.242 },
    { 61, QStringLiteral("Pm"), 144.9127 }, { 62, QStringLiteral("Sm"), 150.36 },
    { 63, QStringLiteral("Eu"), 151.964 }, { 64, QStringLiteral("Gd"), 157.25 },
    { 65, QStringLiteral("Tb"), 158.92535 }, { 66, QStringLiteral("Dy"), 162.5 },
    { 67, QStringLiteral("Ho"), 164.93032 }, { 68, QStringLiteral("Er"), 167.259 },
    { 69, QStringLiteral("Tm"), 168.93421 }, { 70, QStringLiteral("Yb"), 173.054 },
    { 71, QStringLiteral("Lu"), 174.9668 }, { 72, QStringLiteral("Hf"), 178.49 },
    { 73, QStringLiteral("Ta"), 180.94788 }, { 74, QStringLiteral("W"), 183.84 },
    { 75, QStringLiteral("Re"), 186.207 }, { 76, QStringLiteral("Os"), 190.23 },
    { 77, QStringLiteral("Ir"), 192.217 }, { 78, QStringLiteral("Pt"), 195.084 },
    { 79, QStringLiteral("Au"), 196.966569 }, { 80, QStringLiteral("Hg"), 200.59 },
    { 81, QStringLiteral("Tl"), 204.3833 }, { 82, QStringLiteral("Pb"), 207.2 },
    { 83, QStringLiteral("Bi"), 208.9804 }, { 84, QStringLiteral("Po"), 208.9824 },
    { 85, QStringLiteral("At"), 209.9871 }, { 86, QStringLiteral("Rn"), 222.0176 },
    { 87, QStringLiteral("Fr"), 223.0197 }, { 88, QStringLiteral("Ra"), 226.0254 },
    { 89, QStringLiteral("Ac"), 227.0278 }, { 90, QStringLiteral("Th"), 232.03806 },
    { 91, QStringLiteral("Pa"), 231.03588 }, { 92, QStringLiteral("U"), 238.051 },
    { 93, QStringLiteral("Np"), 237.0482 }, { 94, QStringLiteral("Pu"), 244.0642 },
    { 95, QStringLiteral("Am"), 243.0614 }, { 96, QStringLiteral("Cm"), 247.0704 },
    { 97, QStringLiteral("Bk"), 247.0703 }, { 98, QStringLiteral("Cf"), 251.0796 },
    { 99, QStringLiteral("Es"), 252.083 }, { 100, QStringLiteral("Fm"), 257.095 },
    { 101, QStringLiteral("Md"), 0 }, { 102, QStringLiteral("No"), 0 }, { 103, QStringLiteral("Lr"), 0 },
    { 104, QStringLiteral("Rf"), 0 }, { 105, QStringLiteral("Db"), 0 }, { 106, QStringLiteral("Sg"), 0 },
    { 107, QStringLiteral("Bh"), 0 }, { 108, QStringLiteral("Hs"), 0 }, { 109, QStringLiteral("Mt"), 0 },
    { 110, QStringLiteral("D"), 2.01355321 }, // deuterium
};

// Each unit name is paired with a printf-style format for its values.
const UnitRow UnitTable[UnitTableRows] = {
    { QStringLiteral("eV"), "% 8.2f" },
    { QStringLiteral("keV"), "% 8.5f" },
    { QStringLiteral("A"), "% 8.5f" },
    { QStringLiteral("deg"), "% 8.5f" },
};

// The names are in edge order: their positions are the indices that edgeNameToIndex returns.
const QStringList EdgeNames
    = { QStringLiteral("K"), QStringLiteral("LI"), QStringLiteral("LII"), QStringLiteral("LIII") };

// This starts zeroed; rows at or past edgeTableCount hold whatever an earlier load or the zero
// initialisation left there.
EdgeDataRow EdgeTable[EdgeTableRows] = {};
int edgeTableCount = 0;

// This is a linear, case-sensitive search in table order: "Fe" gives 26, "fe" gives -1, " " gives
// row 0, and "D" gives 110.
int symbolToZ(const QString& symbol)
{
    for (const ElementRow& row : ElementTable) {
        if (row.symbol == symbol)
            return row.z;
    }
    return -1;
}

int edgeNameToIndex(const QString& name)
{
    const QString n = name.toUpper();
    // Names are upper-cased first, so "l2" and "Lii" both give 2.
    if (n == QLatin1String("K"))
        return 0;
    if (n == QLatin1String("L1") || n == QLatin1String("LI"))
        return 1;
    if (n == QLatin1String("L2") || n == QLatin1String("LII"))
        return 2;
    if (n == QLatin1String("L3") || n == QLatin1String("LIII"))
        return 3;
    // Any other name, the empty one included, gives 0, the same index as K.
    return 0;
}

namespace
{

// A missing item or one that is not a number (the "=" of an absent value, a label) reads 0.
double numberAt(const QStringList& items, int i)
{
    // For the items {"x", "26", "7.11"}, index 2 reads 7.11 and index 3 reads 0.
    return i < items.size() ? items.at(i).toDouble() : 0.0;
}

} // namespace

void loadVictoreenTable()
{
    // The count is reset before the open, so a missing resource leaves the table counted as empty.
    edgeTableCount = 0;
    // The leading colon names a Qt resource compiled into the program.
    QFile f(QStringLiteral(":Victoreen1.txt"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qCWarning(lcCore) << "Cannot open [Victoreen1.txt]\n";
        return;
    }
    QTextStream in(&f);
    QString line;
    while (in.readLineInto(&line)) {
        // simplified() collapses runs of white space, so splitting on single spaces gives no empty
        // items.
        const QString simple = line.simplified();
        // A blank line would shift every following element off its atomic number.
        if (simple.isEmpty() || simple.startsWith(u'#'))
            continue;
        // The check comes before the row is written, so at most EdgeTableRows rows are filled; the
        // first extra line ends the loop.
        if (edgeTableCount >= EdgeTableRows) {
            qCDebug(lcCore) << "Victoreen table: lines past row" << EdgeTableRows - 1 << "ignored";
            break;
        }
        const QStringList items = simple.split(u' ');
        EdgeDataRow& row = EdgeTable[edgeTableCount];
        // The row number comes from the order of lines, and z comes from item 1; a line with a
        // single item gets z 0.
        row.z = items.size() > 1 ? items.at(1).toInt() : 0;
        // Four edge groups of energy, wavelength (not kept), C, D from item 2; then the
        // M1 group of wavelength, C, D from item 18.
        for (int g = 0; g < 4; ++g) {
            // Group g reads items 2 + 4g, 4 + 4g and 5 + 4g, skipping 3 + 4g; for example, g = 3
            // reads items 14, 16 and 17.
            row.edge[g] = numberAt(items, 2 + 4 * g);
            row.c[g] = numberAt(items, 4 + 4 * g);
            row.d[g] = numberAt(items, 5 + 4 * g);
        }
        // Slot 4 takes items 18 to 20 with no skipped item, so edge[4] holds that group's
        // wavelength, not an energy.
        row.edge[4] = numberAt(items, 18);
        row.c[4] = numberAt(items, 19);
        row.d[4] = numberAt(items, 20);
        // Only data lines advance the count; the blank and # lines skipped above do not.
        ++edgeTableCount;
    }
}
