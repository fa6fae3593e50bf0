/*
 * Runs the batch window. Exec splits the text into lines, adds a closing ":end" and emits them to
 * the interpreter that setBatchDispatcher last connected. The interpreter's progress texts come
 * back through Log, and each is answered with logShown so that the interpreter may send the next
 * one. Save and Load go through two file dialogs made once in the constructor, whose fileSelected
 * signals call save and load. Log keeps the log bounded both by block count and by characters.
 */
#include "batchctrl.h"

#include "batchdispatcher.h"
#include "batchlog.h"
#include "filedialogs.h"
#include "globals.h"
#include "progresslog.h"
#include "savefile.h"
#include "textroom.h"

#include <QFile>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextStream>

namespace
{
// The Save and Load dialogs share this setup and differ only in accept mode. Both start in the
// folder startDirectory(BatchRoot) gives.
std::unique_ptr<_FileDialog> makeBatchFileDialog(QFileDialog::AcceptMode mode)
{
    auto d = std::make_unique<_FileDialog>(QString());
    d->setDirectory(startDirectory(BatchRoot));
    d->setFileMode(QFileDialog::AnyFile);
    d->setNameFilters({ BatchCtrl::tr("Batch File (*.bat)"), BatchCtrl::tr("Any Files (* *.*)") });
    d->setAcceptMode(mode);
    return d;
}
} // namespace

BatchCtrl::BatchCtrl(QWidget* parent)
    : QMainWindow(parent)
{
    setupUi(this);
    giveTextRoom(this);
    // A batch may log without end; the oldest lines go.
    BatchLogs->setMaximumBlockCount(progressLogMaxLines);
    connect(Clear, &QPushButton::clicked, this, &BatchCtrl::clear);
    connect(ClearLog, &QPushButton::clicked, this, &BatchCtrl::clearLog);

    // Kept for the window's lifetime, so each reopens in the folder last used.
    saveDialog = makeBatchFileDialog(QFileDialog::AcceptSave);
    // The button only shows the dialog; the chosen file arrives later through fileSelected, which
    // calls save or load.
    connect(Save, &QPushButton::clicked, saveDialog.get(), &QWidget::show);
    connect(saveDialog.get(), &QFileDialog::fileSelected, this, &BatchCtrl::save);
    loadDialog = makeBatchFileDialog(QFileDialog::AcceptOpen);
    connect(Load, &QPushButton::clicked, loadDialog.get(), &QWidget::show);
    connect(loadDialog.get(), &QFileDialog::fileSelected, this, &BatchCtrl::load);

    connect(Exec, &QPushButton::clicked, this, &BatchCtrl::execCmdsSlot);
}

BatchCtrl::~BatchCtrl() = default;

void BatchCtrl::setBatchDispatcher(BatchDispatcher* d)
{
    // The links to a previous interpreter are cut first, so that switching or clearing never
    // leaves Stop, Exec or the log connected to two interpreters.
    if (batchDispatcher) {
        disconnect(Stop, nullptr, batchDispatcher, nullptr);
        disconnect(this, nullptr, batchDispatcher, nullptr);
        disconnect(batchDispatcher, nullptr, this, nullptr);
    }
    batchDispatcher = d;
    if (!d)
        return;
    connect(Stop, &QPushButton::clicked, d, &BatchDispatcher::batchStopSlot);
    connect(this, &BatchCtrl::doDispatchCmds, d, &BatchDispatcher::doDispatchCmds);
    // The lambda has this window as its context, so each text is shown on the GUI thread and then
    // acknowledged. The interpreter holds back later texts until that acknowledgement arrives.
    connect(d, &BatchDispatcher::Log, this, [this](const QString& text) {
        Log(text);
        emit logShown();
    });
    connect(this, &BatchCtrl::logShown, d, &BatchDispatcher::logShown);
}

void BatchCtrl::execCmdsSlot()
{
    execBatchSlot();
}

void BatchCtrl::execBatchSlot()
{
    // Every line is sent, empty ones included. The closing ":end" ends the run in the interpreter
    // once the lines before it are done, and cmdLines keeps what was sent for sentLines.
    cmdLines = BatchCmds->toPlainText().split(QLatin1Char('\n'));
    cmdLines << QStringLiteral(":end");
    emit doDispatchCmds(cmdLines);
}

void BatchCtrl::clear()
{
    BatchCmds->clear();
}

void BatchCtrl::clearLog()
{
    BatchLogs->clear();
}

void BatchCtrl::save(const QString& fname)
{
    const QString text = BatchCmds->toPlainText();
    QString error;
    const bool saved = saveFileWhole(
        fname,
        [&text](QIODevice& dev) {
            // In text mode each "\n" is written as the platform's line ending.
            dev.setTextModeEnabled(true);
            QTextStream out(&dev);
            out << text;
            out.flush();
            // A stream error makes the writer return false, which saveFileWhole takes as a failed
            // save and reports through error.
            return out.status() == QTextStream::Ok;
        },
        &error);
    if (!saved)
        Log(tr("Err: Can't save the batch file %1 (%2)\n").arg(fname, error));
}

void BatchCtrl::load(const QString& fname)
{
    setBatchFile(fname);
}

void BatchCtrl::setBatchFile(const QString& fname)
{
    QFile file(fname);
    // In text mode a "\r\n" ending is read as "\n".
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qCWarning(lcBatch).noquote() << "Can't open" << fname << file.errorString();
        Log(tr("Err: Can't read the batch file %1 (%2)\n").arg(fname, file.errorString()));
        return;
    }
    QTextStream in(&file);
    QString text;
    QString line;
    // readLineInto drops each line's ending, and adding "\n" back gives every line a final break,
    // the last included. For example, a file holding "a\r\nb" becomes "a\nb\n".
    while (in.readLineInto(&line))
        text += line + QLatin1Char('\n');
    // After clear() the cursor is at the start, so insertPlainText fills the empty box.
    BatchCmds->clear();
    BatchCmds->insertPlainText(text);
}

void BatchCtrl::showCmdErr(const CmdLine& cmd)
{
    qCDebug(lcBatch).noquote() << "cmd" << cmd.text;
    showErr(cmd.text);
}

void BatchCtrl::showErr(const QString& text)
{
    Log(QStringLiteral("Err: %1\n").arg(text));
}

void BatchCtrl::Log(const QString& LogMsg)
{
    // Always at the end: a cursor the user placed inside the log must not split its lines.
    QTextCursor cursor = BatchLogs->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(LogMsg);
    // The line bound holds by itself; long lines are cut from the start, in the middle of a
    // line when need be.
    const qsizetype excess = qsizetype(BatchLogs->document()->characterCount()) - 1 - progressLogMaxChars;
    if (excess > 0) {
        QTextDocument* doc = BatchLogs->document();
        // If the first kept character is a low surrogate, its high half would be cut off, so one
        // more character goes and no half pair stays at the front.
        const int cut = int(excess) + (doc->characterAt(int(excess)).isLowSurrogate() ? 1 : 0);
        // A separate cursor anchored at 0 selects up to cut and removes it. The end cursor made
        // above shifts with the removal and still points to the end.
        QTextCursor start(doc);
        start.setPosition(cut, QTextCursor::KeepAnchor);
        start.removeSelectedText();
    }
    BatchLogs->setTextCursor(cursor);
}
