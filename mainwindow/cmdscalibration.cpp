// Batch commands of the energy calibration and its energy-shift map.

#include "commandtable.h"

void addCalibrationCommands(CommandTable& t)
{
    t.pending({ EX_CALIB_SHOW_WINDOW, EX_CALIB_LOAD_STD, EX_CALIB_SET_EDGE_EV, EX_CALIB_EXEC,
                  EX_CALIB_LOAD_MAP, EX_CALIB_CLEAR_MAP, EX_CALIB_SAVE_MAP, EX_CALIB_TYPE },
        "calibration panel");
}
