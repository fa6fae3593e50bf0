#pragma once
// The additional setup of one data-file list: its dark-area buttons and the area shown, whether
// the newest image is shown while loading, whether "Live" files are skipped, and the list's
// error-point mask, which every load of the list hands to the image reader.

#include "errpoints.h"
#include "filedialogs.h"
#include "ui_selectdatafilesadditionalsetup.h"

#include <QFrame>
#include <QRectF>

class SelectDataFilesAdditionalSetup final : public QFrame, public Ui_SelectDataFilesAdditionalSetup
{
    Q_OBJECT

public:
    explicit SelectDataFilesAdditionalSetup(QWidget* parent = nullptr);
    ~SelectDataFilesAdditionalSetup() override;

    _FileDialog errPsDialog;
    // The list's mask. Loader threads read it while the GUI thread may replace it: they take
    // one snapshot per image (ErrPoints keeps the list and its use flag consistent).
    ErrPoints errPs;

signals:
    void setDarkArea();
    void updateDarkArea();
    void clearDarkArea();

public slots:
    void darkArea(const QRectF& area);

private slots:
    void errPsDefSelected(const QString& fname);
    void toggledUseErrPs(bool f);
};

// "(x,y)-(x + w,y + h)", each truncated toward zero (NaN reads 0, huge values are clamped).
QString darkAreaText(const QRectF& area);
