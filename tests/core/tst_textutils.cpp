/*
 * Tests the text helpers. Most of the file checks the item tokeniser (nextItem, itemsAfter,
 * allItems and ItemReader), comparing it with a plain reference step on fixed and seeded random
 * lines. The reference covers the items, the rest left after each item, and the debug notes about
 * unmatched quotes, which a message handler collects while a NoteCollector lives. Every step of
 * nextItem gives its own note, while reading a whole text gives a single combined note. The rest
 * of the file checks comments, continuations, number tests, number formatting, padding, CSV fields
 * and quoting, file names, and background colours in style sheets.
 */
#include "textutils.h"

#include "../debuglog.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace
{
// Note templates whose %1 is the quoted part of the line.
const QString Unclosed = QStringLiteral("In a line [%1] item is started from quote but not ended by quote");
const QString EndsInQuote
    = QStringLiteral("In a line [%1] item is started from not quote but ended by quote");

// One step of item reading done the plain way, on a copy of the rest of the line: the item,
// the rest after it and the debug line a single step gives (the rest quoted whole, as for
// short lines).
struct Step {
    // The item read; empty when the text holds only blanks.
    QString item;
    // The text after the item, with leading blanks kept.
    QString rest;
    // The note this step writes, or empty when it writes none.
    QString note;
    // Set when a quote opens the item and no later quote closes it.
    bool unclosed = false;
    bool endsInQuote = false;
};

// Skips leading white space and reads one item. A leading quote runs to the next quote: the item
// is what lies between, and the rest starts right after the closing quote. With no closing quote,
// the item is everything after the opening quote, trailing blanks included. Any other item runs to
// the next white space, and it is noted when it ends in a quote. For example, "ab\" cd" gives item
// ab", rest " cd" and an EndsInQuote note quoting the whole text.
Step referenceStep(const QString& text)
{
    qsizetype c = 0;
    while (c < text.size() && text.at(c).isSpace())
        ++c;
    // Only blanks are left: an empty item and an empty rest, which end the read loop in
    // differences.
    if (c == text.size())
        return {};
    if (text.at(c) == QLatin1Char('"')) {
        const qsizetype d = text.indexOf(QLatin1Char('"'), c + 1);
        if (d < 0)
            return { text.mid(c + 1), QString(), Unclosed.arg(text), true, false };
        return { text.mid(c + 1, d - c - 1), text.mid(d + 1), QString() };
    }
    qsizetype w = c;
    while (w < text.size() && !text.at(w).isSpace())
        ++w;
    const QString item = text.mid(c, w - c);
    const bool ends = item.endsWith(QLatin1Char('"'));
    return { item, text.mid(w), ends ? EndsInQuote.arg(text) : QString(), false, ends };
}

// The one debug line of a whole short text read item by item, from how many items ended in a
// quote and whether one was left unclosed.
QString wholeTextNote(const QString& text, int endsInQuote, bool unclosed)
{
    // One ending item gives the singular phrase and more give a count. An unclosed item adds its
    // own phrase after "; ". For example, two ending items plus an unclosed one give "In a line
    // [t] 2 items are started from not quote but ended by quote; item is started from quote but
    // not ended by quote".
    QStringList said;
    if (endsInQuote == 1)
        said << QStringLiteral("item is started from not quote but ended by quote");
    if (endsInQuote > 1)
        said << QStringLiteral("%1 items are started from not quote but ended by quote").arg(endsInQuote);
    if (unclosed)
        said << QStringLiteral("item is started from quote but not ended by quote");
    return said.isEmpty() ? QString() : QStringLiteral("In a line [%1] %2").arg(text, said.join("; "));
}

// The tokeniser's debug lines, in order.
QStringList notes;
// Keeps only debug messages of the tokeniser's category, so other output does not disturb the
// comparisons.
void collectNotes(QtMsgType type, const QMessageLogContext& context, const QString& msg)
{
    if (type == QtDebugMsg && qstrcmp(context.category, "plomvexard.core") == 0)
        notes << msg;
}

// Collects the notes written while it lives.
struct NoteCollector final {
    NoteCollector()
    {
        // Turns debug output on and clears old notes before the handler goes in, so only notes
        // written from here on count.
        TestLog::enableApplicationDebug();
        notes.clear();
        previous = qInstallMessageHandler(collectNotes);
    }
    // Puts the previous handler back, so collection ends with the collector's life.
    ~NoteCollector() { qInstallMessageHandler(previous); }
    QtMessageHandler previous = nullptr;
};

// Where the readers part from the reference on line (every step of nextItem, the item lists
// after prefixes of up to three characters, and the notes: one per step, one per whole text),
// empty when nowhere.
QString differences(const QString& line)
{
    // The collector stays installed for every check in this function.
    const NoteCollector collector;
    // skip runs up to three but never past the line, so a two-character line tries 0, 1 and 2; the
    // last leaves nothing to read.
    for (qsizetype skip = 0; skip <= std::min<qsizetype>(3, line.size()); ++skip) {
        QStringList expected, expectedNotes, got;
        int endsInQuote = 0;
        bool unclosed = false;
        QString rest = line.mid(skip);
        // Each reference step shortens the rest, and a blanks-only rest gives an empty item with
        // an empty rest. That is how a trailing blank becomes a final empty item.
        while (!rest.isEmpty()) {
            const Step ref = referenceStep(rest);
            // Starting from "stale" shows whether nextItem really writes its item, including an
            // empty one.
            QString item = QStringLiteral("stale");
            const QString gotRest = nextItem(rest, item);
            if (item != ref.item || gotRest != ref.rest)
                return QStringLiteral("nextItem on [%1]: [%2] [%3]").arg(rest, item, gotRest);
            expected << ref.item;
            if (!ref.note.isEmpty())
                expectedNotes << ref.note;
            endsInQuote += ref.endsInQuote ? 1 : 0;
            unclosed = unclosed || ref.unclosed;
            rest = ref.rest;
        }
        // The reference writes no notes, so the collected notes are exactly those of the nextItem
        // calls in this loop.
        if (notes != expectedNotes)
            return QStringLiteral("nextItem notes after %1: %2").arg(skip).arg(notes.join('|'));

        const QString note = wholeTextNote(line.mid(skip), endsInQuote, unclosed);
        const QStringList wholeNotes = note.isEmpty() ? QStringList() : QStringList { note };
        // Cleared so that only itemsAfter's single note is compared below.
        notes.clear();
        // The skipped characters are passed as the prefix, so itemsAfter must read what lies after
        // them.
        got = itemsAfter(line, line.left(skip));
        if (got != expected)
            return QStringLiteral("itemsAfter %1: %2").arg(skip).arg(got.join('|'));
        if (notes != wholeNotes)
            return QStringLiteral("itemsAfter notes after %1: %2").arg(skip).arg(notes.join('|'));

        notes.clear();
        // allItems drops empty items, so every empty reference item is removed before comparing.
        expected.removeAll(QString());
        got = allItems(line.mid(skip));
        if (got != expected)
            return QStringLiteral("allItems %1: %2").arg(skip).arg(got.join('|'));
        if (notes != wholeNotes)
            return QStringLiteral("allItems notes after %1: %2").arg(skip).arg(notes.join('|'));
        notes.clear();
    }
    return QString();
}
} // namespace

class TestTextUtils final : public QObject
{
    Q_OBJECT

private slots:
    // The quote mismatches are debug lines.
    void initTestCase() { TestLog::enableApplicationDebug(); }

    void nextItem_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("rest");
        QTest::addColumn<QString>("note");
        // nextItem returns the rest and writes the item to its second argument; the rest keeps the
        // blank that ended the item.
        QTest::newRow("plain") << "abc def"
                               << "abc"
                               << " def" << QString();
        QTest::newRow("leading blanks") << "   abc"
                                        << "abc" << QString() << QString();
        QTest::newRow("tab separates") << "a\tb"
                                       << "a"
                                       << "\tb" << QString();
        QTest::newRow("empty") << QString() << QString() << QString() << QString();
        QTest::newRow("blanks only") << "   \t " << QString() << QString() << QString();
        QTest::newRow("quoted with blank") << "\"a b\" c"
                                           << "a b"
                                           << " c" << QString();
        // Two quotes make an empty item, and the rest begins right after the second one.
        QTest::newRow("two quotes then text") << "\"\" more" << QString() << " more" << QString();
        // Text right after a closing quote starts the rest instead of joining the item.
        QTest::newRow("quoted then letter") << "\"a\"b c"
                                            << "a"
                                            << "b c" << QString();
        QTest::newRow("inner quote is ordinary") << "a\"b c"
                                                 << "a\"b"
                                                 << " c" << QString();
        // The note quotes the whole text, leading blanks included.
        QTest::newRow("unclosed quote keeps trailing blanks")
            << "  \"abc def  "
            << "abc def  " << QString() << Unclosed.arg("  \"abc def  ");
        QTest::newRow("ends in quote, middle") << "ab\" cd"
                                               << "ab\""
                                               << " cd" << EndsInQuote.arg("ab\" cd");
        QTest::newRow("ends in quote, end") << " ab\""
                                            << "ab\"" << QString() << EndsInQuote.arg(" ab\"");
        // On a long line a note quotes a bounded stretch from the item on.
        const QString tail(300, QLatin1Char('x'));
        // The note starts at the item: "ab\" " is 4 characters, plus 196 from the tail makes 200,
        // then "...". In the unclosed row the quote plus 199 characters makes the same 200.
        QTest::newRow("long line, ends in quote")
            << "  ab\" " + tail << "ab\""
            << " " + tail << EndsInQuote.arg(QStringLiteral("ab\" ") + tail.left(196) + "...");
        QTest::newRow("long line, unclosed quote")
            << " \"" + tail << tail << QString() << Unclosed.arg("\"" + tail.left(199) + "...");
        // The 300 leading blanks are not quoted, and the three characters from the item on are
        // short enough to need no "...".
        QTest::newRow("long blank run, then the item") << QString(300, QLatin1Char(' ')) + "ab\""
                                                       << "ab\"" << QString() << EndsInQuote.arg("ab\"");
    }
    void nextItem()
    {
        QFETCH(QString, text);
        QFETCH(QString, item);
        QFETCH(QString, rest);
        QFETCH(QString, note);
        // When a note is expected, QTest fails the row unless exactly this debug line appears.
        if (!note.isEmpty())
            QTest::ignoreMessage(QtDebugMsg, note.toUtf8().constData());
        QString got = QStringLiteral("stale");
        // ::nextItem names the free function, which this slot's own name hides.
        QCOMPARE(::nextItem(text, got), rest);
        QCOMPARE(got, item);
    }

    void itemLists_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QStringList>("all");
        // itemsAfter reads the items after the prefix. A trailing blank yields a final empty item,
        // which allItems leaves out.
        QTest::newRow("trailing blank gives empty item")
            << "# Size 1 2 "
            << "# Size" << QStringList { "1", "2", "" } << QStringList { "1", "2" };
        QTest::newRow("blanks only") << "P   "
                                     << "P" << QStringList { "" } << QStringList {};
        QTest::newRow("nothing after prefix") << "P"
                                              << "P" << QStringList {} << QStringList {};
        // After the prefix x, the two quotes give an empty item before a.
        QTest::newRow("empty quoted item") << "x\"\" a"
                                           << "x" << QStringList { "", "a" } << QStringList { "a" };
        QTest::newRow("quoted item with blanks")
            << ">load \"a b\" c"
            << ">" << QStringList { "load", "a b", "c" } << QStringList { "load", "a b", "c" };
    }
    void itemLists()
    {
        QFETCH(QString, line);
        QFETCH(QString, prefix);
        QFETCH(QStringList, after);
        QFETCH(QStringList, all);
        QCOMPARE(itemsAfter(line, prefix), after);
        // allItems gets the line with the prefix cut off by length, so both readers see the same
        // text.
        QCOMPARE(allItems(line.mid(prefix.size())), all);
    }

    // The readers split every line as the plain reference does, notes included.
    void itemsMatchReference_data()
    {
        QTest::addColumn<QString>("line");
        // The lines cover empty and blank text, tabs and newlines, empty and adjacent quoted
        // items, unclosed quotes, and non-ASCII characters given as UTF-8 bytes.
        for (const char* line :
            { "", " ", "\t\n ", "a", " a ", "a  b", "a\tb\nc", "\"\"", "\"\"\"", "\"\" \"\"", "\"a b\"c d",
                "a\"b\" c", "a\" b\"", "\"unclosed", "x \"un closed  ", "\"\"x", "a\" ", "\" \"",
                "\"a\"\"b\"", "  \"", "\"\t\"\t", "# a \"#\" b", "don't \"x y", "a\"\"\"b c\"",
                "\xe3\x80\x80"
                "a\xc2\xa0"
                "b\"" })
            QTest::newRow(QByteArray(line).replace('\t', "\\t").replace('\n', "\\n").prepend('[').append(']'))
                << QString::fromUtf8(line);
    }
    void itemsMatchReference()
    {
        QFETCH(QString, line);
        QCOMPARE(differences(line), QString());
    }

    // Seeded random short lines over the characters that matter to the rules.
    void itemsMatchReferenceOnRandomLines()
    {
        // The quote appears twice in the alphabet, so it is drawn about twice as often as each
        // other character.
        const QString alphabet = QString::fromUtf8("ab\"\" \t\n#'\xe3\x80\x80\xc2\xa0");
        std::mt19937 rng(7);
        std::uniform_int_distribution<int> length(0, 24);
        std::uniform_int_distribution<int> pick(0, int(alphabet.size()) - 1);
        // 4000 lines of 0 to 24 characters from the fixed seed; a failing line is printed with the
        // difference found.
        for (int n = 0; n < 4000; ++n) {
            QString line;
            for (int i = length(rng); i > 0; --i)
                line += alphabet.at(pick(rng));
            const QString diff = differences(line);
            QVERIFY2(diff.isEmpty(), qPrintable(QStringLiteral("[%1] %2").arg(line, diff)));
        }
    }

    // Reading a whole text gives one debug line, however many items have an unmatched quote:
    // how many, of each kind, with a short text quoted whole and a long one from the first
    // such item on, cut after 200 characters.
    void oneNotePerText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("note");
        QTest::newRow("none") << "a \"b c\" d" << QString();
        QTest::newRow("one ending in a quote") << "a b\" c" << EndsInQuote.arg("a b\" c");
        // a", b" and d" end in a quote, three in all, while c does not.
        QTest::newRow("three ending in a quote")
            << "a\" b\" c d\""
            << QStringLiteral(
                   "In a line [a\" b\" c d\"] 3 items are started from not quote but ended by quote");
        QTest::newRow("unclosed") << "a \"b c" << Unclosed.arg("a \"b c");
        // Two items end in a quote and "c is left open, so both phrases appear, joined by "; ".
        QTest::newRow("both kinds")
            << "a\" b\" \"c"
            << QStringLiteral("In a line [a\" b\" \"c] 2 items are started from not quote but ended by "
                              "quote; item is started from quote but not ended by quote");
        const QString tail(300, QLatin1Char('x'));
        // The leading 300 characters are not quoted: the note starts at the first item ending in a
        // quote and is cut to 200 characters.
        QTest::newRow("long, from the first such item")
            << QString(tail + " ab\" cd\" " + tail)
            << QStringLiteral("In a line [%1...] 2 items are started from not quote but ended by quote")
                   .arg(QString("ab\" cd\" " + tail).left(200));
        QTest::newRow("long, unclosed")
            << QString(tail + " \"" + tail) << Unclosed.arg(QString("\"" + tail).left(200) + "...");
        // From the item on only three characters remain, so they are quoted without "...".
        QTest::newRow("long, item at its end") << QString(tail + " ab\"") << EndsInQuote.arg("ab\"");
        QString many;
        // 12000 items of a" follow one blank each. mid(1, 200) starts at the first item, past the
        // leading blank, and "open is the one unclosed item.
        for (int i = 0; i < 12000; ++i)
            many += QStringLiteral(" a\"");
        QTest::newRow("12000 items")
            << QString(many + " \"open")
            << QStringLiteral("In a line [%1...] 12000 items are started from not quote but ended by quote; "
                              "item is started from quote but not ended by quote")
                   .arg(many.mid(1, 200));
    }
    void oneNotePerText()
    {
        QFETCH(QString, text);
        QFETCH(QString, note);
        const QStringList expected = note.isEmpty() ? QStringList() : QStringList { note };
        const NoteCollector collector;
        // The items themselves are not checked here; only the single note is.
        allItems(text);
        QCOMPARE(notes, expected);
        notes.clear();
        itemsAfter(text, QString());
        QCOMPARE(notes, expected);
        notes.clear();
        {
            ItemReader reader(text);
            while (!reader.atEnd())
                reader.next();
            QVERIFY(notes.isEmpty()); // told when the reading is done
        }
        QCOMPARE(notes, expected);
    }

    // A line from outside may hold any number of unmatched quotes: with debug output on, as
    // when the application runs, reading it writes less than the line, however it is read.
    void quoteMismatchesLogLessThanTheLine()
    {
        // 350000 items of a" and an unclosed "open with a trailing blank. That is 350000 × 3 + 7 =
        // 1,050,007 UTF-8 bytes, far more than the notes may write.
        const QString line = QStringLiteral(" a\"").repeated(350000) + QStringLiteral(" \"open ");
        const qsizetype lineBytes = line.toUtf8().size();
        const TestLog::Count count;
        QString first;
        const QString rest = ::nextItem(line, first);
        QStringList stepped;
        {
            ItemReader reader(line);
            // Before any reading, the reader's rest is the whole line, and after the last item it
            // is empty.
            QCOMPARE(reader.rest(), line);
            while (!reader.atEnd())
                stepped << reader.next();
            QCOMPARE(reader.rest(), QString());
        }
        const QStringList after = itemsAfter(line, QString());
        const QStringList all = allItems(line);
        QCOMPARE(count.messages(), 4); // nextItem, the reader, itemsAfter, allItems
        // Each of the four notes stays well under 400 bytes on average however many mismatches the
        // line holds, and all four together stay shorter than the line.
        QVERIFY2(count.bytes() < 4 * 400, qPrintable(QString::number(count.bytes())));
        QVERIFY(count.bytes() < lineBytes);
        QCOMPARE(first, QStringLiteral("a\""));
        // Reading one item removes " a\"", three characters, from the front.
        QCOMPARE(rest.size(), line.size() - 3);
        // 350000 quoted items plus "open ", whose trailing blank stays because its quote is never
        // closed.
        QCOMPARE(after.size(), 350001);
        QCOMPARE(after.last(), QStringLiteral("open "));
        QCOMPARE(stepped, after);
        QCOMPARE(all, after);
    }

    void prefixTests()
    {
        // The prefix is matched by case, an empty prefix always matches, and a prefix longer than
        // the text never does.
        QVERIFY(beginsWith("# Size 3 4", "# Size"));
        QVERIFY(beginsWith("abc", QString()));
        QVERIFY(!beginsWith("# size", "# Size"));
        QVERIFY(!beginsWith("ab", "abc"));

        QStringList items { "kept" };
        // With another prefix, hasItemsAfter returns false and leaves the list as it was.
        QVERIFY(!hasItemsAfter("# Offset 1 2", items, 1, "# Size"));
        QCOMPARE(items, QStringList { "kept" });
        QVERIFY(hasItemsAfter("# Size 3 4", items, 2, "# Size"));
        QCOMPARE(items, (QStringList { "3", "4" }));
        // With the prefix present, the list is replaced even when it holds fewer items than the
        // two asked for, and the result is false.
        QVERIFY(!hasItemsAfter("# Size 3", items, 2, "# Size"));
        QCOMPARE(items, QStringList { "3" });
    }

    void comments_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("hasMark");
        QTest::addColumn<QString>("comment");
        // The comment is what follows the first '#' outside quotes, and the text keeps the blank
        // before the mark.
        QTest::newRow("plain comment") << "key value # note"
                                       << "key value " << true << " note";
        QTest::newRow("mark inside double quotes") << "key \"a#b\" # c"
                                                   << "key \"a#b\" " << true << " c";
        // Double quotes and apostrophes toggle one shared flag, so the odd apostrophe in don't
        // leaves the mark inside quotes and there is no comment.
        QTest::newRow("odd apostrophe hides mark") << "key don't # remark"
                                                   << "key don't # remark" << false << QString();
        QTest::newRow("even apostrophes") << "key 'a' #c"
                                          << "key 'a' " << true << "c";
        // The double quote opens and the apostrophe closes, because both toggle the same flag, so
        // the mark counts.
        QTest::newRow("mixed quotes toggle one flag") << "a \"b' # c"
                                                      << "a \"b' " << true << " c";
        QTest::newRow("no mark") << "key value"
                                 << "key value" << false << QString();
        QTest::newRow("comment only") << "# all" << QString() << true << " all";
        // Only the first mark splits the line; any later '#' stays in the comment.
        QTest::newRow("second mark stays in comment") << "a#b#c"
                                                      << "a" << true << "b#c";
    }
    void comments()
    {
        QFETCH(QString, line);
        QFETCH(QString, text);
        QFETCH(bool, hasMark);
        QFETCH(QString, comment);

        QString got = QStringLiteral("untouched");
        QCOMPARE(splitComment(line, got), text);
        // splitComment writes the comment only when it finds a mark, so "untouched" survives the
        // rows without one.
        QCOMPARE(got, hasMark ? comment : QStringLiteral("untouched"));
        QCOMPARE(stripComment(line), text);

        QString inPlace = line;
        // takeComment cuts the line in place and gives an empty comment when there is no mark.
        QCOMPARE(takeComment(inPlace), comment);
        QCOMPARE(inPlace, text);
    }

    void blankLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("blank");
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("white space") << " \t " << true;
        // A line that holds only a comment after blanks counts as blank, while a quoted mark is
        // text.
        QTest::newRow("comment after blanks") << "   # x" << true;
        QTest::newRow("text") << "  x " << false;
        QTest::newRow("quoted mark") << "\"#\"" << false;
    }
    void blankLines()
    {
        QFETCH(QString, line);
        QFETCH(bool, blank);
        QCOMPARE(isBlankLine(line), blank);
    }

    void cutContinuation_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("continues");
        QTest::addColumn<QString>("cut");
        // A final backslash, with any blanks after it, is cut off and true is returned; the blanks
        // before it stay.
        QTest::newRow("blank then backslash") << "a \\" << true << "a ";
        QTest::newRow("backslash then blanks") << "a\\   " << true << "a";
        QTest::newRow("only a backslash") << "\\" << true << QString();
        QTest::newRow("no backslash") << "abc" << false << "abc";
        // A backslash that is not last leaves the line unchanged and gives false.
        QTest::newRow("backslash inside") << "a\\b" << false << "a\\b";
        QTest::newRow("white space only") << "  \t" << false << "  \t";
        QTest::newRow("empty") << QString() << false << QString();
    }
    void cutContinuation()
    {
        QFETCH(QString, line);
        QFETCH(bool, continues);
        QFETCH(QString, cut);
        QCOMPARE(::cutContinuation(line), continues);
        QCOMPARE(line, cut);
    }

    void numberTests_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("real");
        QTest::addColumn<bool>("integer");
        QTest::addColumn<bool>("digits");
        QTest::newRow("digits") << "123" << true << true << true;
        // Surrounding blanks are allowed by all three tests, but a blank inside fails them.
        QTest::newRow("surrounding blanks") << "  42 " << true << true << true;
        QTest::newRow("inner blank") << "4 2" << false << false << false;
        // A sign is accepted by isReal and isInteger but not by isDigits.
        QTest::newRow("negative") << "-3" << true << true << false;
        QTest::newRow("plus") << "+3" << true << true << false;
        QTest::newRow("decimal") << "3.25" << true << false << false;
        QTest::newRow("leading point") << ".5" << true << false << false;
        QTest::newRow("two points") << "1.2.3" << false << false << false;
        // Exponent notation is not accepted as real.
        QTest::newRow("exponent") << "1e5" << false << false << false;
        QTest::newRow("sign inside") << "1-2" << false << false << false;
        QTest::newRow("empty") << QString() << false << false << false;
        QTest::newRow("letters") << "abc" << false << false << false;
        // Digits of another script, as the row name says, pass all three tests.
        QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("\u0661\u0662") << true << true << true;
    }
    void numberTests()
    {
        QFETCH(QString, text);
        QFETCH(bool, real);
        QFETCH(bool, integer);
        QFETCH(bool, digits);
        QCOMPARE(isReal(text), real);
        QCOMPARE(isInteger(text), integer);
        QCOMPARE(isDigits(text), digits);
    }

    void thousandsCommas_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        // Commas go every three digits in the integer part only; the sign and the decimals are
        // kept as they are.
        QTest::newRow("seven digits and decimals") << "1234567.891"
                                                   << "1,234,567.891";
        QTest::newRow("negative seven digits") << "-1234567"
                                               << "-1,234,567";
        QTest::newRow("six digits") << "123456"
                                    << "123,456";
        QTest::newRow("negative six digits") << "-123456"
                                             << "-123,456";
        QTest::newRow("four digits") << "1234"
                                     << "1,234";
        QTest::newRow("plus sign") << "+1234"
                                   << "+1,234";
        QTest::newRow("three digits") << "123"
                                      << "123";
        QTest::newRow("two digits") << "12"
                                    << "12";
        // Exponent form is left as it is.
        QTest::newRow("exponent form") << "1e+06"
                                       << "1e+06";
        // The integer part has only two digits, and the decimals are never grouped.
        QTest::newRow("long decimals untouched") << "12.345678"
                                                 << "12.345678";
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("sign only") << "-"
                                   << "-";
    }
    void thousandsCommas()
    {
        QFETCH(QString, text);
        QFETCH(QString, result);
        QCOMPARE(addThousandsCommas(text), result);
    }

    void padding()
    {
        // Padding never shortens text that is already longer than the width.
        QCOMPARE(padLeft("7", 3, QLatin1Char('0')), QStringLiteral("007"));
        QCOMPARE(padLeft("1234", 3, QLatin1Char('0')), QStringLiteral("1234"));
        QCOMPARE(padRight("ab", 5), QStringLiteral("ab   "));
        QCOMPARE(padRight("abcdef", 5), QStringLiteral("abcdef"));
        QCOMPARE(padRightWith("ab", 4, QLatin1Char('.')), QStringLiteral("ab.."));
        QCOMPARE(padRightWith("abcd", 2, QLatin1Char('.')), QStringLiteral("abcd"));
        QCOMPARE(repeatChar(3, QLatin1Char('x')), QStringLiteral("xxx"));
        // A count of zero or less gives an empty string.
        QCOMPARE(repeatChar(0, QLatin1Char('x')), QString());
        QCOMPARE(repeatChar(-2, QLatin1Char('x')), QString());
    }

    void spaces_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("length");
        QTest::newRow("three") << 3 << 3;
        // spaces is capped at 101 characters, and zero or less, down to the smallest int, gives
        // none.
        QTest::newRow("all of the fixed string") << 101 << 101;
        QTest::newRow("above the fixed string") << 150 << 101;
        QTest::newRow("largest int") << std::numeric_limits<int>::max() << 101;
        QTest::newRow("zero") << 0 << 0;
        QTest::newRow("negative") << -5 << 0;
        QTest::newRow("smallest int") << std::numeric_limits<int>::min() << 0;
    }
    void spaces()
    {
        QFETCH(int, n);
        QFETCH(int, length);
        const QString s = ::spaces(n);
        QCOMPARE(s, QString(length, QLatin1Char(' ')));
    }

    void csvFields_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("rest");
        // nextCsvField returns the text after the first field's comma; a leading comma gives an
        // empty field.
        QTest::newRow("leading comma") << ",a,b" << QString() << "a,b";
        QTest::newRow("plain") << "a,b,c"
                               << "a"
                               << "b,c";
        QTest::newRow("last field") << "abc"
                                    << "abc" << QString();
        QTest::newRow("empty") << QString() << QString() << QString();
        // Inside quotes, a doubled quote stands for one quote.
        QTest::newRow("doubled quote") << "\"a\"\"b\",c"
                                       << "a\"b"
                                       << "c";
        QTest::newRow("quoted comma") << "\"a,b\",c"
                                      << "a,b"
                                      << "c";
        // Text between the closing quote and the comma is dropped.
        QTest::newRow("text after closing quote") << "\"ab\"x,y"
                                                  << "ab"
                                                  << "y";
        // A quote left open takes the rest of the text as the field.
        QTest::newRow("ends inside quotes") << "\"abc"
                                            << "abc" << QString();
        QTest::newRow("quoted last field") << "\"ab\""
                                           << "ab" << QString();
    }
    void csvFields()
    {
        QFETCH(QString, text);
        QFETCH(QString, field);
        QFETCH(QString, rest);
        QString got = QStringLiteral("stale");
        QCOMPARE(nextCsvField(text, got), rest);
        QCOMPARE(got, field);
    }

    void csvRoundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << "abc";
        QTest::newRow("comma") << "a,b";
        QTest::newRow("quotes") << "say \"hi\", then";
        QTest::newRow("only a quote") << "\"";
    }
    void csvRoundTrip()
    {
        QFETCH(QString, text);
        QString field;
        // Whatever csvQuote produces must parse back to the same text, with the comma after it
        // still ending the field.
        QCOMPARE(nextCsvField(csvQuote(text) + ",next", field), QStringLiteral("next"));
        QCOMPARE(field, text);
    }

    void quotedFields_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("rest");
        QTest::newRow("quoted comma") << "\"a,b\",c"
                                      << "a,b"
                                      << "c";
        // Quotes can open and close anywhere in the field; they are removed and protect the comma
        // between them.
        QTest::newRow("quotes anywhere") << "a\"b,c\"d,e"
                                         << "ab,cd"
                                         << "e";
        QTest::newRow("no comma") << "abc"
                                  << "abc" << QString();
        QTest::newRow("unclosed quote") << "\"a,b"
                                        << "a,b" << QString();
    }
    void quotedFields()
    {
        QFETCH(QString, text);
        QFETCH(QString, field);
        QFETCH(QString, rest);
        QString got = QStringLiteral("stale");
        QCOMPARE(nextQuotedField(text, got), rest);
        QCOMPARE(got, field);
    }

    void quoting()
    {
        // csvQuote wraps the text only when it holds a quote or a comma, doubling any quote
        // inside; "ab" stays bare.
        QCOMPARE(csvQuote("a\"b,c"), QStringLiteral("\"a\"\"b,c\""));
        QCOMPARE(csvQuote("a,b"), QStringLiteral("\"a,b\""));
        QCOMPARE(csvQuote("ab"), QStringLiteral("ab"));
        // escapeQuotes puts a backslash before each quote, and quoted wraps the escaped text in
        // quotes.
        QCOMPARE(escapeQuotes("a\"b\""), QStringLiteral("a\\\"b\\\""));
        QCOMPARE(quoted("a\"b"), QStringLiteral("\"a\\\"b\""));
        QCOMPARE(commaQuoted("x"), QStringLiteral(",\"x\""));
        // quoteAll quotes each item and joins them with blanks; the double blank in "a  b" comes
        // out as one.
        QCOMPARE(quoteAll({ "a  b", "c" }), QStringLiteral("\"a b\" \"c\""));
        QCOMPARE(quoteAll({}), QString());
    }

    void fileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("suffixKept");
        QTest::addColumn<QString>("suffixReplaced");
        QTest::addColumn<QString>("tagged");
        // With true, changeSuffix keeps an existing suffix and adds png only when there is none;
        // with false, it replaces the last suffix. insertTag puts "-tag" before the last suffix. A
        // name without a suffix gets png either way, and its tagged form ends in a bare dot.
        QTest::newRow("one suffix") << "map.tif"
                                    << "map.tif"
                                    << "map.png"
                                    << "map-cBar.tif";
        QTest::newRow("two dots") << "a.b.tif"
                                  << "a.b.tif"
                                  << "a.b.png"
                                  << "a.b-cBar.tif";
        QTest::newRow("no suffix") << "name"
                                   << "name.png"
                                   << "name.png"
                                   << "name-cBar.";
    }
    void fileNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, suffixKept);
        QFETCH(QString, suffixReplaced);
        QFETCH(QString, tagged);
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QString full = tmp.filePath(name);
        // The folder with a trailing slash, to build the expected absolute names.
        const QString dir = QFileInfo(full).absolutePath() + QLatin1Char('/');

        // The fourth argument chooses the absolute form; without it only the file name comes back.
        QCOMPARE(changeSuffix(full, "png", true, false), suffixKept);
        QCOMPARE(changeSuffix(full, "png", false, false), suffixReplaced);
        QCOMPARE(changeSuffix(full, "png", true, true), dir + suffixKept);
        QCOMPARE(insertTag(full, "cBar", false), tagged);
        QCOMPARE(insertTag(full, "cBar", true), dir + tagged);
    }

    void relativeNamesResolveAgainstWorkingDir()
    {
        const QString cwd = QDir::current().absolutePath();
        // A relative name in the absolute form is resolved against the current folder.
        QCOMPARE(changeSuffix("sub/x.tif", "dat", false, true), cwd + QStringLiteral("/sub/x.dat"));
        QCOMPARE(insertTag("x.tif", "3", true), cwd + QStringLiteral("/x-3.tif"));
    }

    void moveIntoSubdirUsesSlash()
    {
        // The subfolder goes between the folder and the file name.
        QCOMPARE(moveIntoSubdir("/data/run1/a.png", "thumbs"), QStringLiteral("/data/run1/thumbs/a.png"));
        const QString bare = moveIntoSubdir("a.png", "thumbs");
        // Even a bare name gets forward slashes only, and the file ends up inside a thumbs folder.
        QVERIFY2(!bare.contains(QLatin1Char('\\')), qPrintable(bare));
        QCOMPARE(QFileInfo(bare).fileName(), QStringLiteral("a.png"));
        QCOMPARE(QFileInfo(QFileInfo(bare).path()).fileName(), QStringLiteral("thumbs"));
    }

    void ensureParentDirCreatesParents()
    {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QString file = tmp.filePath("a/b/c/out.dat");
        // Every missing parent folder is created, but not the file itself.
        ensureParentDir(file);
        QVERIFY(QFileInfo(tmp.filePath("a/b/c")).isDir());
        ensureParentDir(file); // already there: nothing happens
        QVERIFY(QFileInfo(tmp.filePath("a/b/c")).isDir());
        QVERIFY(!QFileInfo::exists(file));
    }

    void styleSheetColour_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<bool>("has");
        QTest::addColumn<QList<int>>("rgb");
        QTest::addColumn<QColor>("colour");
        // hasBackgroundColor finds the declaration among other rules, and backgroundRgb returns
        // its three numbers.
        QTest::newRow("with other rules") << "QLabel { background-color: rgb(10, 20, 30); color: red }"
                                          << true << QList<int> { 10, 20, 30 } << QColor(10, 20, 30);
        QTest::newRow("no blanks after commas")
            << "background-color: rgb(1,2,3)" << true << QList<int> { 1, 2, 3 } << QColor(1, 2, 3);
        // A missing or non-numeric component reads as 0.
        QTest::newRow("missing component")
            << "background-color: rgb(10, 20)" << true << QList<int> { 10, 20, 0 } << QColor(10, 20, 0);
        QTest::newRow("not a number")
            << "background-color: rgb(x, 20, 30)" << true << QList<int> { 0, 20, 30 } << QColor(0, 20, 30);
        // An out-of-range number is kept in the list, while backgroundColor gives an invalid
        // QColor.
        QTest::newRow("out of range")
            << "background-color: rgb(300, 20, 30)" << true << QList<int> { 300, 20, 30 } << QColor();
        // A missing closing parenthesis still gives the three numbers.
        QTest::newRow("no closing parenthesis")
            << "background-color: rgb(5, 6, 7" << true << QList<int> { 5, 6, 7 } << QColor(5, 6, 7);
        // The key is matched by case, so nothing is found and the list is three zeros.
        QTest::newRow("other case") << "Background-Color: rgb(1, 2, 3)" << false << QList<int> { 0, 0, 0 }
                                    << QColor(0, 0, 0);
    }
    void styleSheetColour()
    {
        QFETCH(QString, sheet);
        QFETCH(bool, has);
        QFETCH(QList<int>, rgb);
        QFETCH(QColor, colour);
        QCOMPARE(hasBackgroundColor(sheet), has);
        QCOMPARE(backgroundRgb(sheet), rgb);
        // The colour is checked only where a declaration was found.
        if (has)
            QCOMPARE(backgroundColor(sheet), colour);
    }

    void backgroundStyleText()
    {
        QCOMPARE(backgroundStyle(QList<int> { 1, 2, 3 }), QStringLiteral("background-color: rgb(1, 2, 3);"));
        // Missing components of the list are filled with 0.
        QCOMPARE(backgroundStyle(QList<int> { 1 }), QStringLiteral("background-color: rgb(1, 0, 0);"));
        QCOMPARE(backgroundStyle(QList<int> {}), QStringLiteral("background-color: rgb(0, 0, 0);"));
        QCOMPARE(backgroundStyle(QColor(255, 128, 0)), QStringLiteral("background-color: rgb(255, 128, 0);"));
        const QString sheet = backgroundStyle(QColor(4, 5, 6));
        // The text backgroundStyle produces reads back as the same colour.
        QCOMPARE(backgroundColor(sheet), QColor(4, 5, 6));
        QCOMPARE(clampTo255(-1), 0);
        QCOMPARE(clampTo255(256), 255);
        QCOMPARE(clampTo255(17), 17);
    }

    void scaleBackground_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<double>("factor");
        QTest::addColumn<QString>("result");
        // Whatever else the sheet held, the result is a single background declaration.
        const QString sheet = QStringLiteral("QFrame { background-color: rgb(200, 15, 0); border: 1px }");
        // Each component is multiplied and clamped: 200 × 2 = 400 becomes 255, and 15 × 2 = 30.
        QTest::newRow("doubling clamps") << sheet << 2.0 << "background-color: rgb(255, 30, 0);";
        // 15 × 0.5 = 7.5 is cut to 7.
        QTest::newRow("halving truncates") << sheet << 0.5 << "background-color: rgb(100, 7, 0);";
        QTest::newRow("negative factor") << sheet << -1.0 << "background-color: rgb(0, 0, 0);";
        // Large and infinite factors clamp to 255, while the 0 component stays 0, even where 0
        // times infinity gives NaN.
        QTest::newRow("huge factor") << sheet << 1e300 << "background-color: rgb(255, 255, 0);";
        QTest::newRow("infinite factor")
            << sheet << std::numeric_limits<double>::infinity() << "background-color: rgb(255, 255, 0);";
        // A NaN factor gives 0 for every component.
        QTest::newRow("NaN factor") << sheet << std::nan("") << "background-color: rgb(0, 0, 0);";
        // A sheet without the declaration is returned unchanged.
        QTest::newRow("no declaration") << "color: red" << 2.0 << "color: red";
    }
    void scaleBackground()
    {
        QFETCH(QString, sheet);
        QFETCH(double, factor);
        QFETCH(QString, result);
        // ::scaleBackground names the free function, which this slot's own name hides.
        QCOMPARE(::scaleBackground(sheet, factor), result);
    }
};

QTEST_APPLESS_MAIN(TestTextUtils)
#include "tst_textutils.moc"
