// The whole start-up, in process and offscreen: configuration named by "-c", translation,
// main window, every window shown, the main window closed as a user closes it, exit code 0
// and no thread left behind.

#include "../analyzer/analyzerfixture.h"
#include "../testargs.h"
#include "batchctrl.h"
#include "batchdispatcher.h"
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
#include <QFileDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
int threadCount()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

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

// A loopback port nothing listens on: bound once by the system's choice, then released. The
// application object does not exist before start-up, so no stand-in can listen yet; the window
// tests point STARS at a stand-in.
quint16 closedLoopbackPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    quint16 port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), len) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    ::close(fd);
    return port;
}

bool isShowableWindow(const QWidget* w)
{
    return w->isWindow() && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog);
}

// What a run saw, read inside it and checked after it.
struct RunRecord {
    int exitCode = -1;
    int windowsShown = 0;
    QString showAnalyzerText;
    QString setAllText;
    QString analyzeText;
    QString dPreEText;
    QString suggestingElmText;
    QString lookInText; // a file dialog's "Look in:" label: Qt's own text
    QString batchLog;
    EX_CMD_ID seekImageId = EX_NOT_EX_CMD;
    bool forIsKeyword = false;
    QPointer<QThread> batchThread;
};

// What a test does inside a run: drive starts once the windows are shown; the main window is
// closed once ready holds.
struct Scenario {
    std::function<void(Body&)> drive = [](Body&) {};
    std::function<bool(Body&)> ready = [](Body&) { return true; };
};

QString logOf(Body& body)
{
    return body.batchCtrl->BatchLogs->toPlainText();
}

bool logHas(Body& body, const char* text)
{
    return logOf(body).contains(QLatin1String(text));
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
        batchFile = dir.filePath(QStringLiteral("start.bat"));
        QFile b(batchFile);
        QVERIFY(b.open(QIODevice::WriteOnly));
        b.write("seek_image 2\n");
    }

    void languages_data()
    {
        QTest::addColumn<QStringList>("extraArgs");
        QTest::addColumn<QString>("showAnalyzer");
        QTest::addColumn<QString>("setAll");
        QTest::addColumn<QString>("analyze");
        QTest::addColumn<QString>("lookIn");
        QTest::newRow("English with -e")
            << QStringList { QStringLiteral("-e") } << QStringLiteral("Show Analyzer")
            << QStringLiteral("Set All") << QStringLiteral("Analyze") << QStringLiteral("Look in:");
        QTest::newRow("Japanese without")
            << QStringList {} << QStringLiteral("解析ウィンドウ表示") << QStringLiteral("全体に適用")
            << QStringLiteral("解析") << QStringLiteral("アドレス:");
    }
    void languages()
    {
        QFETCH(QStringList, extraArgs);
        QFETCH(QString, showAnalyzer);
        QFETCH(QString, setAll);
        QFETCH(QString, analyze);
        QFETCH(QString, lookIn);
        writeConfig(QByteArray());
        RunRecord r;
        run(extraArgs, {}, r);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.showAnalyzerText, showAnalyzer);
        QCOMPARE(r.setAllText, setAll);
        QCOMPARE(r.analyzeText, analyze);
        QCOMPARE(r.lookInText, lookIn);
        // Values read the same in both languages.
        QCOMPARE(r.dPreEText, QStringLiteral("-20"));
        QCOMPARE(r.suggestingElmText, QStringLiteral("Cu"));
        QVERIFY(r.windowsShown >= 3); // analyzer 2, the batch window, the STARS form at least
        QCOMPARE(DataRoot, dir.path());
    }

    // The command tables are filled only through start-up's hook into initGlobals.
    void batchWordsResolve()
    {
        batchCmdTable.clear();
        exCmdTable.clear();
        setCommandTablesInit(nullptr);
        writeConfig(QByteArray());
        RunRecord r;
        run({ QStringLiteral("-e") }, {}, r);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.seekImageId, EX_SEEK_IMAGE);
        QVERIFY(r.forIsKeyword);
    }

    // "-b" loads the file into the batch window and "-x" runs it after the configuration's
    // batch lines, through the same interpreter.
    void batchFileRunsAfterConfigurationLines()
    {
        writeConfig("batch seek_image 1\n");
        Scenario s;
        s.ready = [](Body& body) { return logHas(body, "seek_image : 2"); };
        RunRecord r;
        run({ QStringLiteral("-e"), QStringLiteral("-b"), batchFile, QStringLiteral("-x") }, s, r);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(r.exitCode, 0);
        const int first = r.batchLog.indexOf(QStringLiteral("seek_image : 1"));
        QVERIFY2(first >= 0 && first < r.batchLog.indexOf(QStringLiteral("seek_image : 2")),
            qPrintable(r.batchLog));
        QVERIFY(r.batchThread.isNull());
    }

    // Closing while a command is out and the interpreter waits for its report.
    void closeWhileInterpreterWaits()
    {
        writeConfig(QByteArray());
        Scenario s;
        s.drive = [](Body& body) {
            // The executor never hears of the command, so no report comes.
            QObject::disconnect(
                body.batchCtrl->dispatcher(), &BatchDispatcher::execCmdSig, &body, &Body::execCmdSlot);
            body.batchCtrl->BatchCmds->setPlainText(QStringLiteral("seek_image 5\nseek_image 6"));
            body.batchCtrl->execBatchSlot();
        };
        s.ready = [](Body& body) { return logHas(body, "seek_image : 5"); };
        RunRecord r;
        run({ QStringLiteral("-e") }, s, r);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(r.exitCode, 0);
        QVERIFY(!r.batchLog.contains(QStringLiteral("seek_image : 6")));
        QVERIFY(r.batchThread.isNull());
    }

    // Closing while the analysis worker has answers to give: every finished spectrum asks for
    // the next one, so requests are always in flight when the window closes.
    void closeWhileWorkerAnswers()
    {
        writeConfig(QByteArray());
        auto answered = std::make_shared<int>(0);
        Scenario s;
        s.drive = [answered](Body& body) {
            Analyzer& a = *body.analyzer;
            a.setTargetElements(QStringLiteral("Cu Fe"));
            selectModes(a, { a.Sel2DAMLCFA, a.Sel2DADEdgeA, a.Sel2DAElemA, a.Sel2DARAA, a.Sel2DFVA });
            QObject::connect(&a, &Analyzer::finished, &a, [&a, answered] {
                ++*answered;
                a.analyzeSpectrum(edgeSpectrum(8979), SuggestElm());
            });
            a.analyzeSpectrum(edgeSpectrum(8979), SuggestElm());
        };
        s.ready = [answered](Body& body) { return *answered >= 3 && body.analyzer->pendingCount() > 0; };
        RunRecord r;
        run({ QStringLiteral("-e") }, s, r);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(r.exitCode, 0);
        QVERIFY(*answered >= 3);
    }

    // The batch command that quits closes every window, the shown ones included, as the
    // user's close does.
    void batchQuitEndsTheApplication()
    {
        writeConfig(QByteArray());
        Scenario s;
        s.drive = [](Body& body) {
            body.batchCtrl->BatchCmds->setPlainText(QStringLiteral("quit"));
            body.batchCtrl->execBatchSlot();
        };
        s.ready = [](Body&) { return false; }; // the batch closes it
        RunRecord r;
        run({ QStringLiteral("-e") }, s, r);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.windowsShown >= 3);
    }

private:
    void writeConfig(const QByteArray& extra)
    {
        QFile f(configPath());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("DataRoot " + QFile::encodeName(dir.path()) + "\nSTARS_IP 127.0.0.1\nSTARS_PORT "
            + QByteArray::number(closedLoopbackPort()) + "\n" + extra);
    }
    QString configPath() const { return dir.filePath(QStringLiteral("config.cfg")); }

    // Runs start-up with "-c config.cfg" and the given options. The hook records what the
    // window shows, shows every window, runs the scenario and, once it is ready, closes the
    // main window through its platform window, as a click on its close button does.
    void run(const QStringList& extraArgs, const Scenario& scenario, RunRecord& r)
    {
        theConfig = ConfigStore();
        TestArgs args(QStringList { QStringLiteral("-c"), configPath() } + extraArgs);

        QVERIFY(settlesAt(-1));
        const int threadsBefore = threadCount();
        r.exitCode = runApplication(args.argc(), args.argv(), [&r, &scenario](Body& body) {
            r.showAnalyzerText = body.ShowAnalyzer->text();
            r.setAllText = body.CBarAll->rotatedText();
            r.analyzeText = body.analyzer->AskAnalyze->text();
            r.dPreEText = body.DPreE->text();
            r.suggestingElmText = body.SuggestingElm->text();
            for (const QWidget* w : QApplication::topLevelWidgets()) {
                if (const auto* dialog = qobject_cast<const QFileDialog*>(w)) {
                    if (const auto* lookIn = dialog->findChild<QLabel*>(QStringLiteral("lookInLabel")))
                        r.lookInText = lookIn->text();
                }
            }
            r.seekImageId = exCmdId(CmdLine(QStringLiteral("seek_image")));
            r.forIsKeyword = isBatchCmd(CmdLine(QStringLiteral(":for 1 2 3")));
            r.batchThread = body.batchCtrl->dispatcher()->thread();
            // A run that does not end by itself fails instead of hanging.
            QTimer::singleShot(60000, qApp, [] { QCoreApplication::exit(99); });
            QTimer::singleShot(0, &body, [&body, &r, &scenario] {
                for (QWidget* w : QApplication::topLevelWidgets()) {
                    if (isShowableWindow(w) && !w->isVisible()) {
                        w->show();
                        ++r.windowsShown;
                    }
                }
                scenario.drive(body);
                auto* poll = new QTimer(&body);
                QObject::connect(poll, &QTimer::timeout, &body, [&body, &r, &scenario, poll] {
                    if (!scenario.ready(body))
                        return;
                    poll->stop();
                    r.batchLog = logOf(body);
                    body.windowHandle()->close();
                });
                poll->start(50);
            });
        });
        QVERIFY(settlesAt(threadsBefore));
    }

    QTemporaryDir dir;
    QString batchFile;
};

QTEST_APPLESS_MAIN(TestStartup)
#include "tst_startup.moc"
