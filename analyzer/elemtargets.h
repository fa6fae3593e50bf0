#pragma once
// The target-element list of the element analysis, from its text to the rows it makes.

#include <QList>
#include <QString>

// One element row to make: atomic number, edge index (0 K, 1 LI, 2 LII, 3 LIII) and the row's
// name ("<symbol>-<edge name as typed>").
struct ElemTarget {
    int z = 0;
    int edge = 0;
    QString name;
};

// The rows of a target list such as "Cu Fe", "Cu,Fe" or "Pb-L3 Fe", in row order. Items are
// separated by commas and white space; an item "<symbol>-<edge>" names an edge ("K" without
// one; an edge name not recognised counts as K but is kept in the name); an item whose symbol
// is no element (case-sensitive) is skipped. With sortByZ the rows are ordered by atomic
// number with a selection sort, so rows of equal z need not keep their input order.
QList<ElemTarget> parseTargetElements(const QString& text, bool sortByZ);
