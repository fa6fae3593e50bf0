/*
 * Matches the text against the row names exactly; only with no match is it read as a row index.
 */
#include "elemrowlookup.h"

ElemRowMatch lookupElemRows(const QStringList& names, const QString& name)
{
    ElemRowMatch m;
    for (int i = 0; i < names.size(); i++) {
        if (names[i] == name)
            m.byName.append(i);
    }
    if (m.byName.isEmpty()) {
        const int i = name.toInt(nullptr, 10);
        if (i >= 0 && i < names.size())
            m.byIndex = i;
    }
    return m;
}
