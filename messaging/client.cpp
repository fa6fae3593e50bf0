/*
 * Forwards byte blocks to a TCP target that it reads from configuration. send connects only when
 * the socket is unconnected, and it blocks until the connection is made or ConnectWaitMs runs out.
 * Anything the peer sends is discarded. A disconnect closes the socket, so the next send starts a
 * fresh connection.
 */
#include "client.h"

#include "configstore.h"
#include "messaginglog.h"
#include "starsline.h"

#include <QTcpSocket>

Client::Client(QObject* parent)
    : Client(theConfig, parent)
{
}

Client::Client(const ConfigStore& config, QObject* parent)
    : QObject(parent)
    , socket(std::make_unique<QTcpSocket>(this))
{
    // After trimming, any value other than the integer 1 turns sending off, for example "0", "yes"
    // or an empty value.
    useTcp = config.valueIgnoringCase(QStringLiteral("USE_TCP"), QStringLiteral("1")).trimmed().toInt() == 1;
    ip = config.valueIgnoringCase(QStringLiteral("TcpTarget_IP"), QStringLiteral("localhost"));
    port = portFromText(config.valueIgnoringCase(QStringLiteral("TcpTarget_PORT"), QStringLiteral("6077")));
    connect(socket.get(), &QTcpSocket::disconnected, this, &Client::disconnected);
    connect(socket.get(), &QTcpSocket::readyRead, this, &Client::readData);
}

Client::~Client()
{
    // No slot of a client being destroyed may run from the socket's last signals.
    socket->disconnect(this);
    socket->flush();
    socket->close();
}

void Client::send(const QByteArray& data)
{
    if (!useTcp)
        return;
    // In any other socket state the block goes straight to write, with no wait.
    if (socket->state() == QAbstractSocket::UnconnectedState) {
        if (!isPortNumber(port)) {
            qCWarning(lcMessaging) << "TCP target port" << port << "is not a port number";
            return;
        }
        socket->connectToHost(ip, quint16(port), QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
        // This waits on the GUI thread. Closing after a timeout returns the socket to
        // UnconnectedState, so the next send tries again.
        if (!socket->waitForConnected(ConnectWaitMs)) {
            socket->close();
            return;
        }
    }
    socket->write(data);
}

void Client::disconnected()
{
    socket->close();
}

void Client::readData()
{
    socket->readAll();
}
