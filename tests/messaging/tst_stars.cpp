// The STARS client against the loopback stand-in server: login, built-in answers, the line
// writer, connection loss and the faults a peer can cause.

#include "configstore.h"
#include "stars.h"
#include "starsstandin.h"
#include "tcpreceiver.h"

#include "../debuglog.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QMetaMethod>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <climits>
#include <memory>
#include <vector>

namespace
{
// A short way to turn UTF-8 literals into QString.
QString text(const char* t)
{
    return QString::fromUtf8(t);
}

const QStringList FiveKeys { QStringLiteral("k0"), QStringLiteral("k1"), QStringLiteral("k2"),
    QStringLiteral("k3"), QStringLiteral("k4") };

bool writeKeys(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // Succeeds only when the file opens and every byte is written.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray keyFileBytes(const QStringList& keys)
{
    // One key per line, each ended by a line feed, in the form of a key file.
    QByteArray b;
    for (const QString& k : keys)
        b += k.toUtf8() + '\n';
    return b;
}

// Points the client's form at the stand-in.
void aim(Stars& s, quint16 port, const QString& node, const QString& keyFile)
{
    // Fills the client's form fields, which the client reads when it connects.
    s.nameOnStarsLE->setText(node);
    s.keyFileLE->setText(keyFile);
    s.hostLE->setText(QStringLiteral("127.0.0.1"));
    s.portLE->setText(QString::number(port));
}

// The stand-in, knowing nodeA with its keys, and a client aimed at it; nothing connected yet.
struct Link final {
    explicit Link(const QString& keyFile, const QStringList& keys = FiveKeys)
    {
        server.addNode(QStringLiteral("nodeA"), keys);
        listening = server.listen();
        aim(stars, server.port(), QStringLiteral("nodeA"), keyFile);
    }
    StarsStandin server;
    Stars stars;
    bool listening = false;
};

bool waitFor(const std::function<bool()>& done)
{
    return QTest::qWaitFor(done, 10000);
}

bool logIn(Stars& s, StarsStandin& server)
{
    s.connectToStars();
    return waitFor([&] { return s.isConnected() && !server.loggedInNode.isEmpty(); });
}

// Sends a line and waits until the server has got n lines in all.
bool exchange(StarsStandin& server, const QString& line, int n)
{
    // n counts every line the server has had since login, not just those after this call.
    server.sendLine(line);
    return waitFor([&] { return server.lines.size() >= n; });
}

// Every text a signal carries, for the search for the secret.
QStringList textsOf(const QVariant& v)
{
    // An AMsg argument gives its text fields and every parameter. Other values give their string
    // form if they convert, and nothing otherwise.
    if (v.metaType() == QMetaType::fromType<AMsg>()) {
        const AMsg m = v.value<AMsg>();
        return QStringList { m.line, m.header, m.body, m.word, m.paramText } + m.params;
    }
    if (v.canConvert<QString>())
        return { v.toString() };
    return {};
}

// captured is filled by the installed message handler and cleared before each use.
QStringList captured;
void captureAll(QtMsgType, const QMessageLogContext&, const QString& msg)
{
    captured << msg;
}
} // namespace

class TestStars final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        TestLog::enableApplicationDebug(); // some checks read debug lines
        QVERIFY(dir.isValid());
        // Relative key file names, such as "absent.key", resolve inside the temporary directory.
        QVERIFY(QDir::setCurrent(dir.path()));
        keyFile = dir.filePath(QStringLiteral("nodeA.key"));
        QVERIFY(writeKeys(keyFile, keyFileBytes(FiveKeys)));
    }

    void login_data()
    {
        QTest::addColumn<QString>("firstLine");
        QTest::addColumn<QByteArray>("keyFile");
        QTest::addColumn<QByteArray>("loginLine");
        const QByteArray five = keyFileBytes(FiveKeys);
        // -1 picks k4, since -1 % 5 + 5 = 4. INT_MIN gives -3 + 5 = 2, so k2. Text that is not a
        // number, or that lies beyond 32 bits, picks k0.
        QTest::newRow("17 of five keys: the third") << "17" << five << QByteArray("nodeA k2\n");
        QTest::newRow("-1: the last") << "-1" << five << QByteArray("nodeA k4\n");
        QTest::newRow("INT_MIN") << QString::number(INT_MIN) << five << QByteArray("nodeA k2\n");
        QTest::newRow("not a number: the first") << "abc" << five << QByteArray("nodeA k0\n");
        QTest::newRow("beyond 32 bits: the first") << "99999999999" << five << QByteArray("nodeA k0\n");
        // With "1" the key is the empty second line, so the login line is the node, a blank and a
        // line feed.
        QTest::newRow("empty line is a key") << "1" << QByteArray("k0\n\nk2\n") << QByteArray("nodeA \n");
        QTest::newRow("key lines simplified")
            << "0" << QByteArray("  a   b \r\nk1\n") << QByteArray("nodeA a b\n");
    }
    void login()
    {
        QFETCH(QString, firstLine);
        QFETCH(QByteArray, keyFile);
        const QString path = dir.filePath(QStringLiteral("login.key"));
        QVERIFY(writeKeys(path, keyFile));
        QStringList keys;
        for (const QByteArray& k : keyFile.split('\n'))
            keys << QString::fromUtf8(k).simplified();
        keys.removeLast(); // after the last line feed

        Link link(path, keys);
        QVERIFY(link.listening);
        StarsStandin& server = link.server;
        Stars& s = link.stars;
        server.firstLine = firstLine;
        QSignalSpy ready(&s, &Stars::starsIsReady);
        QSignalSpy logs(&s, &Stars::log);
        QVERIFY(logIn(s, server));
        QCOMPARE(server.loginLines.size(), 1);
        // The login line must match byte for byte, line feed included.
        QTEST(server.loginLines.first(), "loginLine");
        QCOMPARE(ready.count(), 1);
        // The last log entry after a login is the connected note.
        QCOMPARE(logs.last().first().toString(), text("Connected To Stars"));
        QCOMPARE(s.statusL->text(), text("Connected"));
        QCOMPARE(s.connectB->text(), text("Disconnect"));
    }

    // The key reaches the server and nothing else: no signal, no log line, no debug output.
    void secretStaysSecret()
    {
        // A key file holding only this key, so any leak of it would show up in the captured texts.
        const QString secret = QStringLiteral("Secret-Key-7d1f");
        const QString path = dir.filePath(QStringLiteral("secret.key"));
        QVERIFY(writeKeys(path, keyFileBytes({ secret })));
        Link link(path, { secret });
        QVERIFY(link.listening);
        StarsStandin& server = link.server;
        Stars& s = link.stars;
        // Sent lines are logged as well, which widens the search.
        s.setLogSendingMsg(true);

        std::vector<std::unique_ptr<QSignalSpy>> spies;
        // Spies on every signal of the client, its button and its status label, found through
        // their meta-objects, so each text any of them carries is searched.
        for (const QObject* o : { static_cast<const QObject*>(&s), static_cast<const QObject*>(s.connectB),
                 static_cast<const QObject*>(s.statusL) }) {
            const QMetaObject* mo = o->metaObject();
            for (int i = 0; i < mo->methodCount(); ++i) {
                if (mo->method(i).methodType() == QMetaMethod::Signal)
                    spies.push_back(std::make_unique<QSignalSpy>(o, mo->method(i)));
            }
        }
        captured.clear();
        // Every debug category is switched on and every message is captured while the login, an
        // exchange and an event run.
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
        const QtMessageHandler previous = qInstallMessageHandler(captureAll);
        const bool loggedIn = logIn(s, server) && exchange(server, QStringLiteral("System>nodeA Hello"), 1);
        s.sendEvent(QString(), QStringLiteral("Done"));
        // The handler and rules are restored before any QVERIFY, since a failing QVERIFY returns
        // at once and would leave them in place.
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());
        QVERIFY(loggedIn);
        // The key did reach the server, so the search below is for a value that really went out.
        QCOMPARE(server.loginLines.first(), QByteArray("nodeA Secret-Key-7d1f\n"));

        QVERIFY(!captured.isEmpty()); // the trace was on
        for (const QString& line : captured)
            QVERIFY2(!line.contains(secret), qPrintable(line));
        int emissions = 0;
        for (const auto& spy : spies) {
            for (const QList<QVariant>& args : *spy) {
                ++emissions;
                for (const QVariant& a : args) {
                    for (const QString& t : textsOf(a))
                        QVERIFY2(!t.contains(secret), qPrintable(t));
                }
            }
        }
        // More than five emissions show that the spies saw the traffic, so finding nothing means
        // something.
        QVERIFY(emissions > 5);
    }

    void confirmationInAnotherCaseDisconnects()
    {
        Link link(keyFile);
        QVERIFY(link.listening);
        StarsStandin& server = link.server;
        Stars& s = link.stars;
        // The confirmation differs from the node only in case, and the client treats it as a
        // refusal.
        server.confirmation = QStringLiteral("System>NODEA Ok:");
        QSignalSpy ready(&s, &Stars::starsIsReady);
        QSignalSpy notReady(&s, &Stars::starsIsNotReady);
        QSignalSpy gone(&server, &StarsStandin::clientGone);
        s.connectToStars();
        QVERIFY(waitFor([&] { return notReady.count() == 1; }));
        QCOMPARE(server.loginLines.size(), 1);
        QCOMPARE(ready.count(), 0);
        QCOMPARE(s.state(), ConnectState::Disconnected);
        QVERIFY(waitFor([&] { return gone.count() == 1; }));
    }

    void missingKeyFile()
    {
        // The key file does not exist, so the client has no key to send.
        Link link(QStringLiteral("absent.key"));
        QVERIFY(link.listening);
        StarsStandin& server = link.server;
        Stars& s = link.stars;
        QSignalSpy logs(&s, &Stars::log);
        QSignalSpy notReady(&s, &Stars::starsIsNotReady);
        const QString abs = QDir::current().absoluteFilePath(QStringLiteral("absent.key"));
        // The warning names the absolute path under the temporary directory.
        QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Can't open key file [%1]").arg(abs)));
        s.connectToStars();
        // With no key the client stays in Connecting and logs three lines in order: opening the
        // file, failing to open it, and having no key.
        QVERIFY(waitFor([&] { return s.state() == ConnectState::Connecting; }));
        QCOMPARE(s.statusL->text(), text("Connecting"));
        QStringList texts;
        for (const QList<QVariant>& args : logs)
            texts << args.first().toString();
        QCOMPARE(texts,
            QStringList({ QStringLiteral("opening key file [%1]").arg(abs),
                QStringLiteral("Can't open key file [%1]").arg(abs),
                QStringLiteral("I have no key to exchange with Stars.") }));
        // Anything but the confirmation now ends the connection; no key went out before it.
        server.sendLine(QStringLiteral("System>nodeA Hello"));
        // A line other than the confirmation ends the connection, and loginLines staying empty
        // shows that no login line was written.
        QVERIFY(waitFor([&] { return notReady.count() == 1 && !server.hasClient(); }));
        QVERIFY(server.loginLines.isEmpty());
    }

    void builtInAnswers_data()
    {
        QTest::addColumn<QString>("received");
        QTest::addColumn<QString>("answer");
        // An answer swaps sender and receiver and puts "@" before the word. Help with no name
        // lists the commands, Help with a name gives that command's text, and an unknown name is
        // reported as an error.
        QTest::newRow("Hello") << "System>nodeA Hello"
                               << "nodeA>System @Hello Hello! I am nodeA. Nice to meet you!";
        QTest::newRow("Help") << "System>nodeA Help"
                              << "nodeA>System @Help Commands : Hello Help IsBusy";
        QTest::newRow("Help Hello") << "System>nodeA Help Hello"
                                    << "nodeA>System @Help : Answer greeting message";
        QTest::newRow("Help IsBusy") << "System>nodeA Help IsBusy"
                                     << "nodeA>System @Help : Answer if Dornix is busy";
        QTest::newRow("Help Foo") << "System>nodeA Help Foo"
                                  << "nodeA>System @Help Er: Command [Foo] not found.";
        QTest::newRow("Help with a name outside Latin-1")
            << "System>nodeA Help 日本\r"
            << "nodeA>System @Help Er: Command [日本] not found.";
        QTest::newRow("IsBusy") << "System>nodeA IsBusy"
                                << "nodeA>System @IsBusy 0";
        QTest::newRow("from and to sub-nodes")
            << "term1.x>nodeA.cam Hello"
            << "nodeA.cam>term1.x @Hello Hello! I am nodeA. Nice to meet you!";
    }
    void builtInAnswers()
    {
        QFETCH(QString, received);
        Link link(keyFile);
        QVERIFY(link.listening);
        StarsStandin& server = link.server;
        Stars& s = link.stars;
        QVERIFY(logIn(s, server));
        QVERIFY(exchange(server, received, 1));
        // Exactly one line comes back for each built-in command.
        QCOMPARE(server.lines.size(), 1);
        QTEST(server.lines.first(), "answer");
    }

    void busyAndOtherMessages()
    {
        Link link(keyFile);
        QVERIFY(link.listening);
        StarsStandin& server = link.server;
        Stars& s = link.stars;
        QSignalSpy asks(&s, &Stars::anyAsk);
        QSignalSpy events(&s, &Stars::anyEvent);
        QSignalSpy answers(&s, &Stars::anyAns);
        QSignalSpy eventTexts(&s, &Stars::sendingEventToStars);
        QVERIFY(logIn(s, server));

        // The second setBusy(true) changes nothing and sends nothing, so the first exchange waits
        // for two lines: the _ChangedIsBusy event and the IsBusy answer.
        s.setBusy(true);
        s.setBusy(true);
        QVERIFY(exchange(server, QStringLiteral("System>nodeA IsBusy"), 2));
        // Going back to not busy sends the _ChangedIsBusy 0 event, which becomes the third server
        // line.
        s.setBusy(false);
        // Others go to the signals unanswered; answers and events are never answered, even when
        // their word is a built-in command (two nodes would greet each other for ever).
        for (const char* line : { "System>nodeA Foo 1 2", "System>nodeA _Changed \"a b\" c",
                 "System>nodeA @Bar y", "System>nodeA @Hello Hello! I am System.", "System>nodeA _Help",
                 "System>nodeA", "nodeA Hello" })
            server.sendLine(text(line));
        // Lines are handled in order, so the answer to this IsBusy, as the fourth line, shows that
        // all seven lines before it were processed.
        QVERIFY(exchange(server, QStringLiteral("System>nodeA IsBusy"), 4));
        QCOMPARE(server.lines,
            QStringList({ QStringLiteral("nodeA>System _ChangedIsBusy 1"),
                QStringLiteral("nodeA>System @IsBusy 1"), QStringLiteral("nodeA>System _ChangedIsBusy 0"),
                QStringLiteral("nodeA>System @IsBusy 0") }));
        // Two busy changes mean two events sent.
        QCOMPARE(eventTexts.count(), 2);

        // Only "Foo" is an ask. The two events are _Changed and _Help, and the two answers are
        // @Bar and @Hello. The line with no body and the line with no header reach no signal.
        QCOMPARE(asks.count(), 1);
        const AMsg ask = asks.first().first().value<AMsg>();
        QCOMPARE(ask.word, text("Foo"));
        QCOMPARE(ask.params, QStringList({ QStringLiteral("1"), QStringLiteral("2") }));
        QCOMPARE(events.count(), 2);
        QCOMPARE(events.first().first().value<AMsg>().firstParam, text("a b"));
        QCOMPARE(events.last().first().value<AMsg>().word, text("Help"));
        QCOMPARE(answers.count(), 2);
        QCOMPARE(answers.first().first().value<AMsg>().word, text("Bar"));
    }

    void lineInTwoSegments()
    {
        Link link(keyFile);
        QVERIFY(link.listening);
        StarsStandin& server = link.server;
        Stars& s = link.stars;
        QSignalSpy vlogs(&s, &Stars::vlog);
        QVERIFY(logIn(s, server));
        const int before = int(vlogs.count());
        // A segment without a line feed gives no vlog entry and no answer until the rest arrives.
        server.sendRaw("System>nodeA He");
        QTest::qWait(100); // let the first segment arrive on its own
        QCOMPARE(int(vlogs.count()), before);
        QVERIFY(server.lines.isEmpty());
        server.sendRaw("llo\n");
        QVERIFY(waitFor([&] { return !server.lines.isEmpty(); }));
        // The two segments are handled once, as one whole line.
        QCOMPARE(int(vlogs.count()), before + 1);
        QCOMPARE(vlogs.last().first().toString(), text("msg from stars[System>nodeA Hello]"));
        // Waiting for the IsBusy answer as the second line shows the Hello answer came first.
        QVERIFY(exchange(server, QStringLiteral("System>nodeA IsBusy"), 2));
        QCOMPARE(server.lines.first(), text("nodeA>System @Hello Hello! I am nodeA. Nice to meet you!"));
    }

    // A peer's line of a megabyte, every item an unmatched quote, with debug output on as when
    // the application runs: the log gets a short echo and one short note, far less than the
    // line; the line itself is handled, and the vlog signal carries it whole.
    void floodLineLogsLessThanTheLine()
    {
        Link link(keyFile);
        QVERIFY(link.listening);
        StarsStandin& server = link.server;
        Stars& s = link.stars;
        QSignalSpy asks(&s, &Stars::anyAsk);
        QSignalSpy vlogs(&s, &Stars::vlog);
        QVERIFY(logIn(s, server));
        // 340000 items of three bytes make a line of over a megabyte. lineBytes adds the line
        // feed, and staying within MaxLineBytes means the line is handled, not dropped.
        const QString line = QStringLiteral("System>nodeA Foo") + QStringLiteral(" a\"").repeated(340000);
        const qsizetype lineBytes = line.toUtf8().size() + 1;
        QVERIFY(lineBytes <= Stars::MaxLineBytes);
        const TestLog::Count count;
        server.sendLine(line);
        QVERIFY(waitFor([&] { return asks.count() == 1; }));
        // Two messages: the short echo of the line and the one note on its stray quotes.
        QCOMPARE(count.messages(), 2);
        QVERIFY2(count.bytes() < 1000, qPrintable(QString::number(count.bytes())));
        QVERIFY(count.bytes() < lineBytes);
        // The word "Foo" is not a parameter, so the count is exactly the 340000 items.
        QCOMPARE(asks.first().first().value<AMsg>().params.size(), 340000);
        QCOMPARE(vlogs.last().first().toString(), QStringLiteral("msg from stars[%1]").arg(line));
    }

    void writer()
    {
        Link link(keyFile);
        QVERIFY(link.listening);
        StarsStandin& server = link.server;
        Stars& s = link.stars;
        QSignalSpy eventTexts(&s, &Stars::sendingEventToStars);
        QSignalSpy askTexts(&s, &Stars::sendingAskToStars);
        QSignalSpy ansTexts(&s, &Stars::sendingAnsToStars);
        // Before any connection nothing goes out. Each sending signal carries "Stars is not ready"
        // with the line it would have sent, which shows how each line is built.
        s.sendEvent(QString(), QStringLiteral("SavedImage a.png"));
        s.sendCmdV(
            QStringLiteral("cam"), QStringLiteral("term1"), QStringLiteral("Set"), QStringLiteral("1"));
        AMsg m;
        // A parsed incoming ask to nodeA.cam, from which sendOk builds its "@Do Ok:" answer back
        // to System.
        QString line = QStringLiteral("System>nodeA.cam Do");
        QVERIFY(m.parse(line));
        s.sendOk(m);
        QCOMPARE(eventTexts.first().first().toString(),
            text("Stars is not ready (nodeA>System _SavedImage a.png)"));
        QCOMPARE(askTexts.first().first().toString(), text("Stars is not ready (nodeA.cam>term1 Set 1)"));
        QCOMPARE(ansTexts.first().first().toString(), text("Stars is not ready (nodeA.cam>System @Do Ok:)"));

        QSignalSpy logs(&s, &Stars::log);
        QVERIFY(logIn(s, server));
        // Switched on after login, so the last log entry is the last line sent.
        s.setLogSendingMsg(true);
        s.sendEvent(QStringLiteral("cam"), QStringLiteral("SavedImage C:/data/a.png"));
        s.sendCmd(QString(), QStringLiteral("term1"), QStringLiteral("GetValue"));
        s.sendCmdV(QString(), QStringLiteral("term1"), QStringLiteral("SetValue"), QStringLiteral("12"));
        s.sendOk(m);
        // Names outside Latin-1 arrive intact; a line break inside a text starts no new line.
        s.sendEvent(QString(), QStringLiteral("SavedImage C:/データ/a.png"));
        // The LF becomes one blank and the CRLF two, so the forged header stays inside one line,
        // as the sixth expected line shows.
        s.sendEvent(QString(), QStringLiteral("SavedImage a\nnodeA>System _Forged\r\n.png"));
        QVERIFY(waitFor([&] { return server.lines.size() >= 6; }));
        QCOMPARE(server.lines,
            QStringList({ QStringLiteral("nodeA.cam>System _SavedImage C:/data/a.png"),
                QStringLiteral("nodeA>term1 GetValue"), QStringLiteral("nodeA>term1 SetValue 12"),
                QStringLiteral("nodeA.cam>System @Do Ok:"),
                QStringLiteral("nodeA>System _SavedImage C:/データ/a.png"),
                QStringLiteral("nodeA>System _SavedImage a nodeA>System _Forged  .png") }));
        // Once connected, the event signal carries the exact line sent.
        QCOMPARE(eventTexts.last().first().toString(), server.lines.last());
        const QList<QVariant> sent = logs.last();
        // A sent line is logged with the "---- Snd " prefix and a colour.
        QCOMPARE(sent.at(0).toString(), QStringLiteral("---- Snd ") + server.lines.last());
        QCOMPARE(sent.at(1).value<QColor>(), QColor(0, 200, 120));
    }

    // Loss of the connection, a fresh login after it, and closing from the button.
    void connectionLoss()
    {
        Link link(keyFile);
        QVERIFY(link.listening);
        StarsStandin& server = link.server;
        Stars& s = link.stars;
        QSignalSpy notReady(&s, &Stars::starsIsNotReady);
        QSignalSpy ready(&s, &Stars::starsIsReady);
        QVERIFY(logIn(s, server));

        server.sendRaw("System>nodeA Hel"); // a partial line the loss leaves behind
        QTest::qWait(50);
        server.dropClient();
        QVERIFY(waitFor([&] { return notReady.count() == 1; }));
        QCOMPARE(s.state(), ConnectState::Disconnected);
        QCOMPARE(s.statusL->text(), text("Disconnected"));
        QCOMPARE(s.connectB->text(), text("Connect"));
        QTest::qWait(200);
        QCOMPARE(server.connections, 1); // no retry of its own

        // A new key exchange; the partial line would otherwise spoil the number.
        QVERIFY(logIn(s, server));
        // Both login lines use k2, so the second first line, "17", was read fresh and not appended
        // to the leftover "System>nodeA Hel".
        QCOMPARE(server.loginLines, QList<QByteArray>({ "nodeA k2\n", "nodeA k2\n" }));
        QCOMPARE(ready.count(), 2);
        QVERIFY(exchange(server, QStringLiteral("System>nodeA IsBusy"), 1));
        QCOMPARE(server.lines.first(), text("nodeA>System @IsBusy 0"));

        // While connected the button disconnects.
        QSignalSpy gone(&server, &StarsStandin::clientGone);
        // Clicking the button while connected disconnects, and both ends see it.
        s.connectB->click();
        QVERIFY(waitFor([&] { return notReady.count() == 2 && gone.count() == 1; }));
        QCOMPARE(s.state(), ConnectState::Disconnected);
    }

    // A line longer than the cap is dropped up to its line feed with one warning; the lines
    // around it are answered and the connection stays.
    void overlongLinesAreDropped_data()
    {
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("second"); // sent once the first has been seen dropped
        QTest::addColumn<int>("dropped");
        QTest::addColumn<int>("answered");
        const qsizetype cap = Stars::MaxLineBytes;
        const QByteArray ask = "System>nodeA IsBusy\n";
        // Answered with a greeting, which no row expects, should it be handled after all.
        const auto hello = [](qsizetype size) -> QByteArray {
            const QByteArray head = "System>nodeA Hello ";
            return head + QByteArray(size - head.size(), 'x') + '\n';
        };
        const auto paddedAsk = [&](qsizetype size) -> QByteArray {
            // paddedAsk(size) is the 19 bytes of the command plus size − 19 blanks, so size bytes
            // come before the line feed. The trailing blanks still leave an IsBusy that gets
            // answered.
            return ask.chopped(1) + QByteArray(size - ask.size() + 1, ' ') + '\n';
        };
        // dropped counts the "line longer than" warnings, and answered counts the IsBusy answers
        // expected before the final exchange.
        QTest::newRow("over-long line, then a command in the same write")
            << QByteArray(hello(cap + 1) + ask) << QByteArray() << 1 << 1;
        QTest::newRow("two long lines in one write")
            << QByteArray(hello(cap + 10) + hello(5 * cap / 2) + ask) << QByteArray() << 2 << 1;
        QTest::newRow("long line behind a command")
            << QByteArray(ask + hello(5 * cap / 2)) << QByteArray() << 1 << 1;
        QTest::newRow("endless line, ended later")
            << hello(cap + 4096).chopped(1) << QByteArray("xx\n" + ask) << 1 << 1;
        QTest::newRow("line as long as the cap")
            << QByteArray(paddedAsk(cap) + ask) << QByteArray() << 0 << 2;
        QTest::newRow("one byte over the cap")
            << QByteArray(paddedAsk(cap + 1) + ask) << QByteArray() << 1 << 1;
    }
    void overlongLinesAreDropped()
    {
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, second);
        QFETCH(int, dropped);
        QFETCH(int, answered);
        Link link(keyFile);
        QVERIFY(link.listening);
        StarsStandin& server = link.server;
        Stars& s = link.stars;
        QSignalSpy notReady(&s, &Stars::starsIsNotReady);
        QVERIFY(logIn(s, server));

        QLoggingCategory::setFilterRules(
            QStringLiteral("plomvexard.messaging.warning=true\nplomvexard.messaging.debug=false"));
        captured.clear();
        const QtMessageHandler previous = qInstallMessageHandler(captureAll);
        const auto droppedSoFar
            = [] { return int(captured.filter(QStringLiteral("line longer than")).size()); };
        server.sendRaw(first);
        bool ok = true;
        if (!second.isEmpty()) {
            // The test waits for the drop warning before sending the rest, so the client has
            // already given up on the line while it is still open.
            ok = waitFor([&] { return droppedSoFar() == 1; });
            server.sendRaw(second);
        }
        ok = ok && waitFor([&] { return server.lines.size() >= answered; });
        // One more command: nothing of the dropped lines is handled late.
        ok = ok && exchange(server, QStringLiteral("System>nodeA IsBusy"), answered + 1);
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());
        QVERIFY(ok);
        QCOMPARE(droppedSoFar(), dropped);
        // Every answer is IsBusy 0, so no dropped greeting was answered.
        QCOMPARE(server.lines, QStringList(answered + 1, QStringLiteral("nodeA>System @IsBusy 0")));
        QCOMPARE(notReady.count(), 0);
        QVERIFY(s.isConnected());
        QCOMPARE(server.connections, 1);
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
        Link link(keyFile);
        QVERIFY(link.listening);
        StarsStandin& server = link.server;
        Stars& s = link.stars;
        // Narrowed to 16 bits this port would be the stand-in's own.
        s.portLE->setText(QString::number(int(server.port()) + offset));
        // The warning must appear, and connections staying 0 shows that no wrapped port was tried.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("is not a port number")));
        s.connectToStars();
        QTest::qWait(200);
        QCOMPARE(server.connections, 0);
    }

    void refusedConnectionStaysDisconnected()
    {
        Stars s;
        // Nothing listens on this port, so the connection is refused.
        aim(s, freeLoopbackPort(), QStringLiteral("nodeA"), keyFile);
        QSignalSpy notReady(&s, &Stars::starsIsNotReady);
        QSignalSpy logs(&s, &Stars::log);
        s.connectToStars();
        QTest::qWait(200);
        QCOMPARE(s.state(), ConnectState::Disconnected);
        // No not-ready signal and no log line, since the client never got as far as connecting.
        QCOMPARE(notReady.count() + logs.count(), 0);
    }

    void destroyedWhileConnected()
    {
        StarsStandin server;
        server.addNode(QStringLiteral("nodeA"), FiveKeys);
        QVERIFY(server.listen());
        QSignalSpy gone(&server, &StarsStandin::clientGone);
        auto s = std::make_unique<Stars>();
        aim(*s, server.port(), QStringLiteral("nodeA"), keyFile);
        QVERIFY(logIn(*s, server));
        s->sendEvent(QString(), QStringLiteral("Bye"));
        s.reset();
        QVERIFY(waitFor([&] { return gone.count() == 1; }));
        QCOMPARE(server.lines, QStringList({ QStringLiteral("nodeA>System _Bye") }));
    }

private:
    QTemporaryDir dir;
    QString keyFile;
};

QTEST_MAIN(TestStars)
#include "tst_stars.moc"
