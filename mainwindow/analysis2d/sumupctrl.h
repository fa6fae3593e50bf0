#pragma once
// The panel "Sum Up Control" inside the analyzer window: the ranges of image numbers that the
// sum-up adds, entered as From and To and listed in SumUps, entry k being range k. GUI thread
// only.
//
// Public API used by the main window: ranges() (read by the sum-up), from(), to().

#include "sumup.h"
#include "ui_sumupctrl.h"

#include <QFrame>
#include <QList>

class SumUpCtrl final : public QFrame, public Ui_SumUpCtrl
{
    Q_OBJECT

public:
    explicit SumUpCtrl(QWidget* parent = nullptr);
    ~SumUpCtrl() override;

    // SumUpFrom and SumUpTo as base-10 integers; 0 for a text that is not one or does not fit.
    int from() const;
    int to() const;
    const QList<SumUpRange>& ranges() const { return sumUps; }

private slots:
    // Appends {from(), to()} and its label "from-to".
    void add();
    // Removes the current entry and its range; the entry before it becomes current.
    void del();

private:
    QList<SumUpRange> sumUps;
};
