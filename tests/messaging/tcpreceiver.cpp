/*
 * Runs a loopback receiver that keeps one byte buffer per accepted connection. accept appends an
 * empty entry to received and the socket to sockets, so both share an index. Each socket's
 * readyRead appends to its own entry through that captured index. sendBack and closeConnections
 * walk sockets and skip any that the QPointer shows deleted.
 */
#include "tcpreceiver.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

quint16 freeLoopbackPort()
{
    // The port is found by binding port 0 and releasing it, and 0 is returned when binding fails.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

TcpReceiver::TcpReceiver(QObject* parent)
    : QObject(parent)
    , server(std::make_unique<QTcpServer>())
{
    connect(server.get(), &QTcpServer::newConnection, this, &TcpReceiver::accept);
}

TcpReceiver::~TcpReceiver()
{
    closeConnections();
}

bool TcpReceiver::listen(quint16 port)
{
    return server->listen(QHostAddress::LocalHost, port);
}

quint16 TcpReceiver::port() const
{
    return server->serverPort();
}

void TcpReceiver::closeConnections()
{
    for (const QPointer<QTcpSocket>& s : sockets) {
        if (s) {
            // The socket is disconnected first so that nothing read during close lands in
            // received.
            s->disconnect(this);
            s->close();
        }
    }
}

void TcpReceiver::sendBack(const QByteArray& bytes)
{
    for (const QPointer<QTcpSocket>& s : sockets) {
        if (s && s->state() == QAbstractSocket::ConnectedState) {
            s->write(bytes);
            s->flush();
        }
    }
}

void TcpReceiver::accept()
{
    while (QTcpSocket* s = server->nextPendingConnection()) {
        const qsizetype index = received.size();
        received.append(QByteArray());
        sockets.append(s);
        // Entries are only ever appended, so the captured index keeps pointing at this
        // connection's buffer.
        connect(s, &QTcpSocket::readyRead, this, [this, s, index] { received[index] += s->readAll(); });
    }
}
