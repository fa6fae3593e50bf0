/*
 * Shows the login state on a label and a button through a table of looks indexed by the state's
 * integer value. setState stores the value and restyles whichever widgets are still alive. A
 * button click becomes askConnect or askDisconnect, depending on the stored state. attach can be
 * called again to move the display to other widgets.
 */
#include "connectstat.h"

#include <QAbstractButton>
#include <QLabel>

#include <iterator>

namespace
{
// The label and button of each state, indexed by ConnectState.
struct Look {
    const char* label;
    const char* labelStyle;
    const char* buttonText;
    const char* buttonStyle;
};

// The rows must stay in ConnectState order, 0 to 2, because setState indexes this array with the
// raw integer.
const Look Looks[] = {
    { QT_TRANSLATE_NOOP("ConnectStat", "Disconnected"), "background-color: rgb(176, 192, 192);",
        QT_TRANSLATE_NOOP("ConnectStat", "Connect"), "background-color: rgb(96, 255, 181);" },
    { QT_TRANSLATE_NOOP("ConnectStat", "Connecting"), "background-color: rgb(255, 243, 162);",
        QT_TRANSLATE_NOOP("ConnectStat", "Connecting"), "background-color: rgb(240, 240, 240);" },
    { QT_TRANSLATE_NOOP("ConnectStat", "Connected"), "background-color: rgb(211, 255, 241);",
        QT_TRANSLATE_NOOP("ConnectStat", "Disconnect"), "background-color: rgb(255, 255, 128);" },
};
} // namespace

ConnectStat::ConnectStat(QObject* parent)
    : QObject(parent)
{
}

void ConnectStat::attach(QLabel* label, QAbstractButton* abutton)
{
    // Without this, re-attaching, even the same button, would leave an older connection firing as
    // well, so a single click could emit twice.
    if (button)
        disconnect(button, nullptr, this, nullptr);
    status = label;
    button = abutton;
    if (button)
        connect(button, &QAbstractButton::clicked, this, &ConnectStat::connectBClicked);
}

void ConnectStat::connectBClicked()
{
    // Connecting, and any out-of-range stored value, count as not disconnected and so ask to
    // disconnect.
    if (state() == ConnectState::Disconnected)
        emit askConnect();
    else
        emit askDisconnect();
}

void ConnectStat::setState(int newState)
{
    currentState = newState;
    // An out-of-range value is still stored, but the widgets keep their previous look.
    if (newState < 0 || newState >= int(std::size(Looks)))
        return;
    const Look& look = Looks[newState];
    // The QPointers become null once their widget is deleted, so a destroyed label or button is
    // skipped.
    if (status) {
        status->setText(tr(look.label));
        status->setStyleSheet(QLatin1String(look.labelStyle));
    }
    if (button) {
        button->setText(tr(look.buttonText));
        button->setStyleSheet(QLatin1String(look.buttonStyle));
    }
}
