#pragma once
// The client of a STARS message server: one TCP connection, a login with a key from a key file,
// the built-in commands Hello, Help and IsBusy answered at once, every other message handed on
// as a signal, and answers, events and commands written in the STARS line form. Its settings
// (node name, key file, host, port) live in its own small form. GUI thread only.

#include "amsg.h"
#include "connectstat.h"
#include "ui_stars.h"

#include <QByteArray>
#include <QColor>
#include <QFrame>
#include <QString>
#include <QStringList>

#include <memory>

class ConfigStore;
class QTcpSocket;

class Stars final : public QFrame, public Ui_Stars
{
    Q_OBJECT

public:
    explicit Stars(QWidget* parent = nullptr);
    ~Stars() override;

    // The node name, key file, host and port edits from config (keys in any letter case), set
    // without editing signals so that no history entry is written; one debug line with the four.
    // Returns whether "USE_STARS" reads as the integer 1 (default on).
    bool setupFromConfig(const ConfigStore& config);

    ConnectState state() const { return connStat->state(); }

    // The host history "SSVHistory.dat" in the working directory: "A: host" and "P: port"
    // lines, only ever appended; the last of each kind wins. Both stay silent on failure.
    static void readHistory(QString& host, QString& port);
    static void appendHistory(const QString& text);

    // The longest line (line feed not counted) that is handled. A longer one is dropped up to
    // its line feed with one warning and the connection goes on: a peer can neither grow the
    // read buffer without bound nor keep the window busy with one line.
    static constexpr qsizetype MaxLineBytes = 1 << 20;

public slots:
    // Connects, or closes the connection when logged in.
    void connectToStars();
    // Sends "ChangedIsBusy 1|0" when the flag changes.
    void setBusy(bool f);
    bool busy() const { return busyFlag; }
    void setLogSendingMsg(bool f) { logSendingMsg = f; }
    bool isConnected() const { return state() == ConnectState::Connected; }

    // fromCh is the sender's sub-node, none when empty.
    void sendAns(const AMsg& aMsg, const QString& ans);
    void sendOk(const AMsg& aMsg);
    void sendEvent(const QString& fromCh, const QString& event);
    void sendCmd(const QString& fromCh, const QString& to, const QString& cmd);
    void sendCmdV(const QString& fromCh, const QString& to, const QString& cmd, const QString& val);

signals:
    void starsIsReady();
    void starsIsNotReady();
    // Received messages that no built-in command takes.
    void anyAns(const AMsg& amsg);
    void anyEvent(const AMsg& amsg);
    void anyAsk(const AMsg& amsg);
    // Progress texts for a display; never carry the key.
    void log(const QString& msg, const QColor& c = QColor(Qt::black));
    void vlog(const QString& msg, const QColor& c = QColor(Qt::black));
    // Every written line, or the refusal text when not logged in.
    void sendingAnsToStars(const QString& ans);
    void sendingEventToStars(const QString& msg);
    void sendingAskToStars(const QString& msg);

private slots:
    void connectedToStars() { }
    void disconnectedFromStars();
    void receive();
    void newHost();
    void newPort();

private:
    void closeConnection();
    void handleLine(const QString& line);
    void exchangeKey(const QString& line);
    void loadKeys();
    void dispatch(const QString& line);
    QString writeLine(const QString& node, const QString& channel, const QString& to, const QString& body);
    QString nodeName() const;
    void emitLog(const QString& msg, const QColor& c = QColor(Qt::black));
    // vlog with format filled with text; the debug echo quotes an excerpt of text.
    void emitVlog(const QString& format, const QString& text);

    const QColor sendLogColor = QColor(0, 200, 120);
    QStringList keys; // the key file's lines, re-read before every key exchange
    std::unique_ptr<QTcpSocket> socket;
    std::unique_ptr<ConnectStat> connStat;
    bool busyFlag = false;
    StarsCmdTable cmdTable;
    bool logSendingMsg = false;
    QByteArray received; // bytes read that do not yet make a whole line
    qsizetype searched = 0; // received holds no line feed before this position
    bool droppingLine = false; // the rest of an over-long line is skipped up to its line feed
};
