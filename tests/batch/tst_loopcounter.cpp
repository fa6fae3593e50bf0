/*
 * Checks LoopCounter, which holds one loop's arguments (name, token, start, end, optional step)
 * and steps its current value as text. It also checks substituteArg, which rewrites an argument by
 * replacing each loop's token with the loop's current value, then each BatchVariables key with its
 * value. valuesOf drives a loop as the interpreter does: the body uses current, then
 * next(nextLine) returns forLine to repeat or nextLine to leave. The rows fix the counting
 * direction, step handling, zero padding taken from start, behaviour near the int limits, and the
 * bound on replacements that bring back their own token.
 */
#include "batchvariables.h"
#include "loopcounter.h"

#include <QTest>

#include <climits>

namespace
{
// Every value a loop takes, the first included, as the interpreter would see them: the body
// runs for current, then next() decides. Stops after limit values.
QStringList valuesOf(LoopCounter loop, int limit = 100)
{
    // The start value counts as one pass before next() is first asked.
    QStringList values { loop.current };
    const int forLine = loop.forLine;
    // Any line other than forLine works here; it only tells leaving apart from repeating.
    const int nextLine = forLine + 2;
    // The limit keeps a loop that never ends from hanging the test.
    while (values.size() < limit && loop.next(nextLine) == forLine)
        values << loop.current;
    return values;
}

QString s(const char* text)
{
    return QString::fromUtf8(text);
}
} // namespace

class TestLoopCounter final : public QObject
{
    Q_OBJECT

private slots:
    void creation()
    {
        // The step stays empty when not given, and current begins as the start text.
        const LoopCounter loop(4, s("i N 1 3"));
        QCOMPARE(loop.forLine, 4);
        QCOMPARE(loop.name, s("i"));
        QCOMPARE(loop.token, s("N"));
        QCOMPARE(loop.start, s("1"));
        QCOMPARE(loop.end, s("3"));
        QCOMPARE(loop.step, QString());
        QCOMPARE(loop.current, s("1"));

        // The arguments are joined with blanks and read again, so a quoted one splits.
        const LoopCounter split(0, s("a b c d e f"));
        QCOMPARE(split.step, s("e"));
        const LoopCounter none(0, QString());
        QVERIFY(none.name.isEmpty() && none.token.isEmpty() && none.current.isEmpty());
    }

    void nextReturnsWhereToContinue()
    {
        LoopCounter loop(2, s("i N 1 2"));
        // next() returns forLine (2) while another value remains and moves current on. Once the
        // end is passed, it returns the given line (7) and leaves current at the last value, 2.
        QCOMPARE(loop.next(7), 2);
        QCOMPARE(loop.current, s("2"));
        QCOMPARE(loop.next(7), 7);
        QCOMPARE(loop.current, s("2"));
    }

    void values_data()
    {
        QTest::addColumn<QString>("args");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("up") << s("i N 1 3") << QStringList { s("1"), s("2"), s("3") };
        QTest::newRow("down") << s("i N 3 1") << QStringList { s("3"), s("2"), s("1") };
        QTest::newRow("start equals end") << s("i N 5 5") << QStringList { s("5") };
        // From 1 by 2 the values are 1 and 3. The next one, 5, passes 4, so the end need not be
        // hit exactly.
        QTest::newRow("step 2") << s("i N 1 4 2") << QStringList { s("1"), s("3") };
        // A step of 0, or a step that is not a number, counts by 1, so the loop still advances.
        QTest::newRow("step 0 counts 1") << s("i N 1 3 0") << QStringList { s("1"), s("2"), s("3") };
        QTest::newRow("step not a number counts 1")
            << s("i N 1 3 x") << QStringList { s("1"), s("2"), s("3") };
        // The first value is the start text as given, "a". It counts as 0, so the next values are
        // 1 and 2.
        QTest::newRow("start not a number counts 0")
            << s("i N a 2") << QStringList { s("a"), s("1"), s("2") };
        // A missing end counts as 0, so start 2 counts down: 2, 1, 0.
        QTest::newRow("missing end counts 0") << s("i N 2") << QStringList { s("2"), s("1"), s("0") };
        // With no start and no end, current is empty and both count as 0, so the loop makes one
        // pass.
        QTest::newRow("missing start and end") << s("i N") << QStringList { QString() };
        // Values are zero-padded to the length of the start text, 3 here, in both directions.
        QTest::newRow("leading zeros up")
            << s("i N 001 012")
            << QStringList { s("001"), s("002"), s("003"), s("004"), s("005"), s("006"), s("007"), s("008"),
                   s("009"), s("010"), s("011"), s("012") };
        QTest::newRow("leading zeros down")
            << s("i N 010 007") << QStringList { s("010"), s("009"), s("008"), s("007") };
        // "08" sets a width of 2, so 10, 11 and 12 need no padding.
        QTest::newRow("zeros only up to start's length")
            << s("i N 08 12 1") << QStringList { s("08"), s("09"), s("10"), s("11"), s("12") };
        // A negative step counts by its size, so these loops end instead of running forever.
        QTest::newRow("negative step down") << s("i N 3 1 -1") << QStringList { s("3"), s("2"), s("1") };
        // A step of -2 counts by 2 toward the end: 1, 3, 5.
        QTest::newRow("negative step up") << s("i N 1 5 -2") << QStringList { s("1"), s("3"), s("5") };
        QTest::newRow("negative step, start equals end") << s("i N 4 4 -1") << QStringList { s("4") };
        // Near the ends of the int range the counter never overflows and the loop still ends.
        QTest::newRow("up to INT_MAX")
            << s("i N 2147483645 2147483647 2") << QStringList { s("2147483645"), s("2147483647") };
        // 2146483646 + 2147483647 would pass INT_MAX. The loop makes its one pass and ends instead
        // of wrapping to a negative value.
        QTest::newRow("step beyond INT_MAX")
            << s("i N 2147483646 2147483647 2147483647") << QStringList { s("2147483646") };
        QTest::newRow("down to INT_MIN")
            << s("i N -2147483646 -2147483648 2") << QStringList { s("-2147483646"), s("-2147483648") };
        // INT_MIN has no positive int of the same size, yet the loop still counts by 2147483648
        // and reaches -2147483648 in one step.
        QTest::newRow("step INT_MIN counts by its size")
            << s("i N 0 -2147483648 -2147483648") << QStringList { s("0"), s("-2147483648") };
        // 2147483648 does not fit an int, so the end counts as 0 and the loop counts down from 1.
        QTest::newRow("out of range texts count 0")
            << s("i N 1 2147483648") << QStringList { s("1"), s("0") };
    }
    void values()
    {
        QFETCH(QString, args);
        QFETCH(QStringList, values);
        QCOMPARE(valuesOf(LoopCounter(0, args)), values);
    }

    void numberText_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("text");
        // numberText pads n with zeros to the start text's length and keeps every digit of a
        // longer number, as "1000" shows.
        QTest::newRow("001, 2") << s("001") << 2 << s("002");
        QTest::newRow("001, 10") << s("001") << 10 << s("010");
        QTest::newRow("001, 100") << s("001") << 100 << s("100");
        QTest::newRow("001, 1000") << s("001") << 1000 << s("1000");
        QTest::newRow("1, 5") << s("1") << 5 << s("5");
        QTest::newRow("0, 5") << s("0") << 5 << s("5");
        QTest::newRow("negative") << s("5") << -3 << s("-3");
    }
    void numberText()
    {
        QFETCH(QString, start);
        QFETCH(int, n);
        QFETCH(QString, text);
        LoopCounter loop;
        loop.start = start;
        QCOMPARE(loop.numberText(n), text);
    }

    void variablesKeepTheirPlace()
    {
        BatchVariables v;
        v.set(s("$DataRoot$"), s("/data"));
        v.set(s("$A$"), s("x"));
        v.set(s("$B$"), s("y"));
        // Setting a key again replaces its value where it stands. The order stays that of first
        // insertion.
        v.set(s("$A$"), s("z"));
        QCOMPARE(v.keys(), (QStringList { s("$DataRoot$"), s("$A$"), s("$B$") }));
        QCOMPARE(v.values(), (QStringList { s("/data"), s("z"), s("y") }));
        // Keys are case-sensitive, and the second argument is returned when the key is absent.
        QCOMPARE(v.value(s("$a$"), s("none")), s("none"));
        QCOMPARE(variableKey(s("A")), s("$A$"));
    }

    // Each row: the loops (name token start, current = start), the variables in order
    // (name=value) and an argument with its result.
    void substitution_data()
    {
        QTest::addColumn<QStringList>("loops");
        QTest::addColumn<QStringList>("lets");
        QTest::addColumn<QString>("arg");
        QTest::addColumn<QString>("result");
        const QStringList noLoops;
        const QStringList noLets;
        QTest::newRow("token inside a word")
            << QStringList { s("i N 1 3") } << noLets << s("NEW") << s("1EW");
        QTest::newRow("every occurrence")
            << QStringList { s("i N 1 3") } << noLets << s("N_N.tif") << s("1_1.tif");
        QTest::newRow("case-sensitive") << QStringList { s("i N 1 3") } << noLets << s("new") << s("new");
        QTest::newRow("loops in order, later sees earlier's value")
            << QStringList { s("a A B 3"), s("b B 7 9") } << noLets << s("A") << s("7");
        QTest::newRow("variable") << noLoops << QStringList { s("A=x") } << s("$A$/f") << s("x/f");
        // Variables are replaced after the loops, so a token that arrives inside a variable's
        // value stays.
        QTest::newRow("loop token in a variable's value is kept")
            << QStringList { s("i N 1 3") } << QStringList { s("A=N") } << s("$A$") << s("N");
        QTest::newRow("earlier variable not replaced again")
            << noLoops << QStringList { s("DataRoot=/d"), s("A=$DataRoot$/x") } << s("$A$")
            << s("$DataRoot$/x");
        // Variables apply in insertion order. A value naming a later key is replaced again, while
        // one naming an earlier key (previous rows) is not.
        QTest::newRow("later variable replaced")
            << noLoops << QStringList { s("A=$B$"), s("B=x") } << s("$A$") << s("x");
        QTest::newRow("let B then A")
            << noLoops << QStringList { s("B=x"), s("A=$B$") } << s("$A$") << s("$B$");
        // A loop given only a name has an empty token, which would match everywhere, so it is
        // skipped.
        QTest::newRow("empty token never substituted")
            << QStringList { s("i") } << noLets << s("abc") << s("abc");
        // An empty value replaces each occurrence with nothing: "a$A$b" becomes "ab".
        QTest::newRow("empty value removes the key")
            << noLoops << QStringList { s("A=") } << s("a$A$b") << s("ab");
    }
    void substitution()
    {
        QFETCH(QStringList, loops);
        QFETCH(QStringList, lets);
        QFETCH(QString, arg);
        QFETCH(QString, result);
        QList<LoopCounter> loopList;
        for (const QString& l : loops)
            loopList << LoopCounter(0, l);
        BatchVariables variables;
        for (const QString& l : lets)
            variables.set(variableKey(l.section(QLatin1Char('='), 0, 0)), l.section(QLatin1Char('='), 1));
        substituteArg(arg, loopList, variables);
        QCOMPARE(arg, result);
    }

    // Replacements that bring their own token back stop instead of running forever.
    void selfReplacingSubstitutionEnds()
    {
        BatchVariables none;
        // Token "1" with current "1" replaces a text with itself. This must stop rather than
        // rescan forever, and it leaves the text unchanged.
        QString one = s("a1b");
        substituteArg(one, { LoopCounter(0, s("i 1 1 3")) }, none);
        QCOMPARE(one, s("a1b"));

        BatchVariables self;
        // Each replacement of "$A$" brings the token back in "x$A$", so the text grows. It stops
        // once past maxSubstitutedLength, overshooting by at most the 4 characters of one value.
        self.set(s("$A$"), s("x$A$"));
        QString grown = s("$A$");
        substituteArg(grown, {}, self);
        QVERIFY(grown.endsWith(s("$A$")));
        QVERIFY(grown.size() <= maxSubstitutedLength + 4);

        QString even = s("aab");
        // Token "ab" with current "bbaa" turns "aab" into "abbaab", which again holds "ab". The
        // growth is bounded the same way, by one value past the cap.
        LoopCounter ab(0, s("e ab bbaa"));
        substituteArg(even, { ab }, none);
        QVERIFY(even.size() <= maxSubstitutedLength + ab.current.size());

        // A bounded token does not keep the variables from being replaced.
        BatchVariables after;
        after.set(s("$B$"), s("y"));
        QString mixed = s("1$B$");
        substituteArg(mixed, { LoopCounter(0, s("i 1 1 3")) }, after);
        QCOMPARE(mixed, s("1y"));
    }
};

QTEST_APPLESS_MAIN(TestLoopCounter)
#include "tst_loopcounter.moc"
