// Batch commands of the energy calibration and its energy-shift map.

#include "body.h"
#include "calibctrl.h"
#include "calibworkflow.h"
#include "commandtable.h"
#include "empheader.h"

void addCalibrationCommands(CommandTable& t)
{
    t.set(EX_CALIB_SHOW_WINDOW, [](CmdContext& c) { c.body.calibration->panel()->show(); });
    // Loaded as the user's choice of the file would load it.
    t.set(EX_CALIB_LOAD_STD, [](CmdContext& c) { c.body.calibration->panel()->loadStd(c.args.f(0)); });
    t.set(EX_CALIB_SET_EDGE_EV, [](CmdContext& c) { c.body.calibration->panel()->setEdgeEV(c.args.s(0)); });
    // The reader is done when it returns, on every outcome.
    t.set(EX_CALIB_LOAD_MAP, [](CmdContext& c) {
        EMPHeader header;
        c.body.loadMap(c.args.f(0), c.body.calibration->eShiftMap, header);
    });
    t.set(EX_CALIB_CLEAR_MAP, [](CmdContext& c) { c.body.clearShiftMap(); });
    t.set(EX_CALIB_SAVE_MAP, [](CmdContext& c) { c.body.saveEMap(c.args.f(0)); });
    t.set(EX_CALIB_TYPE, [](CmdContext& c) {
        CalibCtrl* p = c.body.calibration->panel();
        (c.args.b(0) ? p->CalibTypeInnerP : p->CalibTypeDMidX)->setChecked(true);
    });
    // The run steps on through the event loop; the batch waits for its end, its stop or its
    // refusal: the calibration reports once for this call, whichever comes.
    t.set(EX_CALIB_EXEC, [](CmdContext& c) {
        c.body.execCalibration();
        return CmdOutcome::Later;
    });
}
