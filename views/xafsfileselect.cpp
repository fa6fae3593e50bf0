/*
 * Wires a file row. Select shows the row's own open dialog, and a picked file goes through load,
 * which records the name, points the dialog at the file's folder and emits newFile. The owner
 * answers with fileNameValid, which tints the path field and clears hasFile on failure. Clear
 * empties the shown path and emits cleared, leaving hasFile as it is.
 */
#include "xafsfileselect.h"

#include "filedialogs.h"
#include "textroom.h"

#include <QFileInfo>

XafsFileSelect::XafsFileSelect(QWidget* parent)
    : QFrame(parent)
{
    setupUi(this);
    // Runs after setupUi so that the widths are measured on the translated texts.
    giveTextRoom(this);
    hasFile = false;
    // The Use box stays hidden until an owner calls showUse(true).
    Use->hide();
    fileDialog = std::make_unique<_FileDialog>(QString());
    fileDialog->setFileMode(QFileDialog::ExistingFile);
    fileDialog->setAcceptMode(QFileDialog::AcceptOpen);
    fileDialog->setNameFilters({ tr("XAFS Data File (*.dat)"), tr("Any Files (* *.*)") });

    connect(Select, &QPushButton::clicked, fileDialog.get(), &QWidget::show);
    connect(fileDialog.get(), &QFileDialog::fileSelected, this, &XafsFileSelect::fileSelected);
    connect(Use, &QCheckBox::toggled, this, &XafsFileSelect::changedUse);
    connect(Clear, &QPushButton::clicked, this, &XafsFileSelect::clear);
}

XafsFileSelect::~XafsFileSelect() = default;

void XafsFileSelect::load(const QString& fname)
{
    hasFile = true;
    Selected->setText(fname);
    // QFileInfo::canonicalPath is empty for a path that does not exist.
    fileDialog->setDirectory(QFileInfo(fname).canonicalPath());
    emit newFile(fname);
}

void XafsFileSelect::fileSelected(const QString& fname)
{
    load(fname);
}

void XafsFileSelect::fileNameValid(bool f)
{
    if (!f)
        hasFile = false;
    // A pale yellow field marks a file that loaded and a pale red one a failure; this is the only
    // feedback the row itself gives.
    Selected->setStyleSheet(f ? QStringLiteral("background-color: rgb(255, 255, 224);")
                              : QStringLiteral("background-color: rgb(255, 240, 240);"));
}

void XafsFileSelect::clear()
{
    Selected->setText(QString());
    emit cleared();
}

void XafsFileSelect::setUse(bool f)
{
    Use->setChecked(f);
}

void XafsFileSelect::showUse(bool f)
{
    Use->setVisible(f);
}

void XafsFileSelect::setMaxSelectBW(int max)
{
    Select->setMaximumWidth(max);
}

void XafsFileSelect::setMaxClearBW(int max)
{
    Clear->setMaximumWidth(max);
}
