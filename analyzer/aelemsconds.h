#pragma once
// The background values of the element analysis: what an element whose edge jump stays below
// its threshold gets instead of its measured values. GUI thread only.
//
// Public API used by the analyzer window: background() builds the request's ElemsBackground
// (the only place it is built). `BGVDMutR` is shown and can be set, but no analysis reads it.

#include "elemsanalysis.h"
#include "ui_aelemsconds.h"

#include <QFrame>

class AElemsConds final : public QFrame, public Ui_AElemsConds
{
    Q_OBJECT

public:
    explicit AElemsConds(QWidget* parent = nullptr);

    // bgDMut `BGVDMut`, bgDE `BGVDE`, bgROI `BGVROI`, bgNROI `BGVNROI` (0 for a text that is
    // not a number).
    ElemsBackground background() const;
};
