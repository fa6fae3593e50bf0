// The spectra of every analysis point of the current area, in one file: the dialog and the
// three writers of the saving workflow.

#include "saving.h"

#include "body.h"
#include "eachspectra.h"
#include "filedialogs.h"
#include "mainwindowlog.h"
#include "savenames.h"
#include "workflowlinks.h"
#include "xafsspectrum.h"

void Saving::setupSaveEachDialog()
{
    saveEachDialog = saveDialog();
    saveEachDialog->setNameFilters({ tr("XAFS Spectra (*.dat)"), tr("Any Files (* *.*)") });
    QObject::connect(body.SaveEachSpectrum, &QPushButton::clicked, saveEachDialog.get(), &QWidget::show);
    QObject::connect(saveEachDialog.get(), &QFileDialog::fileSelected, &body, &Body::saveEachSpectrum);
}

// The form's buttons are exclusive: exactly one writer runs.
bool Saving::saveEachSpectrum(const QString& fname)
{
    if (body.SaveAsNormalizedXAFS->isChecked())
        return saveEachNormalizedXafsSpectrum(fname);
    if (body.SaveAsRawXAFS->isChecked())
        return saveEachRawXafsSpectrum(fname);
    if (body.SaveAsRaw->isChecked())
        return saveEachRawSpectrum(fname);
    qCWarning(lcMainWindow).noquote() << "Can't save" << fname << ": no kind of spectra is chosen";
    return false;
}

bool Saving::saveEachNormalizedXafsSpectrum(const QString& fname)
{
    return saveEachSpectra(fname, EachSpectraKind::NormalizedXafs);
}

bool Saving::saveEachRawXafsSpectrum(const QString& fname)
{
    return saveEachSpectra(fname, EachSpectraKind::RawXafs);
}

bool Saving::saveEachRawSpectrum(const QString& fname)
{
    return saveEachSpectra(fname, EachSpectraKind::Raw);
}

// The points are spaced by the analysis bin, each point's spectrum is built with the view bin.
// Nothing is written before an I1 image is loaded.
bool Saving::saveEachSpectra(const QString& fname, EachSpectraKind kind)
{
    AnalyzeCond area;
    if (!body.fillAnalyzeCond(area)) {
        qCWarning(lcMainWindow).noquote()
            << "Can't save" << eachSpectraName(fname) << ": no I1 image is loaded";
        return false;
    }
    const SuggestElm sElm = body.suggestElm();
    const int fitType = cursorFitType(body);
    const int hw = body.vHWidth();
    const int vw = body.vVWidth();
    return writeEachSpectra(eachSpectraName(fname), kind, area, [&](int x, int y) {
        EachSpectraPoint p;
        if (kind == EachSpectraKind::Raw) {
            p.pairs = body.genRawSpectrum(x, y, hw, vw).points;
            return p;
        }
        p.eShift = body.energyShiftAt(x, y);
        const Spectrum s = body.genXafsSpectrum(x, y, hw, vw);
        if (kind == EachSpectraKind::RawXafs) {
            p.pairs = s.points;
            return p;
        }
        const XafsSpectrum xs(s, QStringLiteral("Body-SaveEach"), fitType, p.eShift, sElm);
        p.pairs = normalizedPairs(s, xs.dblNormPost);
        return p;
    });
}
