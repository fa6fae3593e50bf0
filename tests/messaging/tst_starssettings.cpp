// The settings form, the configuration keys, the host history and the connection indicator.

#include "client.h"
#include "configstore.h"
#include "connectstat.h"
#include "stars.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace
{
// Wraps UTF-8 literals as QString, so QCOMPARE compares them with the widgets' texts as the same
// type.
QString text(const char* t)
{
    return QString::fromUtf8(t);
}

// Succeeds only when the file opens for writing and every byte is written. A short write counts as
// a failure, so a fixture that could not be built stops the test at QVERIFY.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // Gives an empty array when the file cannot be opened, so a missing history file differs from
    // any expected non-empty contents.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A relative name, resolved against the current directory, which initTestCase moves into the
// temporary directory.
const QString HistoryFile = QStringLiteral("SSVHistory.dat");
} // namespace

class TestStarsSettings final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The history file lives in the working directory.
        QVERIFY(dir.isValid());
        // The temporary directory must be valid before it becomes the working directory; otherwise
        // history files would land in the real one.
        QVERIFY(QDir::setCurrent(dir.path()));
    }
    // Runs before each test function and each data row, so every case starts without a history
    // file.
    void init() { QFile::remove(HistoryFile); }

    void form()
    {
        Stars s;
        QCOMPARE(s.objectName(), text("Stars"));
        QCOMPARE(s.windowTitle(), text("Stars Settings"));
        QCOMPARE(s.size(), QSize(591, 37));
        QCOMPARE(s.frameShape(), QFrame::NoFrame);
        QCOMPARE(s.frameShadow(), QFrame::Sunken);
        // The first row holds the column headings; the second holds the label, the four fields,
        // the connect button and the status.
        QCOMPARE(s.gridLayout->rowCount(), 2);
        QCOMPARE(s.gridLayout->columnCount(), 7);
        // A default QMargins is all zeros, so this asserts that the grid has no outer margin.
        const QMargins none;
        QCOMPARE(s.gridLayout->contentsMargins(), none);

        // One expected grid position: the widget that must sit there and the text it must show.
        struct Cell {
            int row, column;
            QWidget* widget;
            const char* text;
        };
        const Cell cells[] = { { 0, 1, s.L01, "Name on Stares" }, { 0, 2, s.L02, "Key File Name" },
            { 0, 3, s.L03, "Host" }, { 0, 4, s.L04, "Port" }, { 0, 5, s.L05, "Action" },
            { 0, 6, s.L06, "Status" }, { 1, 0, s.L11, "Stars:" }, { 1, 1, s.nameOnStarsLE, "Tarnquell" },
            { 1, 2, s.keyFileLE, "Tarnquell.key" }, { 1, 3, s.hostLE, "localhost" },
            { 1, 4, s.portLE, "6057" }, { 1, 5, s.connectB, "Connect" },
            { 1, 6, s.statusL, "Disconnected" } };
        for (const Cell& c : cells) {
            QLayoutItem* item = s.gridLayout->itemAtPosition(c.row, c.column);
            // itemAtPosition gives null for an empty cell, so the null check comes before
            // item->widget().
            QVERIFY(item && item->widget() == c.widget);
            // Chooses the text accessor by widget type, tried in the order label, line edit, push
            // button.
            const QString shown = qobject_cast<QLabel*>(c.widget) ? qobject_cast<QLabel*>(c.widget)->text()
                : qobject_cast<QLineEdit*>(c.widget)              ? qobject_cast<QLineEdit*>(c.widget)->text()
                                                     : qobject_cast<QPushButton*>(c.widget)->text();
            QCOMPARE(shown, text(c.text));
        }
        QCOMPARE(s.statusL->frameShape(), QFrame::StyledPanel);
        QCOMPARE(s.statusL->frameShadow(), QFrame::Sunken);
        // The form's own status colour gives way to the Disconnected look at construction.
        QCOMPARE(s.statusL->styleSheet(), text("background-color: rgb(176, 192, 192);"));
        QCOMPARE(s.connectB->styleSheet(), text("background-color: rgb(96, 255, 181);"));
        // A new form starts Disconnected and is not busy before any connect request.
        QCOMPARE(s.state(), ConnectState::Disconnected);
        QVERIFY(!s.busy());
    }

    void configuration_data()
    {
        // Each row gives a configuration text, the flag setupFromConfig should return, and the
        // four field texts expected afterwards: name, key file, host, port.
        QTest::addColumn<QByteArray>("cfg");
        QTest::addColumn<bool>("useStars");
        QTest::addColumn<QStringList>("edits");
        // The expected name differs from the form's own "Tarnquell", so setupFromConfig replaces
        // the form's values even when nothing is configured.
        const QStringList defaults { text("Plomvexard"), text("Plomvexard.key"), text("localhost"),
            text("6057") };
        QTest::newRow("nothing configured") << QByteArray() << true << defaults;
        QTest::newRow("use_stars 0") << QByteArray("use_stars 0\n") << false << defaults;
        // "yes" counts as off while "01" counts as on, so the flag is read as a number, not a
        // word.
        QTest::newRow("yes is not 1") << QByteArray("USE_STARS yes\n") << false << defaults;
        QTest::newRow("01 is 1") << QByteArray("USE_STARS 01\n") << true << defaults;
        // Key names match in any case. A quoted value keeps its inner blank without the quotes,
        // and a trailing # comment is dropped.
        QTest::newRow("every key, any case")
            << QByteArray("name_on_stars nodeB\nKey_On_Stars \"my keys.txt\"\nSTARS_IP 10.0.0.5\n"
                          "stars_port 16057 # remote\n")
            << true << QStringList { text("nodeB"), text("my keys.txt"), text("10.0.0.5"), text("16057") };
    }
    void configuration()
    {
        QFETCH(QByteArray, cfg);
        ConfigStore config;
        // readConfig writes the bytes to a file and loads it, so each row is parsed the way a real
        // configuration file is.
        QVERIFY(readConfig(cfg, config));

        Stars s;
        // The spies are set up before setupFromConfig, so any editingFinished it emitted would be
        // counted.
        QSignalSpy hostEdits(s.hostLE, &QLineEdit::editingFinished);
        QSignalSpy portEdits(s.portLE, &QLineEdit::editingFinished);
        QTEST(s.setupFromConfig(config), "useStars");
        QTEST(
            QStringList({ s.nameOnStarsLE->text(), s.keyFileLE->text(), s.hostLE->text(), s.portLE->text() }),
            "edits");
        // Set without editing signals: no history entry.
        QCOMPARE(hostEdits.count() + portEdits.count(), 0);
        QVERIFY(!QFile::exists(HistoryFile));
    }

    void tcpConfiguration_data()
    {
        QTest::addColumn<QByteArray>("cfg");
        QTest::addColumn<bool>("useTcp");
        QTest::addColumn<QString>("ip");
        QTest::addColumn<int>("port");
        QTest::newRow("defaults") << QByteArray() << true << text("localhost") << 6077;
        QTest::newRow("off, any case")
            << QByteArray("use_tcp 0\ntcptarget_ip 10.1.2.3\ntcptarget_port 7000\n") << false
            << text("10.1.2.3") << 7000;
        // A port that is not a number gives 0, not the default 6077, while the absent address
        // still falls back to localhost.
        QTest::newRow("port not a number")
            << QByteArray("TcpTarget_PORT x7\n") << true << text("localhost") << 0;
        QTest::newRow("yes is off") << QByteArray("USE_TCP yes\n") << false << text("localhost") << 6077;
    }
    void tcpConfiguration()
    {
        QFETCH(QByteArray, cfg);
        ConfigStore config;
        QVERIFY(readConfig(cfg, config));
        // Reads the client's fields from the store given here, not from the application
        // configuration.
        const Client c(config);
        QTEST(c.useTcp, "useTcp");
        QTEST(c.ip, "ip");
        QTEST(c.port, "port");
    }

    // The messaging keys come from the application configuration, not from a store nothing fills.
    void applicationConfiguration()
    {
        // Nothing in this class resets theConfig, so these values stay set for any test that runs
        // later in the same process.
        theConfig.set(QStringLiteral("use_tcp"), QStringLiteral("0"), QStringLiteral(" 0"), QString());
        theConfig.set(
            QStringLiteral("TCPTARGET_PORT"), QStringLiteral("7001"), QStringLiteral(" 7001"), QString());
        // Constructed without a store, so useTcp false and port 7001 can only come from the values
        // set just above.
        const Client c;
        QVERIFY(!c.useTcp);
        QCOMPARE(c.port, 7001);
        theConfig.set(QStringLiteral("use_stars"), QStringLiteral("0"), QStringLiteral(" 0"), QString());
        Stars s;
        // The use_stars value of 0 just set makes setupFromConfig return false.
        QVERIFY(!s.setupFromConfig(theConfig));
    }

    void history_data()
    {
        // Each row gives the history file's bytes, with a null array meaning no file, and the host
        // and port that readHistory should yield.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("port");
        QTest::newRow("no file") << QByteArray() << QString() << QString();
        QTest::newRow("last entry wins")
            << QByteArray("A: host1\nP: 6057\nA: host2\n") << text("host2") << text("6057");
        // "A:" with no value and "P:" with only blanks are skipped, so host1 stays and no port is
        // found.
        QTest::newRow("single item ignored")
            << QByteArray("A: host1\nA:\nP:  \n") << text("host1") << QString();
        QTest::newRow("lower-case kind, extra blanks")
            << QByteArray("  a:   hostX  extra\r\np: 7\nX: y\n") << text("hostX") << text("7");
    }
    void history()
    {
        QFETCH(QByteArray, file);
        // The "no file" row holds a null array, so nothing is written, and init has already
        // removed any earlier file.
        if (!file.isNull())
            QVERIFY(writeFile(HistoryFile, file));
        // Both start non-empty, so the rows expecting empty results show that readHistory empties
        // its outputs, even when no file exists.
        QString host = text("stale"), port = text("stale");
        Stars::readHistory(host, port);
        QTEST(host, "host");
        QTEST(port, "port");
    }

    void historyWrittenOnEdits()
    {
        Stars s;
        s.hostLE->setText(QStringLiteral("host1"));
        // Emitting editingFinished directly stands for the user leaving the field.
        emit s.hostLE->editingFinished();
        emit s.hostLE->editingFinished(); // the same host again: no second entry
        s.portLE->setText(QStringLiteral("6057"));
        emit s.portLE->editingFinished();
        s.hostLE->setText(QStringLiteral("host2"));
        emit s.hostLE->editingFinished();
        // The port is still 6057, the last port recorded, so no second P line follows.
        emit s.portLE->editingFinished();
        // Traced: host1 is written, the repeat is skipped, port 6057 is written, host2 is written,
        // and the unchanged port is skipped.
        QCOMPARE(readAll(HistoryFile), QByteArray("A: host1\nP: 6057\nA: host2\n"));

        // An empty host matches an empty record: nothing is written.
        QFile::remove(HistoryFile);
        s.hostLE->clear();
        emit s.hostLE->editingFinished();
        QVERIFY(!QFile::exists(HistoryFile));
    }

    void historyAppendFailsSilently()
    {
        // The history path becomes a directory, so opening it as a file fails.
        QVERIFY(QDir().mkdir(HistoryFile)); // a folder where the file should be
        // Must return without writing anything; readHistory then finds no host.
        Stars::appendHistory(QStringLiteral("A: x\n"));
        QString host, port;
        Stars::readHistory(host, port);
        QVERIFY(host.isEmpty());
        // Removes the directory so later tests can create the file, since init removes only files.
        QVERIFY(QDir().rmdir(HistoryFile));
    }

    void indicator_data()
    {
        // Each row gives the state number, the label text and style, the button text and style,
        // and whether a click asks to connect; otherwise it asks to disconnect.
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("labelStyle");
        QTest::addColumn<QString>("buttonText");
        QTest::addColumn<QString>("buttonStyle");
        QTest::addColumn<bool>("asksConnect");
        QTest::newRow("Disconnected") << 0 << "Disconnected"
                                      << "background-color: rgb(176, 192, 192);"
                                      << "Connect"
                                      << "background-color: rgb(96, 255, 181);" << true;
        QTest::newRow("Connecting") << 1 << "Connecting"
                                    << "background-color: rgb(255, 243, 162);"
                                    << "Connecting"
                                    << "background-color: rgb(240, 240, 240);" << false;
        QTest::newRow("Connected") << 2 << "Connected"
                                   << "background-color: rgb(211, 255, 241);"
                                   << "Disconnect"
                                   << "background-color: rgb(255, 255, 128);" << false;
    }
    void indicator()
    {
        QFETCH(int, state);
        QLabel label(QStringLiteral("before"));
        QPushButton button(QStringLiteral("before"));
        ConnectStat stat;
        QCOMPARE(stat.state(), ConnectState::Disconnected);
        // Attached after construction with texts of "before", so the checks below show that
        // setState restyles the attached widgets.
        stat.attach(&label, &button);
        stat.setState(state);
        QCOMPARE(int(stat.state()), state);
        QTEST(label.text(), "label");
        QTEST(label.styleSheet(), "labelStyle");
        QTEST(button.text(), "buttonText");
        QTEST(button.styleSheet(), "buttonStyle");

        // The spies start after setState, so only the click below is counted.
        QSignalSpy connects(&stat, &ConnectStat::askConnect);
        QSignalSpy disconnects(&stat, &ConnectStat::askDisconnect);
        button.click();
        QFETCH(bool, asksConnect);
        QCOMPARE(connects.count(), asksConnect ? 1 : 0);
        QCOMPARE(disconnects.count(), asksConnect ? 0 : 1);

        // Another value is only stored; the look stays.
        stat.setState(7);
        // An unlisted number is kept as it is.
        QCOMPARE(int(stat.state()), 7);
        QTEST(label.text(), "label");
    }

    void indicatorWithoutWidgets()
    {
        ConnectStat stat;
        // Setting the state with nothing attached must not fail.
        stat.setState(2); // nothing attached: nothing to style
        QLabel label;
        // With a null button, only the label is styled.
        stat.attach(&label, nullptr);
        stat.setState(1);
        QCOMPARE(label.text(), text("Connecting"));
        {
            // Destroyed at the end of this block while still attached.
            QPushButton gone;
            stat.attach(&label, &gone);
        }
        stat.setState(0); // a button destroyed since is skipped
        QCOMPARE(label.text(), text("Disconnected"));
    }

private:
    // config as read from a configuration file holding bytes.
    bool readConfig(const QByteArray& bytes, ConfigStore& config)
    {
        // The file is rewritten on every call, in the temporary directory that is also the working
        // directory.
        const QString path = dir.filePath(QStringLiteral("config.cfg"));
        return writeFile(path, bytes) && config.readFile(path);
    }

    // Removes itself and its contents when the test object is destroyed.
    QTemporaryDir dir;
};

// Expands to a main that creates the application object widget tests need and then runs every
// private slot.
QTEST_MAIN(TestStarsSettings)
#include "tst_starssettings.moc"
