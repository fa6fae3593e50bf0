#pragma once
// Finding element rows by the name a batch command gives.

#include <QList>
#include <QString>
#include <QStringList>

struct ElemRowMatch {
    QList<int> byName; // every row whose name equals the text exactly, in row order
    int byIndex = -1; // without a name match: the text read as a row index, -1 when no row has it

    // The row a single-row command acts on: the first match by name, else the index; -1 for none.
    int first() const { return byName.isEmpty() ? byIndex : byName.first(); }
    bool matchedByName() const { return !byName.isEmpty(); }
};

// names: the rows' names in row order. The index fallback reads the text as a base-10 int, 0 when
// it is not a number or lies outside the int range, so any other text means row 0 while rows
// exist.
ElemRowMatch lookupElemRows(const QStringList& names, const QString& name);
