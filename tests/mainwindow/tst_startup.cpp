// The whole start-up, in process and offscreen: configuration named by "-c", translation,
// main window, every window shown, the main window closed as a user closes it, exit code 0
// and no thread left behind.

#include "../testargs.h"
#include "body.h"
#include "cmdline.h"
#include "cmdtables.h"
#include "configstore.h"
#include "globals.h"
#include "startup.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QWindow>

namespace
{
int threadCount()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// What a run saw, read inside it and checked after it.
struct RunRecord {
    int exitCode = -1;
    int windowsShown = 0;
    QString showAnalyzerText;
    QString setAllText;
    QString dPreEText;
    QString suggestingElmText;
    EX_CMD_ID seekImageId = EX_NOT_EX_CMD;
    bool forIsKeyword = false;
};

// Waits until the process runs exactly count threads (any stable count for -1): threads that
// were joined may take a moment to leave the task list, and idle threads of Qt's global pool
// leave at once (see initTestCase).
bool settlesAt(int count)
{
    QDeadlineTimer deadline(10000);
    int last = -1;
    int stableFor = 0;
    while (!deadline.hasExpired()) {
        const int now = threadCount();
        stableFor = now == last ? stableFor + 1 : 0;
        last = now;
        if (count >= 0 ? now == count : stableFor >= 5)
            return true;
        QThread::msleep(20);
    }
    qWarning() << "threads:" << last << "expected" << count;
    return false;
}

bool isShowableWindow(const QWidget* w)
{
    return w->isWindow() && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog);
}
} // namespace

class TestStartup final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // Pool threads Qt starts for its own work leave as soon as they are idle, so that only
        // threads the application failed to end stay behind.
        QThreadPool::globalInstance()->setExpiryTimeout(0);
        configPath = dir.filePath(QStringLiteral("config.cfg"));
        QFile f(configPath);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("DataRoot " + QFile::encodeName(dir.path()) + "\n");
    }

    void languages_data()
    {
        QTest::addColumn<QStringList>("extraArgs");
        QTest::addColumn<QString>("showAnalyzer");
        QTest::addColumn<QString>("setAll");
        QTest::newRow("English with -e") << QStringList { QStringLiteral("-e") }
                                         << QStringLiteral("Show Analyzer") << QStringLiteral("Set All");
        QTest::newRow("Japanese without")
            << QStringList {} << QStringLiteral("解析ウィンドウ表示") << QStringLiteral("全体に適用");
    }
    void languages()
    {
        QFETCH(QStringList, extraArgs);
        QFETCH(QString, showAnalyzer);
        QFETCH(QString, setAll);
        RunRecord r;
        run(extraArgs, r);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.showAnalyzerText, showAnalyzer);
        QCOMPARE(r.setAllText, setAll);
        // Values read the same in both languages.
        QCOMPARE(r.dPreEText, QStringLiteral("-20"));
        QCOMPARE(r.suggestingElmText, QStringLiteral("Cu"));
        QVERIFY(r.windowsShown >= 1);
        QCOMPARE(DataRoot, dir.path());
    }

    // The command tables are filled only through start-up's hook into initGlobals.
    void batchWordsResolve()
    {
        batchCmdTable.clear();
        exCmdTable.clear();
        setCommandTablesInit(nullptr);
        RunRecord r;
        run({ QStringLiteral("-e") }, r);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.seekImageId, EX_SEEK_IMAGE);
        QVERIFY(r.forIsKeyword);
    }

private:
    // Runs start-up with "-c config.cfg" and the given options; the hook records what the
    // window shows, shows every window, then closes the main window through its platform
    // window, as a click on its close button does.
    void run(const QStringList& extraArgs, RunRecord& r)
    {
        theConfig = ConfigStore();
        TestArgs args(QStringList { QStringLiteral("-c"), configPath } + extraArgs);

        QVERIFY(settlesAt(-1));
        const int threadsBefore = threadCount();
        r.exitCode = runApplication(args.argc(), args.argv(), [&r](Body& body) {
            r.showAnalyzerText = body.ShowAnalyzer->text();
            r.setAllText = body.CBarAll->rotatedText();
            r.dPreEText = body.DPreE->text();
            r.suggestingElmText = body.SuggestingElm->text();
            r.seekImageId = exCmdId(CmdLine(QStringLiteral("seek_image")));
            r.forIsKeyword = isBatchCmd(CmdLine(QStringLiteral(":for 1 2 3")));
            // A run that does not end by itself fails instead of hanging.
            QTimer::singleShot(60000, qApp, [] { QCoreApplication::exit(99); });
            QTimer::singleShot(0, &body, [&body, &r] {
                for (QWidget* w : QApplication::topLevelWidgets()) {
                    if (isShowableWindow(w) && !w->isVisible()) {
                        w->show();
                        ++r.windowsShown;
                    }
                }
                QTimer::singleShot(100, &body, [&body] { body.windowHandle()->close(); });
            });
        });
        QVERIFY(settlesAt(threadsBefore));
    }

    QTemporaryDir dir;
    QString configPath;
};

QTEST_APPLESS_MAIN(TestStartup)
#include "tst_startup.moc"
