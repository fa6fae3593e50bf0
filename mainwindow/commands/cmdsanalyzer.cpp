// Batch commands of the analyzer window: modes, scales, edge-shift, LCF and element settings.

#include "analyzer.h"
#include "body.h"
#include "commandtable.h"
#include "xafsfileselect.h"

namespace
{
// The element choices change which map the main window shows.
void refreshShownMap(Body& b)
{
    // Both element-selection commands call this only after the analyzer has stored the new choice,
    // so the redraw sees it.
    b.dispImgSelected(true);
}

// Generic commands take the mode number from argument 0, while the named ones fix it in the
// lambda; for example, SELECT_MAIN_MODE_2DA does what MAIN_MODE does with argument 0.
void modeCommands(CommandTable& t)
{
    t.set(EX_ANALYZER_SHOW_WINDOW, [](CmdContext& c) { c.body.analyzer->show(); });
    // Argument 0 is the analysis mode number; the sum-up command below always passes 3.
    t.set(EX_ANALYZER_SELECT_ANALYSIS_MODE,
        [](CmdContext& c) { c.body.analyzer->selectAnalysisMode(c.args.i(0)); });
    t.set(EX_ANALYZER_MAIN_MODE, [](CmdContext& c) { c.body.analyzer->selectMainMode(c.args.i(0)); });
    // Argument 0 names the main mode, each later one the flag of the next sub-mode box.
    t.set(EX_ANALYZER_SUB_MODE, [](CmdContext& c) {
        // Example: arguments 0, true, false set sub-mode boxes 0 and 1 of main mode 0 to true and
        // false; with only the main mode given, the loop runs zero times.
        const int main = c.args.i(0);
        for (int k = 0; k + 1 < c.args.count(); ++k)
            c.body.analyzer->setSubMode(main, k, c.args.b(k + 1));
    });
    // Fixed numbers: 2DA is main mode 0 and PROCMAPS is main mode 1; DEDGE, LCF, ELEMS and RA are
    // sub-modes 0 to 3 of main mode 0, each set to argument 0's flag.
    t.set(EX_ANALYZER_SELECT_MAIN_MODE_2DA, [](CmdContext& c) { c.body.analyzer->selectMainMode(0); });
    t.set(EX_ANALYZER_SELECT_SUB_MODE_DEDGE,
        [](CmdContext& c) { c.body.analyzer->setSubMode(0, 0, c.args.b(0)); });
    t.set(EX_ANALYZER_SELECT_SUB_MODE_LCF,
        [](CmdContext& c) { c.body.analyzer->setSubMode(0, 1, c.args.b(0)); });
    t.set(EX_ANALYZER_SELECT_SUB_MODE_ELEMS,
        [](CmdContext& c) { c.body.analyzer->setSubMode(0, 2, c.args.b(0)); });
    t.set(EX_ANALYZER_SELECT_SUB_MODE_RA,
        [](CmdContext& c) { c.body.analyzer->setSubMode(0, 3, c.args.b(0)); });
    // The sum-up main mode, checked as analysis mode 3 checks it.
    t.set(EX_ANALYZER_SELECT_MAIN_MODE_SUMUP, [](CmdContext& c) { c.body.analyzer->selectAnalysisMode(3); });
    t.set(EX_ANALYZER_SELECT_MAIN_MODE_PROCMAPS, [](CmdContext& c) { c.body.analyzer->selectMainMode(1); });
    // Start or stop, whichever the toggle does: the driver reports 116 once for this call,
    // when the run ends, or at once when it starts nothing.
    t.set({ EX_ANALYZER_EXEC_2DA, EX_ANALYZER_EXEC_LCF, EX_ANALYZER_EXEC_ELEMS, EX_ANALYZER_EXEC_RA },
        [](CmdContext& c) {
            c.body.start2DAnalysis();
            // All four exec ids share this one action and the id is never read, so each of them
            // makes the same start2DAnalysis call; Later leaves the report to the driver.
            return CmdOutcome::Later;
        });
}

// The plain SCALE_MAX and SCALE_MIN commands set the dMut and ratio limits together, while the
// DMUT and RATIO forms set one limit each.
void viewCommands(CommandTable& t)
{
    t.set(EX_ANALYZER_VIEW_NORMALIZE, [](CmdContext& c) { c.body.analyzer->setNormalize(c.args.b(0)); });
    t.set(EX_ANALYZER_VIEW_ENERUGY_CORRECTION,
        [](CmdContext& c) { c.body.analyzer->setEnergyCorrection(c.args.b(0)); });
    t.set(EX_ANALYZER_SELECT_IMAGE, [](CmdContext& c) { c.body.analyzer->selectImage(c.args.i(0)); });
    t.set(EX_ANALYZER_SET_FIXED_SCALE, [](CmdContext& c) { c.body.analyzer->setFixedScale(c.args.b(0)); });
    t.set(EX_ANALYZER_SET_SCALE_MAX, [](CmdContext& c) {
        // Both scales get the same argument, so 2.5 makes the dMut maximum and the ratio maximum
        // both 2.5.
        c.body.analyzer->setDMutScaleMax(c.args.d(0));
        c.body.analyzer->setRatioScaleMax(c.args.d(0));
    });
    t.set(EX_ANALYZER_SET_SCALE_MIN, [](CmdContext& c) {
        c.body.analyzer->setDMutScaleMin(c.args.d(0));
        c.body.analyzer->setRatioScaleMin(c.args.d(0));
    });
    t.set(
        EX_ANALYZER_SET_DMUT_SCALE_MAX, [](CmdContext& c) { c.body.analyzer->setDMutScaleMax(c.args.d(0)); });
    t.set(
        EX_ANALYZER_SET_DMUT_SCALE_MIN, [](CmdContext& c) { c.body.analyzer->setDMutScaleMin(c.args.d(0)); });
    t.set(EX_ANALYZER_SET_RATIO_SCALE_MAX,
        [](CmdContext& c) { c.body.analyzer->setRatioScaleMax(c.args.d(0)); });
    t.set(EX_ANALYZER_SET_RATIO_SCALE_MIN,
        [](CmdContext& c) { c.body.analyzer->setRatioScaleMin(c.args.d(0)); });
    t.set(
        EX_ANALYZER_SELECT_IMAGE_TYPE, [](CmdContext& c) { c.body.analyzer->selectImageType(c.args.i(0)); });
}

// MIDP and COMP are edge modes 0 and 1, and W_FILE and W_STEP are comparison targets 0 and 1, the
// same values the numbered commands take as argument 0.
void edgeCommands(CommandTable& t)
{
    t.set(
        EX_ANALYZER_DEDGE_SELECT_MODE, [](CmdContext& c) { c.body.analyzer->selectDEdgeMode(c.args.i(0)); });
    t.set(EX_ANALYZER_DEDGE_SELECT_MODE_MIDP, [](CmdContext& c) { c.body.analyzer->selectDEdgeMode(0); });
    t.set(EX_ANALYZER_DEDGE_SELECT_MODE_COMP, [](CmdContext& c) { c.body.analyzer->selectDEdgeMode(1); });
    t.set(EX_ANALYZER_DEDGE_MID_POINT_RATIO,
        [](CmdContext& c) { c.body.analyzer->setDEdgeMidRatio(c.args.d(0)); });
    t.set(EX_ANALYZER_DEDGE_COMP_TARGET,
        [](CmdContext& c) { c.body.analyzer->selectDEdgeCompTarget(c.args.i(0)); });
    t.set(EX_ANALZYER_DEDGE_COMP_W_FILE, [](CmdContext& c) { c.body.analyzer->selectDEdgeCompTarget(0); });
    t.set(EX_ANALYZER_DEDGE_COMP_W_STEP, [](CmdContext& c) { c.body.analyzer->selectDEdgeCompTarget(1); });
    // Loaded as the user's choice of the file would load it.
    t.set(EX_ANALYZER_DEDGE_COMP_FILE_NAME,
        [](CmdContext& c) { c.body.analyzer->DEdgeCWFileSelect->load(c.args.f(0)); });
    // The three step parameters go through in argument order 0, 1, 2; COMP_PARAMS below does the
    // same for the comparison parameters.
    t.set(EX_ANALYZER_DEDGE_COMP_STEP_PARAMS,
        [](CmdContext& c) { c.body.analyzer->setDEdgeStepParams(c.args.d(0), c.args.d(1), c.args.d(2)); });
    t.set(EX_ANALYZER_DEDGE_COMP_PARAMS,
        [](CmdContext& c) { c.body.analyzer->setDEdgeCompParams(c.args.d(0), c.args.d(1), c.args.d(2)); });
}

void lcfCommands(CommandTable& t)
{
    t.set(EX_ANALYZER_SET_LCF_STD, [](CmdContext& c) {
        // The standard is read by type from positions 0 to 4: an index, a flag, a number, a file
        // and a string.
        c.body.analyzer->setLCFStd(c.args.i(0), c.args.b(1), c.args.d(2), c.args.f(3), c.args.s(4));
    });
    // Both ids check the MLCF box directly with argument 0's flag instead of going through an
    // analyzer setter.
    t.set({ EX_ANALYZER_SET_LCF_MODE, EX_ANALYZER_SET_MLCF },
        [](CmdContext& c) { c.body.analyzer->MLCF->setChecked(c.args.b(0)); });
    t.set(EX_ANALYZER_SET_LCF_AS_OLD, [](CmdContext& c) { c.body.analyzer->setLCFAsOld(c.args.b(0)); });
    // The range takes two numbers, in argument order 0 and 1.
    t.set(EX_ANALYZER_SET_LCF_RANGE,
        [](CmdContext& c) { c.body.analyzer->setLCFRange(c.args.d(0), c.args.d(1)); });
    t.set(EX_ANALYZER_SET_RA_ENERGY, [](CmdContext& c) { c.body.analyzer->setRaEnergy(c.args.d(0)); });
    t.set(EX_ANALYZER_SET_RA_FACTOR, [](CmdContext& c) { c.body.analyzer->setRaFactor(c.args.d(0)); });
}

// The per-element commands name the element with argument 0's string and read their values from
// argument 1, and from argument 2 as well for the ROI bounds.
void elementCommands(CommandTable& t)
{
    t.set(
        EX_ANALYZER_TARGET_ELEMENTS, [](CmdContext& c) { c.body.analyzer->setTargetElements(c.args.s(0)); });
    t.set(EX_ANALYZER_ELEMS_SELECT_TARGET, [](CmdContext& c) {
        // The target is stored before refreshShownMap runs, so the map shown follows the new
        // target.
        c.body.analyzer->selectElemTarget(c.args.s(0));
        refreshShownMap(c.body);
    });
    t.set(EX_ANALYZER_ELEMS_SORT_BY_AN, [](CmdContext& c) { c.body.analyzer->setSortByANo(c.args.b(0)); });
    t.set(EX_ANALYZER_ELEMS_SELECT_SHOW, [](CmdContext& c) {
        c.body.analyzer->selectElemShow(c.args.s(0));
        refreshShownMap(c.body);
    });
    // DEVS and CORR_TH each set a single number, with no element name.
    t.set(EX_ANALYZER_ELEMS_SET_DEVS, [](CmdContext& c) { c.body.analyzer->setElemsPrePostDE(c.args.d(0)); });
    t.set(EX_ANALYZER_ELEMS_SET_CORR_TH, [](CmdContext& c) { c.body.analyzer->setCorTh(c.args.d(0)); });
    t.set(EX_ANALYZER_ELEMS_SELECT_DISP_MODE,
        [](CmdContext& c) { c.body.analyzer->selectElemsDispMode(c.args.i(0)); });
    t.set(EX_ANALYZER_ELEMS_SET_USE,
        [](CmdContext& c) { c.body.analyzer->setElemUse(c.args.s(0), c.args.b(1)); });
    t.set(EX_ANALYZER_ELEMS_ROI,
        [](CmdContext& c) { c.body.analyzer->setElemROI(c.args.s(0), c.args.d(1), c.args.d(2)); });
    t.set(EX_ANALYZER_ELEMS_THDMUT,
        [](CmdContext& c) { c.body.analyzer->setElemThDMut(c.args.s(0), c.args.d(1)); });
    t.set(EX_ANALYZER_ELEMS_NO_NEG,
        [](CmdContext& c) { c.body.analyzer->setElemNoNeg(c.args.s(0), c.args.b(1)); });
    // The background values are read from argument 1; argument 0 is not read.
    t.set(EX_ANALYZER_ELEMS_BG_DMUT, [](CmdContext& c) { c.body.analyzer->setBGVDMut(c.args.d(1)); });
    t.set(EX_ANALYZER_ELEMS_BG_DMUTR, [](CmdContext& c) { c.body.analyzer->setBGVDMutR(c.args.d(1)); });
    t.set(EX_ANALYZER_ELEMS_BG_DE, [](CmdContext& c) { c.body.analyzer->setBGVDE(c.args.d(1)); });
    t.set(EX_ANALYZER_ELEMS_BG_ROI, [](CmdContext& c) { c.body.analyzer->setBGVROI(c.args.d(1)); });
    t.set(EX_ANALYZER_ELEMS_BG_NROI, [](CmdContext& c) { c.body.analyzer->setBGVNROI(c.args.d(1)); });
}
} // namespace

// The five helpers bind ids that do not overlap, so the order of these calls changes nothing in
// the table.
void addAnalyzerCommands(CommandTable& t)
{
    modeCommands(t);
    viewCommands(t);
    edgeCommands(t);
    lcfCommands(t);
    elementCommands(t);
}
