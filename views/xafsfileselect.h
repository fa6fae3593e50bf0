#pragma once
// The one-line row naming an XAFS spectrum file: an optional Use box, the chosen path, a
// Select button opening the row's own dialog and a Clear button. The row does not read the
// file: it announces the name with newFile, the owner loads it and reports the outcome with
// fileNameValid.

#include "ui_xafsfileselect.h"

#include <QFrame>

#include <memory>

class _FileDialog;

class XafsFileSelect final : public QFrame, public Ui_XafsFileSelect
{
    Q_OBJECT

public:
    explicit XafsFileSelect(QWidget* parent = nullptr);
    ~XafsFileSelect() override;

    // A file was named by load and its owner has not reported that it failed to load; clear
    // leaves it, since the owner's spectrum stays loaded.
    bool hasFile = false;
    // The row's open dialog, owned by the row; public so that an owner can group the dialogs
    // of several rows (FDGroup).
    std::unique_ptr<_FileDialog> fileDialog;

signals:
    void changedUse(bool f);
    void newFile(const QString& fname);
    void cleared();

public slots:
    void load(const QString& fname);
    void fileSelected(const QString& fname);
    // The owner's verdict on the last load; a failed load leaves the row without a file, so
    // that users of hasFile never take a spectrum that did not load.
    void fileNameValid(bool f);
    void clear();
    void setUse(bool f);
    void showUse(bool f);
    void setMaxSelectBW(int max);
    void setMaxClearBW(int max);
};
