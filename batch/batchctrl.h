#pragma once
// The batch window: the batch text, its progress log, and the buttons that load, save, run and
// stop batches. GUI thread only; the interpreter's texts arrive queued.

#include "cmdline.h"
#include "ui_batchctrl.h"

#include <QMainWindow>
#include <QStringList>

#include <memory>

class BatchDispatcher;
class _FileDialog;

class BatchCtrl final : public QMainWindow, public Ui_BatchCtrl
{
    Q_OBJECT

public:
    explicit BatchCtrl(QWidget* parent = nullptr);
    ~BatchCtrl() override;

    // Connects Stop, doDispatchCmds and the interpreter's Log; d is not owned.
    void setBatchDispatcher(BatchDispatcher* d);
    BatchDispatcher* dispatcher() const { return batchDispatcher; }
    // The lines the last Exec sent.
    const QStringList& sentLines() const { return cmdLines; }
    // The dialogs behind Save and Load; they live as long as the window.
    _FileDialog* saveFileDialog() const { return saveDialog.get(); }
    _FileDialog* loadFileDialog() const { return loadDialog.get(); }

public slots:
    // Sends the batch text and a final ":end" to the interpreter (the Exec button's action).
    void execBatchSlot();
    // Replaces the batch text by the file's lines, each ending in a line break. A file that
    // cannot be read leaves the text as it is and says so in the log.
    void setBatchFile(const QString& fname);
    // A command the executor rejects: "Err: " and the line's comment-free text, unsubstituted.
    void showCmdErr(const CmdLine& cmd);
    // What a command that ran could not do, one line: "Err: " and the text.
    void showErr(const QString& text);

signals:
    void doDispatchCmds(const QStringList& cmdLines);
    // An interpreter's text is shown; the interpreter sends its next one only after this.
    void logShown();

private slots:
    void execCmdsSlot();
    void clear();
    void clearLog();
    // Writes the batch text whole, or keeps the old file and says so in the log.
    void save(const QString& fname);
    void load(const QString& fname);
    // Appends at the end of the log, wherever the user's cursor was, and leaves the cursor
    // there; a text without a final line break continues the last line. The log keeps its
    // latest progressLogMaxLines lines and progressLogMaxChars characters.
    void Log(const QString& LogMsg);

private:
    BatchDispatcher* batchDispatcher = nullptr;
    QStringList cmdLines;
    std::unique_ptr<_FileDialog> saveDialog;
    std::unique_ptr<_FileDialog> loadDialog;
};
