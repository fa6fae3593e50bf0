#pragma once
// The main window. It holds the image stacks and every object that works on them, creates the
// side windows and the worker threads, and wires the form to the workflows. Construction runs
// as a fixed sequence of set-up steps (the colour bar global before any image is coloured, the
// meta-types before any queued signal, the batch interpreter before the configuration's batch
// lines, the messaging connection last); the workflows live in classes of their own and the
// slots here only forward to them.

#include "ui_body.h"

#include <QList>
#include <QMainWindow>

class QCloseEvent;

class Body final : public QMainWindow, public Ui::Body
{
    Q_OBJECT

public:
    explicit Body(QWidget* parent = nullptr);
    ~Body() override;

    // Top-level windows made by the set-up steps and deleted by the destructor.
    QList<QWidget*> subWindows;

    // Image size and offsets of the loaded stack (-1 x -1 until the first I1 image), offsets of
    // the energy-shift map and the cursor position, all in image pixels.
    int imgW = -1;
    int imgH = -1;
    int imgX0 = 0;
    int imgY0 = 0;
    int eMapX0 = 0;
    int eMapY0 = 0;
    int curX = 0;
    int curY = 0;

signals:
    // The window is closing (or the batch asked to quit); start-up closes every window on it.
    // Emitted once per window.
    void finishing();
    // Completion of a batch command, by its id; the batch interpreter advances on it.
    void finishBatchExec(int id);

public slots:
    // Emits finishing unless it was emitted before. closeAllWindows, which finishing triggers,
    // closes this window again; the guard keeps that from emitting a second time.
    void finish();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Construction steps, in the order the constructor runs them.
    void loadEdgeTable();
    void registerMetaTypes();
    void setupColorBar();
    void initImageState();
    void setupCrossViews();

    // Teardown, in the order the destructor runs it.
    void deleteSubWindows();

    bool finishingEmitted = false;
};
