/*
 * Passes the form's clicks and toggle on as this window's own signals, and lets the main window
 * set and read the form: the histogram bin count, the mask box's state and the mask file's name.
 */
#include "analyzer2.h"

#include "analyzerlog.h"
#include "textroom.h"

Analyzer2::Analyzer2(QWidget* parent)
    : QFrame(parent)
{
    setupUi(this);
    giveTextRoom(this);
    connect(CollectQInfo, &QPushButton::clicked, this, &Analyzer2::startCollectQInfo);
    connect(DarkCheck, &QPushButton::clicked, this, &Analyzer2::askedDarkCheck);
    connect(UseErrPMask, &QCheckBox::toggled, this, &Analyzer2::useErrPMaskToggled);
}

int Analyzer2::histgBins() const
{
    bool ok = false;
    const int n = HistgBins->text().toInt(&ok, 10);
    return ok ? n : 0;
}

void Analyzer2::doCollectQInfo(const AnalyzeCond&)
{
    qCDebug(lcAnalyzer) << "do collect Q Info";
}

void Analyzer2::setUseErrPMaskEnabled(bool f)
{
    UseErrPMask->setEnabled(f);
}

void Analyzer2::setUseErrPMaskChecked(bool f)
{
    UseErrPMask->setChecked(f);
}

bool Analyzer2::useErrPMask() const
{
    // A box left checked while disabled reads as off, so disabling the box is enough to stop the
    // mask being used.
    return UseErrPMask->isChecked() && UseErrPMask->isEnabled();
}

void Analyzer2::setErrPMaskFileName(const QString& fname)
{
    ErrPMaskFileName->setText(fname);
}
