// Batch commands of saving images, maps and spectra, and of the save-data configuration.

#include "commandtable.h"

// Gives the table two groups of saving command ids, each under its own name, through pending
// instead of set, so no action is bound to them here.
void addSavingCommands(CommandTable& t)
{
    // The six image, data and spectra saving ids, under the name "saving workflow".
    t.pending({ EX_SAVE_IMAGE, EX_SAVE_IMAGE_W_NUM, EX_SAVE_ALL_IMAGES, EX_SAVE_DATA, EX_SAVE_DATA_AS_TIFF,
                  EX_SAVE_SPECTRA },
        "saving workflow");
    // The eleven save-data configuration ids: window, TIFF and text formats, and the TIFF scale.
    t.pending({ EX_SAVEDATACFG_SHOW_WINDOW, EX_SAVEDATACFG_SAVE_AS_TIFF, EX_SAVEDATACFG_SAVE_AS_TEXT,
                  EX_SAVEDATACFG_TIFF_FIX_SCALE, EX_SAVEDATACFG_TIFF_SCALE_MIN, EX_SAVEDATACFG_TIFF_SCALE_MAX,
                  EX_SAVEDATACFG_TIFF_AS_ANALYZED, EX_SAVEDATACFG_TEXT_AS_CSV, EX_SAVEDATACFG_TEXT_AS_SSV,
                  EX_SAVEDATACFG_TEXT_AS_XYZ, EX_SAVEDATACFG_TEXT_AS_VALS },
        "save-data configuration panel");
}
