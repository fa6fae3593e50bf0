#pragma once
// Texts and numbers of the cursor's fields, free of any window: reading the bin and position
// fields, the readouts under the pointer, the label counter of remembered positions and the
// entries they are listed under, the suggested edge energy.

#include <QString>

class ConfigStore;

// A line edit's text as a double (0 when it is not a number) and as a base-10 integer that
// must fit an int (0 otherwise).
double fieldDouble(const QString& text);
int fieldInt(const QString& text);

// v truncated toward zero into out; false (out untouched) for NaN or a value beyond the int
// range, so no conversion is undefined.
bool truncatedInt(double v, int& out);
// A pointer coordinate as a cursor coordinate: truncated toward zero, clamped to the int range
// (still outside every image); NaN gives fallback.
int cursorCoord(double v, int fallback);

// The readout of a value under the pointer: the shortest form with 4 significant digits with
// thousands commas (1234 -> "1,234", 12345 -> "1.234e+04").
QString readoutText(double v);
// The dark image's readout: 6 significant digits with thousands commas.
QString darkReadoutText(double v);

// The label after text: its trailing digit run counted up and zero-padded to the run's length
// (A09 -> A10, A99 -> A100); a run too long for an int restarts at 1; without a trailing run
// "01" is appended.
QString nextPosLabel(const QString& text);
// The entry of a remembered position: "[label] x y".
QString posEntry(const QString& label, const QString& x, const QString& y);
// The label (brackets included) and coordinates of an entry; coordinates that are not
// integers read 0.
struct PosEntryItems {
    QString label;
    int x = 0;
    int y = 0;
};
PosEntryItems posEntryItems(const QString& entry);

// The edge energy in eV of the element with that symbol at edge index 0 (K) to 3 (LIII),
// written in the shortest form with 6 significant digits ("0" where the table has no energy);
// empty when the symbol is unknown or has no row, or the edge index is not one.
QString suggestedEdgeEnergy(const QString& symbol, int edge);

// Whether the spectrum window shows its "To Network" button: the configuration's
// "SHOW_SEND_TO_STARS_ON_XAFS_VIEW" (any letter case) reads as the integer 1.
bool showSendToStars(const ConfigStore& config);
