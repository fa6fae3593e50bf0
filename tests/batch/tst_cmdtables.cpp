/*
 * Checks the two global command tables that initExCmdTables fills: batchCmdTable with 7 rows and
 * exCmdTable with 163. In each table, a row's id equals its index and no two names match when
 * upper-cased. batchCmdId and exCmdId compare a CmdLine's cmd against the names case-insensitively
 * and only as whole words; otherwise they answer 7 for batch or 162 for ex. exCmdName turns an id
 * back into its name, with one fixed text for ids outside the table. initTestCase fills the tables
 * once, and the hook slot clears and refills them.
 */
#include "cmdline.h"
#include "cmdtables.h"
#include "globals.h"

#include <QSet>
#include <QTest>

#include <algorithm>

class TestCmdTables final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initExCmdTables(); }

    void tablesHaveEveryIdOnce()
    {
        // The batch rows have ids 0..6. The ex table ends with the row "not ex cmd" at 162.
        QCOMPARE(batchCmdTable.size(), 7);
        QCOMPARE(exCmdTable.size(), 163);
        for (const auto* table : { &batchCmdTable, &exCmdTable }) {
            QSet<QString> upperNames;
            for (int i = 0; i < table->size(); ++i) {
                // Because id equals index, a matched row can be returned by position and exCmdName
                // can index by id.
                QCOMPARE(table->at(i).id, i);
                // The lookups upper-case the names character by character.
                const QString& name = table->at(i).name;
                QVERIFY(std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() < 128; }));
                upperNames.insert(table->at(i).name.toUpper());
            }
            // The set being as large as the table means no two names differ only in case, so a
            // case-insensitive lookup can never match two rows.
            QCOMPARE(upperNames.size(), table->size());
        }
    }

    void secondInitAddsNothing()
    {
        // A second call must not append the rows again.
        initExCmdTables();
        QCOMPARE(batchCmdTable.size(), 7);
        QCOMPARE(exCmdTable.size(), 163);
    }

    void initGlobalsFillsTablesThroughHook()
    {
        batchCmdTable.clear();
        exCmdTable.clear();
        // initGlobals calls the registered function. The hook is cleared again so that it stays
        // set only for this one call.
        setCommandTablesInit(&initExCmdTables);
        initGlobals();
        setCommandTablesInit(nullptr);
        QCOMPARE(batchCmdTable.size(), 7);
        QCOMPARE(exCmdTable.size(), 163);
        // Finding EX_QUIT shows the tables were really refilled after being cleared.
        QCOMPARE(exCmdId(CmdLine(QStringLiteral("quit"))), EX_QUIT);
    }

    void lookups_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("batchId");
        QTest::addColumn<int>("exId");
        // The ex lookup ignores case, as these three spellings giving 161 show. None of them is a
        // batch command, so batch answers 7.
        QTest::newRow("quit") << "quit" << 7 << 161;
        QTest::newRow("QUIT") << "QUIT" << 7 << 161;
        QTest::newRow("qUiT") << "qUiT" << 7 << 161;
        // Batch keywords need the leading ':' and also ignore case (":NEXT" gives 1). None of them
        // is an ex command, so ex answers 162.
        QTest::newRow(":for") << ":for" << 0 << 162;
        QTest::newRow(":NEXT") << ":NEXT" << 1 << 162;
        QTest::newRow(":let") << ":let" << 6 << 162;
        QTest::newRow("keyword without colon") << "for" << 7 << 162;
        QTest::newRow("end without colon") << "end" << 7 << 162;
        QTest::newRow("empty word") << QString() << 7 << 162;
        // The table spells this row "clear_I1_files", and the lower-case word still finds id 0.
        QTest::newRow("first row") << "clear_i1_files" << 7 << 0;
        QTest::newRow("mixed-case row") << "use_i0" << 7 << 8;
        // Names match only as spelt in the table, misspellings included. The correct spelling is
        // not a command.
        QTest::newRow("misspelt row as spelt") << "analzyer_dEdge_comp_w_file" << 7 << 106;
        QTest::newRow("misspelt row spelt right") << "analyzer_dEdge_comp_w_file" << 7 << 162;
        QTest::newRow("enerugy in the spectrum window") << "xafs_view_enerugy_correction" << 7 << 78;
        QTest::newRow("energy in the spectrum window") << "xafs_view_energy_correction" << 7 << 162;
        QTest::newRow("enerugy in the analyzer") << "ANALYZER_VIEW_ENERUGY_CORRECTION" << 7 << 91;
        QTest::newRow("analyzer row") << "analyzer_exec_LCF" << 7 << 116;
        QTest::newRow("last command") << "saveDataCfg_text_as_vals" << 7 << 160;
        // Matching is on the whole word: a prefix or a longer word finds nothing.
        QTest::newRow("abbreviation") << "qui" << 7 << 162;
        QTest::newRow("longer word") << "quits" << 7 << 162;
    }
    void lookups()
    {
        QFETCH(QString, word);
        QFETCH(int, batchId);
        QFETCH(int, exId);
        CmdLine line;
        line.cmd = word;
        QCOMPARE(int(batchCmdId(line)), batchId);
        QCOMPARE(isBatchCmd(line), batchId != BATCH_NOT_CMD);
        QCOMPARE(int(exCmdId(line)), exId);
        QCOMPARE(isExCmd(line), exId != EX_NOT_EX_CMD);
    }

    void noCommandWordMatchesTheNotACommandRow()
    {
        // Parsing splits "not ex cmd" at the blanks.
        QCOMPARE(exCmdId(CmdLine(QStringLiteral("not ex cmd"))), EX_NOT_EX_CMD);
        QVERIFY(!isExCmd(CmdLine(QStringLiteral("not ex cmd"))));
    }

    void names_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("name");
        QTest::newRow("0") << 0 << "clear_I1_files";
        QTest::newRow("106") << 106 << "analzyer_dEdge_comp_w_file";
        QTest::newRow("161") << 161 << "quit";
        QTest::newRow("162") << 162 << "not ex cmd";
        // Ids past the last row, or negative, give the fixed "UnKnow ExCMD id" text instead of a
        // row name.
        QTest::newRow("163") << 163 << "UnKnow ExCMD id";
        QTest::newRow("-1") << -1 << "UnKnow ExCMD id";
    }
    void names()
    {
        QFETCH(int, id);
        QFETCH(QString, name);
        QCOMPARE(exCmdName(EX_CMD_ID(id)), name);
    }

    void everyNameLooksUpItsOwnId()
    {
        for (const ExCmdName& row : exCmdTable) {
            if (row.id == EX_NOT_EX_CMD)
                continue;
            // Each name, lower-cased, is parsed as a whole line, so this also requires that no
            // other name contains a blank. The skipped row is the one that does.
            CmdLine line(row.name.toLower());
            QCOMPARE(int(exCmdId(line)), row.id);
            QCOMPARE(exCmdName(exCmdId(line)), row.name);
        }
    }
};

QTEST_APPLESS_MAIN(TestCmdTables)
#include "tst_cmdtables.moc"
