#include "batchctrl.h"
#include "batchharness.h"
#include "batchsession.h"
#include "filedialogs.h"
#include "globals.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

namespace
{
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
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
        if (qstrcmp(context, "BatchCtrl") != 0)
            return QString();
        const QString text = QString::fromUtf8(sourceText);
        const_cast<TableTranslator*>(this)->asked.insert(text);
        return table.value(text);
    }
    bool isEmpty() const override { return false; }
};
} // namespace

class TestBatchCtrl final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(dir.isValid());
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
        QVERIFY(writeFile(path, "seek_image 1\r\nseek_image 2"));
        BatchCtrl w;
        QSignalSpy sent(&w, &BatchCtrl::doDispatchCmds);
        emit w.loadFileDialog()->fileSelected(path);
        QCOMPARE(w.BatchCmds->toPlainText(), u("seek_image 1\nseek_image 2\n"));
        w.Exec->click();
        QCOMPARE(sent.size(), 1);
        const QStringList expected = lines({ "seek_image 1", "seek_image 2", "", ":end" });
        QCOMPARE(sent.at(0).at(0).toStringList(), expected);
        QCOMPARE(w.sentLines(), expected);

        w.Clear->click();
        QVERIFY(w.BatchCmds->toPlainText().isEmpty());
        w.execBatchSlot();
        QCOMPARE(sent.at(1).at(0).toStringList(), lines({ "", ":end" }));
    }

    void saveLoadRoundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("loaded");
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
        const QString nowhere = dir.filePath(u("no/such/folder/a.bat"));
        emit w.saveFileDialog()->fileSelected(nowhere);
        QVERIFY(!QFile::exists(nowhere));
        QVERIFY(w.BatchLogs->toPlainText().startsWith(u("Err: ")));
        QVERIFY(w.BatchLogs->toPlainText().contains(nowhere));
        w.BatchLogs->clear();
        emit w.saveFileDialog()->fileSelected(dir.path());
        QVERIFY(QFileInfo(dir.path()).isDir());
        QVERIFY(w.BatchLogs->toPlainText().startsWith(u("Err: ")));
        QCOMPARE(readAll(existing), QByteArray("old\n"));
    }

    void oddFilesLoad()
    {
        const QString junk = dir.filePath(u("junk.bat"));
        QByteArray bytes;
        for (int i = 0; i < 70000; ++i)
            bytes.append(char((i * 7919 + 13) & 0xff));
        QVERIFY(writeFile(junk, bytes));
        BatchCtrl w;
        w.setBatchFile(junk);
        QVERIFY(w.BatchCmds->toPlainText().endsWith(QLatin1Char('\n')));

        const QString longLine = dir.filePath(u("long.bat"));
        QVERIFY(writeFile(longLine, "save_image " + QByteArray(1 << 20, 'x') + "\n"));
        w.setBatchFile(longLine);
        QCOMPARE(w.BatchCmds->toPlainText().size(), 11 + (1 << 20) + 1);
        QVERIFY(w.BatchLogs->toPlainText().isEmpty());
    }

    void logContinuesWithoutLineBreak()
    {
        BatchCtrl w;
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

    void errorShowsTheUnsubstitutedText()
    {
        BatchCtrl w;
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
        QTRY_VERIFY(w->BatchLogs->toPlainText().endsWith(u("end")));
        QCOMPARE(executor.commands(), lines({ "seek_image 1", "seek_image 2" }));
        QCOMPARE(w->BatchLogs->toPlainText(),
            u("for i : N = 1\nseek_image : 1\nnext i : N = 2\nseek_image : 2\nnext i : N = 2\nend"));

        executor.hold = true;
        w->BatchCmds->setPlainText(u("seek_image 7\nseek_image 8"));
        w->Exec->click();
        QTRY_COMPARE(executor.sent.size(), 3);
        w->Stop->click();
        emit executor.finishBatchExec(63);
        QTest::qWait(50);
        QCOMPARE(executor.sent.size(), 3);

        QThread* thread = s->dispatcher()->thread();
        QVERIFY(thread->isRunning());
        QPointer<BatchCtrl> window = w;
        s->stop();
        QVERIFY(!s->dispatcher());
        QVERIFY(!s->batchCtrl());
        QVERIFY(window.isNull());
        s->stop();
        s.reset();
    }

private:
    QTemporaryDir dir;
};

QTEST_MAIN(TestBatchCtrl)
#include "tst_batchctrl.moc"
