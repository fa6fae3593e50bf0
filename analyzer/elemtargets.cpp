/*
 * Turns a text of element symbols, each with an optional edge after a dash, into target rows,
 * optionally ordered by atomic number.
 */
#include "elemtargets.h"

#include "elementtables.h"

#include <utility>

QList<ElemTarget> parseTargetElements(const QString& text, bool sortByZ)
{
    QString t = text;
    // Commas and spaces both separate items: "Fe-L1, Cu" gives Fe-L1 and Cu-K.
    t.replace(QLatin1Char(','), QLatin1Char(' '));
    const QStringList items = t.simplified().split(QLatin1Char(' '));

    QList<ElemTarget> rows;
    for (QString item : items) {
        QString edgeName = QStringLiteral("K");
        const int dash = item.indexOf(QLatin1Char('-'));
        if (dash > 0) {
            edgeName = item.mid(dash + 1);
            item = item.left(dash);
        }
        const int z = symbolToZ(item);
        // An item whose symbol gives no z above 0 is dropped.
        if (z > 0)
            rows.append({ z, edgeNameToIndex(edgeName), QStringLiteral("%1-%2").arg(item, edgeName) });
    }

    // Selection sort with swaps: rows of equal z need not keep their input order.
    if (sortByZ && rows.size() >= 2) {
        for (int p = 0; p < rows.size() - 1; p++) {
            int smallest = p;
            for (int q = p + 1; q < rows.size(); q++) {
                if (rows[q].z < rows[smallest].z)
                    smallest = q;
            }
            if (smallest != p)
                std::swap(rows[p], rows[smallest]);
        }
    }
    return rows;
}
