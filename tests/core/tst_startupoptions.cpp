/*
 * Tests how startup settings are taken from a ConfigStore filled from the command line and then an
 * optional configuration file. applyStartupOptions sets the globals DataRoot, BatchRoot,
 * ShowAnalyzer2Button and debugFlag from the store. Options win over file keys, keys and options
 * are case-sensitive, and only the value 1 shows the button. startupConfigPath picks the
 * configuration file: -config wins over -c, and the given default applies when neither is present.
 */
#include "../testargs.h"
#include "configstore.h"
#include "globals.h"
#include "startupoptions.h"

#include "../debuglog.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace
{
// The store as main builds it: the command line first, then the configuration file.
void fillStore(ConfigStore& store, const QStringList& args, const QByteArray& config, const QString& dir)
{
    // TestArgs supplies argc and argv from the list. -c and -config are passed as the names that
    // choose a configuration path.
    TestArgs argv(args);
    store.setup(argv.argc(), argv.argv(), false, QStringLiteral("config.cfg"),
        { QStringLiteral("-c"), QStringLiteral("-config") });
    // A null array writes no file at all, while an empty but non-null array would still write and
    // read an empty one.
    if (config.isNull())
        return;
    const QString path = dir + QStringLiteral("/config.cfg");
    QFile f(path);
    // A failed QVERIFY here records the failure and returns from fillStore only.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(config);
    f.close();
    QVERIFY(store.readFile(path));
}
} // namespace

class TestStartupOptions final : public QObject
{
    Q_OBJECT

private slots:
    // Some checks read debug lines.
    void initTestCase() { TestLog::enableApplicationDebug(); }

    void settings_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<QString>("dataRoot");
        QTest::addColumn<QString>("batchRoot");
        QTest::addColumn<bool>("showA2B");
        QTest::addColumn<bool>("debug");
        // The value both roots keep when nothing sets them.
        const QString def = QStringLiteral("C:/Data");
        QTest::newRow("nothing given") << QStringList {} << QByteArray() << def << def << false << false;
        QTest::newRow("from the file")
            << QStringList {} << QByteArray("DataRoot /data\nBatchRoot /batch\nShowAnalyzer2Button 1\n")
            << "/data"
            << "/batch" << true << false;
        // The keys are matched by case, so these lower-case lines change nothing.
        QTest::newRow("lower-case keys are not seen")
            << QStringList {} << QByteArray("dataroot /data\nbatchroot /b\nshowanalyzer2button 1\n") << def
            << def << false << false;
        QTest::newRow("options win over the file")
            << QStringList { "-d", "/opt-d", "-br", "/opt-br", "-showA2B", "0" }
            << QByteArray("DataRoot /data\nBatchRoot /batch\nShowAnalyzer2Button 1\n") << "/opt-d"
            << "/opt-br" << false << false;
        // An option given without a value still wins over the file: the roots become empty
        // strings, and the button stays hidden although the file says 1.
        QTest::newRow("options without values")
            << QStringList { "-d", "-br", "-showA2B" } << QByteArray("ShowAnalyzer2Button 1\n") << QString()
            << QString() << false << false;
        QTest::newRow("-showA2B 1") << QStringList { "-showA2B", "1" } << QByteArray() << def << def << true
                                    << false;
        // Any value other than 1 hides the button.
        QTest::newRow("value other than 1 hides")
            << QStringList {} << QByteArray("ShowAnalyzer2Button yes\n") << def << def << false << false;
        QTest::newRow("-dbg on the command line")
            << QStringList { "-dbg" } << QByteArray() << def << def << false << true;
        // -dbg turns debug on both as an option and as a line in the file.
        QTest::newRow("-dbg as a configuration key")
            << QStringList {} << QByteArray("-dbg\n") << def << def << false << true;
        QTest::newRow("-DBG is another option")
            << QStringList { "-DBG" } << QByteArray() << def << def << false << false;
    }
    void settings()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, config);
        QFETCH(QString, dataRoot);
        QFETCH(QString, batchRoot);
        QFETCH(bool, showA2B);
        QFETCH(bool, debug);
        QTemporaryDir tmp;
        ConfigStore store;
        fillStore(store, args, config, tmp.path());

        // Resets the globals before each row so values from earlier rows cannot carry over.
        initGlobals();
        // These debug lines are expected by pattern; initTestCase turned debug output on, so they
        // are actually written.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^show analyzer 2"));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Keys of Cfg::"));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^(true|false)"));
        applyStartupOptions(store);
        QCOMPARE(DataRoot, dataRoot);
        QCOMPARE(BatchRoot, batchRoot);
        QCOMPARE(ShowAnalyzer2Button, showA2B);
        QCOMPARE(debugFlag, debug);
    }

    void configPath_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("path");
        QTest::newRow("default") << QStringList {} << "/app/config.cfg";
        QTest::newRow("-c") << QStringList { "-c", "a.cfg" } << "a.cfg";
        // -config is used even though -c comes after it.
        QTest::newRow("-config wins") << QStringList { "-config", "b.cfg", "-c", "a.cfg" } << "b.cfg";
        // -c with nothing after it gives an empty path, not the default.
        QTest::newRow("-c without a value") << QStringList { "-c" } << QString();
        // -C is not the option, so the default path comes back.
        QTest::newRow("other case is not the option") << QStringList { "-C", "a.cfg" } << "/app/config.cfg";
    }
    void configPath()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, path);
        ConfigStore store;
        // The empty folder is never used, because no configuration file is written.
        fillStore(store, args, QByteArray(), QString());
        QCOMPARE(startupConfigPath(store, "/app/config.cfg"), path);
    }
};

QTEST_APPLESS_MAIN(TestStartupOptions)
#include "tst_startupoptions.moc"
