// Start-up's option rules on a store filled as main fills it: the command line, then the
// configuration file that "-c"/"-config" or the default names.

#include "../testargs.h"
#include "configstore.h"
#include "globals.h"
#include "startup.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace
{
// A failed open records a test failure and returns from this helper only, so the caller carries
// on; QFile's WriteOnly mode replaces any earlier content, so each row's config.cfg holds just
// that row's text.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// Turns the row's tokens into an argc/argv pair and records them in the store, with "config.cfg"
// as the default file name and "-c" and "-config" as the options that name a configuration file.
void recordArgs(ConfigStore& store, const QStringList& args)
{
    TestArgs argv(args);
    store.setup(argv.argc(), argv.argv(), false, QStringLiteral("config.cfg"),
        { QStringLiteral("-c"), QStringLiteral("-config") });
}
} // namespace

// Each row of rules_data runs rules once, on freshly reset globals and a new store, so rows cannot
// see one another's settings.
class TestLaunchOptions final : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all rows: the working directory and the two named files stay the same for
    // the whole class.
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // Relative names given to "-c" are relative to the working directory.
        QVERIFY(QDir::setCurrent(dir.path()));
        // a.cfg and b.cfg set different DataRoot values, so a row can tell from DataRoot alone
        // which file was read, if any.
        writeFile(QStringLiteral("a.cfg"), "DataRoot /from-a\n");
        writeFile(QStringLiteral("b.cfg"), "DataRoot /from-b\n");
    }

    void rules_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("defaultFile"); // null: no config.cfg beside the executable
        QTest::addColumn<QString>("dataRoot");
        QTest::addColumn<bool>("showA2B");
        QTest::addColumn<QString>("batchFile");
        QTest::addColumn<bool>("runAtStart");
        QTest::addColumn<bool>("noTranslation");
        QTest::addColumn<bool>("debug");
        // def is the DataRoot a row expects when nothing sets it; rules also expects it in
        // BatchRoot for every row.
        const QString def = QStringLiteral("C:/Data");
        // A null string: the batch file a row expects when no "-b" value is taken.
        const QString none;

        QTest::newRow("no options, no config.cfg")
            << QStringList {} << QByteArray() << def << false << none << false << false << false;
        QTest::newRow("config.cfg beside the executable")
            << QStringList {} << QByteArray("DataRoot /file\nShowAnalyzer2Button 1\n")
            << QStringLiteral("/file") << true << none << false << false << false;
        // Both options given: the later "-config" file is read, and neither a.cfg nor the default
        // file's "/file" shows up.
        QTest::newRow("-c and -config: -config is read")
            << QStringList { QStringLiteral("-c"), QStringLiteral("a.cfg"), QStringLiteral("-config"),
                   QStringLiteral("b.cfg") }
            << QByteArray("DataRoot /file\n") << QStringLiteral("/from-b") << false << none << false << false
            << false;
        QTest::newRow("-c replaces the default file")
            << QStringList { QStringLiteral("-c"), QStringLiteral("a.cfg") } << QByteArray("DataRoot /file\n")
            << QStringLiteral("/from-a") << false << none << false << false << false;
        // A bare "-c" still keeps the default file from being read, so DataRoot stays at def
        // rather than "/file".
        QTest::newRow("-c without a value reads nothing")
            << QStringList { QStringLiteral("-c") } << QByteArray("DataRoot /file\n") << def << false << none
            << false << false << false;
        // A named file that does not exist is not replaced by the default file; nothing is read.
        QTest::newRow("-c naming a missing file")
            << QStringList { QStringLiteral("-c"), QStringLiteral("missing.cfg") }
            << QByteArray("DataRoot /file\n") << def << false << none << false << false << false;
        QTest::newRow("-d wins over the file's DataRoot")
            << QStringList { QStringLiteral("-d"), QStringLiteral("/opt") } << QByteArray("DataRoot /file\n")
            << QStringLiteral("/opt") << false << none << false << false << false;
        // The file sets ShowAnalyzer2Button to 1, yet the command-line "-showA2B" leaves it false.
        QTest::newRow("-showA2B alone hides the button")
            << QStringList { QStringLiteral("-showA2B") } << QByteArray("ShowAnalyzer2Button 1\n") << def
            << false << none << false << false << false;
        QTest::newRow("-b with a file")
            << QStringList { QStringLiteral("-b"), QStringLiteral("run.bat") } << QByteArray() << def << false
            << QStringLiteral("run.bat") << false << false << false;
        // "-b" with no token after it takes no file, while "-x" still asks for a run at start.
        QTest::newRow("-b as the last token, -x runs the empty editor")
            << QStringList { QStringLiteral("-x"), QStringLiteral("-b") } << QByteArray() << def << false
            << none << true << false << false;
        // "-b" does not swallow the option that follows it: "-x" still counts as "-x".
        QTest::newRow("-b followed by another option")
            << QStringList { QStringLiteral("-b"), QStringLiteral("-x") } << QByteArray() << def << false
            << none << true << false << false;
        // A plain token after "-x" is not taken as a batch file.
        QTest::newRow("a file after -x is no batch file")
            << QStringList { QStringLiteral("-x"), QStringLiteral("run.bat") } << QByteArray() << def << false
            << none << true << false << false;
        // A key in the file, with no value, sets debugFlag just as a command-line option would.
        QTest::newRow("-dbg as a configuration key")
            << QStringList {} << QByteArray("-dbg\n") << def << false << none << false << false << true;
        QTest::newRow("-e anywhere on the command line")
            << QStringList { QStringLiteral("-d"), QStringLiteral("/x"), QStringLiteral("-e") }
            << QByteArray() << QStringLiteral("/x") << false << none << false << true << false;
        // Options also work as configuration keys; "-b" takes the rest of its line,
        // "from-cfg.bat", as the batch file.
        QTest::newRow("-e, -b and -x as configuration keys")
            << QStringList {} << QByteArray("-e\n-b from-cfg.bat\n-x\n") << def << false
            << QStringLiteral("from-cfg.bat") << true << true << false;
        // Upper-case forms are not recognised, so "f" after "-B" does not become a batch file
        // either.
        QTest::newRow("other letter case is no option")
            << QStringList { QStringLiteral("-E"), QStringLiteral("-X"), QStringLiteral("-B"),
                   QStringLiteral("f") }
            << QByteArray() << def << false << none << false << false << false;
    }
    void rules()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, defaultFile);
        QFETCH(QString, dataRoot);
        QFETCH(bool, showA2B);
        QFETCH(QString, batchFile);
        QFETCH(bool, runAtStart);
        QFETCH(bool, noTranslation);
        QFETCH(bool, debug);

        // A row with no default file leaves defaultPath empty, so a config.cfg still on disk from
        // an earlier row is never read.
        QString defaultPath; // empty, as the canonical name of a missing file is
        if (!defaultFile.isNull()) {
            defaultPath = dir.filePath(QStringLiteral("config.cfg"));
            writeFile(defaultPath, defaultFile);
        }
        // DataRoot, BatchRoot, ShowAnalyzer2Button and debugFlag are globals, so they are reset
        // before every row; otherwise one row's values would carry over into the next.
        initGlobals();
        ConfigStore store;
        recordArgs(store, args);
        const LaunchOptions opts = applyConfiguration(store, defaultPath);

        QCOMPARE(DataRoot, dataRoot);
        // No row changes BatchRoot: "-d" and DataRoot in the file move only DataRoot.
        QCOMPARE(BatchRoot, QStringLiteral("C:/Data"));
        QCOMPARE(ShowAnalyzer2Button, showA2B);
        QCOMPARE(opts.batchFile, batchFile);
        QCOMPARE(opts.runAtStart, runAtStart);
        QCOMPARE(opts.noTranslation, noTranslation);
        QCOMPARE(debugFlag, debug);
    }

private:
    QTemporaryDir dir;
};

// Nothing here needs widgets, so the test runs without a GUI application object.
QTEST_GUILESS_MAIN(TestLaunchOptions)
#include "tst_launchoptions.moc"
