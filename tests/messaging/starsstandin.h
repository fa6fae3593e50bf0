#pragma once
// A stand-in STARS server on the loopback interface, for tests of the STARS client and of
// everything that talks through it. It greets a new client with a number, checks the login
// line "node key" against its own node and key lists (the key at the number modulo the list
// size), answers "System>" + node + " Ok:" or closes the connection, and then records every line
// and lets the test send lines or raw bytes. One client at a time: a newer one replaces it.

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class QTcpServer;
class QTcpSocket;

class StarsStandin final : public QObject
{
    Q_OBJECT

public:
    explicit StarsStandin(QObject* parent = nullptr);
    ~StarsStandin() override;

    // Listens on 127.0.0.1 at port, a free one when 0; false when that fails.
    bool listen(quint16 port = 0);
    quint16 port() const;
    // Stops listening and drops the client.
    void close();

    // A node it accepts, with that node's key list (the lines of its key file).
    void addNode(const QString& node, const QStringList& keys);
    // The key a client must answer to the number text: the number read as a 32-bit decimal
    // (surrounding blanks allowed), modulo the list size taken into the list; not a number, or
    // out of range, picks the first key.
    static int expectedKeyIndex(const QString& number, int keyCount);

    // Sent with a line feed to each new client; picks the key.
    QString firstLine = QStringLiteral("17");
    // When not empty, sent in place of the confirmation "System>" + node + " Ok:".
    QString confirmation;

    void sendLine(const QString& text); // text + "\n", UTF-8
    void sendRaw(const QByteArray& bytes);
    // Closes the current client's connection.
    void dropClient();
    bool hasClient() const;

    int connections = 0; // clients accepted so far
    QList<QByteArray> loginLines; // each client's first line, raw, line feed included
    QStringList refusals; // why a login was refused, one entry per refusal
    QString loggedInNode; // the current client's node once its key is accepted
    QStringList lines; // every line after a login, decoded as UTF-8, without its line feed
    QByteArray afterLogin; // the raw bytes behind them

signals:
    void loggedIn(const QString& node);
    void lineReceived(const QString& line);
    void clientGone();

private:
    void accept();
    void readClient();
    void checkLogin(const QByteArray& raw);

    std::unique_ptr<QTcpServer> server;
    QPointer<QTcpSocket> client;
    QHash<QString, QStringList> nodeKeys;
    bool awaitingLogin = false;
};
