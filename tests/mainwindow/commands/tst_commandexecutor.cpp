// The batch executor through a real main window: every command reports once with the id the
// interpreter waits for, the commands that drive a widget leave it as their row says, the
// error path, the loads and their late reports, and the view and element-row commands.

#include "analyzer.h"
#include "batchctrl.h"
#include "body.h"
#include "calibctrl.h"
#include "calibworkflow.h"
#include "cmdline.h"
#include "cmdreport.h"
#include "cmdtables.h"
#include "commandexecutor.h"
#include "commandfixture.h"
#include "crosssview.h"
#include "elemctrl.h"
#include "imgdispa.h"
#include "mapstatistics.h"
#include "memoryimages.h"
#include "savedatacfg.h"
#include "saving.h"
#include "selectdatafiles.h"
#include "tcpreceiver.h"
#include "tiffdata.h"
#include "xafsfileselect.h"
#include "xafsview.h"

#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

// Acts both as the test object and as the fixture, so the slots call exec, runPrep and reportedIds
// directly. One body and one report spy are shared between init, the test and cleanup.
class TestCommandExecutor final : public QObject, public CommandFixture
{
    Q_OBJECT

    QByteArray bodyFor; // the test function whose rows share the window
    // Maps a row's root name to the object whose children a check searches: the window itself, a
    // file-list panel, its energy or additional setup, an analyzer part, the calibration panel or
    // a settings panel. Any other name gives nullptr, which widgetCommands fails on with
    // QVERIFY(r).
    QObject* rootObject(const QString& name) const
    {
        // Both file-list panels are read before the name is matched, so body must exist even for a
        // name that needs neither.
        SelectDataFiles* i1 = body->SelectI1Files;
        SelectDataFiles* i0 = body->SelectI0Files;
        if (name == QLatin1String("body"))
            return body.get();
        if (name == QLatin1String("i1"))
            return i1;
        if (name == QLatin1String("i0"))
            return i0;
        if (name == QLatin1String("i1eof"))
            return i1->eofSetup.get();
        if (name == QLatin1String("i0eof"))
            return i0->eofSetup.get();
        if (name == QLatin1String("i1add"))
            return &i1->additionalSetup;
        if (name == QLatin1String("i0add"))
            return &i0->additionalSetup;
        if (name == QLatin1String("analyzer"))
            return body->analyzer.get();
        if (name == QLatin1String("analyzerView"))
            return body->analyzer->spectrumView.get();
        if (name == QLatin1String("xafsView"))
            return body->xafsView;
        if (name == QLatin1String("calib"))
            return body->calibration->panel();
        if (name == QLatin1String("cwFile"))
            return body->analyzer->DEdgeCWFileSelect;
        if (name == QLatin1String("stats"))
            return &body->statistics->stats;
        if (name == QLatin1String("saveCfg"))
            return body->saving->saveDataCfg.get();
        return nullptr;
    }
private slots:
    // Runs once before any window exists, as prepareFixtures requires; a false result stops the
    // whole test program here.
    void initTestCase() { QVERIFY(prepareFixtures()); }
    // The rows of the widget table share one window (each row sets what it starts from); every
    // other test gets a fresh one.
    void init()
    {
        // currentTestFunction is compared as a QByteArray. The window therefore survives between
        // the data rows of one function and is replaced when another function starts.
        if (body && bodyFor != QTest::currentTestFunction())
            dropBody();
        // body is null here on the first test, after dropBody above, or when the last cleanup
        // dropped it.
        if (!body)
            makeBody(freeLoopbackPort());
        bodyFor = QTest::currentTestFunction();
        // A row keeps the window but not its reports or log. Clearing both keeps the previous
        // row's ids and any "Err:" line out of this row's checks.
        reports->clear();
        body->batchCtrl->BatchLogs->clear();
    }
    void cleanup()
    {
        // Only the two table-driven tests keep their window between rows. Every other test ends
        // with the window destroyed, so init builds a fresh one.
        const char* f = QTest::currentTestFunction();
        // A failed row or a quit line leaves a window unfit to carry forward, so the next row gets
        // a new window instead of inheriting that state.
        if ((qstrcmp(f, "widgetCommands") != 0 && qstrcmp(f, "everyCommand") != 0)
            || QTest::currentTestFailed() || quitSent)
            dropBody();
    }
    // Destroys the spy and the window last kept by a table-driven test before the application
    // exits.
    void cleanupTestCase() { dropBody(); }

    // Any id that commandsWithoutHandler lists fails the test.
    void everyIdHasOneHandler() { QVERIFY(CommandExecutor::commandsWithoutHandler().isEmpty()); }

    // Each command that drives a widget: one report with the table's id, no error, and the
    // widget (root, object name, property) as the row says. prep runs first, its report aside.
    void widgetCommands_data()
    {
        // The columns are a prep line (empty for none), the line under test and the id its report
        // must carry. Then come a rootObject name, an objectName to find under it (empty for the
        // root itself), the property to read and the value it must equal.
        QTest::addColumn<QString>("prep");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("object");
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("value");
        // The helpers below capture this by reference. Each tag starts with the expected id, and
        // rows sharing an id test one command against other widgets or arguments.
        const auto row = [](const char* tag, const char* prep, const char* line, int id, const char* root,
                             const char* object, const char* property, const QVariant& value) {
            QTest::newRow(tag) << QString::fromLatin1(prep) << QString::fromLatin1(line) << id
                               << QString::fromLatin1(root) << QString::fromLatin1(object)
                               << QByteArray(property) << value;
        };
        // A check box's or radio button's state, a line edit's text, a combo box's index.
        const auto check
            = [&row](const char* tag, const char* prep, const char* line, int id, const char* root,
                  const char* object, bool on) { row(tag, prep, line, id, root, object, "checked", on); };
        // The value is a QString, so a field row compares the widget's text exactly: "2.5" and
        // "2.50" would differ.
        const auto field = [&row](const char* tag, const char* prep, const char* line, int id,
                               const char* root, const char* object, const char* text) {
            row(tag, prep, line, id, root, object, "text", QString::fromLatin1(text));
        };
        // currentIndex is compared as an int, so the out-of-range rows can check that the prep's
        // index survives.
        const auto index
            = [&row](const char* tag, const char* prep, const char* line, int id, const char* root,
                  const char* object, int i) { row(tag, prep, line, id, root, object, "currentIndex", i); };
        // File lists, their additional setup and energy of files.
        field("2 pattern i1", "", "set_i1_energy_pattern abc", 2, "i1eof", "Pattern", "abc");
        field("3 pattern i0", "", "set_i0_energy_pattern xyz", 3, "i0eof", "Pattern", "xyz");
        // Each prep sets the opposite state, so the row proves the command changed it. In the next
        // two rows "true" and "2" uncheck UseI0, which shows that only 1 checks it.
        check("8 Use_I0 1", "Use_I0 0", "Use_I0 1", 8, "body", "UseI0", true);
        check("8 Use_I0 true unchecks", "Use_I0 1", "Use_I0 true", 8, "body", "UseI0", false);
        check("8 Use_I0 2 unchecks", "Use_I0 1", "Use_I0 2", 8, "body", "UseI0", false);
        field("9 cut_f_i0", "", "cut_f_i0 3", 9, "i0", "CutFirst", "3");
        // A value that is no int, whether "abc" or 2147483648 (one past INT_MAX), writes "0" over
        // the prep's 4 instead of leaving it.
        field("10 cut_f_i1 abc", "cut_f_i1 4", "cut_f_i1 abc", 10, "i1", "CutFirst", "0");
        field("10 cut_f_i1 2^31", "cut_f_i1 4", "cut_f_i1 2147483648", 10, "i1", "CutFirst", "0");
        field("11 cut_l_i0", "", "cut_l_i0 2", 11, "i0", "CutLast", "2");
        field("12 cut_l_i1", "", "cut_l_i1 5", 12, "i1", "CutLast", "5");
        field("13 skip_i0", "", "skip_i0 2", 13, "i0", "Skip", "2");
        field("14 skip_i1", "", "skip_i1 3", 14, "i1", "Skip", "3");
        check("15 show_latest_i0", "show_latest_i0 0", "show_latest_i0 1", 15, "i0add", "ShowLatest", true);
        check("16 show_latest_i1", "show_latest_i1 1", "show_latest_i1 0", 16, "i1add", "ShowLatest", false);
        // The prep selects energy by calculation, so FromFileName becomes checked only if this
        // command switches the source back.
        check("17 eng_by_name_i0", "eng_by_calc_i0 1", "eng_by_name_i0", 17, "i0eof", "FromFileName", true);
        check("18 eng_by_name_i1", "eng_by_calc_i1 1", "eng_by_name_i1", 18, "i1eof", "FromFileName", true);
        field("19 reg exp i0", "", "eng_by_name_reg_exp_i0 p0", 19, "i0eof", "Pattern", "p0");
        field("20 reg exp i1", "", "eng_by_name_reg_exp_i1 p1", 20, "i1eof", "Pattern", "p1");
        field("21 factor i0", "", "eng_by_name_factor_i0 2.5", 21, "i0eof", "Factor", "2.5");
        field("22 factor i1", "", "eng_by_name_factor_i1 0.5", 22, "i1eof", "Factor", "0.5");
        check("23 by calc i0", "eng_by_name_i0", "eng_by_calc_i0 1", 23, "i0eof", "FromFileNum", true);
        // An argument of 0 does not uncheck FromFileNum: after the prep checked it, it stays
        // checked.
        check("24 by calc 0 stays", "eng_by_calc_i1 1", "eng_by_calc_i1 0", 24, "i1eof", "FromFileNum", true);
        field("25 base i0", "", "eng_calc_base_i0 8000", 25, "i0eof", "Start", "8000");
        field("26 base i1", "", "eng_calc_base_i1 7000", 26, "i1eof", "Start", "7000");
        field("27 delta i0", "", "eng_calc_delta_i0 0.5", 27, "i0eof", "Delta", "0.5");
        field("28 delta i1", "", "eng_calc_delta_i1 2", 28, "i1eof", "Delta", "2");
        field("29 end i0", "", "eng_calc_end_i0 9000", 29, "i0eof", "End", "9000");
        field("30 end i1", "", "eng_calc_end_i1 9100", 30, "i1eof", "End", "9100");
        field("31 num i0", "", "eng_calc_num_i0 200", 31, "i0eof", "NumOfPoints", "200");
        // A point count of 0 leaves the Delta field at the "3" the prep set.
        field("32 num 0 keeps delta", "eng_calc_delta_i1 3", "eng_calc_num_i1 0", 32, "i1eof", "Delta", "3");
        check("33 even eng i0", "eng_calc_even_in_deg_i0 1", "eng_calc_even_in_eng_i0 1", 33, "i0eof",
            "EvenInEnergy", true);
        check("34 even eng i1", "eng_calc_even_in_deg_i1 1", "eng_calc_even_in_eng_i1 1", 34, "i1eof",
            "EvenInEnergy", true);
        check("35 even deg i0", "", "eng_calc_even_in_deg_i0 1", 35, "i0eof", "EvenInAngle", true);
        check("36 even deg i1", "", "eng_calc_even_in_deg_i1 1", 36, "i1eof", "EvenInAngle", true);
        index("37 unit i0", "", "eng_calc_disp_unit_i0 1", 37, "i0eof", "DisplayUnit", 1);
        // Index 5 lies beyond the unit choices, so DisplayUnit keeps the index 2 the prep chose.
        index("38 unit beyond", "eng_calc_disp_unit_i1 2", "eng_calc_disp_unit_i1 5", 38, "i1eof",
            "DisplayUnit", 2);
        field("39 ref i0", "", "eng_by_ref_i0 nofile.dat", 39, "i0eof", "RefFilePath", "nofile.dat");
        field("40 ref i1", "", "eng_by_ref_i1 nofile.dat", 40, "i1eof", "RefFilePath", "nofile.dat");
        // Spectrum settings, bins, display.
        check("41 fluo", "set_fluo_type 0", "set_fluo_type 1", 41, "body", "FluoType", true);
        check("42 suggest", "Suggest_Elm 0", "Suggest_Elm 1", 42, "body", "UseSuggestElm", true);
        field("43 element", "", "Suggesting_Elm Fe", 43, "body", "SuggestingElm", "Fe");
        index("44 edge", "", "Suggesting_Edge 2", 44, "body", "SuggestingEdge", 2);
        // Indexes 4, -1 and INT_MAX are each out of range for SuggestingEdge, so every one of
        // these rows keeps the prep's index.
        index("44 edge 4 kept", "Suggesting_Edge 1", "Suggesting_Edge 4", 44, "body", "SuggestingEdge", 1);
        index("44 edge -1 kept", "Suggesting_Edge 1", "Suggesting_Edge -1", 44, "body", "SuggestingEdge", 1);
        index("44 edge int max kept", "Suggesting_Edge 3", "Suggesting_Edge 2147483647", 44, "body",
            "SuggestingEdge", 3);
        field("45 edge eV", "", "Suggesting_Edge_eV 7112", 45, "body", "SuggestingEeV", "7112");
        field("46 pre end", "", "Suggesting_Pre_End_eV -30", 46, "body", "DPreE", "-30");
        field("47 post start", "", "Suggesting_Post_Start_eV 40", 47, "body", "DPostS", "40");
        // set_band_w writes both the view and the analysis width fields, and INT_MAX passes
        // through as text. The next pair does the same for set_band_h.
        field("52 band w view", "", "set_band_w 2147483647", 52, "body", "vHWidth_", "2147483647");
        field("52 band w analysis", "", "set_band_w 2147483647", 52, "body", "aHWidth_", "2147483647");
        field("53 band h view", "", "set_band_h 3", 53, "body", "vVWidth_", "3");
        field("53 band h analysis", "", "set_band_h 3", 53, "body", "aVWidth_", "3");
        field("54 view w", "", "set_view_w 4", 54, "body", "vHWidth_", "4");
        field("55 view h", "", "set_view_h 5", 55, "body", "vVWidth_", "5");
        // The analysis width takes -5 exactly as written.
        field("56 analyze w", "", "set_analyze_w -5", 56, "body", "aHWidth_", "-5");
        field("57 analyze h", "", "set_analyze_h 6", 57, "body", "aVWidth_", "6");
        // select_disp_image 1, 2 and 3 pick ShowI0, ShowShiftMap and ShowResAnalysis. 7 matches
        // none, so the prep's ShowShiftMap stays checked.
        check("58 disp 1", "", "select_disp_image 1", 58, "body", "ShowI0", true);
        check("58 disp 7 nothing", "select_disp_image 2", "select_disp_image 7", 58, "body", "ShowShiftMap",
            true);
        check("59 disp i1", "select_disp_image_i0", "select_disp_image_i1", 59, "body", "ShowData", true);
        check("60 disp i0", "", "select_disp_image_i0", 60, "body", "ShowI0", true);
        check("61 disp eShift", "", "select_disp_image_eShift", 61, "body", "ShowShiftMap", true);
        check("62 disp analyzed", "", "select_disp_image_analyzed", 62, "body", "ShowResAnalysis", true);
        check(
            "58 disp 3", "select_disp_image_i0", "select_disp_image 3", 58, "body", "ShowResAnalysis", true);
        check("76 QS", "select_qs_fitted_eShift 0", "select_qs_fitted_eShift 1", 76, "body",
            "QuadSurfFittedEShift", true);
        check("77 view normalize", "xafs_view_normalize 0", "xafs_view_normalize 1", 77, "xafsView",
            "Normalized", true);
        check("78 view e correction", "xafs_view_enerugy_correction 0", "xafs_view_enerugy_correction 1", 78,
            "xafsView", "ECorrect", true);
        // The calibration panel.
        row("138 calibration shown", "", "calib_show_window", 138, "calib", "", "visible", true);
        field("140 edge", "", "calib_set_edge_eV 8979", 140, "calib", "EdgeEeV", "8979");
        check("145 type 1", "calib_type 0", "calib_type 1", 145, "calib", "CalibTypeInnerP", true);
        check("145 type 2", "calib_type 1", "calib_type 2", 145, "calib", "CalibTypeDMidX", true);
        // The analyzer window.
        QTest::newRow("79 analyzer shown")
            << QString() << QStringLiteral("analyzer_show_window") << 79 << QStringLiteral("analyzer")
            << QString() << QByteArray("visible") << QVariant(true);
        check("80 mode 3", "", "analyzer_select_analysis_mode 3", 80, "analyzer", "SelSumUp", true);
        check("80 mode 2 elems", "", "analyzer_select_analysis_mode 2", 80, "analyzer", "Sel2DAElemA", true);
        // Mode 6 selects nothing, so the SelProcMaps the prep chose stays checked.
        check("80 mode 6 nothing", "analyzer_main_mode 1", "analyzer_select_analysis_mode 6", 80, "analyzer",
            "SelProcMaps", true);
        check("81 main 1", "", "analyzer_main_mode 1", 81, "analyzer", "SelProcMaps", true);
        // analyzer_sub_mode takes the main mode first and then the sub-mode boxes in order. "0 1 0
        // 1" checks the dEdge and element boxes and unchecks LCF, even where a prep checked it. In
        // "0 0 0 0 0 1" the sixth argument checks Sel2DFVA.
        check("82 sub 0 1 0 1 dEdge", "", "analyzer_sub_mode 0 1 0 1", 82, "analyzer", "Sel2DADEdgeA", true);
        check("82 sub 0 1 0 1 LCF", "analyzer_select_sub_mode_LCF 1", "analyzer_sub_mode 0 1 0 1", 82,
            "analyzer", "Sel2DAMLCFA", false);
        check("82 sub 0 1 0 1 elems", "", "analyzer_sub_mode 0 1 0 1", 82, "analyzer", "Sel2DAElemA", true);
        // With main mode 1, or with the main mode alone, the boxes keep what the prep
        // "analyzer_sub_mode 0 0" left.
        check("82 sub main 1 nothing", "analyzer_sub_mode 0 0", "analyzer_sub_mode 1 1 1", 82, "analyzer",
            "Sel2DADEdgeA", false);
        check("82 single argument nothing", "analyzer_sub_mode 0 0", "analyzer_sub_mode 0", 82, "analyzer",
            "Sel2DADEdgeA", false);
        check("82 fifth box", "", "analyzer_sub_mode 0 0 0 0 0 1", 82, "analyzer", "Sel2DFVA", true);
        check("83 main 2DA", "analyzer_main_mode 1", "analyzer_select_main_mode_2da", 83, "analyzer",
            "Sel2DA", true);
        check("84 dEdge", "analyzer_select_sub_mode_dEdge 0", "analyzer_select_sub_mode_dEdge 1", 84,
            "analyzer", "Sel2DADEdgeA", true);
        check("85 LCF", "analyzer_select_sub_mode_LCF 1", "analyzer_select_sub_mode_LCF 0", 85, "analyzer",
            "Sel2DAMLCFA", false);
        check("86 elems", "", "analyzer_select_sub_mode_elems 1", 86, "analyzer", "Sel2DAElemA", true);
        check("87 ra", "", "analyzer_select_sub_mode_ra 1", 87, "analyzer", "Sel2DARAA", true);
        check("88 sum-up", "", "analyzer_select_main_mode_sumUp", 88, "analyzer", "SelSumUp", true);
        check("89 procMaps", "", "analyzer_select_main_mode_procMaps", 89, "analyzer", "SelProcMaps", true);
        check("90 view normalize", "analyzer_view_normalize 0", "analyzer_view_normalize 1", 90,
            "analyzerView", "Normalized", true);
        check("91 view e correction", "analyzer_view_enerugy_correction 0",
            "analyzer_view_enerugy_correction 1", 91, "analyzerView", "ECorrect", true);
        check("93 fixed scale", "analyzer_set_fixed_scale 0", "analyzer_set_fixed_scale 1", 93, "analyzer",
            "FixedScale", true);
        field("94 scale max dMut", "", "analyzer_set_scale_max 2", 94, "analyzer", "DMutScaleMax", "2");
        // analyzer_set_scale_max writes both the dMut and the ratio maximum, and set_scale_min
        // below does the same for the minimums.
        field("94 scale max ratio", "", "analyzer_set_scale_max 2", 94, "analyzer", "RatioScaleMax", "2");
        field("95 scale min dMut", "", "analyzer_set_scale_min 0.5", 95, "analyzer", "DMutScaleMin", "0.5");
        field("95 scale min ratio", "", "analyzer_set_scale_min 0.5", 95, "analyzer", "RatioScaleMin", "0.5");
        field("96", "", "analyzer_set_dMut_scale_max 3", 96, "analyzer", "DMutScaleMax", "3");
        field("97", "", "analyzer_set_dMut_scale_min 0.25", 97, "analyzer", "DMutScaleMin", "0.25");
        field("98", "", "analyzer_set_ratio_scale_max 4", 98, "analyzer", "RatioScaleMax", "4");
        // The argument "nan" leaves "0" in the field.
        field("99 nan reads 0", "", "analyzer_set_ratio_scale_min nan", 99, "analyzer", "RatioScaleMin", "0");
        check("101 mode comp", "", "analyzer_dEdge_select_mode 1", 101, "analyzer", "DEdgeCompWith", true);
        // Mode 2 selects nothing, so the mid-point mode the prep chose stays.
        check("101 mode 2 nothing", "analyzer_dEdge_select_mode 0", "analyzer_dEdge_select_mode 2", 101,
            "analyzer", "DEdgeMidPoint", true);
        check("102 midp", "analyzer_dEdge_select_mode 1", "analyzer_dEdge_select_mode_midp", 102, "analyzer",
            "DEdgeMidPoint", true);
        check("103 comp", "", "analyzer_dEdge_select_mode_comp", 103, "analyzer", "DEdgeCompWith", true);
        field("104 ratio", "", "analyzer_dEdge_mid_point_ratio 0.3", 104, "analyzer", "DEdgeMidRatio", "0.3");
        check("105 target step", "", "analyzer_dEdge_comp_target 1", 105, "analyzer", "DEdgeCWStep", true);
        // The command word is written as the table spells it; remarksAndErrors shows that the
        // other spelling is refused.
        check("106 w file", "analyzer_dEdge_comp_target 1", "analzyer_dEdge_comp_w_file", 106, "analyzer",
            "DEdgeCWFile", true);
        field("107 file name", "", "analyzer_dEdge_comp_file_name nofile.dat", 107, "cwFile", "Selected",
            "nofile.dat");
        check("108 w step", "", "analyzer_dEdge_comp_w_step", 108, "analyzer", "DEdgeCWStep", true);
        // The three step parameters fill StepAt, StepWeV and StepDEeV in that order. The three 110
        // rows do the same for the full range, the initial step and the minimum step.
        field("109 step at", "", "analyzer_dEdge_comp_step_params 1 2 3", 109, "analyzer", "DEdgeCWStepAt",
            "1");
        field("109 step w", "", "analyzer_dEdge_comp_step_params 1 2 3", 109, "analyzer", "DEdgeCWStepWeV",
            "2");
        field("109 step dE", "", "analyzer_dEdge_comp_step_params 1 2 3", 109, "analyzer", "DEdgeCWStepDEeV",
            "3");
        field("110 range", "", "analyzer_dEdge_comp_params 30 2 0.2", 110, "analyzer", "DEdgeCWFullRangeEV",
            "30");
        field("110 init", "", "analyzer_dEdge_comp_params 30 2 0.2", 110, "analyzer", "DEdgeCWInitDEeV", "2");
        field("110 min", "", "analyzer_dEdge_comp_params 30 2 0.2", 110, "analyzer", "DEdgeCWMinDEeV", "0.2");
        check("112 LCF mode", "analyzer_set_LCF_mode 0", "analyzer_set_LCF_mode 1", 112, "analyzer", "MLCF",
            true);
        check("113 MLCF", "analyzer_set_MLCF 1", "analyzer_set_MLCF 0", 113, "analyzer", "MLCF", false);
        check("114 as old", "analyzer_set_LCF_as_old 0", "analyzer_set_LCF_as_old 1", 114, "analyzer",
            "AsOldLCF", true);
        check("115 image type", "analyzer_select_image_type 0", "analyzer_select_image_type 1", 115,
            "analyzer", "SelDMut", true);
        field("117 range from", "", "analyzer_set_LCF_range 7000 7100", 117, "analyzer", "LCFRange1", "7000");
        field("117 range to", "", "analyzer_set_LCF_range 7000 7100", 117, "analyzer", "LCFRange2", "7100");
        field("118 targets", "", "analyzer_target_elements Cu,Fe", 118, "analyzer", "AElemNames", "Cu,Fe");
        check("120 sort", "analyzer_elems_sort_by_an 0", "analyzer_elems_sort_by_an 1", 120, "analyzer",
            "SortByANo", true);
        field("123 corr th", "", "analyzer_elems_set_corr_th 0.9", 123, "analyzer", "CorTh", "0.9");
        check(
            "124 disp mode", "", "analyzer_elems_select_disp_mode 2", 124, "analyzer", "ShowElemsCorr", true);
        // The first argument, here x, is skipped and the value comes from the second. With a
        // single argument the field reads "0" over the prep's 0.5.
        field(
            "129 bg from argument 1", "", "analyzer_elems_bg_dMut x 0.5", 129, "analyzer", "BGVDMut", "0.5");
        field("129 one argument reads 0", "analyzer_elems_bg_dMut x 0.5", "analyzer_elems_bg_dMut 0.5", 129,
            "analyzer", "BGVDMut", "0");
        field("130", "", "analyzer_elems_bg_dMutR x 0.25", 130, "analyzer", "BGVDMutR", "0.25");
        field("131", "", "analyzer_elems_bg_dE x 3", 131, "analyzer", "BGVDE", "3");
        field("132", "", "analyzer_elems_bg_ROI x 5", 132, "analyzer", "BGVROI", "5");
        field("133", "", "analyzer_elems_bg_NROI x 6", 133, "analyzer", "BGVNROI", "6");
        field("135 ra energy", "", "analyzer_set_ra_energy 7000", 135, "analyzer", "RAAtEV", "7000");
        field("136 ra factor", "", "analyzer_set_ra_factor 2", 136, "analyzer", "RAFactor", "2");
        // The statistics and save-data panels.
        field("147 bins 0", "", "stats_bins 0", 147, "stats", "Bins", "0");
        check("148 over image", "stats_over_image 0", "stats_over_image 1", 148, "stats", "ShowOverImage",
            true);
        check("149 in region", "stats_in_selected_region 1", "stats_in_selected_region 0", 149, "stats",
            "ShowStatsInSelectedArea", false);
        // Each save-format row preps the opposite button, so the check shows that this command
        // moved the selection.
        check("151 tiff", "saveDataCfg_save_as_text", "saveDataCfg_save_as_tiff", 151, "saveCfg",
            "SaveAsTiff", true);
        check("152 text", "saveDataCfg_save_as_tiff", "saveDataCfg_save_as_text", 152, "saveCfg",
            "SaveAsTextData", true);
        check("153 fixed", "saveDataCfg_tiff_fix_scale 0", "saveDataCfg_tiff_fix_scale 1", 153, "saveCfg",
            "TiffFixedScale", true);
        field("154 min", "", "saveDataCfg_tiff_scale_min -0.5", 154, "saveCfg", "TiffScaleMin", "-0.5");
        field("155 max", "", "saveDataCfg_tiff_scale_max 2.5", 155, "saveCfg", "TiffScaleMax", "2.5");
        check("156 as analysed", "saveDataCfg_tiff_as_analyzed 0", "saveDataCfg_tiff_as_analyzed 1", 156,
            "saveCfg", "TiffAsAnalyzed", true);
        check("157 csv", "saveDataCfg_text_as_ssv", "saveDataCfg_text_as_csv", 157, "saveCfg",
            "DataCommaSeparated", true);
        check("158 ssv", "saveDataCfg_text_as_csv", "saveDataCfg_text_as_ssv", 158, "saveCfg",
            "DataSpaceSeparated", true);
        check("159 xyz", "saveDataCfg_text_as_vals", "saveDataCfg_text_as_xyz", 159, "saveCfg", "DataXYVal",
            true);
        check("160 vals", "saveDataCfg_text_as_xyz", "saveDataCfg_text_as_vals", 160, "saveCfg",
            "DataValValVal", true);
    }
    void widgetCommands()
    {
        QFETCH(QString, prep);
        QFETCH(QString, line);
        QFETCH(int, id);
        QFETCH(QString, root);
        QFETCH(QString, object);
        QFETCH(QByteArray, property);
        QFETCH(QVariant, value);
        if (!prep.isEmpty())
            exec(prep);
        // Drops the prep's own report, so reportedIds sees only the line under test.
        reports->clear();
        exec(line);
        // Exactly one report with the table's id must arrive; a missing, doubled or differently
        // numbered report fails here.
        QCOMPARE(reportedIds(), QList<int> { id });
        // An "Err:" line from either the prep or the line fails the row, and the log is printed.
        QVERIFY2(!batchLog().contains(QLatin1String("Err:")), qPrintable(batchLog()));
        QObject* r = rootObject(root);
        QVERIFY(r);
        // findChild searches recursively by objectName, so the widget may sit at any depth under
        // the root.
        QObject* target = object.isEmpty() ? r : r->findChild<QObject*>(object);
        QVERIFY2(target, qPrintable(object));
        // The property is read by name through the meta-object system, so a widget without it
        // gives an invalid QVariant and fails the comparison.
        QCOMPARE(target->property(property.constData()), value);
    }

    // Every command 0 to 161 with harmless arguments, on one window: its report, the table's
    // id, comes at once or once the work it starts has ended (late), exactly once, never for
    // quit; where the command's work leaves a trace cheap to see (a stack, a file, a window, a
    // run that ended), the trace is checked. The widgets the commands set are checked above.
    // prep lines run first; "@stack" loads the I1 stack, "@start" and "@calib" start a 2D run
    // and a calibration from the window.
    void everyCommand_data()
    {
        // The columns are the prep lines split on ';' and the line with %1 for the fixture folder.
        // Then come the id the report must carry (-1 for none), whether it comes only after the
        // command's work ends, and the trace checks split on ';'.
        QTest::addColumn<QString>("prep");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("report");
        QTest::addColumn<bool>("late");
        QTest::addColumn<QString>("check");
        // Own lies below -1 and resolves to the line's own command id in the loop that adds the
        // rows.
        static constexpr int Own = -2;
        // A row that gives only a line reports its own id at once and checks no trace.
        struct Row {
            const char* line;
            const char* prep = "";
            // The three exec rows with 116 and the pattern loads with 4 or 5 report an id other
            // than their own.
            int report = Own; // -1: none
            bool late = false;
            const char* check = "";
        };
        // clang-format off
        const Row rows[] = {
            { "clear_I1_files", "@stack", Own, false, "i1 0" },
            { "clear_I0_files", "load_I0_files_of_pattern new %1/stack *.tif", Own, false, "i0 0" },
            { "set_i1_energy_pattern E(\\d+)" },
            { "set_i0_energy_pattern E(\\d+)" },
            { "load_I1_files new %1/stack/img00.tif %1/stack/img01.tif", "", Own, true, "i1 2" },
            { "load_I0_files NEW %1/stack/img02.tif", "", Own, true, "i0 1" },
            { "load_I1_files_of_pattern new %1/stack *.tif", "", 4, true, "i1 3" },
            { "load_I0_files_of_pattern new %1/stack/ img0[01].tif", "", 5, true, "i0 2" },
            { "Use_I0 1" },
            { "cut_f_i0 0" }, { "cut_f_i1 0" },
            { "cut_l_i0 0" }, { "cut_l_i1 0" },
            { "skip_i0 0" }, { "skip_i1 0" },
            { "show_latest_i0 1" }, { "show_latest_i1 1" },
            { "eng_by_name_i0" }, { "eng_by_name_i1" },
            { "eng_by_name_reg_exp_i0 x" }, { "eng_by_name_reg_exp_i1 x" },
            { "eng_by_name_factor_i0 1" }, { "eng_by_name_factor_i1 1" },
            { "eng_by_calc_i0 1" }, { "eng_by_calc_i1 1" },
            { "eng_calc_base_i0 8900" }, { "eng_calc_base_i1 8900" },
            { "eng_calc_delta_i0 1" }, { "eng_calc_delta_i1 1" },
            { "eng_calc_end_i0 9000" }, { "eng_calc_end_i1 9000" },
            { "eng_calc_num_i0 101" }, { "eng_calc_num_i1 101" },
            { "eng_calc_even_in_eng_i0 1" }, { "eng_calc_even_in_eng_i1 1" },
            { "eng_calc_even_in_deg_i0 0" }, { "eng_calc_even_in_deg_i1 0" },
            { "eng_calc_disp_unit_i0 0" }, { "eng_calc_disp_unit_i1 0" },
            { "eng_by_ref_i0 %1/none.dat" }, { "eng_by_ref_i1 %1/none.dat" },
            { "set_fluo_type 0" },
            { "Suggest_Elm 0" },
            { "Suggesting_Elm Cu" },
            { "Suggesting_Edge 0" },
            { "Suggesting_Edge_eV 8979" },
            { "Suggesting_Pre_End_eV -30" },
            { "Suggesting_Post_Start_eV 40" },
            { "set_i0_dark_area", "@stack;select_region 0 0 2 2", Own, false, "" },
            { "set_i1_dark_area" },
            { "clear_i0_dark_area" }, { "clear_i1_dark_area" },
            { "set_band_w 1" }, { "set_band_h 1" },
            { "set_view_w 1" }, { "set_view_h 1" },
            { "set_analyze_w 1" }, { "set_analyze_h 1" },
            { "select_disp_image 0" },
            { "select_disp_image_i1" }, { "select_disp_image_i0" },
            { "select_disp_image_eShift" }, { "select_disp_image_analyzed" },
            { "seek_image 1", "@stack;select_disp_image_i1", Own, false, "" },
            { "save_image %1/out/a.png", "", Own, false, "file out/a.png;file out/a-cBar.png;file out/a.info" },
            { "save_image_w_num %1/out/b.png 3", "", Own, false, "file out/b-3.png" },
            { "save_all_images %1/out/c.png" },
            { "save_data %1/out/d.dat", "saveDataCfg_save_as_text", Own, false, "file out/d-0.dat" },
            { "save_data_as_tiff %1/out/e.tif", "analyzer_select_analysis_mode 5;analyzer_exec_2da", Own, false,
                "file out/e-0.tif" },
            { "move_position 1 1" },
            { "save_spectra %1/out/s.dat" },
            { "cbar_set_range 0 1" }, { "cbar_set_all" },
            { "select_region 0 0 2 2" },
            { "scale_reset" }, { "zoom_in" },
            { "select_qs_fitted_eShift 0" },
            { "xafs_view_normalize 1" }, { "xafs_view_enerugy_correction 0" },
            { "analyzer_show_window", "", Own, false, "shown analyzer" },
            { "analyzer_select_analysis_mode 5" },
            { "analyzer_main_mode 0" },
            { "analyzer_sub_mode 0 1" },
            { "analyzer_select_main_mode_2da" },
            { "analyzer_select_sub_mode_dEdge 1" },
            { "analyzer_select_sub_mode_LCF 0" },
            { "analyzer_select_sub_mode_elems 0" },
            { "analyzer_select_sub_mode_ra 0" },
            { "analyzer_select_main_mode_sumUp" },
            { "analyzer_select_main_mode_procMaps" },
            { "analyzer_view_normalize 1" },
            { "analyzer_view_enerugy_correction 0" },
            { "analyzer_select_image 4" },
            { "analyzer_set_fixed_scale 0" },
            { "analyzer_set_scale_max 1" }, { "analyzer_set_scale_min 0" },
            { "analyzer_set_dMut_scale_max 1" },
            { "analyzer_set_dMut_scale_min 0" },
            { "analyzer_set_ratio_scale_max 1" },
            { "analyzer_set_ratio_scale_min 0" },
            { "analyzer_exec_2da", "analyzer_select_analysis_mode 5", 116, true, "idle" },
            { "analyzer_dEdge_select_mode 0" },
            { "analyzer_dEdge_select_mode_midp" },
            { "analyzer_dEdge_select_mode_comp" },
            { "analyzer_dEdge_mid_point_ratio 0.5" },
            { "analyzer_dEdge_comp_target 0" },
            { "analzyer_dEdge_comp_w_file" },
            { "analyzer_dEdge_comp_file_name %1/none.dat" },
            { "analyzer_dEdge_comp_w_step" },
            { "analyzer_dEdge_comp_step_params 0 1 1" },
            { "analyzer_dEdge_comp_params 20 1 0.1" },
            { "analyzer_set_LCF_std 0 0 0 %1/none.dat" },
            { "analyzer_set_LCF_mode 0" }, { "analyzer_set_MLCF 0" },
            { "analyzer_set_LCF_as_old 0" },
            { "analyzer_select_image_type 0" },
            // Stops the run the window started: reported at once.
            { "analyzer_exec_LCF", "analyzer_dEdge_select_mode_midp;@start", Own, false, "idle" },
            { "analyzer_set_LCF_range 8900 9100" },
            { "analyzer_target_elements Cu" },
            { "analyzer_elems_select_target Cu-K" },
            { "analyzer_elems_sort_by_an 1" },
            { "analyzer_elems_select_show Cu-K" },
            { "analyzer_elems_set_deVs 5" },
            { "analyzer_elems_set_corr_th 0.5" },
            { "analyzer_elems_select_disp_mode 0" },
            { "analyzer_elems_set_use Cu-K 1" },
            { "analyzer_elems_roi Cu-K 8900 9000" },
            { "analyzer_elems_thdmut Cu-K 0.01" },
            { "analyzer_elems_no_neg Cu-K 0" },
            { "analyzer_elems_bg_dMut x 0" }, { "analyzer_elems_bg_dMutR x 0" },
            { "analyzer_elems_bg_dE x 0" }, { "analyzer_elems_bg_ROI x 0" },
            { "analyzer_elems_bg_NROI x 0" },
            // Without an I1 stack nothing starts: reported at once.
            { "analyzer_exec_elems", "analyzer_select_analysis_mode 5;clear_I1_files", 116, false, "idle" },
            { "analyzer_set_ra_energy 9000" },
            { "analyzer_set_ra_factor 1" },
            { "analyzer_exec_ra", "@stack;analyzer_select_analysis_mode 5", 116, true, "idle" },
            { "calib_show_window", "", Own, false, "shown calib" },
            { "calib_load_std %1/std.dat" },
            { "calib_set_edge_eV 8980.5" },
            { "calib_exec", "@stack;calib_load_std %1/std.dat", Own, true, "idle" },
            { "calib_exec", "@stack;@calib", Own, false, "idle" }, // stops the window's run
            { "calib_exec", "@stack;@calibBatch", Own, false, "idle" }, // stops an abandoned call's run
            { "calib_exec", "clear_I1_files", Own, false, "idle" }, // refused
            { "calib_load_map %1/none.emp" },
            { "calib_clear_map" },
            { "calib_save_map %1/out/m" },
            { "calib_type 0" },
            { "stats_show_window", "", Own, false, "shown stats" },
            { "stats_show_window 0", "", Own, false, "hidden stats" },
            { "stats_bins 0" },
            { "stats_over_image 1" },
            { "stats_in_selected_region 0" },
            { "saveDataCfg_show_window", "", Own, false, "shown saveCfg" },
            { "saveDataCfg_save_as_tiff" }, { "saveDataCfg_save_as_text" },
            { "saveDataCfg_tiff_fix_scale 0" },
            { "saveDataCfg_tiff_scale_min 0" },
            { "saveDataCfg_tiff_scale_max 1" },
            { "saveDataCfg_tiff_as_analyzed 0" },
            { "saveDataCfg_text_as_csv" }, { "saveDataCfg_text_as_ssv" },
            { "saveDataCfg_text_as_xyz" }, { "saveDataCfg_text_as_vals" },
            { "quit", "", -1, false, "finishing" },
        };
        // clang-format on
        QSet<int> seen;
        for (const Row& r : rows) {
            const QString line = QString::fromLatin1(r.line);
            // The id comes from the first word only, so the tag and the Own report follow the
            // command whatever its arguments.
            const int id = exCmdId(CmdLine(line.section(QLatin1Char(' '), 0, 0)));
            seen.insert(id);
            // Tags are the id followed by the line; the four calib_exec rows share one tag and
            // differ only in their prep.
            QTest::addRow("%d %s", id, r.line)
                << QString::fromLatin1(r.prep) << line << (r.report == Own ? id : r.report) << r.late
                << QString::fromLatin1(r.check);
        }
        // seen is a set, so repeated commands count once. Exactly EX_NOT_EX_CMD distinct ids, none
        // of them EX_NOT_EX_CMD itself, means that every row's first word resolved to a command
        // and that the rows cover that many distinct commands.
        if (seen.size() != EX_NOT_EX_CMD || seen.contains(EX_NOT_EX_CMD))
            qFatal("the table misses a command");
    }
    void everyCommand()
    {
        QFETCH(QString, prep);
        QFETCH(QString, line);
        QFETCH(int, report);
        QFETCH(bool, late);
        QFETCH(QString, check);
        // Each prep line must succeed before the line runs. runPrep waits for a late report, so a
        // load in the prep has finished.
        for (const QString& p : prep.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            QVERIFY2(runPrep(p), qPrintable(p));
        // Made after the preps, so it counts only a finishing signal that the line under test
        // causes.
        QSignalSpy finishing(body.get(), &Body::finishing);
        // Drops the preps' reports. reportedIds(true) below also keeps only reports tied to this
        // line's ticket.
        reports->clear();
        exec(inDir(line));
        // A late command must not report during exec itself; after that, its first report gets up
        // to 20 s to come.
        if (late) {
            QVERIFY(reports->isEmpty());
            QVERIFY(reports->wait(20000));
        }
        // Only late rows wait. For an immediate command, a second report would have to arrive
        // during exec to be counted.
        QTest::qWait(late ? 100 : 0); // a second report would show
        // A run a prep line's command started reports to that command when this line ends it.
        QCOMPARE(reportedIds(true), report < 0 ? QList<int>() : QList<int> { report });
        QVERIFY2(!batchLog().contains(QLatin1String("Err:")), qPrintable(batchLog()));
        // Each check is a word and an argument. "i1 2" compares the I1 stack size with 2, "file
        // out/a.png" needs a non-empty file under the fixture folder, and "shown calib" a visible
        // rootObject. "idle" means no 2D run and no calibration running, and "finishing" means one
        // finishing signal. An unknown word fails the row.
        for (const QString& c : check.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString what = c.section(QLatin1Char(' '), 0, 0);
            const QString arg = c.section(QLatin1Char(' '), 1);
            if (what == QLatin1String("i1"))
                QCOMPARE(body->i1Imgs.size(), arg.toInt());
            else if (what == QLatin1String("i0"))
                QCOMPARE(body->i0Imgs.size(), arg.toInt());
            else if (what == QLatin1String("file"))
                QVERIFY2(QFileInfo(dir.filePath(arg)).size() > 0, qPrintable(arg));
            else if (what == QLatin1String("shown") || what == QLatin1String("hidden"))
                QCOMPARE(
                    qobject_cast<QWidget*>(rootObject(arg))->isVisible(), what == QLatin1String("shown"));
            else if (what == QLatin1String("idle"))
                QVERIFY(!body->analysisRunning && !body->calibration->calibRun.isRunning());
            else if (what == QLatin1String("finishing"))
                QCOMPARE(finishing.size(), 1);
            else
                QFAIL(qPrintable(c));
        }
    }

    // Inside a remark block: 162 at once, nothing changes. A word that is no command: "Err: "
    // with the line, then 162; a control keyword that reaches the executor is no error.
    void remarksAndErrors()
    {
        // Starts unchecked, so a remark line that did run would visibly check UseI0.
        exec(QStringLiteral("Use_I0 0"));
        reports->clear();
        // inRem marks the line as inside a remark block: it reports 162 and the box stays
        // unchecked.
        exec(QStringLiteral("Use_I0 1"), true);
        QCOMPARE(reportedIds(), QList<int> { 162 });
        QVERIFY(!body->UseI0->isChecked());

        reports->clear();
        exec(QStringLiteral("no_such_command 1 2"));
        exec(QStringLiteral("analyzer_dEdge_comp_w_file")); // only as misspelt in the table
        // A control keyword such as :for also gets 162 but leaves no "Err:" line, as the exact log
        // below shows: two entries for three lines.
        exec(QStringLiteral(":for i N 1 2"));
        QCOMPARE(reportedIds(), (QList<int> { 162, 162, 162 }));
        // The log holds each refused line as given, arguments included, one per line.
        QCOMPARE(batchLog(), QStringLiteral("Err: no_such_command 1 2\nErr: analyzer_dEdge_comp_w_file\n"));

        // Command words in any letter case.
        reports->clear();
        // Upper-case command words map to the same id 8 and take effect.
        exec(QStringLiteral("USE_I0 1"));
        QCOMPARE(reportedIds(), QList<int> { 8 });
        QVERIFY(body->UseI0->isChecked());
    }

    void quitReportsNothing()
    {
        // Attached before the quit line, so its single finishing emission is caught.
        QSignalSpy finishing(body.get(), &Body::finishing);
        // Upper case also sets quitSent, so cleanup drops this window.
        exec(QStringLiteral("QUIT"));
        QCOMPARE(finishing.size(), 1);
        // Quit sends no report at all, not even 162.
        QVERIFY(reports->isEmpty());
        QVERIFY(!batchLog().contains(QLatin1String("Err:")));
    }

    // A load with fewer than two arguments loads nothing: "Err: " and its report at once.
    void loadWithoutFiles_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("id");
        // One argument or none is refused, whichever list the load targets.
        QTest::newRow("I1 one argument") << "load_I1_files a.tif" << 4;
        QTest::newRow("I0 none") << "load_I0_files" << 5;
    }
    void loadWithoutFiles()
    {
        QFETCH(QString, line);
        QFETCH(int, id);
        exec(line);
        QCOMPARE(reportedIds(), QList<int> { id });
        // The error line repeats the command exactly as given.
        QCOMPARE(batchLog(), QStringLiteral("Err: %1\n").arg(line));
        // Waiting 100 ms shows that the refused load sends no second, late report.
        QTest::qWait(100);
        QCOMPARE(reports->size(), 1);
        // The window is fresh for this test, so both lists being empty means nothing was loaded.
        QVERIFY(body->i1Imgs.isEmpty() && body->i0Imgs.isEmpty());
    }

    // The first argument is the NEW flag whatever it says; the loader reports when the load ends.
    void loadFiles()
    {
        // Writes list/img00.tif to img02.tif. Each load below reports late, once the loader has
        // finished.
        const QStringList files = tiffs(QStringLiteral("list"), 3);
        // NEW in upper case empties the list first, which leaves 2 images.
        exec(QStringLiteral("load_I1_files NEW %1 %2").arg(files[0], files[1]));
        QVERIFY(reports->wait(20000));
        QCOMPARE(reportedIds(), QList<int> { 4 });
        QCOMPARE(body->i1Imgs.size(), 2);

        reports->clear();
        // Here files[0] is taken as the flag, which is not new, so only files[2] is added: 2 + 1 =
        // 3, with files[2] last.
        exec(QStringLiteral("load_I1_files %1 %2").arg(files[0], files[2]));
        QVERIFY(reports->wait(20000));
        QCOMPARE(reportedIds(), QList<int> { 4 });
        QCOMPARE(body->i1Imgs.size(), 3); // added; the first argument was no file
        QCOMPARE(body->i1Imgs.last()->fileName, files[2]);

        reports->clear();
        // Lower-case new loads one image into the I0 list, which was empty.
        exec(QStringLiteral("load_I0_files new %1").arg(files[1]));
        QVERIFY(reports->wait(20000));
        QCOMPARE(reportedIds(), QList<int> { 5 });
        QCOMPARE(body->i0Imgs.size(), 1);
        QVERIFY(!batchLog().contains(QLatin1String("Err:")));
    }

    // The pattern loads report 4 or 5, also when the list is empty; the directory is joined to
    // the names with "/" when written without one.
    void loadFilesOfPattern_data()
    {
        QTest::addColumn<QString>("dirText");
        QTest::addColumn<QString>("filters");
        QTest::addColumn<int>("count");
        QTest::newRow("trailing slash") << "pat/"
                                        << "*.tif" << 3;
        QTest::newRow("no trailing slash") << "pat"
                                           << "*.tif" << 3;
        QTest::newRow("two filters") << "pat"
                                     << "img00.* img02.tif" << 2;
        QTest::newRow("no match") << "pat"
                                  << "*.png" << 0;
        QTest::newRow("missing directory") << "nowhere"
                                           << "*.tif" << 0;
    }
    void loadFilesOfPattern()
    {
        QFETCH(QString, dirText);
        QFETCH(QString, filters);
        QFETCH(int, count);
        // pat holds the three images, readme.txt (an image under a name *.tif does not match) and
        // a folder named sub.tif, which does match *.tif. A count of 3 shows both are skipped.
        // QFile::copy does not overwrite, so later rows keep the first row's readme.txt.
        const QStringList files = tiffs(QStringLiteral("pat"), 3);
        QFile::copy(files[0], dir.filePath(QStringLiteral("pat/readme.txt")));
        QDir(dir.path()).mkpath(QStringLiteral("pat/sub.tif"));
        // The same line runs for I1 and then for I0; "new" empties each list first, so count holds
        // for both.
        for (const bool i0 : { false, true }) {
            reports->clear();
            exec(QStringLiteral("load_I%1_files_of_pattern new %2 %3")
                     .arg(i0 ? 0 : 1)
                     .arg(dir.filePath(dirText), filters));
            // wait succeeds only for a report that arrives while it waits, so even an empty
            // result, from no match or a missing folder, must report late.
            QVERIFY(reports->wait(20000));
            // A short pause lets a second report come, which the comparison would then show.
            QTest::qWait(50);
            QCOMPARE(reportedIds(), QList<int> { i0 ? 5 : 4 });
            const QList<TiffData*>& imgs = i0 ? body->i0Imgs : body->i1Imgs;
            QCOMPARE(imgs.size(), count);
            // With all three loaded, the last image must be img02.tif.
            if (count == 3)
                QCOMPARE(imgs.last()->fileName, files[2]);
        }
        QVERIFY(!batchLog().contains(QLatin1String("Err:")));
    }

    void viewCommands()
    {
        // mouseMoved must fire once for each move_position, even for coordinates at the int
        // limits.
        QSignalSpy moved(body->dispA, &ImgDispA::mouseMoved);
        // INT_MAX and INT_MIN must still give finite position values.
        exec(QStringLiteral("move_position 2147483647 -2147483648"));
        exec(QStringLiteral("move_position 3 4"));
        QCOMPARE(moved.size(), 2);
        for (const QList<QVariant>& m : std::as_const(moved))
            QVERIFY(std::isfinite(m.at(0).toDouble()) && std::isfinite(m.at(1).toDouble()));

        // The second pair is the far corner, not a size: from (10, 10) to (5, 5) gives a width and
        // height of 5 - 10 = -5.
        exec(QStringLiteral("select_region 10 10 5 5"));
        QVERIFY(body->dispA->selected);
        QCOMPARE(body->dispA->selectedArea, QRectF(10, 10, -5, -5));
        // The width 2147483647 - (-2147483648) = 4294967295 does not fit an int; the rectangle's
        // double holds it exactly.
        exec(QStringLiteral("select_region -2147483648 0 2147483647 1"));
        QCOMPARE(body->dispA->selectedArea.width(), 4294967295.0);
        exec(QStringLiteral("zoom_in"));
        // zoom_in makes the view window equal to the selected region.
        QCOMPARE(body->dispA->viewW, body->dispA->selectedArea);
        // scale_reset is checked only through its report below.
        exec(QStringLiteral("scale_reset"));

        exec(QStringLiteral("cbar_set_range -1 5"));
        QCOMPARE(body->CBar->valueMin(), -1.0);
        QCOMPARE(body->CBar->valueMax(), 5.0);
        // With one argument the minimum is set and the maximum reads 0.
        exec(QStringLiteral("cbar_set_range 2"));
        QCOMPARE(body->CBar->valueMin(), 2.0);
        QCOMPARE(body->CBar->valueMax(), 0.0);
        // Ids in run order: two move_position (69), two select_region (73), zoom_in 75,
        // scale_reset 74 and two cbar_set_range (71).
        QCOMPARE(reportedIds(), (QList<int> { 69, 69, 73, 73, 75, 74, 71, 71 }));
    }

    // move_position puts the cursor on the pixel it names at a zoom that is no whole number:
    // the cursor, the profiles' markers and the name of a spectrum saved there all carry it.
    void movePositionPlacesTheCursor()
    {
        // Two 40 by 30 memory images with values 1000 + 10x + y + i form a two-image I1 stack
        // loaded without files.
        constexpr int W = 40;
        constexpr int H = 30;
        for (int i = 0; i < 2; ++i)
            body->loadedI1(memoryImage(W, H, [i](int x, int y) { return 1000 + 10 * x + y + i; }), i, 2);
        // Ends the load as a file load would, once both images are in.
        body->finishedLoadI1Files();
        // The band widths 1 and 2 reappear in the saved name as "1x2".
        body->vHWidth_->setText(QStringLiteral("1"));
        body->vVWidth_->setText(QStringLiteral("2"));
        // Showing the window and waiting until it is exposed gives dispA a real size for the zoom
        // below.
        body->show();
        QVERIFY(QTest::qWaitForWindowExposed(body.get()));
        ImgDispA* v = body->dispA;
        // 2.7 widget pixels to an image pixel.
        v->viewW = QRectF(0, 0, v->width() / 2.7, v->height() / 2.7);
        // More than 20 pixels each way keeps all four points, up to (19, 18), inside the view.
        QVERIFY(v->viewW.width() > 20 && v->viewW.height() > 20);
        // Repaints so the new view is in place before move_position maps pixels.
        v->repaint();
        for (const QPoint at : { QPoint(5, 7), QPoint(3, 11), QPoint(12, 4), QPoint(19, 18) }) {
            exec(QStringLiteral("move_position %1 %2").arg(at.x()).arg(at.y()));
            // The cursor must land on the named pixel, not on a neighbour from rounding at 2.7.
            QCOMPARE(QPoint(body->curX, body->curY), at);
            QCOMPARE(body->HCross->marker, at.x());
            QCOMPARE(body->VCross->marker, at.y());
            // A new folder for each point means the check sees only this point's save.
            QTemporaryDir target;
            QVERIFY(target.isValid());
            exec(QStringLiteral("save_spectra ") + target.filePath(QStringLiteral("s.dat")));
            // For (5, 7) the name is s-5-7-1x2-T.dat: the point, the band 1 by 2, then T.
            const QString saved = QStringLiteral("s-%1-%2-1x2-T.dat").arg(at.x()).arg(at.y());
            QVERIFY2(QFileInfo::exists(target.filePath(saved)),
                qPrintable(QDir(target.path()).entryList(QDir::Files).join(u' ')));
        }
        QVERIFY2(!batchLog().contains(QLatin1String("Err:")), qPrintable(batchLog()));
    }

    // Element rows through the batch line: the row commands reach the rows by name, or by index
    // where the command falls back to it.
    void elementRows()
    {
        exec(QStringLiteral("analyzer_elems_sort_by_an 0")); // rows in the order given
        // Two target elements give two rows, Cu first because sorting is off.
        exec(QStringLiteral("analyzer_target_elements Cu,Fe"));
        const QList<ElemCtrl*>& rows = body->analyzer->elemRows;
        QCOMPARE(rows.size(), 2);
        // Fe-K names row 1.
        exec(QStringLiteral("analyzer_elems_select_target Fe-K"));
        QVERIFY(rows[1]->MainTarget->isChecked());
        // 1 is no row name, so it is taken as index 1.
        exec(QStringLiteral("analyzer_elems_select_show 1"));
        QVERIFY(rows[1]->Show->isChecked());
        // "Zz" matches no row and reads 0 as an index, so row 0 loses its Use check.
        exec(QStringLiteral("analyzer_elems_set_use Zz 0"));
        QVERIFY(!rows[0]->Use->isChecked());
        // Only the named row changes, and row 1 keeps its default start.
        exec(QStringLiteral("analyzer_elems_roi Cu-K 8900 8950"));
        QCOMPARE(rows[0]->ROIs->text(), QStringLiteral("8900"));
        QCOMPARE(rows[0]->ROIe->text(), QStringLiteral("8950"));
        QCOMPARE(rows[1]->ROIs->text(), QStringLiteral("7000")); // the default
        exec(QStringLiteral("analyzer_elems_thdmut Fe-K 0.02"));
        QCOMPARE(rows[1]->ThDMut->text(), QStringLiteral("0.02"));
        exec(QStringLiteral("analyzer_elems_no_neg Fe-K 1"));
        QVERIFY(rows[1]->NoNeg->isChecked());
        // set_deVs takes no row argument and writes every row.
        exec(QStringLiteral("analyzer_elems_set_deVs 7"));
        QCOMPARE(rows[0]->PrePostDE->text(), QStringLiteral("7"));
        QCOMPARE(rows[1]->PrePostDE->text(), QStringLiteral("7"));
        // Ids in run order: sort 120, targets 118, select target 119, select show 121, then
        // set_use 125, roi 126, thdmut 127, no_neg 128 and set_deVs 122.
        QCOMPARE(reportedIds(), (QList<int> { 120, 118, 119, 121, 125, 126, 127, 128, 122 }));
        QVERIFY(!batchLog().contains(QLatin1String("Err:")));
    }
};

// QTEST_MAIN creates the application object the widgets need, then runs the private slots with
// init and cleanup around each test.
QTEST_MAIN(TestCommandExecutor)
#include "tst_commandexecutor.moc"
