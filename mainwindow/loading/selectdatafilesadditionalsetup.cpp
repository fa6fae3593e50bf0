/*
 * Sets up one list's additional window. Its three dark-area buttons are relayed as signals. Its
 * error-point mask is loaded at construction from the file named by the ErrPoints config key, and
 * later from the file chosen in the non-native dialog. UseErrPs switches the loaded mask on or
 * off.
 */
#include "selectdatafilesadditionalsetup.h"

#include "chcoord.h"
#include "configstore.h"
#include "mainwindowlog.h"
#include "textroom.h"

SelectDataFilesAdditionalSetup::SelectDataFilesAdditionalSetup(QWidget* parent)
    : QFrame(parent)
    , errPsDialog(QString())
{
    // Cleared first, so an empty or failing file name at startup leaves no mask.
    errPs.clear();
    setupUi(this);
    giveTextRoom(this);
    connect(SetDA, &QPushButton::clicked, this, &SelectDataFilesAdditionalSetup::setDarkArea);
    connect(UpDateDA, &QPushButton::clicked, this, &SelectDataFilesAdditionalSetup::updateDarkArea);
    connect(ClearDA, &QPushButton::clicked, this, &SelectDataFilesAdditionalSetup::clearDarkArea);
    errPsDialog.setOption(QFileDialog::DontUseNativeDialog);

    // Runs before UseErrPs is connected; a successful load reads the box's state straight from the
    // form.
    errPsDefSelected(theConfig.valueIgnoringCase(QStringLiteral("ErrPoints"), QString()));

    connect(SelectErrPsDef, &QPushButton::clicked, &errPsDialog, &QWidget::show);
    connect(
        &errPsDialog, &QFileDialog::fileSelected, this, &SelectDataFilesAdditionalSetup::errPsDefSelected);
    connect(UseErrPs, &QCheckBox::toggled, this, &SelectDataFilesAdditionalSetup::toggledUseErrPs);
}

SelectDataFilesAdditionalSetup::~SelectDataFilesAdditionalSetup() = default;

void SelectDataFilesAdditionalSetup::errPsDefSelected(const QString& fname)
{
    // No mask configured is the usual case, not a failure.
    if (fname.isEmpty()) {
        qCDebug(lcMainWindow) << "Can't Open" << fname;
        errPs.clear();
        ErrPsFile->clear();
        return;
    }
    // A failed load leaves the mask empty and off, and names the file in the log.
    if (errPs.load(fname, false)) {
        ErrPsFile->setText(fname);
        // The use flag is taken from the box when a mask loads, so a new mask follows the current
        // setting.
        errPs.setUse(UseErrPs->isChecked());
    } else {
        ErrPsFile->clear();
    }
}

void SelectDataFilesAdditionalSetup::toggledUseErrPs(bool f)
{
    errPs.setUse(f);
}

void SelectDataFilesAdditionalSetup::darkArea(const QRectF& area)
{
    DarkArea->setText(darkAreaText(area));
}

QString darkAreaText(const QRectF& area)
{
    // The right and bottom values are the edges x + width and y + height, each passed through
    // toPixel.
    return QStringLiteral("(%1,%2)-(%3,%4)")
        .arg(toPixel(area.x()))
        .arg(toPixel(area.y()))
        .arg(toPixel(area.x() + area.width()))
        .arg(toPixel(area.y() + area.height()));
}
