/*
 * Runs the STARS client. connectToStars opens the socket, and receive cuts the incoming bytes into
 * lines. handleLine drives the login from the ConnectStat state: the server's first line gets a
 * key reply and moves the state to Connecting. A line starting "System>name Ok:" then moves it to
 * Connected, while any other line hangs up. Once connected, dispatch answers Hello, Help and
 * IsBusy itself and emits every other message by its type. Each outgoing line passes through
 * writeLine, which refuses to send until login is done. received, searched and droppingLine carry
 * a partial line between reads and are reset on every connect.
 */
#include "stars.h"

#include "configstore.h"
#include "messaginglog.h"
#include "starsline.h"
#include "textroom.h"
#include "textutils.h"

#include <QFileInfo>
#include <QSignalBlocker>
#include <QTcpSocket>

#include <algorithm>
#include <utility>

namespace
{
// Ids of the built-in commands.
enum StarsCmdId : int {
    // These ids are the cases in dispatch. None of them equals StarsCmdTable::NotFound (4), so
    // unknown words fall to the default case.
    CmdHello = 0,
    CmdHelp = 1,
    CmdIsBusy = 2,
};

void warnLineDropped()
{
    qCWarning(lcMessaging) << "STARS line longer than" << Stars::MaxLineBytes << "bytes dropped";
}
} // namespace

// Neither the socket nor the ConnectStat has a Qt parent, so the unique_ptrs alone own them.
Stars::Stars(QWidget* parent)
    : QFrame(parent)
    , socket(std::make_unique<QTcpSocket>())
    , connStat(std::make_unique<ConnectStat>())
{
    setupUi(this);
    giveTextRoom(this);

    // The order of these additions is the order in which the Help answer lists the names.
    cmdTable.add(CmdHello, QStringLiteral("Hello"), QStringLiteral("Answer greeting message"));
    cmdTable.add(CmdHelp, QStringLiteral("Help"), QStringLiteral("Show help message"));
    cmdTable.add(CmdIsBusy, QStringLiteral("IsBusy"), QStringLiteral("Answer if Dornix is busy"));

    connStat->attach(statusL, connectB);
    connStat->setState(int(ConnectState::Disconnected));
    connect(connStat.get(), &ConnectStat::askConnect, this, &Stars::connectToStars);
    // Both requests reach the same slot, which decides from the login state whether to open or
    // close.
    connect(connStat.get(), &ConnectStat::askDisconnect, this, &Stars::connectToStars);

    connect(socket.get(), &QTcpSocket::connected, this, &Stars::connectedToStars);
    connect(socket.get(), &QTcpSocket::disconnected, this, &Stars::disconnectedFromStars);
    connect(socket.get(), &QTcpSocket::readyRead, this, &Stars::receive);

    connect(hostLE, &QLineEdit::editingFinished, this, &Stars::newHost);
    connect(portLE, &QLineEdit::editingFinished, this, &Stars::newPort);
}

Stars::~Stars()
{
    // A line edit losing focus while the form is torn down would still reach newHost/newPort.
    hostLE->disconnect(this);
    portLE->disconnect(this);
    // The socket's signals are cut before closing, so disconnectedFromStars does not run during
    // teardown.
    closeConnection();
}

void Stars::closeConnection()
{
    // No slot of a client being destroyed may run from the socket's last signals.
    socket->disconnect(this);
    socket->flush();
    socket->close();
}

bool Stars::setupFromConfig(const ConfigStore& config)
{
    const bool useStars
        = config.valueIgnoringCase(QStringLiteral("USE_STARS"), QStringLiteral("1")).trimmed().toInt() == 1;
    const QString name
        = config.valueIgnoringCase(QStringLiteral("NAME_ON_STARS"), QStringLiteral("Plomvexard"));
    const QString keyFile
        = config.valueIgnoringCase(QStringLiteral("KEY_ON_STARS"), QStringLiteral("Plomvexard.key"));
    const QString host = config.valueIgnoringCase(QStringLiteral("STARS_IP"), QStringLiteral("localhost"));
    const QString port = config.valueIgnoringCase(QStringLiteral("STARS_PORT"), QStringLiteral("6057"));
    const std::pair<QLineEdit*, QString> edits[]
        = { { nameOnStarsLE, name }, { keyFileLE, keyFile }, { hostLE, host }, { portLE, port } };
    for (const auto& [edit, value] : edits) {
        const QSignalBlocker quiet(edit);
        edit->setText(value);
    }
    qCDebug(lcMessaging).noquote() << "Stars:" << name << keyFile << host << port;
    return useStars;
}

QString Stars::nodeName() const
{
    return nameOnStarsLE->text();
}

void Stars::emitLog(const QString& msg, const QColor& c)
{
    qCDebug(lcMessaging).noquote() << msg;
    emit log(msg, c);
}

void Stars::emitVlog(const QString& format, const QString& text)
{
    // The echo in the log quotes an excerpt: a peer's line may run to a megabyte. A display
    // connected to the signal gets the whole text, one per line received.
    qCDebug(lcMessaging).noquote() << format.arg(excerpt(text));
    emit vlog(format.arg(text));
}

void Stars::connectToStars()
{
    // While login is still under way, the socket is not unconnected, so the next check ignores the
    // request and the button cannot cancel a login.
    if (isConnected()) {
        socket->close(); // the disconnected signal does the rest
        return;
    }
    if (socket->state() != QAbstractSocket::UnconnectedState)
        return;
    const int port = portFromText(portLE->text());
    if (!isPortNumber(port)) {
        qCWarning(lcMessaging).noquote() << "STARS port" << portLE->text() << "is not a port number";
        return;
    }
    // Whatever a lost connection left unread belongs to no line of the next one.
    if (socket->isOpen())
        socket->close();
    // These three fields describe only the old connection's byte stream.
    received.clear();
    searched = 0;
    droppingLine = false;
    socket->connectToHost(
        hostLE->text(), quint16(port), QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
}

void Stars::disconnectedFromStars()
{
    // Going back to Disconnected makes the next connection's first line count as the key challenge
    // again.
    connStat->setState(int(ConnectState::Disconnected));
    emit starsIsNotReady();
}

void Stars::receive()
{
    received += socket->readAll();
    qsizetype begin = 0; // start of the first line not yet handled
    // The state is checked before each line because handleLine may hang up during login. Lines
    // that follow a hang-up stay in received until the next connect clears them.
    while (socket->state() == QAbstractSocket::ConnectedState) {
        // The search starts past the bytes already known to hold no line feed. For example, if a
        // previous read left 10 bytes without one, searched is 10, and 5 new bytes are searched
        // from position 10.
        const qsizetype lf = received.indexOf('\n', std::max(begin, searched));
        if (lf < 0) {
            searched = received.size();
            // The warning is given once, when the unfinished line passes MaxLineBytes (1048576).
            // From then on, begin moves to the end, so the bytes are thrown away instead of piling
            // up.
            if (!droppingLine && received.size() - begin > MaxLineBytes) {
                warnLineDropped();
                droppingLine = true;
            }
            if (droppingLine)
                begin = received.size();
            break;
        }
        // The line feed that ends a dropped line only ends the dropping; none of that line is
        // handled.
        if (droppingLine)
            droppingLine = false; // its line feed has come
        else if (lf - begin > MaxLineBytes)
            warnLineDropped();
        else
            handleLine(QString::fromUtf8(received.constData() + begin, lf + 1 - begin));
        begin = lf + 1;
    }
    received.remove(0, begin);
    // The search mark shifts with the removed bytes. For example, with searched at 100 and begin
    // at 60 it becomes 40. It is clamped at 0 because lines handled in this call can put begin
    // past the old mark.
    searched = std::max<qsizetype>(searched - begin, 0);
}

void Stars::handleLine(const QString& line)
{
    emitVlog(tr("msg from stars[%1]"), line.simplified());
    switch (state()) {
    case ConnectState::Disconnected:
        // Any first line is taken as the challenge, whatever it holds. The state moves to
        // Connecting even when exchangeKey found no key and sent nothing.
        exchangeKey(line);
        connStat->setState(int(ConnectState::Connecting));
        break;
    case ConnectState::Connecting:
        // For a node named "N1", the line must begin exactly "System>N1 Ok:". Any other line hangs
        // up, and the disconnected signal then resets the state.
        if (line.startsWith(QStringLiteral("System>%1 Ok:").arg(nodeName()))) {
            connStat->setState(int(ConnectState::Connected));
            emit starsIsReady();
            emitLog(tr("Connected To Stars"));
        } else {
            socket->disconnectFromHost();
        }
        break;
    case ConnectState::Connected:
        dispatch(line);
        break;
    }
}

void Stars::exchangeKey(const QString& line)
{
    loadKeys();
    if (keys.isEmpty()) {
        emitLog(tr("I have no key to exchange with Stars."));
        return;
    }
    const int index = starsKeyIndex(line, int(keys.size()));
    const QString node = singleLine(nodeName());
    socket->write((node + QLatin1Char(' ') + keys.at(index) + QLatin1Char('\n')).toUtf8());
    // The key is a secret: only its place in the key file is told.
    emitLog(tr("sending key [%1][index %2]").arg(node).arg(index));
}

void Stars::loadKeys()
{
    // Clearing first means a key file that fails to open leaves no keys, and exchangeKey then
    // reports that it has none.
    keys.clear();
    QFile f(keyFileLE->text());
    const QString path = QFileInfo(f).absoluteFilePath();
    emitLog(tr("opening key file [%1]").arg(path));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        const QString msg = tr("Can't open key file [%1]").arg(path);
        qCWarning(lcMessaging).noquote() << msg;
        emit log(msg);
        return;
    }
    while (!f.atEnd())
        keys << QString::fromUtf8(f.readLine()).simplified();
}

void Stars::dispatch(const QString& line)
{
    AMsg msg;
    QString text = line;
    // Lines that do not parse are dropped without a trace beyond the vlog already written.
    if (!msg.parse(text))
        return;
    // Only commands get the built-in answers: answering an answer would let two nodes (or a
    // node writing to itself) greet each other without end.
    const int id = msg.type == AMsgType::Ask ? cmdTable.id(msg.word) : StarsCmdTable::NotFound;
    switch (id) {
    case CmdHello:
        sendAns(msg, QStringLiteral("Hello! I am %1. Nice to meet you!").arg(nodeName()));
        return;
    case CmdHelp:
        // For example, "Help Hello" is answered "@Help : Answer greeting message", while an
        // unknown name gets the "Er:" text.
        if (msg.firstParam.isEmpty())
            sendAns(msg, QStringLiteral("Commands : ") + cmdTable.names());
        else if (cmdTable.id(msg.firstParam) != StarsCmdTable::NotFound)
            sendAns(msg, QStringLiteral(": ") + cmdTable.help(msg.firstParam));
        else
            sendAns(msg, QStringLiteral("Er: Command [%1] not found.").arg(msg.firstParam));
        return;
    case CmdIsBusy:
        sendAns(msg, busyFlag ? QStringLiteral("1") : QStringLiteral("0"));
        return;
    default:
        break;
    }
    // This is reached by asks whose word is not built in, and by every answer and event.
    switch (msg.type) {
    case AMsgType::Ask:
        emit anyAsk(msg);
        break;
    case AMsgType::Event:
        emit anyEvent(msg);
        break;
    case AMsgType::Ans:
        emit anyAns(msg);
        break;
    case AMsgType::NotParsed:
        break;
    }
}

QString Stars::writeLine(const QString& node, const QString& channel, const QString& to, const QString& body)
{
    // For example, node "N", channel "c", to "T" and body "x" give "N.c>T x".
    const QString sender = channel.isEmpty() ? node : node + QLatin1Char('.') + channel;
    // A file name may hold a line break; it must not start a further line in this node's name.
    const QString line = singleLine(QStringLiteral("%1>%2 %3").arg(sender, to, body));
    // The refusal text is returned in place of the line, so the callers' sending signals carry it
    // instead.
    if (!isConnected())
        return tr("Stars is not ready (%1)").arg(line);
    socket->write(line.toUtf8() + '\n');
    if (logSendingMsg)
        emitLog(tr("---- Snd %1").arg(line), sendLogColor);
    return line;
}

void Stars::sendAns(const AMsg& aMsg, const QString& ans)
{
    emit sendingAnsToStars(
        writeLine(aMsg.toNode, aMsg.toSub, aMsg.from, QStringLiteral("@%1 %2").arg(aMsg.word, ans)));
}

void Stars::sendOk(const AMsg& aMsg)
{
    sendAns(aMsg, QStringLiteral("Ok:"));
}

void Stars::sendEvent(const QString& fromCh, const QString& event)
{
    emit sendingEventToStars(
        writeLine(nodeName(), fromCh, QStringLiteral("System"), QLatin1Char('_') + event));
}

void Stars::sendCmd(const QString& fromCh, const QString& to, const QString& cmd)
{
    sendCmdV(fromCh, to, cmd, QString());
}

void Stars::sendCmdV(const QString& fromCh, const QString& to, const QString& cmd, const QString& val)
{
    const QString body = val.isEmpty() ? cmd : cmd + QLatin1Char(' ') + val;
    emit sendingAskToStars(writeLine(nodeName(), fromCh, to, body));
}

void Stars::setBusy(bool f)
{
    // The event goes out only when the flag changes. While not logged in, writeLine refuses it,
    // but the flag below still changes.
    if (f != busyFlag)
        sendEvent(QString(), QStringLiteral("ChangedIsBusy %1").arg(f ? 1 : 0));
    busyFlag = f;
}

void Stars::newHost()
{
    QString host, port;
    // With no history file, host comes back empty, so any non-empty host is appended.
    // Re-confirming the last recorded host adds nothing.
    readHistory(host, port);
    if (hostLE->text() != host)
        appendHistory(QStringLiteral("A: %1\n").arg(hostLE->text()));
}

void Stars::newPort()
{
    QString host, port;
    readHistory(host, port);
    // The same rule as newHost, compared with the last "P:" entry.
    if (portLE->text() != port)
        appendHistory(QStringLiteral("P: %1\n").arg(portLE->text()));
}
