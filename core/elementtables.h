#pragma once
// Constant tables of the chemical elements, units and absorption-edge names, and the
// absorption-edge table loaded from the built-in resource ":Victoreen1.txt".

#include <QString>
#include <QStringList>

struct ElementRow {
    int z;
    QString symbol;
    double atomicWeight;
};

// Row index = atomic number, 0 (a blank symbol) to 110 (deuterium, "D").
constexpr int ElementTableRows = 111;
extern const ElementRow ElementTable[ElementTableRows];

struct UnitRow {
    QString name;
    const char* format; // printf format of a value in that unit
};

constexpr int UnitTableRows = 4;
extern const UnitRow UnitTable[UnitTableRows];

// "K", "LI", "LII", "LIII": the edge indexes 0 to 3.
extern const QStringList EdgeNames;

struct EdgeDataRow {
    int z;
    double edge[5]; // K, LI, LII, LIII edge energies in keV, then the M1 wavelength in angstrom
    double c[5]; // Victoreen coefficients C1 to C5
    double d[5]; // Victoreen coefficients D1 to D5
};

// Row index = atomic number. The table holds a row for every atomic number that symbolToZ can
// give, so EdgeTable[symbolToZ(s)] is always inside it (for s known); rows past uranium stay zero.
constexpr int EdgeTableRows = ElementTableRows;
extern EdgeDataRow EdgeTable[EdgeTableRows];
extern int edgeTableCount; // rows stored by the last loadVictoreenTable

// The z of the first element whose symbol equals symbol exactly; -1 when none does.
int symbolToZ(const QString& symbol);
// "K" 0, "L1"/"LI" 1, "L2"/"LII" 2, "L3"/"LIII" 3, in any letter case; anything else 0.
int edgeNameToIndex(const QString& name);
// Fills EdgeTable from ":Victoreen1.txt", row by row from row 0 (the label line).
void loadVictoreenTable();
