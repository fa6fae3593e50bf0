/*
 * Defines the ids and names of both batch vocabularies and the lookups from a parsed line to an id
 * and back. One X-macro list expands both to the EX_CMD_ID enumerators here and to the exCmdTable
 * rows in cmdtables.cpp, so an enumerator's value and its name cannot drift apart. The keywords
 * are a separate hand-written enum with a table of their own. initExCmdTables must run before any
 * lookup: until then both tables are empty and every word comes back as BATCH_NOT_CMD or
 * EX_NOT_EX_CMD. Lookups scan a table row by row and take the first name that matches.
 */
#pragma once
// The two vocabularies of the batch language: the control keywords the interpreter handles
// itself and the commands the main window carries out. Filled once at start-up and read-only
// afterwards, so the interpreter and GUI threads read them without a lock.

#include <QList>
#include <QMetaType>
#include <QString>

// Only declared, because the lookups take the line by const reference and read nothing but its cmd
// field.
class CmdLine;

// One table row, shared by both tables. The id is a plain int so that values of either enum fit,
// and each lookup casts the id back to the enum of its own table.
struct ExCmdName final {
    // A BATCH_CMD_ID or EX_CMD_ID value, depending on which table holds the row.
    int id = 0;
    // Spelled as batch files write it, e.g. "Use_I0". Each character of it is upper-cased and
    // compared with the upper-cased command word, so "USE_I0", "use_i0" and "Use_I0" all find id
    // 8.
    QString name;
};

// Keyword ids; BATCH_NOT_CMD is the answer for a word that is no keyword and has no row.
enum BATCH_CMD_ID : int {
    // The values follow the row order of batchCmdTable. Every keyword name starts with ':', but
    // that prefix alone does not make a word a keyword: a table row has to match.
    BATCH_FOR = 0,
    BATCH_NEXT = 1,
    // Whether ":echo" output goes through PendingLog is not decided here; progresslog.h names a
    // loop of ":echo" as a typical source of unbounded log text.
    BATCH_ECHO = 2,
    // While a remark block is open, cmdReportId answers EX_NOT_EX_CMD for every line, whatever its
    // command.
    BATCH_REM_START = 3,
    BATCH_REM_END = 4,
    BATCH_END = 5,
    BATCH_LET = 6,
    // This value has no row in batchCmdTable. batchCmdId returns it as the fallback, for an empty
    // command word as well as for an unknown one.
    BATCH_NOT_CMD = 7,
};

// Every command as (enumerator, id, name). The names are matched without regard to letter
// case and must stay exactly as they are, misspellings included: batch files use them.
// The last row, "not ex cmd", is the answer for a word that is no command.
// clang-format off
#define PLOMVEXARD_EX_COMMANDS(X) \
    X(EX_CLEAR_I1_FILES, 0, "clear_I1_files") \
    X(EX_CLEAR_I0_FILES, 1, "clear_I0_files") \
    X(EX_SET_I1_ENERGY_PATTERN, 2, "set_i1_energy_pattern") \
    X(EX_SET_I0_ENERGY_PATTERN, 3, "set_i0_energy_pattern") \
    X(EX_LOAD_I1_FILES, 4, "load_I1_files") \
    X(EX_LOAD_I0_FILES, 5, "load_I0_files") \
    X(EX_LOAD_I1_FILES_OF_PATTERN, 6, "load_I1_files_of_pattern") \
    X(EX_LOAD_I0_FILES_OF_PATTERN, 7, "load_I0_files_of_pattern") \
    X(EX_USE_I0, 8, "Use_I0") \
    X(EX_CUT_F_I0, 9, "cut_f_i0") \
    X(EX_CUT_F_I1, 10, "cut_f_i1") \
    X(EX_CUT_L_I0, 11, "cut_l_i0") \
    X(EX_CUT_L_I1, 12, "cut_l_i1") \
    X(EX_SKIP_I0, 13, "skip_i0") \
    X(EX_SKIP_I1, 14, "skip_i1") \
    X(EX_SHOW_LATEST_I0, 15, "show_latest_i0") \
    X(EX_SHOW_LATEST_I1, 16, "show_latest_i1") \
    X(EX_ENG_BY_NAME_I0, 17, "eng_by_name_i0") \
    X(EX_ENG_BY_NAME_I1, 18, "eng_by_name_i1") \
    X(EX_ENG_BY_NAME_REG_EXP_I0, 19, "eng_by_name_reg_exp_i0") \
    X(EX_ENG_BY_NAME_REG_EXP_I1, 20, "eng_by_name_reg_exp_i1") \
    X(EX_ENG_BY_NAME_FACTOR_I0, 21, "eng_by_name_factor_i0") \
    X(EX_ENG_BY_NAME_FACTOR_I1, 22, "eng_by_name_factor_i1") \
    X(EX_ENG_BY_CALC_I0, 23, "eng_by_calc_i0") \
    X(EX_ENG_BY_CALC_I1, 24, "eng_by_calc_i1") \
    X(EX_ENG_CALC_BASE_I0, 25, "eng_calc_base_i0") \
    X(EX_ENG_CALC_BASE_I1, 26, "eng_calc_base_i1") \
    X(EX_ENG_CALC_DELTA_I0, 27, "eng_calc_delta_i0") \
    X(EX_ENG_CALC_DELTA_I1, 28, "eng_calc_delta_i1") \
    X(EX_ENG_CALC_END_I0, 29, "eng_calc_end_i0") \
    X(EX_ENG_CALC_END_I1, 30, "eng_calc_end_i1") \
    X(EX_ENG_CALC_NUM_I0, 31, "eng_calc_num_i0") \
    X(EX_ENG_CALC_NUM_I1, 32, "eng_calc_num_i1") \
    X(EX_ENG_CALC_EVEN_IN_ENG_I0, 33, "eng_calc_even_in_eng_i0") \
    X(EX_ENG_CALC_EVEN_IN_ENG_I1, 34, "eng_calc_even_in_eng_i1") \
    X(EX_ENG_CALC_EVEN_IN_DEG_I0, 35, "eng_calc_even_in_deg_i0") \
    X(EX_ENG_CALC_EVEN_IN_DEG_I1, 36, "eng_calc_even_in_deg_i1") \
    X(EX_ENG_CALC_DISP_UNIT_I0, 37, "eng_calc_disp_unit_i0") \
    X(EX_ENG_CALC_DISP_UNIT_I1, 38, "eng_calc_disp_unit_i1") \
    X(EX_ENG_BY_REF_I0, 39, "eng_by_ref_i0") \
    X(EX_ENG_BY_REF_I1, 40, "eng_by_ref_i1") \
    X(EX_SET_FLUO_TYPE, 41, "set_fluo_type") \
    X(EX_SUGGEST_ELM, 42, "Suggest_Elm") \
    X(EX_SUGGESTING_ELM, 43, "Suggesting_Elm") \
    X(EX_SUGGESTING_EDGE, 44, "Suggesting_Edge") \
    X(EX_SUGGESTING_EDGE_EV, 45, "Suggesting_Edge_eV") \
    X(EX_SUGGESTING_PRE_END_EV, 46, "Suggesting_Pre_End_eV") \
    X(EX_SUGGESTING_POST_START_EV, 47, "Suggesting_Post_Start_eV") \
    X(EX_SET_I0_DARK_AREA, 48, "set_i0_dark_area") \
    X(EX_SET_I1_DARK_AREA, 49, "set_i1_dark_area") \
    X(EX_CLEAR_I0_DARK_AREA, 50, "clear_i0_dark_area") \
    X(EX_CLEAR_I1_DARK_AREA, 51, "clear_i1_dark_area") \
    X(EX_SET_BAND_W, 52, "set_band_w") \
    X(EX_SET_BAND_H, 53, "set_band_h") \
    X(EX_SET_VIEW_W, 54, "set_view_w") \
    X(EX_SET_VIEW_H, 55, "set_view_h") \
    X(EX_SET_ANALYZE_W, 56, "set_analyze_w") \
    X(EX_SET_ANALYZE_H, 57, "set_analyze_h") \
    X(EX_SELECT_DISP_IMAGE, 58, "select_disp_image") \
    X(EX_SELECT_DISP_IMAGE_I1, 59, "select_disp_image_i1") \
    X(EX_SELECT_DISP_IMAGE_I0, 60, "select_disp_image_i0") \
    X(EX_SELECT_DISP_IMAGE_ESHIFT, 61, "select_disp_image_eShift") \
    X(EX_SELECT_DISP_IMAGE_ANALYZED, 62, "select_disp_image_analyzed") \
    X(EX_SEEK_IMAGE, 63, "seek_image") \
    X(EX_SAVE_IMAGE, 64, "save_image") \
    X(EX_SAVE_IMAGE_W_NUM, 65, "save_image_w_num") \
    X(EX_SAVE_ALL_IMAGES, 66, "save_all_images") \
    X(EX_SAVE_DATA, 67, "save_data") \
    X(EX_SAVE_DATA_AS_TIFF, 68, "save_data_as_tiff") \
    X(EX_MOVE_POSITION, 69, "move_position") \
    X(EX_SAVE_SPECTRA, 70, "save_spectra") \
    X(EX_CBAR_SET_RANGE, 71, "cbar_set_range") \
    X(EX_CBAR_SET_ALL, 72, "cbar_set_all") \
    X(EX_SELECT_REGION, 73, "select_region") \
    X(EX_SCALE_RESET, 74, "scale_reset") \
    X(EX_ZOOM_IN, 75, "zoom_in") \
    X(EX_SELECT_QS_FITTED_ESHIFT, 76, "select_qs_fitted_eShift") \
    X(EX_XAFS_VIEW_NORMALIZE, 77, "xafs_view_normalize") \
    X(EX_XAFS_VIEW_ENERUGY_CORRECTION, 78, "xafs_view_enerugy_correction") \
    X(EX_ANALYZER_SHOW_WINDOW, 79, "analyzer_show_window") \
    X(EX_ANALYZER_SELECT_ANALYSIS_MODE, 80, "analyzer_select_analysis_mode") \
    X(EX_ANALYZER_MAIN_MODE, 81, "analyzer_main_mode") \
    X(EX_ANALYZER_SUB_MODE, 82, "analyzer_sub_mode") \
    X(EX_ANALYZER_SELECT_MAIN_MODE_2DA, 83, "analyzer_select_main_mode_2da") \
    X(EX_ANALYZER_SELECT_SUB_MODE_DEDGE, 84, "analyzer_select_sub_mode_dEdge") \
    X(EX_ANALYZER_SELECT_SUB_MODE_LCF, 85, "analyzer_select_sub_mode_LCF") \
    X(EX_ANALYZER_SELECT_SUB_MODE_ELEMS, 86, "analyzer_select_sub_mode_elems") \
    X(EX_ANALYZER_SELECT_SUB_MODE_RA, 87, "analyzer_select_sub_mode_ra") \
    X(EX_ANALYZER_SELECT_MAIN_MODE_SUMUP, 88, "analyzer_select_main_mode_sumUp") \
    X(EX_ANALYZER_SELECT_MAIN_MODE_PROCMAPS, 89, "analyzer_select_main_mode_procMaps") \
    X(EX_ANALYZER_VIEW_NORMALIZE, 90, "analyzer_view_normalize") \
    X(EX_ANALYZER_VIEW_ENERUGY_CORRECTION, 91, "analyzer_view_enerugy_correction") \
    X(EX_ANALYZER_SELECT_IMAGE, 92, "analyzer_select_image") \
    X(EX_ANALYZER_SET_FIXED_SCALE, 93, "analyzer_set_fixed_scale") \
    X(EX_ANALYZER_SET_SCALE_MAX, 94, "analyzer_set_scale_max") \
    X(EX_ANALYZER_SET_SCALE_MIN, 95, "analyzer_set_scale_min") \
    X(EX_ANALYZER_SET_DMUT_SCALE_MAX, 96, "analyzer_set_dMut_scale_max") \
    X(EX_ANALYZER_SET_DMUT_SCALE_MIN, 97, "analyzer_set_dMut_scale_min") \
    X(EX_ANALYZER_SET_RATIO_SCALE_MAX, 98, "analyzer_set_ratio_scale_max") \
    X(EX_ANALYZER_SET_RATIO_SCALE_MIN, 99, "analyzer_set_ratio_scale_min") \
    X(EX_ANALYZER_EXEC_2DA, 100, "analyzer_exec_2da") \
    X(EX_ANALYZER_DEDGE_SELECT_MODE, 101, "analyzer_dEdge_select_mode") \
    X(EX_ANALYZER_DEDGE_SELECT_MODE_MIDP, 102, "analyzer_dEdge_select_mode_midp") \
    X(EX_ANALYZER_DEDGE_SELECT_MODE_COMP, 103, "analyzer_dEdge_select_mode_comp") \
    X(EX_ANALYZER_DEDGE_MID_POINT_RATIO, 104, "analyzer_dEdge_mid_point_ratio") \
    X(EX_ANALYZER_DEDGE_COMP_TARGET, 105, "analyzer_dEdge_comp_target") \
    X(EX_ANALZYER_DEDGE_COMP_W_FILE, 106, "analzyer_dEdge_comp_w_file") \
    X(EX_ANALYZER_DEDGE_COMP_FILE_NAME, 107, "analyzer_dEdge_comp_file_name") \
    X(EX_ANALYZER_DEDGE_COMP_W_STEP, 108, "analyzer_dEdge_comp_w_step") \
    X(EX_ANALYZER_DEDGE_COMP_STEP_PARAMS, 109, "analyzer_dEdge_comp_step_params") \
    X(EX_ANALYZER_DEDGE_COMP_PARAMS, 110, "analyzer_dEdge_comp_params") \
    X(EX_ANALYZER_SET_LCF_STD, 111, "analyzer_set_LCF_std") \
    X(EX_ANALYZER_SET_LCF_MODE, 112, "analyzer_set_LCF_mode") \
    X(EX_ANALYZER_SET_MLCF, 113, "analyzer_set_MLCF") \
    X(EX_ANALYZER_SET_LCF_AS_OLD, 114, "analyzer_set_LCF_as_old") \
    X(EX_ANALYZER_SELECT_IMAGE_TYPE, 115, "analyzer_select_image_type") \
    X(EX_ANALYZER_EXEC_LCF, 116, "analyzer_exec_LCF") \
    X(EX_ANALYZER_SET_LCF_RANGE, 117, "analyzer_set_LCF_range") \
    X(EX_ANALYZER_TARGET_ELEMENTS, 118, "analyzer_target_elements") \
    X(EX_ANALYZER_ELEMS_SELECT_TARGET, 119, "analyzer_elems_select_target") \
    X(EX_ANALYZER_ELEMS_SORT_BY_AN, 120, "analyzer_elems_sort_by_an") \
    X(EX_ANALYZER_ELEMS_SELECT_SHOW, 121, "analyzer_elems_select_show") \
    X(EX_ANALYZER_ELEMS_SET_DEVS, 122, "analyzer_elems_set_deVs") \
    X(EX_ANALYZER_ELEMS_SET_CORR_TH, 123, "analyzer_elems_set_corr_th") \
    X(EX_ANALYZER_ELEMS_SELECT_DISP_MODE, 124, "analyzer_elems_select_disp_mode") \
    X(EX_ANALYZER_ELEMS_SET_USE, 125, "analyzer_elems_set_use") \
    X(EX_ANALYZER_ELEMS_ROI, 126, "analyzer_elems_roi") \
    X(EX_ANALYZER_ELEMS_THDMUT, 127, "analyzer_elems_thdmut") \
    X(EX_ANALYZER_ELEMS_NO_NEG, 128, "analyzer_elems_no_neg") \
    X(EX_ANALYZER_ELEMS_BG_DMUT, 129, "analyzer_elems_bg_dMut") \
    X(EX_ANALYZER_ELEMS_BG_DMUTR, 130, "analyzer_elems_bg_dMutR") \
    X(EX_ANALYZER_ELEMS_BG_DE, 131, "analyzer_elems_bg_dE") \
    X(EX_ANALYZER_ELEMS_BG_ROI, 132, "analyzer_elems_bg_ROI") \
    X(EX_ANALYZER_ELEMS_BG_NROI, 133, "analyzer_elems_bg_NROI") \
    X(EX_ANALYZER_EXEC_ELEMS, 134, "analyzer_exec_elems") \
    X(EX_ANALYZER_SET_RA_ENERGY, 135, "analyzer_set_ra_energy") \
    X(EX_ANALYZER_SET_RA_FACTOR, 136, "analyzer_set_ra_factor") \
    X(EX_ANALYZER_EXEC_RA, 137, "analyzer_exec_ra") \
    X(EX_CALIB_SHOW_WINDOW, 138, "calib_show_window") \
    X(EX_CALIB_LOAD_STD, 139, "calib_load_std") \
    X(EX_CALIB_SET_EDGE_EV, 140, "calib_set_edge_eV") \
    X(EX_CALIB_EXEC, 141, "calib_exec") \
    X(EX_CALIB_LOAD_MAP, 142, "calib_load_map") \
    X(EX_CALIB_CLEAR_MAP, 143, "calib_clear_map") \
    X(EX_CALIB_SAVE_MAP, 144, "calib_save_map") \
    X(EX_CALIB_TYPE, 145, "calib_type") \
    X(EX_STATS_SHOW_WINDOW, 146, "stats_show_window") \
    X(EX_STATS_BINS, 147, "stats_bins") \
    X(EX_STATS_OVER_IMAGE, 148, "stats_over_image") \
    X(EX_STATS_IN_SELECTED_REGION, 149, "stats_in_selected_region") \
    X(EX_SAVEDATACFG_SHOW_WINDOW, 150, "saveDataCfg_show_window") \
    X(EX_SAVEDATACFG_SAVE_AS_TIFF, 151, "saveDataCfg_save_as_tiff") \
    X(EX_SAVEDATACFG_SAVE_AS_TEXT, 152, "saveDataCfg_save_as_text") \
    X(EX_SAVEDATACFG_TIFF_FIX_SCALE, 153, "saveDataCfg_tiff_fix_scale") \
    X(EX_SAVEDATACFG_TIFF_SCALE_MIN, 154, "saveDataCfg_tiff_scale_min") \
    X(EX_SAVEDATACFG_TIFF_SCALE_MAX, 155, "saveDataCfg_tiff_scale_max") \
    X(EX_SAVEDATACFG_TIFF_AS_ANALYZED, 156, "saveDataCfg_tiff_as_analyzed") \
    X(EX_SAVEDATACFG_TEXT_AS_CSV, 157, "saveDataCfg_text_as_csv") \
    X(EX_SAVEDATACFG_TEXT_AS_SSV, 158, "saveDataCfg_text_as_ssv") \
    X(EX_SAVEDATACFG_TEXT_AS_XYZ, 159, "saveDataCfg_text_as_xyz") \
    X(EX_SAVEDATACFG_TEXT_AS_VALS, 160, "saveDataCfg_text_as_vals") \
    X(EX_QUIT, 161, "quit") \
    X(EX_NOT_EX_CMD, 162, "not ex cmd")
// clang-format on

#define PLOMVEXARD_EX_ENUMERATOR(e, id, name) e = id,
// Each row expands to "e = id,", so every enumerator takes its explicit id. The ids run without
// gaps from 0 to 162, and exCmdTable lists them in the same order. A new command therefore needs a
// new row in PLOMVEXARD_EX_COMMANDS and nothing else here. Names that differ only in letter case
// would collide: the lookup takes the first match, so the later row could never be found by name.
enum EX_CMD_ID : int { PLOMVEXARD_EX_COMMANDS(PLOMVEXARD_EX_ENUMERATOR) };
#undef PLOMVEXARD_EX_ENUMERATOR

// Lets EX_CMD_ID be held in a QVariant and passed as a signal argument, as CmdLine is.
Q_DECLARE_METATYPE(EX_CMD_ID)

extern QList<ExCmdName> batchCmdTable; // 7 keyword rows
// The 163 rows are the 162 commands plus the "not ex cmd" row. exCmdName(EX_NOT_EX_CMD) therefore
// returns "not ex cmd", while an id outside 0 to 162 finds no row and returns "UnKnow ExCMD id".
// Only initExCmdTables writes this table.
extern QList<ExCmdName> exCmdTable; // 163 command rows, in id order

// Fills both tables; a second call leaves them as they are.
void initExCmdTables();

// The lookups read only the line's command word and compare it upper-cased with each name.
BATCH_CMD_ID batchCmdId(const CmdLine& line);
// This differs from the CmdLine::isBatchCmd field, which only checks for a leading ':'. For the
// word ":foo" the field is true, but this function returns false because no row matches.
bool isBatchCmd(const CmdLine& line);
// Example: the word "Load_I1_Files" yields EX_LOAD_I1_FILES (4), "QUIT" yields EX_QUIT (161), and
// an empty or unknown word yields EX_NOT_EX_CMD (162).
EX_CMD_ID exCmdId(const CmdLine& line);
// True when the word matches any row other than the fallback. It is checked against the table, not
// against the word's form.
bool isExCmd(const CmdLine& line);
// The name of the first row with that id, "UnKnow ExCMD id" when there is none.
QString exCmdName(EX_CMD_ID id);
