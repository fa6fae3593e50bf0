/*
 * The Sum Up Control panel keeps sumUps and the SumUps list index-aligned: Add appends a range
 * parsed from From and To together with its "from-to" label, and Del removes the same index from
 * both.
 */
#include "sumupctrl.h"

#include "textroom.h"

namespace
{

int intOf(const QString& text)
{
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    return ok ? v : 0;
}

} // namespace

SumUpCtrl::SumUpCtrl(QWidget* parent)
    : QFrame(parent)
{
    setupUi(this);
    giveTextRoom(this);
    connect(AddSumUp, &QPushButton::clicked, this, &SumUpCtrl::add);
    connect(DelSumUp, &QPushButton::clicked, this, &SumUpCtrl::del);
}

SumUpCtrl::~SumUpCtrl() = default;

int SumUpCtrl::from() const
{
    return intOf(SumUpFrom->text());
}

int SumUpCtrl::to() const
{
    return intOf(SumUpTo->text());
}

void SumUpCtrl::add()
{
    const SumUpRange r { from(), to(), 0 };
    sumUps.append(r);
    SumUps->addItem(QStringLiteral("%1-%2").arg(r.from).arg(r.to));
}

void SumUpCtrl::del()
{
    if (SumUps->count() <= 0)
        return;
    const int k = SumUps->currentIndex();
    // With no current entry (-1), both lists stay as they are.
    if (k < 0 || k >= sumUps.size())
        return;
    // Removing entry 2 makes entry 1 current first; removing entry 0 leaves the choice to the
    // combo box.
    if (k > 0)
        SumUps->setCurrentIndex(k - 1);
    SumUps->removeItem(k);
    sumUps.removeAt(k);
}
