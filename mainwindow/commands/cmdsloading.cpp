// Batch commands of the two file lists: clearing and loading the stacks and the settings of
// each list, its additional setup and its energy of files.

#include "body.h"
#include "cmdline.h"
#include "commandtable.h"
#include "patternfiles.h"
#include "selectdatafiles.h"

namespace
{
// The load's completion is this call's report.
void readFiles(CmdContext& c, const QStringList& files, bool newFile)
{
    if (c.fileList() == c.body.SelectI0Files)
        c.body.readI0Files(files, newFile);
    else
        c.body.readI1Files(files, newFile);
}

// The first argument is always the NEW flag, whatever it says; the files follow. A line with
// no file would load nothing and report nothing: it is refused instead, and the batch goes on.
CmdOutcome loadFiles(CmdContext& c)
{
    if (c.args.count() < 2)
        return CmdOutcome::Rejected;
    readFiles(c, c.args.from(1), c.args.isNew(0));
    return CmdOutcome::Later;
}

// Also an empty list is requested: the loader's completion of an empty request is the report.
CmdOutcome loadFilesOfPattern(CmdContext& c)
{
    readFiles(c, patternFiles(c.args.f(1), c.args.from(2)), c.args.isNew(0));
    return CmdOutcome::Later;
}
} // namespace

void addLoadingCommands(CommandTable& t)
{
    t.set(EX_CLEAR_I1_FILES, [](CmdContext& c) { c.body.clearI1Files(); });
    t.set(EX_CLEAR_I0_FILES, [](CmdContext& c) { c.body.clearI0Files(); });
    t.set({ EX_LOAD_I1_FILES, EX_LOAD_I0_FILES }, loadFiles);
    t.set({ EX_LOAD_I1_FILES_OF_PATTERN, EX_LOAD_I0_FILES_OF_PATTERN }, loadFilesOfPattern);
    t.set(EX_USE_I0, [](CmdContext& c) { c.body.UseI0->setChecked(c.args.b(0)); });
    t.set({ EX_SET_I1_ENERGY_PATTERN, EX_SET_I0_ENERGY_PATTERN, EX_ENG_BY_NAME_REG_EXP_I0,
              EX_ENG_BY_NAME_REG_EXP_I1 },
        [](CmdContext& c) { c.fileList()->setEngByNameRegExp(c.args.s(0)); });
    t.set({ EX_CUT_F_I0, EX_CUT_F_I1 }, [](CmdContext& c) { c.fileList()->setCutF(c.args.i(0)); });
    t.set({ EX_CUT_L_I0, EX_CUT_L_I1 }, [](CmdContext& c) { c.fileList()->setCutL(c.args.i(0)); });
    t.set({ EX_SKIP_I0, EX_SKIP_I1 }, [](CmdContext& c) { c.fileList()->setSkip(c.args.i(0)); });
    t.set({ EX_SHOW_LATEST_I0, EX_SHOW_LATEST_I1 },
        [](CmdContext& c) { c.fileList()->setShowLatest(c.args.b(0)); });
    t.set({ EX_ENG_BY_NAME_I0, EX_ENG_BY_NAME_I1 }, [](CmdContext& c) { c.fileList()->setEngByName(true); });
    t.set({ EX_ENG_BY_NAME_FACTOR_I0, EX_ENG_BY_NAME_FACTOR_I1 },
        [](CmdContext& c) { c.fileList()->setEngByNameFactor(c.args.d(0)); });
    t.set({ EX_ENG_BY_CALC_I0, EX_ENG_BY_CALC_I1 },
        [](CmdContext& c) { c.fileList()->setEngByCalc(c.args.b(0)); });
    t.set({ EX_ENG_CALC_BASE_I0, EX_ENG_CALC_BASE_I1 },
        [](CmdContext& c) { c.fileList()->setEngCalcStart(c.args.d(0)); });
    t.set({ EX_ENG_CALC_DELTA_I0, EX_ENG_CALC_DELTA_I1 },
        [](CmdContext& c) { c.fileList()->setEngCalcDelta(c.args.d(0)); });
    t.set({ EX_ENG_CALC_END_I0, EX_ENG_CALC_END_I1 },
        [](CmdContext& c) { c.fileList()->setEngCalcEnd(c.args.d(0)); });
    t.set({ EX_ENG_CALC_NUM_I0, EX_ENG_CALC_NUM_I1 },
        [](CmdContext& c) { c.fileList()->setEngCalcNum(c.args.i(0)); });
    t.set({ EX_ENG_CALC_EVEN_IN_ENG_I0, EX_ENG_CALC_EVEN_IN_ENG_I1 },
        [](CmdContext& c) { c.fileList()->setEvenInEng(c.args.b(0)); });
    t.set({ EX_ENG_CALC_EVEN_IN_DEG_I0, EX_ENG_CALC_EVEN_IN_DEG_I1 },
        [](CmdContext& c) { c.fileList()->setEvenInDeg(c.args.b(0)); });
    t.set({ EX_ENG_CALC_DISP_UNIT_I0, EX_ENG_CALC_DISP_UNIT_I1 },
        [](CmdContext& c) { c.fileList()->setDispUnit(c.args.i(0)); });
    t.set({ EX_ENG_BY_REF_I0, EX_ENG_BY_REF_I1 },
        [](CmdContext& c) { c.fileList()->setEngByRef(c.args.f(0)); });
}
