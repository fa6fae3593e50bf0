// The argument kinds the executor reads batch arguments by: one table per kind, the C locale
// whatever the default locale is, and the arguments of a parsed line by position.

#include "cmdargs.h"
#include "cmdline.h"

#include <QLocale>
#include <QTest>

class TestCmdArgs final : public QObject
{
    Q_OBJECT

private slots:
    // Gives batchInt's value and batchFlag's result for each text. Only text reading exactly as 1
    // (1, 01, +1) is a true flag. Hex, exponents, decimal points, trailing letters and anything
    // outside the int range read as 0.
    void integers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("flag");
        const auto row
            = [](const char* t, int v, bool f) { QTest::newRow(t) << QString::fromLatin1(t) << v << f; };
        row("1", 1, true);
        row("01", 1, true);
        row("+1", 1, true);
        row("-1", -1, false);
        row("2", 2, false);
        row("true", 0, false);
        row("abc", 0, false);
        row("", 0, false);
        row("1.0", 0, false);
        row("1e0", 0, false);
        row("0x1", 0, false);
        row("1abc", 0, false);
        row("2147483647", 2147483647, false);
        // -2147483647 - 1 spells INT_MIN, since the literal 2147483648 does not fit in int.
        row("-2147483648", -2147483647 - 1, false);
        row("2147483648", 0, false);
        row("-2147483649", 0, false);
        row("4294967297", 0, false); // 2^32 + 1 must not wrap onto 1
        row("99999999999999999999", 0, false);
    }
    void integers()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QFETCH(bool, flag);
        QCOMPARE(batchInt(text), value);
        QCOMPARE(batchFlag(text), flag);
    }

    // Only a decimal point is accepted. A comma, non-numbers, NaN, infinities and values that
    // overflow double all read as 0.0.
    void doubles_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        const auto row = [](const char* t, double v) { QTest::newRow(t) << QString::fromLatin1(t) << v; };
        row("1.5", 1.5);
        row("-0.25", -0.25);
        row("+3", 3.0);
        row("1e3", 1000.0);
        row("8984.36", 8984.36);
        row("1,5", 0.0);
        row("abc", 0.0);
        row("", 0.0);
        row("nan", 0.0);
        row("NaN", 0.0);
        row("inf", 0.0);
        row("-inf", 0.0);
        row("1e999", 0.0);
        row("-1e999", 0.0);
    }
    void doubles()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(batchDouble(text), value);
        // A German default locale (decimal comma) changes nothing.
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const double german = batchDouble(text);
        // Restored before the comparison, so a failing row cannot leave the German default in
        // place for later rows.
        QLocale::setDefault(before);
        QCOMPARE(german, value);
    }

    // NEW in any case counts as new; anything else does, not even a word that begins with it.
    void newFlag_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isNew");
        for (const char* t : { "NEW", "new", "New", "nEw" })
            QTest::newRow(t) << QString::fromLatin1(t) << true;
        for (const char* t : { "", "ADD", "news", "1", "a.tif" })
            QTest::newRow(t) << QString::fromLatin1(t) << false;
    }
    void newFlag()
    {
        QFETCH(QString, text);
        QFETCH(bool, isNew);
        QCOMPARE(batchIsNew(text), isNew);
    }

    // By position: a missing argument is the empty text (0, false) and never an error.
    void argumentsByPosition()
    {
        // The command word is not an argument: index 0 is new, and the quoted file name stays one
        // argument without its quotes.
        const CmdLine line(QStringLiteral("cmd new 7 2.5 \"a b.tif\""));
        const CmdArgs a(line);
        QCOMPARE(a.count(), 4);
        QVERIFY(a.isNew(0));
        QCOMPARE(a.i(1), 7);
        QVERIFY(!a.b(1));
        QCOMPARE(a.d(2), 2.5);
        QCOMPARE(a.i(2), 0);
        QCOMPARE(a.f(3), QStringLiteral("a b.tif"));
        QCOMPARE(a.s(4), QString());
        QCOMPARE(a.i(4), 0);
        // Negative and past-the-end positions also give the empty text's value.
        QCOMPARE(a.d(-1), 0.0);
        QVERIFY(!a.b(9));
        QCOMPARE(a.from(1),
            (QStringList { QStringLiteral("7"), QStringLiteral("2.5"), QStringLiteral("a b.tif") }));
        // from at or past count gives an empty list.
        QVERIFY(a.from(4).isEmpty());
        QVERIFY(a.from(100).isEmpty());
    }
};

QTEST_APPLESS_MAIN(TestCmdArgs)
#include "tst_cmdargs.moc"
