// The spectrum block of the point at the cursor, its one-line STARS event, and how both reach a
// loopback STARS stand-in and a loopback TCP receiver; also the events that announce saves.

#include "client.h"
#include "spectrumblock.h"
#include "stars.h"
#include "starsstandin.h"
#include "tcpreceiver.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace
{
// A comment line and two data lines, each ending in a newline. The block must copy them verbatim
// between the header and "---". Its 3 newlines enter the line count checked in
// lineBreakInAFileName.
const QByteArray Data("# spectrum\n8979 0.1\n8980 0.2\n");

// i0Name stays unset, which the block prints as "--". The expected Bin W/H lines match the view
// widths 2 and 2.
SpectrumBlockHeader cursorHeader()
{
    SpectrumBlockHeader h;
    h.i1Name = QStringLiteral("d/a0001.tif");
    h.curX = 12;
    h.curY = 34;
    h.vHWidth = 2;
    h.vVWidth = 2;
    h.aHWidth = 3;
    h.aVWidth = 1;
    return h;
}

// Runs the event loop for up to 10 s until done holds; false on timeout.
bool waitFor(const std::function<bool()>& done)
{
    return QTest::qWaitFor(done, 10000);
}
} // namespace

class TestSpectrumBlock final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QVERIFY(QDir::setCurrent(dir.path()));
        keyFile = dir.filePath(QStringLiteral("nodeA.key"));
        QFile f(keyFile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("k0\nk1\nk2\n");
    }

    void block()
    {
        const QByteArray expected = "# I1      : d/a0001.tif\n"
                                    "# I0      : --\n"
                                    "# Point x : 12\n"
                                    "# Point y : 34\n"
                                    "# Bin W   : 2\n"
                                    "# Bin H   : 2\n"
                                    "# View Bin W      : 2\n"
                                    "# View Bin H      : 2\n"
                                    "# Analyze Bin W   : 3\n"
                                    "# Analyze Bin H   : 1\n"
            + Data + "---\n";
        QCOMPARE(spectrumBlock(cursorHeader(), Data), expected);

        // The expected prefix and ending show every newline, the last one included, turning into
        // '|' behind "SendXafsData ".
        const QString event = spectrumEventText(expected);
        QVERIFY(!event.contains(QLatin1Char('\n')));
        QVERIFY(event.startsWith(QLatin1String("SendXafsData # I1      : d/a0001.tif|# I0      : --|")));
        QVERIFY(event.endsWith(QLatin1String("8980 0.2|---|")));
    }

    void nothingLoaded()
    {
        // With a default header and no data, names print as "--" and numbers as 0, and the "---"
        // line still ends the block.
        const QByteArray b = spectrumBlock(SpectrumBlockHeader(), QByteArray());
        QVERIFY(b.startsWith("# I1      : --\n# I0      : --\n# Point x : 0\n"));
        QVERIFY(b.endsWith("# Analyze Bin H   : 0\n---\n"));
    }

    void lineBreakInAFileName()
    {
        SpectrumBlockHeader h = cursorHeader();
        h.i0Name = QStringLiteral("d/b\r\n# Point x : 99\nc.tif");
        const QByteArray b = spectrumBlock(h, Data);
        // 10 header lines + 3 data lines + "---" = 14 newlines. The embedded "\r\n" and "\n"
        // become blanks, so the forged "# Point x" stays inside the I0 line.
        QCOMPARE(b.count('\n'), 10 + Data.count('\n') + 1);
        QVERIFY(b.contains("# I0      : d/b  # Point x : 99 c.tif\n"));
    }

    void sending_data()
    {
        QTest::addColumn<bool>("useStars");
        QTest::addColumn<bool>("useTcp");
        QTest::newRow("both") << true << true;
        QTest::newRow("STARS only") << true << false;
        QTest::newRow("TCP only") << false << true;
        QTest::newRow("neither") << false << false;
    }
    void sending()
    {
        QFETCH(bool, useStars);
        QFETCH(bool, useTcp);
        StarsStandin server;
        server.addNode(
            QStringLiteral("nodeA"), { QStringLiteral("k0"), QStringLiteral("k1"), QStringLiteral("k2") });
        QVERIFY(server.listen());
        TcpReceiver receiver;
        QVERIFY(receiver.listen());
        Stars stars;
        QVERIFY(logIn(stars, server));
        Client client;
        client.ip = QStringLiteral("127.0.0.1");
        client.port = receiver.port();
        client.useTcp = useTcp;

        SpectrumBlockHeader h = cursorHeader();
        h.i0Name = QStringLiteral("d/b\nc.tif"); // must stay one STARS line
        const QByteArray block = spectrumBlock(h, Data);
        sendSpectrumBlock(stars, useStars, client, block);
        // A marker event after the block: once it arrives, everything before it has.
        announceSaved(stars, QStringLiteral("Marker"), QStringLiteral("m"));
        QVERIFY(waitFor([&] { return server.lines.size() >= (useStars ? 2 : 1); }));
        if (useTcp)
            QVERIFY(waitFor([&] {
                // Data arrives in pieces, so this waits until at least the whole block's size has
                // come in.
                return receiver.connections() == 1 && receiver.received.first().size() >= block.size();
            }));
        else
            QTest::qWait(100);

        QCOMPARE(server.lines.size(), useStars ? 2 : 1);
        QCOMPARE(server.lines.last(), QStringLiteral("nodeA>System _Marker m"));
        if (useStars) {
            const QString line = server.lines.first();
            QVERIFY2(line.startsWith(QLatin1String("nodeA>System _SendXafsData # I1      : d/a0001.tif|")),
                qPrintable(line));
            QVERIFY(line.endsWith(QLatin1String("|---|")));
        }
        QCOMPARE(receiver.connections(), useTcp ? 1 : 0);
        if (useTcp) {
            // Unlike the STARS event, the TCP copy keeps the block byte for byte, newlines
            // included.
            QCOMPARE(receiver.received.first(), block);
            QVERIFY(receiver.received.first().endsWith("\n---\n"));
        }
    }

    void savedNameWithLineBreaksIsOneLine()
    {
        StarsStandin server;
        server.addNode(
            QStringLiteral("nodeA"), { QStringLiteral("k0"), QStringLiteral("k1"), QStringLiteral("k2") });
        QVERIFY(server.listen());
        Stars stars;
        QVERIFY(logIn(stars, server));
        announceSaved(
            stars, QStringLiteral("SavedImage"), QStringLiteral("/d/x\r\nnodeA>System _Forged 1\n.png"));
        announceSaved(stars, QStringLiteral("Marker"), QStringLiteral("m"));
        QVERIFY(waitFor([&] { return server.lines.size() >= 2; }));
        // The pause lets a third line, such as a split-off forged event, arrive before the exact
        // comparison.
        QTest::qWait(50);
        QCOMPARE(server.lines,
            (QStringList { QStringLiteral("nodeA>System _SavedImage /d/x  nodeA>System _Forged 1 .png"),
                QStringLiteral("nodeA>System _Marker m") }));
    }

private:
    bool logIn(Stars& s, StarsStandin& server)
    {
        s.nameOnStarsLE->setText(QStringLiteral("nodeA"));
        s.keyFileLE->setText(keyFile);
        s.hostLE->setText(QStringLiteral("127.0.0.1"));
        s.portLE->setText(QString::number(server.port()));
        s.connectToStars();
        return waitFor([&] { return s.isConnected() && !server.loggedInNode.isEmpty(); });
    }

    QTemporaryDir dir;
    QString keyFile;
};

QTEST_MAIN(TestSpectrumBlock)
#include "tst_spectrumblock.moc"
