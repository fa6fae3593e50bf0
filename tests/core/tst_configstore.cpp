/*
 * Tests ConfigStore: turning the command line into keys, values and rests, reading config files
 * with comments, quotes and INCLUDE lines, stopping include cycles, the exact and case-blind
 * lookups, the history of repeated keys, setup choosing the file to read, and appendEntry writing
 * a line that reads back alike. A store keeps parallel lists: one row per distinct key, one per
 * upper-cased key and one per set in the history; consistent checks those sizes after the
 * operations.
 */
#include "configstore.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

namespace
{
// An argv that lives as long as the object.
class Argv final
{
public:
    explicit Argv(const QStringList& args)
    {
        // Every string is stored before any pointer is taken, and the pointer list ends with a
        // null entry as argv does; argc counts only the strings.
        for (const QString& a : args)
            storage.push_back(a.toUtf8());
        for (QByteArray& b : storage)
            pointers.push_back(b.data());
        pointers.push_back(nullptr);
    }
    int argc() const { return int(storage.size()); }
    char** argv() { return pointers.data(); }

private:
    std::vector<QByteArray> storage;
    std::vector<char*> pointers;
};

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // True only when the file opens and every byte is written.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // A file that can't be opened reads as empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The table and history invariants every store keeps.
bool consistent(const ConfigStore& s)
{
    // Each table's side lists must match its key list in length, and keys must hold no duplicates;
    // the history pairs histKeys with its upper key, value, rest and comment.
    const auto n = s.keys.size();
    const auto u = s.upperKeys.size();
    const auto h = s.histKeys.size();
    return s.keyValues.size() == n && s.keyRests.size() == n && s.keyComments.size() == n
        && QSet<QString>(s.keys.begin(), s.keys.end()).size() == n && s.upperValues.size() == u
        && s.upperRests.size() == u && s.upperComments.size() == u && s.histUpperKeys.size() == h
        && s.histValues.size() == h && s.histRests.size() == h && s.histComments.size() == h;
}
} // namespace

class TestConfigStore final : public QObject
{
    Q_OBJECT

private slots:
    void parseArgs_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QStringList>("rests");
        // An option's value is the next argument unless that argument is itself an option; -x
        // comes last and so gets an empty value and rest.
        QTest::newRow("value then option without value")
            << QStringList { "prog", "-c", "my.cfg", "-x" } << QStringList { "-c", "-x" }
            << QStringList { "my.cfg", "" } << QStringList { "my.cfg", "" };
        // The rest joins every argument after the option with spaces, while the value is only the
        // first of them.
        QTest::newRow("rest joins the following arguments")
            << QStringList { "prog", "-b", "run.bat", "now" } << QStringList { "-b" }
            << QStringList { "run.bat" } << QStringList { "run.bat now" };
        // -5 starts with - and counts as an option, so it becomes a key and -d has no value.
        QTest::newRow("negative number is a key")
            << QStringList { "prog", "-d", "-5" } << QStringList { "-d", "-5" } << QStringList { "", "" }
            << QStringList { "", "" };
        // Arguments before the first option belong to no key and are dropped.
        QTest::newRow("arguments before the first option are not recorded") << QStringList { "prog", "a", "b",
            "-z" } << QStringList { "-z" } << QStringList { "" } << QStringList { "" };
        // argv[0] is parsed like the others, so an option there is kept.
        QTest::newRow("argv[0] can be a key") << QStringList { "-a", "1" } << QStringList { "-a" }
                                              << QStringList { "1" } << QStringList { "1" };
        // A second -d keeps one key and takes the later value and rest.
        QTest::newRow("repeated option keeps one key")
            << QStringList { "prog", "-d", "x", "-d", "y" } << QStringList { "-d" } << QStringList { "y" }
            << QStringList { "y" };
        QTest::newRow("UTF-8 argument")
            << QStringList { "prog", "-d", QString::fromUtf8("/d\u00e4ta") } << QStringList { "-d" }
            << QStringList { QString::fromUtf8("/d\u00e4ta") }
            << QStringList { QString::fromUtf8("/d\u00e4ta") };
        QTest::newRow("empty command line")
            << QStringList {} << QStringList {} << QStringList {} << QStringList {};
    }
    void parseArgs()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, values);
        QFETCH(QStringList, rests);
        Argv argv(args);
        ConfigStore store;
        store.parseArgs(argv.argc(), argv.argv());
        QCOMPARE(store.keys, keys);
        QCOMPARE(store.keyValues, values);
        QCOMPARE(store.keyRests, rests);
        // Command-line entries carry no comment in the history.
        QVERIFY(store.histComments.join(QString()).isEmpty());
        QVERIFY(consistent(store));
    }

    void repeatedKeysKeepHistory()
    {
        // Key and KEY are separate exact keys but share the upper key KEY. The exact table takes
        // each later value but keeps the first comment; the upper table takes the latest value
        // across spellings, v3, with the first comment; the history keeps all three sets.
        ConfigStore store;
        store.set("Key", "v1", "v1 a", "first");
        store.set("Key", "v2", "v2 b", "second");
        store.set("KEY", "v3", "v3 c", "third");

        QCOMPARE(store.keys, (QStringList { "Key", "KEY" }));
        QCOMPARE(store.keyValues, (QStringList { "v2", "v3" }));
        QCOMPARE(store.keyComments, (QStringList { "first", "third" }));
        QCOMPARE(store.upperKeys, QStringList { "KEY" });
        QCOMPARE(store.upperValues, QStringList { "v3" });
        QCOMPARE(store.upperComments, QStringList { "first" });
        QCOMPARE(store.histKeys.size(), 3);
        QVERIFY(consistent(store));

        QCOMPARE(store.value("Key", "d"), QStringLiteral("v2"));
        // value matches case exactly, so key finds nothing and gives the default;
        // valueIgnoringCase goes through the upper table.
        QCOMPARE(store.value("key", "d"), QStringLiteral("d"));
        QCOMPARE(store.valueIgnoringCase("key", "d"), QStringLiteral("v3"));
        // values gives the rest of every history entry that matches ignoring case, in order, and
        // an empty list for an unknown key.
        QCOMPARE(store.values("kEy"), (QStringList { "v1 a", "v2 b", "v3 c" }));
        QCOMPARE(store.values("other"), QStringList {});
    }

    void emptyValueIsNotTheDefault()
    {
        // A key stored with an empty value answers with that empty value, not with the default
        // passed in.
        ConfigStore store;
        store.set("-d", QString(), QString(), QString());
        QCOMPARE(store.value("-d", "C:/Data"), QString());
    }

    void messagingStoreGivesDefaults()
    {
        // The shared messaging store holds no keys here, so each lookup gives the default passed
        // in.
        QCOMPARE(theMessagingConfig.valueIgnoringCase("USE_TCP", "1"), QStringLiteral("1"));
        QCOMPARE(theMessagingConfig.valueIgnoringCase("TcpTarget_PORT", "6077"), QStringLiteral("6077"));
        QVERIFY(theMessagingConfig.keys.isEmpty());
    }

    void readFileLines_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("rest");
        // Key is the first word after leading blanks; value is the next word, or a quoted text
        // without its quotes; rest is everything after the key up to an unquoted #, with blanks
        // kept and the line end removed.
        QTest::newRow("batch line with quoted name and comment")
            << QByteArray("batch load_I1_files \"C:/my data/a.tif\"   # first stack\n") << "batch"
            << "load_I1_files"
            << " load_I1_files \"C:/my data/a.tif\"   ";
        // A # between double quotes is part of the value and the rest, and the rest keeps the
        // quotes.
        QTest::newRow("mark inside quotes is kept") << QByteArray("Title \"run #3\"\n") << "Title"
                                                    << "run #3"
                                                    << " \"run #3\"";
        // After an apostrophe a # is not taken as a comment mark, so the rest runs to the end of
        // the line.
        QTest::newRow("apostrophe hides the mark") << QByteArray("Note don't # remark\n") << "Note"
                                                   << "don't"
                                                   << " don't # remark";
        // A key alone has an empty value and rest; trailing blanks stay in the rest.
        QTest::newRow("key only") << QByteArray("  -dbg\n") << "-dbg" << QString() << QString();
        QTest::newRow("key and trailing blanks") << QByteArray("-dbg  \n") << "-dbg" << QString() << "  ";
        // A tab separates like a space, and the CR of a CRLF ending is removed.
        QTest::newRow("tab separated, CRLF") << QByteArray("DataRoot\t/data/x\r\n") << "DataRoot"
                                             << "/data/x"
                                             << "\t/data/x";
        // UTF-8 bytes decode to Unicode, and a last line without a newline is still read.
        QTest::newRow("UTF-8 value") << QByteArray("DataRoot /d\xc3\xa4ta") << "DataRoot"
                                     << QString::fromUtf8("/d\u00e4ta") << QString::fromUtf8(" /d\u00e4ta");
    }
    void readFileLines()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, rest);
        QTemporaryDir tmp;
        const QString path = tmp.filePath("config.cfg");
        QVERIFY(writeFile(path, content));

        ConfigStore store;
        QVERIFY(store.readFile(path));
        QCOMPARE(store.fileName, path);
        QCOMPARE(store.keys, QStringList { key });
        QCOMPARE(store.value(key, "default"), value);
        QCOMPARE(store.keyRests, QStringList { rest });
        // The text after # on a file line is not kept as the key's comment.
        QCOMPARE(store.keyComments, QStringList { QString() });
    }

    void readFileKeysAndBatchLines()
    {
        QTemporaryDir tmp;
        const QString path = tmp.filePath("config.cfg");
        // Comment, empty and blank lines add nothing; keys keep their spelling, so dataroot, batch
        // and BATCH are three keys and the exact lookup of DataRoot finds none.
        QVERIFY(writeFile(path,
            "# settings\n"
            "\n"
            "dataroot /lower\n"
            "batch quit\n"
            "   \t\n"
            "BATCH  save_image a.png\n"
            "dataroot /later\n"));
        ConfigStore store;
        QVERIFY(store.readFile(path));
        QCOMPARE(store.keys, (QStringList { "dataroot", "batch", "BATCH" }));
        QCOMPARE(store.value("DataRoot", "d"), QStringLiteral("d"));
        // Ignoring case, the later dataroot line wins.
        QCOMPARE(store.valueIgnoringCase("DataRoot", "d"), QStringLiteral("/later"));
        // Both batch lines, in either case, give their rests with the blanks after the key.
        QCOMPARE(store.values("batch"), (QStringList { " quit", "  save_image a.png" }));
        // Four key lines make four history entries.
        QCOMPARE(store.histKeys.size(), 4);
        QVERIFY(consistent(store));
    }

    void commentOnlyFileRecordsNothing()
    {
        QTemporaryDir tmp;
        const QString path = tmp.filePath("c.cfg");
        // A file of comments and blank lines opens without error but records nothing.
        QVERIFY(writeFile(path, "# one\n   # two\n\n\t\n"));
        ConfigStore store;
        QVERIFY(store.readFile(path));
        QVERIFY(store.keys.isEmpty());
        QVERIFY(store.histKeys.isEmpty());
    }

    // No default file beside the executable gives an empty name: reported as any missing
    // file, with no second warning from Qt's file engine.
    void missingFileKeepsStore_data()
    {
        QTest::addColumn<bool>("named");
        QTest::newRow("absent file") << true;
        QTest::newRow("no name") << false;
    }
    void missingFileKeepsStore()
    {
        QFETCH(bool, named);
        QTemporaryDir tmp;
        const QString path = named ? tmp.filePath("absent.cfg") : QString();
        ConfigStore store;
        store.set("kept", "1", "1", QString());
        QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Can't open config file : ") + path));
        // Any warning other than the one ignored above fails the test.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        QVERIFY(!store.readFile(path));
        // A failed read leaves fileName empty and keeps the keys set before it.
        QVERIFY(store.fileName.isEmpty());
        QCOMPARE(store.keys, QStringList { "kept" });
    }

    void includeReadsInPlace()
    {
        QTemporaryDir tmp;
        const QString main = tmp.filePath("main.cfg");
        const QString inner = tmp.filePath("inner cfg.cfg");
        QVERIFY(writeFile(inner, "b 2\nc 3\n"));
        // INCLUDE matches in any case, its quoted path may hold a space, and a # comment may
        // follow it.
        QVERIFY(writeFile(main, QStringLiteral("a 1\nInClUdE \"%1\"  # nested\nd 4\n").arg(inner).toUtf8()));
        ConfigStore store;
        QVERIFY(store.readFile(main));
        // The included file is read at that point, so its keys fall between a and d; the INCLUDE
        // line itself is not stored as a key, and fileName then names the inner file, not main.
        QCOMPARE(store.histKeys, (QStringList { "a", "b", "c", "d" }));
        QVERIFY(!store.upperKeys.contains("INCLUDE"));
        QCOMPARE(store.fileName, inner);
    }

    void missingIncludeGoesOn()
    {
        QTemporaryDir tmp;
        const QString main = tmp.filePath("main.cfg");
        const QString absent = tmp.filePath("absent.cfg");
        QVERIFY(writeFile(main, QStringLiteral("a 1\nINCLUDE %1\nb 2\n").arg(absent).toUtf8()));
        ConfigStore store;
        QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Can't open config file : ") + absent));
        // The missing include warns, yet reading of main goes on and succeeds, with fileName left
        // empty as after a failed read.
        QVERIFY(store.readFile(main));
        QCOMPARE(store.histKeys, (QStringList { "a", "b" }));
        QVERIFY(store.fileName.isEmpty());
    }

    void includeCyclesStop_data()
    {
        QTest::addColumn<QStringList>("files"); // file i is written as "key<i> i" + its INCLUDE line
        QTest::addColumn<QList<int>>("includes");
        QTest::addColumn<QStringList>("expected");
        // includes[i] is the index of the file that file i includes, so each row closes a loop
        // back to the first file.
        QTest::newRow("file includes itself")
            << QStringList { "a.cfg" } << QList<int> { 0 } << QStringList { "k0" };
        QTest::newRow("through another file")
            << QStringList { "a.cfg", "b.cfg" } << QList<int> { 1, 0 } << QStringList { "k0", "k1" };
        QTest::newRow("three files") << QStringList { "a.cfg", "b.cfg", "c.cfg" } << QList<int> { 1, 2, 0 }
                                     << QStringList { "k0", "k1", "k2" };
    }
    void includeCyclesStop()
    {
        QFETCH(QStringList, files);
        QFETCH(QList<int>, includes);
        QFETCH(QStringList, expected);
        QTemporaryDir tmp;
        for (int i = 0; i < files.size(); ++i) {
            // Each file gives a k line, an include line and an after line.
            const QString text = QStringLiteral("k%1 %1\ninclude %2\nafter%1 x\n")
                                     .arg(i)
                                     .arg(tmp.filePath(files.at(includes.at(i))));
            QVERIFY(writeFile(tmp.filePath(files.at(i)), text.toUtf8()));
        }
        // The include that would reopen a file still being read warns and is skipped. For two
        // files the history is k0, k1, then b's include of a stops, then after1, after0: two
        // entries per file.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("already being read"));
        ConfigStore store;
        QVERIFY(store.readFile(tmp.filePath(files.first())));
        QStringList k;
        for (const QString& key : store.histKeys)
            if (key.startsWith('k'))
                k << key;
        QCOMPARE(k, expected);
        QCOMPARE(store.histKeys.size(), 2 * files.size());
    }

    void sameFileIncludedTwiceIsNoCycle()
    {
        QTemporaryDir tmp;
        const QString shared = tmp.filePath("shared.cfg");
        QVERIFY(writeFile(shared, "batch quit\n"));
        const QString main = tmp.filePath("main.cfg");
        // Only a file still being read counts as a cycle; shared.cfg is done after the first
        // include, so the second include reads it again.
        QVERIFY(writeFile(main, QStringLiteral("include %1\ninclude %1\n").arg(shared).toUtf8()));
        ConfigStore store;
        QVERIFY(store.readFile(main));
        QCOMPARE(store.values("batch"), (QStringList { " quit", " quit" }));
    }

    void hostileFilesAreRead_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QByteArray junk(4096, '\0');
        // A fixed seed gives the same junk bytes on every run.
        QRandomGenerator rng(7);
        for (char& c : junk)
            c = char(rng.bounded(256));
        QTest::newRow("binary junk") << junk;
        QByteArray invalid("k \xff\xfe");
        invalid.append('\0').append(" v\n\x80\x80 x\n");
        QTest::newRow("invalid UTF-8 and NUL") << invalid;
        QTest::newRow("only a quote") << QByteArray("\"");
    }
    void hostileFilesAreRead()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir tmp;
        const QString path = tmp.filePath("junk.cfg");
        QVERIFY(writeFile(path, content));
        ConfigStore store;
        // Whatever the bytes, the read succeeds and the tables stay consistent.
        QVERIFY(store.readFile(path));
        QVERIFY(consistent(store));
    }

    void megabyteLine()
    {
        QTemporaryDir tmp;
        const QString path = tmp.filePath("long.cfg");
        const QByteArray longValue(1 << 20, 'x');
        // A value of 2^20 bytes is kept whole, and the line after it is still read.
        QVERIFY(writeFile(path, "Long " + longValue + " tail\nNext 1\n"));
        ConfigStore store;
        QVERIFY(store.readFile(path));
        QCOMPARE(store.value("Long", QString()).size(), longValue.size());
        QCOMPARE(store.value("Next", QString()), QStringLiteral("1"));
    }

    void setupChoosesFile_data()
    {
        QTest::addColumn<QStringList>("options"); // names of the files given after the options
        QTest::addColumn<QString>("chosen");
        QTest::newRow("none: default") << QStringList {} << "default.cfg";
        QTest::newRow("-c") << QStringList { "-c", "c.cfg" } << "c.cfg";
        QTest::newRow("-config wins over -c")
            << QStringList { "-config", "config.cfg", "-c", "c.cfg" } << "config.cfg";
        QTest::newRow("option names ignore case") << QStringList { "-C", "c.cfg" } << "c.cfg";
    }
    void setupChoosesFile()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, chosen);
        QTemporaryDir tmp;
        for (const QString& name : QStringList { "default.cfg", "c.cfg", "config.cfg" })
            QVERIFY(writeFile(tmp.filePath(name), QStringLiteral("From %1\n").arg(name).toUtf8()));
        QStringList args { "prog" };
        for (const QString& o : options)
            args << (o.startsWith('-') ? o : tmp.filePath(o));

        Argv argv(args);
        ConfigStore onlyArgs;
        // With the read flag false, setup takes only the arguments: no file name is set and no
        // From key appears.
        onlyArgs.setup(argv.argc(), argv.argv(), false, tmp.filePath("default.cfg"), { "-c", "-config" });
        QVERIFY(onlyArgs.fileName.isEmpty());
        QVERIFY(!onlyArgs.keys.contains("From"));

        ConfigStore store;
        // With the flag true, -config wins over -c when both are given, option names match in any
        // case, and without either option the default file is read.
        store.setup(argv.argc(), argv.argv(), true, tmp.filePath("default.cfg"), { "-c", "-config" });
        QCOMPARE(store.fileName, tmp.filePath(chosen));
        QCOMPARE(store.value("From", QString()), chosen);
    }

    void appendEntryReadsBack_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("rest");
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QByteArray>("after");
        // appendEntry writes the key, a tab, the rest, a tab, a space, #, a space and the comment,
        // then a newline; a file whose last line has no newline gets one first.
        QTest::newRow("rest as read from a file, last line without newline")
            << QByteArray("first 1") << "batch"
            << "load_I1_files"
            << " load_I1_files \"C:/my data/a.tif\"   "
            << "added" << QByteArray("first 1\nbatch\t load_I1_files \"C:/my data/a.tif\"   \t # added\n");
        QTest::newRow("rest as given on the command line")
            << QByteArray("first 1\n") << "-b"
            << "run.bat"
            << "run.bat now" << QString() << QByteArray("first 1\n-b\trun.bat now\t # \n");
        // Line breaks in the comment become spaces in the file; an existing CRLF ending is left as
        // it is.
        QTest::newRow("comment on several lines is kept on one")
            << QByteArray("first 1\r\n") << "DataRoot"
            << "/data"
            << " /data"
            << "line one\nline two" << QByteArray("first 1\r\nDataRoot\t /data\t # line one line two\n");
        QTest::newRow("empty value and rest") << QByteArray("first 1\n") << "-dbg" << QString() << QString()
                                              << "flag" << QByteArray("first 1\n-dbg\t\t # flag\n");
    }
    void appendEntryReadsBack()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, rest);
        QFETCH(QString, comment);
        QFETCH(QByteArray, after);
        QTemporaryDir tmp;
        const QString path = tmp.filePath("config.cfg");
        QVERIFY(writeFile(path, before));

        ConfigStore store;
        QVERIFY(store.readFile(path));
        QVERIFY(store.appendEntry(key, value, rest, comment));
        QCOMPARE(store.value(key, "none"), value);
        // The stored comment keeps its line break; only the written line flattens it.
        QCOMPARE(store.keyComments.last(), comment);
        QCOMPARE(readAll(path), after);

        // The line reads back to the same key, value and rest; only the separators around the
        // rest join it on reading.
        ConfigStore reread;
        QVERIFY(reread.readFile(path));
        QCOMPARE(reread.keys, (QStringList { "first", key }));
        QCOMPARE(reread.value("first", QString()), QStringLiteral("1"));
        QCOMPARE(reread.value(key, "none"), value);
        QCOMPARE(reread.keyRests.last(), QStringLiteral("\t") + rest + QStringLiteral("\t "));
    }

    void appendEntryKeepsTheFileOnFailure()
    {
        // The store names a file that has become a folder: nothing can be written there.
        QTemporaryDir tmp;
        const QString path = tmp.filePath("config.cfg");
        QVERIFY(writeFile(path, "first 1\n"));
        ConfigStore store;
        QVERIFY(store.readFile(path));
        store.fileName = tmp.path();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("config|Can't"));
        // The write fails and appendEntry returns false, but the entry is still added to the
        // store.
        QVERIFY(!store.appendEntry("k", "v", " v", "c"));
        QCOMPARE(store.value("k", QString()), QStringLiteral("v"));
    }

    void appendEntryWithoutFile()
    {
        ConfigStore store;
        // Without a file, the entry is kept in memory only and fileName stays empty.
        store.appendEntry("k", "v", "v", "c");
        QCOMPARE(store.value("k", QString()), QStringLiteral("v"));
        QVERIFY(store.fileName.isEmpty());
    }
};

QTEST_APPLESS_MAIN(TestConfigStore)
#include "tst_configstore.moc"
