// Batch commands of saving images, maps and spectra, and of the save-data configuration.

#include "body.h"
#include "commandtable.h"
#include "mainwindowlog.h"
#include "savedatacfg.h"
#include "saving.h"
#include "xafsview.h"

namespace
{
SaveDataCfg& panel(CmdContext& c)
{
    return *c.body.saving->saveDataCfg;
}

void saveCommands(CommandTable& t)
{
    // A failed write is the saving workflow's to log, and the batch window's log shows it; the
    // command reports all the same.
    t.set(EX_SAVE_IMAGE, [](CmdContext& c) { c.body.saveImage(c.args.f(0)); });
    t.set(EX_SAVE_IMAGE_W_NUM, [](CmdContext& c) { c.body.saveImageWNum(c.args.f(0), c.args.s(1)); });
    t.set(EX_SAVE_ALL_IMAGES, [](CmdContext& c) { c.body.saveAllImages(c.args.f(0)); });
    t.set(EX_SAVE_DATA, [](CmdContext& c) { c.body.saveData(c.args.f(0)); });
    // The number of the first reference row shown enters the name, as a save from the window.
    t.set(EX_SAVE_DATA_AS_TIFF,
        [](CmdContext& c) { c.body.saveDataAsTiff(c.args.f(0), c.body.analyzerPort.firstShownLCFRef()); });
}

void configCommands(CommandTable& t)
{
    t.set(EX_SAVEDATACFG_SHOW_WINDOW, [](CmdContext& c) { panel(c).show(); });
    t.set(EX_SAVEDATACFG_SAVE_AS_TIFF, [](CmdContext& c) {
        qCDebug(lcMainWindow) << "setting save as tiff";
        panel(c).setSaveAsTiff();
    });
    t.set(EX_SAVEDATACFG_SAVE_AS_TEXT, [](CmdContext& c) {
        qCDebug(lcMainWindow) << "setting save as text";
        panel(c).setSaveAsText();
    });
    t.set(EX_SAVEDATACFG_TIFF_FIX_SCALE, [](CmdContext& c) { panel(c).setSaveTiffScaleFixed(c.args.b(0)); });
    t.set(EX_SAVEDATACFG_TIFF_SCALE_MIN, [](CmdContext& c) { panel(c).setSaveTiffScaleMin(c.args.d(0)); });
    t.set(EX_SAVEDATACFG_TIFF_SCALE_MAX, [](CmdContext& c) { panel(c).setSaveTiffScaleMax(c.args.d(0)); });
    t.set(
        EX_SAVEDATACFG_TIFF_AS_ANALYZED, [](CmdContext& c) { panel(c).setSaveTiffAsAnalyzed(c.args.b(0)); });
    t.set(EX_SAVEDATACFG_TEXT_AS_CSV, [](CmdContext& c) { panel(c).setSaveTextAsCSV(); });
    t.set(EX_SAVEDATACFG_TEXT_AS_SSV, [](CmdContext& c) { panel(c).setSaveTextAsSSV(); });
    t.set(EX_SAVEDATACFG_TEXT_AS_XYZ, [](CmdContext& c) { panel(c).setSaveTextAsXYVal(); });
    t.set(EX_SAVEDATACFG_TEXT_AS_VALS, [](CmdContext& c) { panel(c).setSaveTextAsValValVal(); });
}
} // namespace

void addSavingCommands(CommandTable& t)
{
    saveCommands(t);
    configCommands(t);
    // The spectrum window at the cursor writes its files and asks the window to announce them
    // and to save its screen.
    t.set(EX_SAVE_SPECTRA, [](CmdContext& c) {
        if (c.body.xafsView)
            c.body.xafsView->saveData(c.args.f(0));
    });
}
