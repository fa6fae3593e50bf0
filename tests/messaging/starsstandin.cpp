#include "starsstandin.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

StarsStandin::StarsStandin(QObject* parent)
    : QObject(parent)
    , server(std::make_unique<QTcpServer>())
{
    connect(server.get(), &QTcpServer::newConnection, this, &StarsStandin::accept);
}

StarsStandin::~StarsStandin()
{
    // Tears down the client through the same path as a refusal, so clientGone is emitted if one is
    // still connected.
    close();
}

bool StarsStandin::listen(quint16 port)
{
    return server->listen(QHostAddress::LocalHost, port);
}

quint16 StarsStandin::port() const
{
    return server->serverPort();
}

void StarsStandin::close()
{
    server->close();
    dropClient();
}

void StarsStandin::addNode(const QString& node, const QStringList& keys)
{
    nodeKeys.insert(node, keys);
}

// Worked examples: "17" with 5 keys gives 17 % 5 = 2; "-1" gives -1 % 5 = -1, and adding 5 makes
// 4.
int StarsStandin::expectedKeyIndex(const QString& number, int keyCount)
{
    if (keyCount <= 0)
        return 0;
    bool ok = false;
    const long long n = number.trimmed().toLongLong(&ok);
    // A value that parses as a long long but lies outside 32 bits, such as "99999999999", picks
    // index 0 like text that is not a number.
    if (!ok || n < -2147483648LL || n > 2147483647LL)
        return 0;
    long long r = n % keyCount;
    // In C++ the remainder takes the sign of n, so a negative remainder is moved into
    // 0..keyCount-1.
    if (r < 0)
        r += keyCount;
    return int(r);
}

void StarsStandin::sendLine(const QString& text)
{
    sendRaw(text.toUtf8() + '\n');
}

void StarsStandin::sendRaw(const QByteArray& bytes)
{
    if (client) {
        client->write(bytes);
        client->flush();
    }
}

void StarsStandin::dropClient()
{
    if (!client)
        return;
    // Clearing client first makes sendRaw and hasClient see no client at once. Disconnecting
    // before close keeps the socket's disconnected signal from calling dropClient again.
    // deleteLater is used because this may run inside that very signal.
    QTcpSocket* gone = client;
    client = nullptr;
    gone->disconnect(this);
    gone->close();
    gone->deleteLater();
    loggedInNode.clear();
    emit clientGone();
}

bool StarsStandin::hasClient() const
{
    return client && client->state() == QAbstractSocket::ConnectedState;
}

void StarsStandin::accept()
{
    // Each pending connection replaces the one before, so only the newest socket stays wired to
    // readClient.
    while (QTcpSocket* next = server->nextPendingConnection()) {
        dropClient();
        client = next;
        ++connections;
        awaitingLogin = true;
        loggedInNode.clear();
        connect(next, &QTcpSocket::readyRead, this, &StarsStandin::readClient);
        connect(next, &QTcpSocket::disconnected, this, &StarsStandin::dropClient);
        sendLine(firstLine);
    }
}

void StarsStandin::readClient()
{
    // canReadLine leaves a partial line buffered until its line feed arrives. client is tested on
    // each round because checkLogin may drop it.
    while (client && client->canReadLine()) {
        const QByteArray raw = client->readLine();
        if (awaitingLogin) {
            awaitingLogin = false;
            checkLogin(raw);
            continue;
        }
        afterLogin += raw;
        QString text = QString::fromUtf8(raw);
        // Only the line feed is chopped, so a carriage return before it stays in the text.
        text.chop(1);
        lines << text;
        emit lineReceived(text);
    }
}

void StarsStandin::checkLogin(const QByteArray& raw)
{
    loginLines << raw;
    QString text = QString::fromUtf8(raw);
    text.chop(1);
    // The line is split at the first blank only: "nodeA a b" gives the key "a b", and a line with
    // no blank gives an empty key.
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    const QString node = blank < 0 ? text : text.left(blank);
    const QString key = blank < 0 ? QString() : text.mid(blank + 1);
    const auto known = nodeKeys.constFind(node);
    if (known == nodeKeys.constEnd()) {
        refusals << QStringLiteral("unknown node [%1]").arg(node);
        dropClient();
        return;
    }
    const QStringList& keys = known.value();
    // The comparison is exact and case-sensitive. The isEmpty test keeps keys.at from indexing an
    // empty list.
    if (keys.isEmpty() || keys.at(expectedKeyIndex(firstLine, int(keys.size()))) != key) {
        refusals << QStringLiteral("wrong key for [%1]").arg(node);
        dropClient();
        return;
    }
    loggedInNode = node;
    sendLine(confirmation.isEmpty() ? QStringLiteral("System>%1 Ok:").arg(node) : confirmation);
    emit loggedIn(node);
}
