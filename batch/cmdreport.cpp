/*
 * Folds each command id onto the id its completion is reported under: the remark-block flag wins
 * over any id, a switch maps the aliases, and every other id, EX_NOT_EX_CMD included, passes
 * through unchanged.
 */
#include "cmdreport.h"

int cmdReportId(EX_CMD_ID id, bool inRem)
{
    if (inRem)
        return EX_NOT_EX_CMD;
    switch (id) {
    case EX_LOAD_I1_FILES_OF_PATTERN:
        return EX_LOAD_I1_FILES;
    case EX_LOAD_I0_FILES_OF_PATTERN:
        return EX_LOAD_I0_FILES;
    case EX_ANALYZER_EXEC_2DA:
    case EX_ANALYZER_EXEC_ELEMS:
    case EX_ANALYZER_EXEC_RA:
        return EX_ANALYZER_EXEC_LCF;
    case EX_QUIT:
        return NoCmdReport;
    default:
        return id;
    }
}
