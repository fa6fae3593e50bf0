/*
 * Builds marks on demand from a borrowed row list, reading each row's energy and name at every
 * call.
 */
#include "elemrowmarks.h"

#include "elemctrl.h"

ElemRowMarks::ElemRowMarks(const QList<ElemCtrl*>* rows)
    : rows_(rows)
{
}

QList<ElementMark> ElemRowMarks::elementMarks() const
{
    QList<ElementMark> marks;
    if (!rows_)
        return marks;
    marks.reserve(rows_->size());
    for (const ElemCtrl* row : *rows_) {
        // A null entry gives no mark.
        if (row)
            marks.append({ row->Eng->text().toDouble(), row->Name->text() });
    }
    return marks;
}
