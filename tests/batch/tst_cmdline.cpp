/*
 * Checks that CmdLine splits a script line into a command word and arguments, keeps the raw line,
 * and fills a text copy with blanks simplified. It marks blank, comment-only and command-less
 * lines as not valid. The data-driven parse slot compares every public field for each row. The
 * other slots check re-parsing through setLine, the argument accessors, and a copy through
 * QVariant.
 */
#include "cmdline.h"

#include <QTest>
#include <QVariant>

class TestCmdLine final : public QObject
{
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cmd");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("batchCmd");
        // The text stops at the first '#', so it keeps the blank before it. The arguments still
        // contain "#" and "first", so the words are split from the whole line, not from text.
        QTest::newRow("words after # are arguments")
            << "save_image a.png # first" << true << "save_image a.png "
            << "save_image"
            << QStringList { QStringLiteral("a.png"), QStringLiteral("#"), QStringLiteral("first") } << false;
        // A line whose first non-blank character is '#' is not valid and leaves text, cmd and args
        // empty.
        QTest::newRow("comment line")
            << "# comment" << false << QString() << QString() << QStringList {} << false;
        QTest::newRow("blank then comment")
            << "   # comment" << false << QString() << QString() << QStringList {} << false;
        // Blanks and tabs alone, or no text at all, give the same empty, invalid result as a
        // comment.
        QTest::newRow("blank line") << " \t " << false << QString() << QString() << QStringList {} << false;
        QTest::newRow("empty line") << QString() << false << QString() << QString() << QStringList {}
                                    << false;
        // Quotes group a path that holds a blank into one argument and are stripped from it, while
        // text keeps them.
        QTest::newRow("quoted path with blank")
            << "load_I1_files NEW \"C:/my data/a.tif\"" << true << "load_I1_files NEW \"C:/my data/a.tif\""
            << "load_I1_files" << QStringList { QStringLiteral("NEW"), QStringLiteral("C:/my data/a.tif") }
            << false;
        // The cut of text at '#' ignores quotes, so text ends inside the quoted name, while the
        // argument keeps the whole "a#1.png".
        QTest::newRow("quoted # stays in the argument")
            << "save_image \"a#1.png\"" << true << "save_image \"a"
            << "save_image" << QStringList { QStringLiteral("a#1.png") } << false;
        // This is the only row that expects isBatchCmd, for a command word that begins with ':'.
        QTest::newRow("keyword") << ":for i N 1 3" << true << ":for i N 1 3"
                                 << ":for"
                                 << QStringList { QStringLiteral("i"), QStringLiteral("N"),
                                        QStringLiteral("1"), QStringLiteral("3") }
                                 << true;
        // An empty quoted word yields no argument, so "x" becomes args[0] rather than args[1].
        QTest::newRow("empty quoted argument is dropped")
            << "cmd \"\" x" << true << "cmd \"\" x"
            << "cmd" << QStringList { QStringLiteral("x") } << false;
        // Leading, trailing and repeated blanks or tabs collapse to single blanks in text, as the
        // next row also shows for tabs between words.
        QTest::newRow("white space simplified") << "  quit \t " << true << "quit"
                                                << "quit" << QStringList {} << false;
        QTest::newRow("tab between arguments")
            << "a\tb  c" << true << "a b c"
            << "a" << QStringList { QStringLiteral("b"), QStringLiteral("c") } << false;
        // When the command word is an empty quote, nothing is left for cmd, so the line is not
        // valid even though text is filled.
        QTest::newRow("empty quoted command word")
            << "\"\" x" << false << "\"\" x" << QString() << QStringList {} << false;
    }
    void parse()
    {
        QFETCH(QString, line);
        QFETCH(bool, valid);
        QFETCH(QString, text);
        QFETCH(QString, cmd);
        QFETCH(QStringList, args);
        QFETCH(bool, batchCmd);
        const CmdLine c(line);
        QCOMPARE(c.line, line);
        QCOMPARE(c.valid, valid);
        QCOMPARE(c.text, text);
        QCOMPARE(c.cmd, cmd);
        QCOMPARE(c.args, args);
        QCOMPARE(c.isBatchCmd, batchCmd);
    }

    void reparseClearsEverything()
    {
        CmdLine c(QStringLiteral("save_image a.png"));
        QVERIFY(c.valid);
        // Re-parsing must reset the fields of the earlier parse. A stale cmd or args from
        // "save_image a.png" would fail the checks below.
        c.setLine(QStringLiteral("# nothing here"));
        QVERIFY(!c.valid);
        QVERIFY(c.cmd.isEmpty());
        QVERIFY(c.args.isEmpty());
        QCOMPARE(c.line, QStringLiteral("# nothing here"));
    }

    void argumentAccess()
    {
        // Two blanks and a quoted "1 2" give args {"0.5", "1 2"}. arg() answers an empty string
        // for every index outside 0..1, negatives included. joinedArgs joins with single blanks,
        // so the quoted blank can no longer be told apart.
        const CmdLine c(QStringLiteral("cbar_set_range 0.5  \"1 2\""));
        QCOMPARE(c.firstArg(), QStringLiteral("0.5"));
        QCOMPARE(c.arg(1), QStringLiteral("1 2"));
        QCOMPARE(c.arg(2), QString());
        QCOMPARE(c.arg(5), QString());
        QCOMPARE(c.arg(-1), QString());
        QCOMPARE(c.joinedArgs(), QStringLiteral("0.5 1 2"));
        QCOMPARE(CmdLine(QStringLiteral("quit")).firstArg(), QString());
        QCOMPARE(CmdLine(QStringLiteral("quit")).joinedArgs(), QString());
    }

    void defaultIsEmptyAndCopies()
    {
        const CmdLine empty;
        QVERIFY(!empty.valid);
        QVERIFY(empty.cmd.isEmpty());
        const CmdLine c(QStringLiteral("save_data out.txt"));
        // The round trip needs CmdLine to be copyable and default-constructible, and cmd, args and
        // valid must survive it.
        const QVariant v = QVariant::fromValue(c);
        const CmdLine back = v.value<CmdLine>();
        QCOMPARE(back.cmd, c.cmd);
        QCOMPARE(back.args, c.args);
        QCOMPARE(back.valid, c.valid);
    }
};

QTEST_APPLESS_MAIN(TestCmdLine)
#include "tst_cmdline.moc"
