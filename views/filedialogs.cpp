/*
 * Builds the application's file dialogs on one base that forces Qt's own dialog, sets its title
 * and opens it in DataRoot or the home directory. The two subclasses only set filters, file mode
 * and accept mode. FDGroup listens to each dialog added to it and moves the others to the
 * directory the user highlights or enters.
 */
#include "filedialogs.h"

#include "globals.h"

#include <QDir>
#include <QFileInfo>

QString startDirectory(const QString& root)
{
    // An empty or no longer existing root, such as an unset DataRoot, falls back to the home
    // directory.
    if (!root.isEmpty() && QDir(root).exists())
        return root;
    return QDir::homePath();
}

_FileDialog::_FileDialog(const QString& title, QWidget* parent)
    : QFileDialog(parent)
{
    setOption(QFileDialog::DontUseNativeDialog);
    setWindowTitle(title);
    setDirectory(startDirectory(DataRoot));
}

EShiftMapDialog::EShiftMapDialog(const QString& title, QWidget* parent)
    : _FileDialog(title, parent)
{
    setNameFilters({ tr("Energy Shift Map File (*.emp)"), tr("Any Files (* *.*)") });
    setFileMode(QFileDialog::ExistingFile);
    setAcceptMode(QFileDialog::AcceptOpen);
}

SelectImgDialog::SelectImgDialog(bool single, const QString& title, QWidget* parent)
    : _FileDialog(title, parent)
{
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(single ? QFileDialog::ExistingFile : QFileDialog::ExistingFiles);
    setNameFilters(
        { tr("QMRN Files, IMG Files, Tiff Files (*.dat *.img *.tif *.tiff)"), tr("Any Files (* *.*)") });
}

FDGroup::FDGroup(QObject* parent)
    : QObject(parent)
{
}

void FDGroup::addDialog(QFileDialog* d)
{
    // Null and repeated dialogs are ignored, so each is connected once.
    if (!d || dialogs.contains(d))
        return;
    dialogs.append(d);
    connect(d, &QFileDialog::currentChanged, this, &FDGroup::currentChanged);
    connect(d, &QFileDialog::directoryEntered, this, &FDGroup::directoryEntered);
}

void FDGroup::currentChanged(const QString& path)
{
    alignTo(QFileInfo(path).canonicalPath());
}

void FDGroup::directoryEntered(const QString& dir)
{
    alignTo(dir);
}

void FDGroup::alignTo(const QString& dir)
{
    const QString target = QFileInfo(dir).absoluteFilePath();
    QObject* from = sender();
    for (QFileDialog* d : std::as_const(dialogs)) {
        // The sender is skipped because it is already there, and other dialogs are moved only when
        // their directory differs.
        if (d == from)
            continue;
        if (d->directory().absolutePath() != target)
            d->setDirectory(target);
    }
}
