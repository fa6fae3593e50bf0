#pragma once
// The application's file dialogs: always Qt's own dialog, opening in the data directory, and
// a group that keeps several dialogs in one directory. Dialogs are made without a parent by
// the window that uses them, kept for its lifetime and shown modeless.

#include <QFileDialog>
#include <QList>

class _FileDialog : public QFileDialog
{
    Q_OBJECT

public:
    // Opens in DataRoot as it is now, or in the home directory when DataRoot does not exist.
    explicit _FileDialog(const QString& title, QWidget* parent = nullptr);
};

// Energy-shift map files (*.emp), one existing file to open.
class EShiftMapDialog final : public _FileDialog
{
    Q_OBJECT

public:
    explicit EShiftMapDialog(const QString& title, QWidget* parent = nullptr);
};

// Detector image files: one existing file when single, else several.
class SelectImgDialog final : public _FileDialog
{
    Q_OBJECT

public:
    SelectImgDialog(bool single, const QString& title, QWidget* parent = nullptr);
};

// Moves every dialog of the group to the directory the user reaches in one of them. The
// dialogs are not owned and must outlive the group's use of them.
class FDGroup final : public QObject
{
    Q_OBJECT

public:
    explicit FDGroup(QObject* parent = nullptr);

    QList<QFileDialog*> dialogs;

    void addDialog(QFileDialog* d);

public slots:
    void currentChanged(const QString& path);
    void directoryEntered(const QString& dir);

private:
    void alignTo(const QString& dir);
};

// The directory a new dialog opens in: root when it exists, else the home directory.
QString startDirectory(const QString& root);
