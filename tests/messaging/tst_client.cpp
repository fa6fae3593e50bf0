// The TCP data client against a loopback receiver.

#include "client.h"
#include "configstore.h"
#include "tcpreceiver.h"

#include <QRegularExpression>
#include <QTcpSocket>
#include <QTest>

namespace
{
// Aims the data client at the loopback port given, with USE_TCP set from useTcp. The port is an
// int so that tests can pass values outside 16 bits.
ConfigStore target(int port, const char* useTcp = "1")
{
    ConfigStore c;
    c.set(QStringLiteral("USE_TCP"), QString::fromUtf8(useTcp), QString(), QString());
    c.set(QStringLiteral("TcpTarget_IP"), QStringLiteral("127.0.0.1"), QString(), QString());
    c.set(QStringLiteral("TcpTarget_PORT"), QString::number(port), QString(), QString());
    return c;
}

bool waitFor(const std::function<bool()>& done)
{
    // Runs the event loop until done holds, for at most ten seconds.
    return QTest::qWaitFor(done, 10000);
}

// Each block is 15 bytes: 7 + 4 + 4.
const QByteArray BlockA("# I1 x\n1 2\n---\n");
const QByteArray BlockB("# I1 y\n3 4\n---\n");
} // namespace

class TestClient final : public QObject
{
    Q_OBJECT

private slots:
    void twoSendsOnOneConnection()
    {
        TcpReceiver receiver;
        QVERIFY(receiver.listen());
        Client c(target(receiver.port()));
        c.send(BlockA);
        c.send(BlockB);
        QVERIFY(
            waitFor([&] { return receiver.connections() == 1 && receiver.received.first().size() >= 30; }));
        QCOMPARE(receiver.received.first(), BlockA + BlockB);

        // Bytes sent back are read and dropped; the connection carries on.
        receiver.sendBack(QByteArray(100000, 'r'));
        QTest::qWait(100);
        c.send(BlockA);
        QVERIFY(
            waitFor([&] { return receiver.received.first().size() == 2 * BlockA.size() + BlockB.size(); }));
        QCOMPARE(receiver.connections(), 1);
    }

    void switchedOffNeverConnects()
    {
        TcpReceiver receiver;
        QVERIFY(receiver.listen());
        // USE_TCP "0" switches the client off, so send opens nothing.
        Client c(target(receiver.port(), "0"));
        QVERIFY(!c.useTcp);
        c.send(BlockA);
        QTest::qWait(200);
        QCOMPARE(receiver.connections(), 0);
    }

    void receiverStartedLater()
    {
        // The port was free when probed, so the first send finds nothing listening there.
        const quint16 port = freeLoopbackPort();
        QVERIFY(port != 0);
        Client c(target(port));
        c.send(BlockA); // refused at once: dropped
        TcpReceiver receiver;
        // The receiver now takes the very port the client is aimed at.
        QVERIFY(receiver.listen(port));
        c.send(BlockB);
        QVERIFY(waitFor([&] { return receiver.connections() == 1 && receiver.received.first() == BlockB; }));
    }

    void receiverThatClosesGetsANewConnection()
    {
        TcpReceiver receiver;
        QVERIFY(receiver.listen());
        Client c(target(receiver.port()));
        c.send(BlockA);
        QVERIFY(waitFor([&] { return receiver.connections() == 1 && receiver.received.first() == BlockA; }));
        receiver.closeConnections();
        // The client learns of the close from the event loop, as between two user actions.
        const QTcpSocket* link = c.findChild<QTcpSocket*>();
        QVERIFY(link);
        QVERIFY(waitFor([&] { return link->state() == QAbstractSocket::UnconnectedState; }));
        c.send(BlockB);
        // The second send opens a second connection, and the bytes of the first stay in entry 0.
        QVERIFY(waitFor([&] { return receiver.connections() == 2 && receiver.received.last() == BlockB; }));
        QCOMPARE(receiver.received.first(), BlockA);
    }

    void portOutsideRange_data()
    {
        QTest::addColumn<int>("offset");
        QTest::newRow("above 65535") << 65536;
        QTest::newRow("negative") << -65536;
    }
    void portOutsideRange()
    {
        QFETCH(int, offset);
        TcpReceiver receiver;
        QVERIFY(receiver.listen());
        // Narrowed to 16 bits this port would be the receiver's own.
        Client c(target(int(receiver.port()) + offset));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("is not a port number")));
        c.send(BlockA);
        QTest::qWait(200);
        QCOMPARE(receiver.connections(), 0);
    }

    void portNotANumber()
    {
        ConfigStore config = target(0);
        config.set(QStringLiteral("TcpTarget_PORT"), QStringLiteral("x"), QString(), QString());
        Client c(config);
        // A port that is not a number reads as 0, and send warns instead of connecting.
        QCOMPARE(c.port, 0);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("is not a port number")));
        c.send(BlockA);
    }

    void destroyedWhileConnected()
    {
        TcpReceiver receiver;
        QVERIFY(receiver.listen());
        {
            // The client is destroyed right after send, and the block must still arrive.
            Client c(target(receiver.port()));
            c.send(BlockA);
        }
        QVERIFY(waitFor([&] { return receiver.connections() == 1 && receiver.received.first() == BlockA; }));
    }
};

QTEST_MAIN(TestClient)
#include "tst_client.moc"
