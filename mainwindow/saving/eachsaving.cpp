// The spectra of every analysis point of the current area, in one file: the dialog and the
// three writers of the saving workflow.

#include "saving.h"

#include "eachspectra.h"
#include "filedialogs.h"
#include "mainwindowlog.h"
#include "savenames.h"
#include "savinghost.h"
#include "spectrumatcursor.h"
#include "xafsspectrum.h"

void Saving::setupSaveEachDialog()
{
    saveEachDialog = saveDialog();
    saveEachDialog->setNameFilters({ tr("XAFS Spectra (*.dat)"), tr("Any Files (* *.*)") });
    QObject::connect(parts.saveEachButton, &QPushButton::clicked, saveEachDialog.get(), &QWidget::show);
}

// The form's buttons are exclusive: exactly one writer runs.
QStringList Saving::saveEachSpectrum(const QString& fname)
{
    if (parts.asNormalizedXafs->isChecked())
        return saveEachNormalizedXafsSpectrum(fname);
    if (parts.asRawXafs->isChecked())
        return saveEachRawXafsSpectrum(fname);
    if (parts.asRaw->isChecked())
        return saveEachRawSpectrum(fname);
    const QString name = eachSpectraName(fname);
    qCWarning(lcMainWindow).noquote() << "Can't save" << name << ": no kind of spectra is chosen";
    return { name };
}

QStringList Saving::saveEachNormalizedXafsSpectrum(const QString& fname)
{
    return saveEachSpectra(fname, EachSpectraKind::NormalizedXafs);
}

QStringList Saving::saveEachRawXafsSpectrum(const QString& fname)
{
    return saveEachSpectra(fname, EachSpectraKind::RawXafs);
}

QStringList Saving::saveEachRawSpectrum(const QString& fname)
{
    return saveEachSpectra(fname, EachSpectraKind::Raw);
}

// The points are spaced by the analysis bin, each point's spectrum is built with the view bin.
// Nothing is written before an I1 image is loaded.
QStringList Saving::saveEachSpectra(const QString& fname, EachSpectraKind kind)
{
    const QString name = eachSpectraName(fname);
    AnalyzeCond area;
    if (!parts.host.savingRaster(area)) {
        qCWarning(lcMainWindow).noquote() << "Can't save" << name << ": no I1 image is loaded";
        return { name };
    }
    const SuggestElm sElm = parts.spectra.suggestElm();
    const int fitType = parts.host.savingFitType();
    const int hw = parts.spectra.vHWidth();
    const int vw = parts.spectra.vVWidth();
    const bool written = writeEachSpectra(name, kind, area, [&](int x, int y) {
        EachSpectraPoint p;
        if (kind == EachSpectraKind::Raw) {
            p.pairs = parts.spectra.genRawSpectrum(x, y, hw, vw).points;
            return p;
        }
        p.eShift = parts.spectra.energyShiftAt(x, y);
        const Spectrum s = parts.spectra.genXafsSpectrum(x, y, hw, vw);
        if (kind == EachSpectraKind::RawXafs) {
            p.pairs = s.points;
            return p;
        }
        const XafsSpectrum xs(s, QStringLiteral("Body-SaveEach"), fitType, p.eShift, sElm);
        p.pairs = normalizedPairs(s, xs.dblNormPost);
        return p;
    });
    return written ? QStringList() : QStringList { name };
}
