#pragma once
// The connection indicator of the STARS client: keeps the login state and shows it on a status
// label and the connect button. GUI thread only.

#include <QObject>
#include <QPointer>

class QAbstractButton;
class QLabel;

// The login state; not the socket's: the socket is connected while this is still Disconnected
// until the server's first line arrives.
enum class ConnectState : int {
    Disconnected = 0,
    Connecting = 1, // key answered, the server's confirmation awaited
    Connected = 2,
};

class ConnectStat final : public QObject
{
    Q_OBJECT

public:
    explicit ConnectStat(QObject* parent = nullptr);

    // Keeps both (either may be null) and connects the button's clicks to connectBClicked.
    void attach(QLabel* label, QAbstractButton* abutton);
    // The stored value; setState stores any int, so this may be none of the three.
    ConnectState state() const { return ConnectState(currentState); }

public slots:
    void connectBClicked();
    // Stores the state; the three known ones also set the label's and the button's look.
    void setState(int newState);

signals:
    void askConnect();
    void askDisconnect();

private:
    QPointer<QLabel> status;
    QPointer<QAbstractButton> button;
    int currentState = int(ConnectState::Disconnected);
};
