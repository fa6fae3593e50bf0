#pragma once
// The spectrum window's element marks, read from the analyzer's element rows.

#include "xafsview.h"

#include <QList>

class ElemCtrl;

// Reads every row's `Eng` (eV; 0 for a text that is not a number) and `Name` at each call and
// keeps no copy of the rows or their texts: the list is the owner's, so a row removed from it
// is never read again. The list must outlive this object; GUI thread only.
//
// Use: one object per spectrum window, e.g. `ElemRowMarks marks{&elemRows};
// view->elemRows = &marks;`.
class ElemRowMarks final : public ElementMarks
{
public:
    explicit ElemRowMarks(const QList<ElemCtrl*>* rows);

    QList<ElementMark> elementMarks() const override;

private:
    const QList<ElemCtrl*>* rows_;
};
