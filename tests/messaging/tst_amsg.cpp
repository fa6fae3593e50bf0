/*
 * Tests the STARS line record and its helpers without an application object. AMsg parsing covers
 * the header, the body, the type from the word's prefix, parameters with quotes, and the reset of
 * a reused record. Other checks cover the single debug note for long lines of stray quotes, the
 * command table's case-sensitive lookup and duplicate handling, the key index, and the line and
 * port helpers.
 */
#include "amsg.h"
#include "starsline.h"

#include "../debuglog.h"

#include <QTest>

#include <climits>
#include <initializer_list>

namespace
{
// Builds a QStringList from UTF-8 literals for the params column.
QStringList texts(std::initializer_list<const char*> items)
{
    QStringList out;
    for (const char* item : items)
        out << QString::fromUtf8(item);
    return out;
}

} // namespace

class TestAMsg final : public QObject
{
    Q_OBJECT

private slots:
    // Some checks read debug lines.
    void initTestCase() { TestLog::enableApplicationDebug(); }

    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QStringList>("params");
        QTest::addColumn<QString>("fromFull");
        QTest::addColumn<QString>("toFull");

        // The type column holds ints, so the enum values are cast once here.
        const int ans = int(AMsgType::Ans), event = int(AMsgType::Event), ask = int(AMsgType::Ask);
        const int notParsed = int(AMsgType::NotParsed);
        // A bare word is an ask, "@" marks an answer and "_" an event. The prefix is stripped from
        // the word, and fromFull and toFull keep any sub-node.
        QTest::newRow("command") << "System>nodeA Hello\r\n"
                                 << true << ask << "Hello" << QStringList() << "System"
                                 << "nodeA";
        QTest::newRow("answer to a sub-node") << "System>nodeA.cam @GetValue 12.5\n"
                                              << true << ans << "GetValue" << texts({ "12.5" }) << "System"
                                              << "nodeA.cam";
        QTest::newRow("event with a quoted parameter") << "System>nodeA _Changed \"a b\" c" << true << event
                                                       << "Changed" << texts({ "a b", "c" }) << "System"
                                                       << "nodeA";
        // With no blank after the header there is no body, so the line is not valid and every
        // field stays empty.
        QTest::newRow("empty body") << "System>nodeA" << false << notParsed << "" << QStringList() << ""
                                    << "";
        QTest::newRow("no > in the header")
            << "SystemnodeA Hello" << false << notParsed << "" << QStringList() << ""
            << "";
        // The blank after the word starts one parameter, which is empty.
        QTest::newRow("trailing blank gives an empty parameter")
            << "System>nodeA Hello " << true << ask << "Hello" << texts({ "" }) << "System"
            << "nodeA";
        QTest::newRow("sub-nodes on both sides")
            << "a.b>c.d.e Do 1 2" << true << ask << "Do" << texts({ "1", "2" }) << "a.b"
            << "c.d.e";
        // The header splits at its first '>', so the receiver keeps any later one.
        QTest::newRow("receiver holding >") << "a>b>c _X" << true << event << "X" << QStringList() << "a"
                                            << "b>c";
    }
    void parse()
    {
        QFETCH(QString, text);
        // The caller's string is kept, because parse is expected to strip CR and LF from the text
        // it is given.
        const QString original = text;
        AMsg m;
        const bool parsed = m.parse(text);
        QTEST(parsed, "valid");
        QCOMPARE(m.valid, parsed);
        QTEST(int(m.type), "type");
        QTEST(m.word, "word");
        QTEST(m.params, "params");
        QTEST(m.fromFull, "fromFull");
        QTEST(m.toFull, "toFull");
        // CR and LF leave the record and the caller's string alike.
        QString stripped = original;
        stripped.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        QCOMPARE(text, stripped);
        QCOMPARE(m.line, stripped);
        // firstParam is the empty string when there are no parameters, as params.value(0) is.
        QCOMPARE(m.firstParam, m.params.value(0));
    }

    void parseFields()
    {
        QString text = QStringLiteral("System.cli>nodeA.cam @GetValue  12.5 x\n");
        AMsg m;
        QVERIFY(m.parse(text));
        QCOMPARE(m.header, QStringLiteral("System.cli>nodeA.cam"));
        // body starts at the blank after the header and keeps every blank. paramText is what
        // follows the word, double blank included.
        QCOMPARE(m.body, QStringLiteral(" @GetValue  12.5 x"));
        QCOMPARE(m.from, QStringLiteral("System.cli"));
        QCOMPARE(m.to, QStringLiteral("nodeA.cam"));
        QCOMPARE(m.fromNode, QStringLiteral("System"));
        QCOMPARE(m.fromSub, QStringLiteral("cli"));
        QCOMPARE(m.toNode, QStringLiteral("nodeA"));
        QCOMPARE(m.toSub, QStringLiteral("cam"));
        QCOMPARE(m.paramText, QStringLiteral("  12.5 x"));

        // A record parsed again keeps nothing of the earlier line.
        QString second = QStringLiteral("x>y");
        // "x>y" has no body, so parse fails. The next check shows that every field from the
        // earlier line was cleared.
        QVERIFY(!m.parse(second));
        QVERIFY(m.word.isEmpty() && m.params.isEmpty() && m.from.isEmpty() && m.toSub.isEmpty());

        const AMsg fresh;
        QVERIFY(!fresh.valid);
        QCOMPARE(fresh.type, AMsgType::NotParsed);
    }

    // A long line of items ending in a quote, header and word included: every parameter kept,
    // and one short debug line for the line.
    void longLine()
    {
        constexpr int Count = 12000;
        // The receiver and the word each end in a stray quote, so the line holds Count + 2 items
        // that end in a quote without starting with one.
        QString text = QStringLiteral("Plomvexard>Foo\" Bar\"");
        QStringList params;
        for (int i = 0; i < Count; ++i) {
            text += QStringLiteral(" a\"");
            params << QStringLiteral("a\"");
        }
        // The trailing blank adds one empty parameter, so params has Count + 1 entries.
        text += QLatin1Char(' ');
        params << QString();
        const QString line = text;
        AMsg m;
        bool parsed;
        QStringList notes, others;
        {
            const TestLog::Capture capture;
            parsed = m.parse(text);
            notes = capture.messages(QtDebugMsg);
            others = capture.messages();
        }
        QVERIFY(parsed);
        QCOMPARE(m.to, QStringLiteral("Foo\""));
        QCOMPARE(m.word, QStringLiteral("Bar\""));
        QCOMPARE(m.params, params);
        // others equals notes only when every captured message was a debug message.
        QCOMPARE(others, notes);
        // The note quotes at most the first 200 characters of the line and gives the count 12002.
        QCOMPARE(notes,
            QStringList {
                QStringLiteral("In a line [%1...] %2 items are started from not quote but ended by quote")
                    .arg(line.left(200))
                    .arg(Count + 2) });
    }

    // A peer's line of a megabyte, every item an unmatched quote: with debug output on, as when
    // the application runs, parsing it writes one short line.
    void longLineLogsLessThanTheLine()
    {
        // 340000 items of three bytes each, then ` "open` and a line feed, make a line of over a
        // megabyte. The last item opens with a quote, so it parses to "open", which is parameter
        // 340001.
        QString text = QStringLiteral("Plomvexard>Foo Bar") + QStringLiteral(" a\"").repeated(340000)
            + QStringLiteral(" \"open\n");
        const qsizetype lineBytes = text.toUtf8().size();
        const TestLog::Count count;
        AMsg m;
        QVERIFY(m.parse(text));
        QCOMPARE(count.messages(), 1);
        QVERIFY2(count.bytes() < 1000, qPrintable(QString::number(count.bytes())));
        QVERIFY(count.bytes() < lineBytes);
        QCOMPARE(m.params.size(), 340001);
        QCOMPARE(m.params.last(), QStringLiteral("open"));
    }

    void commandTable()
    {
        StarsCmdTable t;
        t.add(0, QStringLiteral("Hello"), QStringLiteral("Answer greeting message"));
        t.add(1, QStringLiteral("Help"), QStringLiteral("Show help message"));
        t.add(2, QStringLiteral("IsBusy"), QStringLiteral("Answer if Dornix is busy"));
        QCOMPARE(t.names(), QStringLiteral("Hello Help IsBusy"));
        QCOMPARE(t.id(QStringLiteral("Help")), 1);
        QCOMPARE(t.id(QStringLiteral("hello")), StarsCmdTable::NotFound);
        QCOMPARE(StarsCmdTable::NotFound, 4);
        QCOMPARE(t.help(QStringLiteral("IsBusy")), QStringLiteral("Answer if Dornix is busy"));
        QVERIFY(t.help(QStringLiteral("isbusy")).isEmpty());

        // ignoreMessage fails the test if the debug line is not written. The first add repeats an
        // id, the second a name, and neither replaces an entry: there are still 3 commands and
        // Help's text is unchanged.
        QTest::ignoreMessage(QtDebugMsg, "Duplicated id 1 Other");
        t.add(1, QStringLiteral("Other"), QStringLiteral("x"));
        QTest::ignoreMessage(QtDebugMsg, "Duplicated msg 7 Help");
        t.add(7, QStringLiteral("Help"), QStringLiteral("x"));
        QCOMPARE(t.commands().size(), 3);
        QCOMPARE(t.help(QStringLiteral("Help")), QStringLiteral("Show help message"));

        // Prefixed and empty names are not listed.
        t.add(5, QStringLiteral("@Answer"), QString());
        t.add(6, QStringLiteral("_Event"), QString());
        t.add(8, QString(), QString());
        t.add(9, QStringLiteral("hello"), QString());
        QCOMPARE(t.names(), QStringLiteral("Hello Help IsBusy hello"));
    }

    void keyIndex_data()
    {
        QTest::addColumn<QString>("firstLine");
        QTest::addColumn<int>("keyCount");
        QTest::addColumn<int>("index");
        // INT_MIN: -2147483648 % 5 = -3, plus 5 gives 2. INT_MAX: 2147483647 % 5 = 2. "-7" with
        // one key gives 0, and zero keys give 0.
        QTest::newRow("17 of five") << "17\n" << 5 << 2;
        QTest::newRow("blanks around") << "  17 \r\n" << 5 << 2;
        QTest::newRow("minus one") << "-1" << 5 << 4;
        QTest::newRow("INT_MIN") << QString::number(INT_MIN) << 5 << 2;
        QTest::newRow("INT_MAX") << QString::number(INT_MAX) << 5 << 2;
        QTest::newRow("not a number") << "abc" << 5 << 0;
        QTest::newRow("beyond 32 bits") << "99999999999" << 5 << 0;
        QTest::newRow("one key") << "-7" << 1 << 0;
        QTest::newRow("no keys") << "3" << 0 << 0;
    }
    void keyIndex()
    {
        QFETCH(QString, firstLine);
        QFETCH(int, keyCount);
        QTEST(starsKeyIndex(firstLine, keyCount), "index");
    }

    void linesAndPorts()
    {
        // Each CR or LF becomes one blank, so "\r\n" turns into two.
        QCOMPARE(singleLine(QStringLiteral("a\r\nb\nc\rd")), QStringLiteral("a  b c d"));
        QCOMPARE(portFromText(QStringLiteral("6057")), 6057);
        QCOMPARE(portFromText(QStringLiteral("port")), 0);
        // Only 1 through 65535 count as ports.
        for (int p : { 0, -1, 65536, 70000 })
            QVERIFY2(!isPortNumber(p), qPrintable(QString::number(p)));
        QVERIFY(isPortNumber(1) && isPortNumber(65535));
    }
};

QTEST_APPLESS_MAIN(TestAMsg)
#include "tst_amsg.moc"
