#include "batchctrl.h"
#include "batchharness.h"
#include "batchsession.h"
#include "filedialogs.h"
#include "globals.h"
#include "progresslog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QSet>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTranslator>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace
{
// Generous: the suite runs under sanitizers on a shared machine.
constexpr int longWait = 120000;

QByteArray readAll(const QString& path)
{
    // An empty array when the file cannot be opened, so a missing file fails content comparisons.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    // True only when every byte was written.
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// Answers every text of the context "BatchCtrl" from a table and records what it was asked.
class TableTranslator final : public QTranslator
{
public:
    QHash<QString, QString> table;
    QSet<QString> asked;
    QString translate(
        const char* context, const char* sourceText, const char* disambiguation, int n) const override
    {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        // Other contexts get an empty string, which leaves their texts untranslated.
        if (qstrcmp(context, "BatchCtrl") != 0)
            return QString();
        const QString text = QString::fromUtf8(sourceText);
        // `translate` is const, so recording needs a cast; the set lets the test check every table
        // key was asked for.
        const_cast<TableTranslator*>(this)->asked.insert(text);
        return table.value(text);
    }
    bool isEmpty() const override { return false; }
};

// Ends the test with a failure when the GUI thread does not get back within the given time:
// a window drowned in events never returns from handling them, so no QTRY_ timeout fires.
class Watchdog final
{
public:
    explicit Watchdog(std::chrono::milliseconds limit)
        : thread([this, limit] {
            std::unique_lock<std::mutex> lock(mutex);
            // `qFatal` ends the whole process, since a blocked GUI thread would never reach a
            // failing check.
            if (!cv.wait_for(lock, limit, [this] { return done; }))
                qFatal("the window did not handle its events in time");
        })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Set under the lock so the waiting predicate cannot miss it.
            done = true;
        }
        cv.notify_one();
        // Join before members go, since the thread uses `mutex`, `cv` and `done`.
        thread.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::mutex mutex;
    std::condition_variable cv;
    bool done = false; // guarded by mutex
    std::thread thread;
};

// Reads the interpreter's state on its own thread.
template <typename F> auto query(BatchDispatcher* d, F f) -> decltype(f())
{
    decltype(f()) result {};
    // The caller waits until the lambda has run on `d`'s thread, so capturing `result` by
    // reference is sound.
    QMetaObject::invokeMethod(
        d, [&] { result = f(); }, Qt::BlockingQueuedConnection);
    return result;
}
} // namespace

class TestBatchCtrl final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Keeps standard paths away from the user's real folders.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(dir.isValid());
        // The dialogs test expects both file dialogs to open here.
        BatchRoot = dir.path();
        initExCmdTables();
        registerBatchMetaTypes();
    }

    void form()
    {
        BatchCtrl w;
        QCOMPARE(w.objectName(), u("BatchCtrl"));
        QCOMPARE(w.windowTitle(), u("BatchCtrl"));
        QCOMPARE(w.size(), QSize(800, 658));
        QVERIFY(!w.isVisible());
        for (const char* name : { "centralwidget", "gridLayout", "tabWidget", "tab", "tab_2", "gridLayout_2",
                 "gridLayout_3", "BatchCmds", "BatchLogs", "horizontalLayout", "Load", "Save", "Clear",
                 "ClearLog", "Exec", "Stop", "menubar", "statusbar" })
            QVERIFY2(w.findChild<QObject*>(u(name)), name);
        QCOMPARE(w.tabWidget->currentIndex(), 0);
        QCOMPARE(w.tabWidget->tabText(0), u("Batch Cmds"));
        QCOMPARE(w.tabWidget->tabText(1), u("Progress Log"));
        QCOMPARE(w.Exec->text(), u("Exec."));
        QCOMPARE(w.ClearLog->text(), u("Clear Log"));
        QCOMPARE(w.BatchCmds->sizePolicy().verticalStretch(), 5);
        for (QPushButton* b : { w.Load, w.Save, w.Clear })
            QCOMPARE(b->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    }

    void textsTranslatedInItsContext()
    {
        TableTranslator ja;
        ja.table = {
            { u("BatchCtrl"), u("バッチコントロール") },
            { u("Batch Cmds"), u("バッチ実行コマンド") },
            { u("Progress Log"), u("バッチ実行状況ログ") },
            { u("Load"), u("読込") },
            { u("Save"), u("保存") },
            { u("Clear"), u("コマンドクリア") },
            { u("Clear Log"), u("ログクリア") },
            { u("Exec."), u("実行") },
            { u("Stop"), u("中止") },
        };
        // Installed only while the window is built: the texts checked afterwards must have been
        // translated at construction.
        QCoreApplication::installTranslator(&ja);
        BatchCtrl w;
        QCoreApplication::removeTranslator(&ja);
        for (auto it = ja.table.cbegin(); it != ja.table.cend(); ++it)
            QVERIFY2(ja.asked.contains(it.key()), qPrintable(it.key()));
        QCOMPARE(w.windowTitle(), u("バッチコントロール"));
        QCOMPARE(w.tabWidget->tabText(1), u("バッチ実行状況ログ"));
        QCOMPARE(w.Stop->text(), u("中止"));
    }

    void dialogs()
    {
        BatchCtrl w;
        // Both dialogs share these settings and differ only in accept mode.
        for (_FileDialog* d : { w.saveFileDialog(), w.loadFileDialog() }) {
            QVERIFY(d);
            QVERIFY(!d->parent());
            QCOMPARE(d->directory().absolutePath(), QDir(dir.path()).absolutePath());
            QCOMPARE(d->fileMode(), QFileDialog::AnyFile);
            QCOMPARE(d->nameFilters(), lines({ "Batch File (*.bat)", "Any Files (* *.*)" }));
            QVERIFY(d->windowTitle().isEmpty());
        }
        QCOMPARE(w.saveFileDialog()->acceptMode(), QFileDialog::AcceptSave);
        QCOMPARE(w.loadFileDialog()->acceptMode(), QFileDialog::AcceptOpen);
        // The buttons show the dialogs without blocking.
        w.Save->click();
        QVERIFY(w.saveFileDialog()->isVisible());
        QVERIFY(!w.saveFileDialog()->isModal());
        w.saveFileDialog()->hide();
        w.Load->click();
        QVERIFY(w.loadFileDialog()->isVisible());
        w.loadFileDialog()->hide();
    }

    void loadThenExec()
    {
        const QString path = dir.filePath(u("two.bat"));
        // CRLF endings and no final break: the editor gets LF lines with a final newline.
        QVERIFY(writeFile(path, "seek_image 1\r\nseek_image 2"));
        BatchCtrl w;
        QSignalSpy sent(&w, &BatchCtrl::doDispatchCmds);
        emit w.loadFileDialog()->fileSelected(path);
        QCOMPARE(w.BatchCmds->toPlainText(), u("seek_image 1\nseek_image 2\n"));
        w.Exec->click();
        QCOMPARE(sent.size(), 1);
        // Exec sends the editor's lines followed by an empty line and ":end".
        const QStringList expected = lines({ "seek_image 1", "seek_image 2", "", ":end" });
        QCOMPARE(sent.at(0).at(0).toStringList(), expected);
        QCOMPARE(w.sentLines(), expected);

        w.Clear->click();
        QVERIFY(w.BatchCmds->toPlainText().isEmpty());
        w.execBatchSlot();
        // Even an empty editor sends the closing empty line and ":end".
        QCOMPARE(sent.at(1).at(0).toStringList(), lines({ "", ":end" }));
    }

    void saveLoadRoundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("loaded");
        // Saving writes the text unchanged in UTF-8; loading adds a final break if missing; empty
        // stays empty.
        QTest::newRow("japanese line") << u("save_image \"C:/データ/a.png\"\n:echo 終了\n")
                                       << u("save_image \"C:/データ/a.png\"\n:echo 終了\n");
        QTest::newRow("no final line break")
            << u("seek_image 1\nseek_image 2") << u("seek_image 1\nseek_image 2\n");
        QTest::newRow("empty") << QString() << QString();
    }
    void saveLoadRoundTrip()
    {
        QFETCH(QString, text);
        QFETCH(QString, loaded);
        const QString path = dir.filePath(u("round.bat"));
        BatchCtrl w;
        w.BatchCmds->setPlainText(text);
        emit w.saveFileDialog()->fileSelected(path);
        QCOMPARE(QString::fromUtf8(readAll(path)), text);
        BatchCtrl other;
        other.setBatchFile(path);
        QCOMPARE(other.BatchCmds->toPlainText(), loaded);
        // A successful save writes nothing to the log.
        QVERIFY(w.BatchLogs->toPlainText().isEmpty());
    }

    // A file that cannot be read keeps the editor's text and says so in the log.
    void unreadableFileKeepsTheText()
    {
        BatchCtrl w;
        w.BatchCmds->setPlainText(u("seek_image 1"));
        const QString missing = dir.filePath(u("missing.bat"));
        w.setBatchFile(missing);
        QCOMPARE(w.BatchCmds->toPlainText(), u("seek_image 1"));
        QVERIFY(w.BatchLogs->toPlainText().startsWith(u("Err: ")));
        QVERIFY(w.BatchLogs->toPlainText().contains(missing));
        // A folder path fails to load the same way and the text stays.
        w.setBatchFile(dir.path());
        QCOMPARE(w.BatchCmds->toPlainText(), u("seek_image 1"));
    }

    // A failed save leaves the old file or the folder as they were and says so in the log.
    void failedSaveSaysSo()
    {
        const QString existing = dir.filePath(u("keep.bat"));
        QVERIFY(writeFile(existing, "old\n"));
        BatchCtrl w;
        w.BatchCmds->setPlainText(u("new"));
        // The folder does not exist, so the file cannot be created.
        const QString nowhere = dir.filePath(u("no/such/folder/a.bat"));
        emit w.saveFileDialog()->fileSelected(nowhere);
        QVERIFY(!QFile::exists(nowhere));
        QVERIFY(w.BatchLogs->toPlainText().startsWith(u("Err: ")));
        QVERIFY(w.BatchLogs->toPlainText().contains(nowhere));
        w.BatchLogs->clear();
        // Saving onto a folder must fail without touching it or the other file.
        emit w.saveFileDialog()->fileSelected(dir.path());
        QVERIFY(QFileInfo(dir.path()).isDir());
        QVERIFY(w.BatchLogs->toPlainText().startsWith(u("Err: ")));
        QCOMPARE(readAll(existing), QByteArray("old\n"));
    }

    void oddFilesLoad()
    {
        const QString junk = dir.filePath(u("junk.bat"));
        QByteArray bytes;
        // 70000 pseudo-random bytes, not valid text; loading must still end the editor text with a
        // newline.
        for (int i = 0; i < 70000; ++i)
            bytes.append(char((i * 7919 + 13) & 0xff));
        QVERIFY(writeFile(junk, bytes));
        BatchCtrl w;
        w.setBatchFile(junk);
        QVERIFY(w.BatchCmds->toPlainText().endsWith(QLatin1Char('\n')));

        const QString longLine = dir.filePath(u("long.bat"));
        QVERIFY(writeFile(longLine, "save_image " + QByteArray(1 << 20, 'x') + "\n"));
        w.setBatchFile(longLine);
        // "save_image " is 11 characters, plus 1048576 x's and the newline: 1048588.
        QCOMPARE(w.BatchCmds->toPlainText().size(), 11 + (1 << 20) + 1);
        QVERIFY(w.BatchLogs->toPlainText().isEmpty());
    }

    void logContinuesWithoutLineBreak()
    {
        BatchCtrl w;
        // `Log` is called by name, so it must be invokable; texts join with no break added.
        QVERIFY(QMetaObject::invokeMethod(&w, "Log", Q_ARG(QString, u("echo a"))));
        QVERIFY(QMetaObject::invokeMethod(&w, "Log", Q_ARG(QString, u("end"))));
        QVERIFY(QMetaObject::invokeMethod(&w, "Log", Q_ARG(QString, u("for i : N = 1\n"))));
        QVERIFY(QMetaObject::invokeMethod(&w, "Log", Q_ARG(QString, u("seek_image : 1\n"))));
        QCOMPARE(w.BatchLogs->toPlainText(), u("echo aendfor i : N = 1\nseek_image : 1\n"));
        // Appends at the end even when the user moved the cursor.
        w.BatchLogs->moveCursor(QTextCursor::Start);
        QVERIFY(QMetaObject::invokeMethod(&w, "Log", Q_ARG(QString, u("x"))));
        QVERIFY(w.BatchLogs->toPlainText().endsWith(u("\nx")));
        w.ClearLog->click();
        QVERIFY(w.BatchLogs->toPlainText().isEmpty());
    }

    // The log keeps its latest lines and, with long lines, its latest characters.
    void logKeepsItsLatestPart_data()
    {
        QTest::addColumn<int>("texts");
        QTest::addColumn<int>("length");
        QTest::addColumn<qsizetype>("kept");
        // Texts are 10 characters plus a newline; the final newline leaves an empty last block, so
        // max − 1 whole lines fit the block limit.
        QTest::newRow("many lines") << progressLogMaxLines + 5 << 10
                                    << qsizetype(progressLogMaxLines - 1) * 11;
        // Five texts of a third of the limit each exceed it, so only the last
        // `progressLogMaxChars` characters stay, even mid-line.
        const int third = int(progressLogMaxChars / 3);
        QTest::newRow("long lines") << 5 << third << progressLogMaxChars;
        QTest::newRow("a line longer than the log")
            << 1 << int(progressLogMaxChars + 7) << progressLogMaxChars;
    }
    void logKeepsItsLatestPart()
    {
        QFETCH(int, texts);
        QFETCH(int, length);
        QFETCH(qsizetype, kept);
        BatchCtrl w;
        QString all;
        for (int i = 0; i < texts; ++i) {
            // The number padded with dots, e.g. i = 3 and length 10 gives "3........." and a
            // newline.
            const QString text = QString::number(i).leftJustified(length, QLatin1Char('.')) + u("\n");
            all += text;
            QVERIFY(QMetaObject::invokeMethod(&w, "Log", Q_ARG(QString, text)));
        }
        QVERIFY(w.BatchLogs->blockCount() <= progressLogMaxLines);
        QVERIFY(w.BatchLogs->toPlainText() == all.right(kept));
    }

    void errorShowsTheUnsubstitutedText()
    {
        BatchCtrl w;
        // The logged error keeps the `$DataRoot$` text unsubstituted, drops the `#` comment and
        // keeps the space before it.
        w.showCmdErr(CmdLine(u("save_imag $DataRoot$/a.png # note")));
        QCOMPARE(w.BatchLogs->toPlainText(), u("Err: save_imag $DataRoot$/a.png \n"));
    }

    // The session: Exec reaches the executor through the interpreter's thread, the progress
    // shows in the window, Stop stops, and stop() leaves no thread running.
    void session()
    {
        auto s = std::make_unique<BatchSession>();
        StandInExecutor executor;
        s->connectExecutor(&executor);
        BatchCtrl* w = s->batchCtrl();
        QCOMPARE(w->dispatcher(), s->dispatcher());
        QVERIFY(!w->isVisible());

        w->BatchCmds->setPlainText(u(":for i N 1 2\nseek_image N\n:next i"));
        w->Exec->click();
        // The interpreter runs on another thread, so the test waits for "end"; the last ":next"
        // logs N = 2 again as the loop exits.
        QTRY_VERIFY(w->BatchLogs->toPlainText().endsWith(u("end")));
        QCOMPARE(executor.commands(), lines({ "seek_image 1", "seek_image 2" }));
        QCOMPARE(w->BatchLogs->toPlainText(),
            u("for i : N = 1\nseek_image : 1\nnext i : N = 2\nseek_image : 2\nnext i : N = 2\nend"));

        // Held, so the third command stays unanswered while Stop is clicked.
        executor.hold = true;
        w->BatchCmds->setPlainText(u("seek_image 7\nseek_image 8"));
        w->Exec->click();
        QTRY_COMPARE(executor.sent.size(), 3);
        w->Stop->click();
        // A late answer after Stop must not send "seek_image 8": the count stays at 3.
        emit executor.finishBatchExec(63, executor.sent.constLast().ticket.serial);
        QTest::qWait(50);
        QCOMPARE(executor.sent.size(), 3);

        QThread* thread = s->dispatcher()->thread();
        QVERIFY(thread->isRunning());
        QPointer<BatchCtrl> window = w;
        // `stop` removes the dispatcher and the window; a second call must be accepted.
        s->stop();
        QVERIFY(!s->dispatcher());
        QVERIFY(!s->batchCtrl());
        QVERIFY(window.isNull());
        s->stop();
        s.reset();
    }

    // A loop that only logs, as fast as the interpreter can step: the window keeps handling its
    // events (a timer ticks, Stop gets through) and keeps a bounded log; when the window falls
    // behind, what the interpreter gathers meanwhile arrives without a gap; after Stop the log
    // ends with the last steps.
    void stopEndsALoopThatOnlyLogs()
    {
        // Silences debug output, which a loop of this length would flood.
        QLoggingCategory::setFilterRules(u("plomvexard.batch.debug=false"));
        const Watchdog watchdog { std::chrono::milliseconds(longWait) };
        BatchSession s;
        StandInExecutor executor;
        s.connectExecutor(&executor);
        BatchCtrl* w = s.batchCtrl();
        BatchDispatcher* d = s.dispatcher();
        const auto loopValue
            = [d] { return query(d, [d] { return d->loopList().constFirst().current.toInt(); }); };
        w->show();
        // Shows the log tab so its updates are drawn during the flood.
        w->tabWidget->setCurrentIndex(1);
        QVERIFY(QTest::qWaitForWindowExposed(w));

        w->BatchCmds->setPlainText(u(":for i N 1 2000000000\n:echo N\n:next i"));
        QTest::mouseClick(w->Exec, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(w->BatchLogs->blockCount() > 100, longWait);

        int ticks = 0;
        QTimer timer;
        timer.setInterval(50);
        connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
        timer.start();
        // Five timer ticks show the GUI thread still handles events while the interpreter floods
        // it.
        QTRY_VERIFY_WITH_TIMEOUT(ticks >= 5, longWait);
        QVERIFY(query(d, [d] { return d->isRunning(); }));

        // The GUI thread held up while the interpreter runs three logs' worth of steps.
        const int from = loopValue();
        // Sleeping keeps the GUI thread from handling events while the interpreter steps three
        // logs' worth.
        while (loopValue() < from + 3 * progressLogMaxLines)
            QThread::msleep(10);
        QTest::mouseClick(w->Stop, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!query(d, [d] { return d->isRunning(); }), longWait);
        const int last = loopValue();

        // The step that ran last is an ":echo" or a ":next"; both show at the log's end.
        const QString tail = QStringLiteral("next i : N = %1\n").arg(last);
        const QString tailAfterEcho = tail + QStringLiteral("echo %1").arg(last);
        QTRY_VERIFY_WITH_TIMEOUT(
            w->BatchLogs->toPlainText().endsWith(tail) || w->BatchLogs->toPlainText().endsWith(tailAfterEcho),
            longWait);
        // Waits a little longer and checks again, so no text arrives after the tail.
        QTest::qWait(100);
        const QString log = w->BatchLogs->toPlainText();
        QVERIFY(log.endsWith(tail) || log.endsWith(tailAfterEcho));
        // A full log after trimming: exactly the line limit.
        QCOMPARE(w->BatchLogs->blockCount(), progressLogMaxLines);

        // Every whole line: "echo k" and the ":next" that follows it, k counting up to the last
        // value, no step missing or repeated.
        const QStringList shown = log.split(QLatin1Char('\n'));
        // The last element is "" or "echo last", so the walk starts one earlier; e.g. with last =
        // 5000 that line is "echo 4999next i : N = 5000".
        for (qsizetype i = shown.size() - 2, k = last - 1; i >= 0; --i, --k)
            QCOMPARE(shown.at(i), QStringLiteral("echo %1next i : N = %2").arg(k).arg(k + 1));
        // The loop only echoes, so no command reaches the executor.
        QCOMPARE(executor.sent.size(), 0);
        QLoggingCategory::setFilterRules(QString());
    }

private:
    // Shared by all tests.
    QTemporaryDir dir;
};

// A full QApplication, since the tests build widgets and show a window.
QTEST_MAIN(TestBatchCtrl)
#include "tst_batchctrl.moc"
