// Batch commands of the spectrum settings, the bins, the display and the image view.

#include "body.h"
#include "colorbar.h"
#include "commandtable.h"
#include "imagedisplay.h"
#include "imgdispa.h"
#include "mainwindowlog.h"
#include "xafsview.h"

void addDisplayCommands(CommandTable& t)
{
    t.set(EX_SET_FLUO_TYPE, [](CmdContext& c) { c.body.FluoType->setChecked(c.args.b(0)); });
    t.set(EX_SUGGEST_ELM, [](CmdContext& c) {
        c.body.UseSuggestElm->setChecked(c.args.b(0));
        c.body.newElmSuggested();
    });
    t.set(EX_SUGGESTING_ELM, [](CmdContext& c) {
        c.body.SuggestingElm->setText(c.args.s(0));
        c.body.newElmSuggested();
    });
    // An index the combo has no item for would leave it without an edge: it stays as it is.
    t.set(EX_SUGGESTING_EDGE, [](CmdContext& c) {
        const int i = c.args.i(0);
        if (i >= 0 && i < c.body.SuggestingEdge->count())
            c.body.SuggestingEdge->setCurrentIndex(i);
        c.body.newElmSuggested();
    });
    t.set(EX_SUGGESTING_EDGE_EV, [](CmdContext& c) { c.body.SuggestingEeV->setText(c.args.s(0)); });
    t.set(EX_SUGGESTING_PRE_END_EV, [](CmdContext& c) { c.body.DPreE->setText(c.args.s(0)); });
    t.set(EX_SUGGESTING_POST_START_EV, [](CmdContext& c) { c.body.DPostS->setText(c.args.s(0)); });
    // The image view's selection becomes the dark area of a stack, or the dark area is cleared.
    t.set(EX_SET_I0_DARK_AREA, [](CmdContext& c) { c.body.setI0DarkArea(); });
    t.set(EX_SET_I1_DARK_AREA, [](CmdContext& c) { c.body.setI1DarkArea(); });
    t.set(EX_CLEAR_I0_DARK_AREA, [](CmdContext& c) { c.body.clearI0DarkArea(); });
    t.set(EX_CLEAR_I1_DARK_AREA, [](CmdContext& c) { c.body.clearI1DarkArea(); });

    // Bins: view and analysis half widths and heights, written as plain decimal numbers.
    t.set(EX_SET_BAND_W, [](CmdContext& c) {
        c.body.vHWidth_->setText(QString::number(c.args.i(0)));
        c.body.aHWidth_->setText(QString::number(c.args.i(0)));
    });
    t.set(EX_SET_BAND_H, [](CmdContext& c) {
        c.body.vVWidth_->setText(QString::number(c.args.i(0)));
        c.body.aVWidth_->setText(QString::number(c.args.i(0)));
    });
    t.set(EX_SET_VIEW_W, [](CmdContext& c) { c.body.vHWidth_->setText(QString::number(c.args.i(0))); });
    t.set(EX_SET_VIEW_H, [](CmdContext& c) { c.body.vVWidth_->setText(QString::number(c.args.i(0))); });
    t.set(EX_SET_ANALYZE_W, [](CmdContext& c) { c.body.aHWidth_->setText(QString::number(c.args.i(0))); });
    t.set(EX_SET_ANALYZE_H, [](CmdContext& c) { c.body.aVWidth_->setText(QString::number(c.args.i(0))); });

    // Display modes: an id without a button changes nothing.
    t.set(EX_SELECT_DISP_IMAGE, [](CmdContext& c) {
        if (QAbstractButton* b = c.body.display->dispGroup.button(c.args.i(0)))
            b->setChecked(true);
    });
    t.set(EX_SELECT_DISP_IMAGE_I1, [](CmdContext& c) { c.body.ShowData->setChecked(true); });
    t.set(EX_SELECT_DISP_IMAGE_I0, [](CmdContext& c) { c.body.ShowI0->setChecked(true); });
    t.set(EX_SELECT_DISP_IMAGE_ESHIFT, [](CmdContext& c) { c.body.ShowShiftMap->setChecked(true); });
    t.set(EX_SELECT_DISP_IMAGE_ANALYZED, [](CmdContext& c) { c.body.ShowResAnalysis->setChecked(true); });
    t.set(EX_SEEK_IMAGE, [](CmdContext& c) { c.body.seekImage(c.args.i(0)); });
    t.set(EX_CBAR_SET_ALL, [](CmdContext& c) {
        c.body.cBarUpdated();
        qCDebug(lcMainWindow) << "cbar set all";
    });
    t.set(EX_XAFS_VIEW_NORMALIZE, [](CmdContext& c) {
        if (c.body.xafsView)
            c.body.xafsView->Normalized->setChecked(c.args.b(0));
    });
    t.set(EX_XAFS_VIEW_ENERUGY_CORRECTION, [](CmdContext& c) {
        if (c.body.xafsView)
            c.body.xafsView->ECorrect->setChecked(c.args.b(0));
    });

    // The image view and the colour bar.
    t.set(EX_MOVE_POSITION,
        [](CmdContext& c) { c.body.dispA->setRealMousePos(double(c.args.i(0)), double(c.args.i(1))); });
    // The images are not recoloured here: cbar_set_all does that.
    t.set(EX_CBAR_SET_RANGE, [](CmdContext& c) {
        const double min = c.args.d(0);
        const double max = c.args.d(1);
        c.body.CBar->setValueRange(min, max);
        c.body.CBar->paintCBar();
        qCDebug(lcMainWindow) << "setting cbar" << min << max;
    });
    // The selection is stored as given, also with a negative width or height.
    t.set(EX_SELECT_REGION, [](CmdContext& c) {
        c.body.dispA->setSelectedArea(c.args.i(0), c.args.i(1), c.args.i(2), c.args.i(3));
    });
    t.set(EX_SCALE_RESET, [](CmdContext& c) { c.body.dispA->resetImageViewWindow(); });
    t.set(EX_ZOOM_IN, [](CmdContext& c) { c.body.dispA->setViewWAsSelectedArea(); });
    t.set(EX_SELECT_QS_FITTED_ESHIFT, [](CmdContext& c) {
        qCDebug(lcMainWindow) << "QS Eshift";
        c.body.QuadSurfFittedEShift->setChecked(c.args.b(0));
    });
}
