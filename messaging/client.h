#pragma once
// Sends blocks of bytes, unframed, to a plain TCP receiver: connects on demand, keeps the
// connection for the following blocks, never answers or reports. GUI thread only.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

class ConfigStore;
class QTcpSocket;

class Client final : public QObject
{
    Q_OBJECT

public:
    // Reads "USE_TCP" (default 1), "TcpTarget_IP" (localhost) and "TcpTarget_PORT" (6077), in any
    // letter case, from the application configuration or from config.
    explicit Client(QObject* parent = nullptr);
    explicit Client(const ConfigStore& config, QObject* parent = nullptr);
    ~Client() override;

    // Waits up to ConnectWaitMs for a connection when there is none; the block is dropped when
    // none comes about. The write itself goes out from the event loop.
    void send(const QByteArray& data);

    bool useTcp = true;
    QString ip;
    int port = 0;

    static constexpr int ConnectWaitMs = 5000;

private slots:
    void disconnected();
    // Whatever the receiver sends back is read and thrown away, so it cannot pile up.
    void readData();

private:
    std::unique_ptr<QTcpSocket> socket; // also a child, so that tests can watch its state
};
