#pragma once
// A plain TCP receiver on the loopback interface, for tests of the data client: it accepts any
// number of connections and records the bytes of each; it can answer bytes back and close.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>

#include <memory>

class QTcpServer;
class QTcpSocket;

// A loopback port nothing listens on right now (it was free a moment ago).
quint16 freeLoopbackPort();

class TcpReceiver final : public QObject
{
    Q_OBJECT

public:
    explicit TcpReceiver(QObject* parent = nullptr);
    ~TcpReceiver() override;

    // Listens on 127.0.0.1 at port, a free one when 0; false when that fails.
    bool listen(quint16 port = 0);
    quint16 port() const;

    // The bytes received on each connection, in the order the connections came.
    QList<QByteArray> received;
    int connections() const { return int(received.size()); }
    // Closes every open connection (the receiver keeps listening).
    void closeConnections();
    // Writes bytes to every open connection.
    void sendBack(const QByteArray& bytes);

private:
    void accept();

    std::unique_ptr<QTcpServer> server;
    QList<QPointer<QTcpSocket>> sockets;
};
