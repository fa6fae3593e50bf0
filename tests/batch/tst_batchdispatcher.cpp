/*
 * Drives the batch interpreter through BatchHarness and checks what it sends to the executor, what
 * it logs and which report it waits for. Most tests follow the same order: they dispatch a list of
 * lines, wait with QTRY until the harness is idle or has sent a given number of commands, then
 * call drain. After that they compare the executor's recorded commands, the harness log, or
 * dispatcher state read through query. Setting executor.hold keeps a command unanswered, so
 * complete can feed chosen report ids and serials. stop and logShown drive Stop and the
 * acknowledgement of log texts, and initTestCase sets up the command tables and meta types before
 * any test runs.
 */
#include "batchharness.h"
#include "globals.h"
#include "progresslog.h"

#include "../debuglog.h"

#include <QLoggingCategory>
#include <QTest>

namespace
{
// Timeout in milliseconds, ten minutes, for the tests that run a million loop passes or a
// 50000-item echo line, which the default QTRY timeout of five seconds would cut short.
constexpr int longWait = 600000;
}

class TestBatchDispatcher final : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test; metaTypesAreRegistered checks that the registration makes
    // CmdLine and EX_CMD_ID findable by name.
    void initTestCase()
    {
        initExCmdTables();
        registerBatchMetaTypes();
    }

    void metaTypesAreRegistered()
    {
        QVERIFY(QMetaType::fromName("CmdLine").isValid());
        QVERIFY(QMetaType::fromName("EX_CMD_ID").isValid());
        // The name must resolve to the CmdLine type itself, not merely to some valid type.
        QCOMPARE(QMetaType::fromName("CmdLine"), QMetaType::fromType<CmdLine>());
    }

    // Maps a command id and the remark flag to the report id the interpreter waits for. Worked
    // rows: EX_SEEK_IMAGE waits for its own id; the four analysis ids 100, 116, 134 and 137 all
    // wait for 116; EX_QUIT waits for NoCmdReport; with inRem true every id, EX_QUIT included,
    // waits for 162, as EX_NOT_EX_CMD does outside a remark.
    void reportTable_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("inRem");
        QTest::addColumn<int>("report");
        QTest::newRow("own id") << int(EX_SEEK_IMAGE) << false << int(EX_SEEK_IMAGE);
        QTest::newRow("load I1") << int(EX_LOAD_I1_FILES) << false << 4;
        QTest::newRow("load I1 pattern") << int(EX_LOAD_I1_FILES_OF_PATTERN) << false << 4;
        QTest::newRow("load I0") << int(EX_LOAD_I0_FILES) << false << 5;
        QTest::newRow("load I0 pattern") << int(EX_LOAD_I0_FILES_OF_PATTERN) << false << 5;
        // addRow formats the row name, so each analysis id gets a row name of its own.
        for (int id : { 100, 116, 134, 137 })
            QTest::addRow("analysis %d", id) << id << false << 116;
        QTest::newRow("map load") << int(EX_CALIB_LOAD_MAP) << false << 142;
        QTest::newRow("quit") << int(EX_QUIT) << false << NoCmdReport;
        QTest::newRow("remark") << int(EX_SEEK_IMAGE) << true << 162;
        QTest::newRow("remark quit") << int(EX_QUIT) << true << 162;
        QTest::newRow("remark analysis") << int(EX_ANALYZER_EXEC_2DA) << true << 162;
        QTest::newRow("not a command") << int(EX_NOT_EX_CMD) << false << 162;
    }
    void reportTable()
    {
        QFETCH(int, id);
        QFETCH(bool, inRem);
        QFETCH(int, report);
        // The table stores ids as int, so each is cast back to EX_CMD_ID for the call.
        QCOMPARE(cmdReportId(EX_CMD_ID(id), inRem), report);
    }

    // Each row: a batch, the commands the executor receives ("word args") and the whole log.
    void batches_data()
    {
        QTest::addColumn<QStringList>("batch");
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<QString>("log");

        // Each pass is closed by a next line; the last one still shows N = 3 because the loop ends
        // without stepping past its upper bound.
        QTest::newRow("loop") << lines({ ":for i N 1 3", "seek_image N", ":next i", ":end" })
                              << lines({ "seek_image 1", "seek_image 2", "seek_image 3" })
                              << u("for i : N = 1\nseek_image : 1\nnext i : N = 2\nseek_image : 2\n"
                                   "next i : N = 3\nseek_image : 3\nnext i : N = 3\nend");
        // After each outer pass the inner :for starts again at 1, so B runs 1 to 3 twice; after
        // both loops B keeps its last value 3. A null log string skips the log comparison.
        QTest::newRow("nested loops run the inner loop anew")
            << lines({ ":for a A 1 2", ":for b B 1 3", "save_image A_B.png", ":next b", ":next a",
                   "save_image B", ":end" })
            << lines({ "save_image 1_1.png", "save_image 1_2.png", "save_image 1_3.png", "save_image 2_1.png",
                   "save_image 2_2.png", "save_image 2_3.png", "save_image 3" })
            << QString();
        QTest::newRow("lines after :end never run")
            << lines({ "seek_image 1", ":end", "seek_image 2", ":echo x" }) << lines({ "seek_image 1" })
            << u("seek_image : 1\nend");
        // Comments, blank lines, a for without the colon, plain text, and a :next naming no open
        // loop send nothing. The unmatched :next still logs an entry with empty name and value.
        QTest::newRow("no command lines")
            << lines({ "# comment", "", "for i N 1 2", "nothing here", ":next nowhere", ":end" })
            << QStringList() << u("next  :  = \nend");
        // Keywords match in any case, and the command word goes out exactly as written.
        QTest::newRow("keywords and commands in capitals")
            << lines({ ":FOR i N 1 2", "SEEK_IMAGE N", ":Next i", ":END" })
            << lines({ "SEEK_IMAGE 1", "SEEK_IMAGE 2" })
            << u("for i : N = 1\nSEEK_IMAGE : 1\nnext i : N = 2\nSEEK_IMAGE : 2\nnext i : N = 2\nend");
        // :echo writes its text without a line break, so the end line follows it directly; $A$
        // becomes x.
        QTest::newRow("echo without line break")
            << lines({ ":let A x", ":echo a$A$", ":end" }) << QStringList() << u("echo axend");
        // A trailing backslash joins the next line, and the blank before the backslash is kept,
        // giving a b c.
        QTest::newRow("continuation lines")
            << lines({ "save_image_w_num a \\", "b \\", "c", "seek_image 2", ":end" })
            << lines({ "save_image_w_num a b c", "seek_image 2" })
            << u("save_image_w_num : a b c\nseek_image : 2\nend");
        // With no blank before the backslash the parts join directly into ab.png.
        QTest::newRow("continuation without blank")
            << lines({ "save_image a\\", "b.png", ":end" }) << lines({ "save_image ab.png" })
            << u("save_image : ab.png\nend");
        // A backslash on the last command line pulls :end in as argument text, so the batch never
        // sees :end and the log has no end line.
        QTest::newRow("last line's backslash swallows :end")
            << lines({ "seek_image 1 \\", ":end" }) << lines({ "seek_image 1 :end" })
            << u("seek_image : 1 :end\n");
        // :let stores its value unsubstituted, and a command line is substituted once, so $A$
        // becomes $B$ and stays so.
        QTest::newRow("let is not substituted, later arguments are")
            << lines({ ":let B x", ":let A $B$", "save_image $A$", ":end" }) << lines({ "save_image $B$" })
            << u("save_image : $B$\nend");
        // Variables are replaced in the order they were first set, each once: A, set before B,
        // turns $A$ into y$B$, and then B turns that into yx. In the row above, B came first, so
        // its $B$ survived.
        QTest::newRow("variable set again keeps its order")
            << lines({ ":let A $B$", ":let B x", ":let A y$B$", "save_image $A$", ":end" })
            << lines({ "save_image yx" }) << u("save_image : yx\nend");
        // After the loop finishes, N keeps its last value 2 for the lines that follow.
        QTest::newRow("finished loop keeps its last value")
            << lines({ ":for i N 1 2", ":next i", "seek_image N", ":end" }) << lines({ "seek_image 2" })
            << u("for i : N = 1\nnext i : N = 2\nnext i : N = 2\nseek_image : 2\nend");
        // :next j matches no open loop, so it is logged with empty fields and execution goes on
        // after it; the loop never repeats and N stays 1.
        QTest::newRow("unknown :next goes on after it")
            << lines({ ":for i N 1 2", ":next j", "seek_image N", ":end" }) << lines({ "seek_image 1" })
            << u("for i : N = 1\nnext  :  = \nseek_image : 1\nend");
        // When the first field is quoted, the first word inside it decides the command and the
        // rest of the quoted text comes before the other arguments, giving seek_image 5 with
        // argument 7.
        QTest::newRow("quoted command word: its first word decides")
            << lines({ "\"seek_image 5\" 7", ":end" }) << lines({ "seek_image 5 7" })
            << u("seek_image 5 : 7\nend");
        // The row passes only if the run ends despite A containing $A$. The loop uses 1 as its
        // placeholder, so save_image 1 goes out as save_image 1, then save_image 2.
        QTest::newRow("self-referencing substitution ends")
            << lines({ ":let A x$A$", ":for i 1 1 2", "save_image 1", ":next i", ":end" })
            << lines({ "save_image 1", "save_image 2" }) << QString();
        // :for with only a name runs its body once, with empty placeholder and value.
        QTest::newRow("for with one item")
            << lines({ ":for i", "save_image ab", ":next i", ":end" }) << lines({ "save_image ab" })
            << u("for i :  = \nsave_image : ab\nnext i :  = \nend");
        // A fifth field is the step; -1 counts 3, 2, 1.
        QTest::newRow("negative step counts down")
            << lines({ ":for i N 3 1 -1", "seek_image N", ":next i", ":end" })
            << lines({ "seek_image 3", "seek_image 2", "seek_image 1" }) << QString();
    }
    void batches()
    {
        QFETCH(QStringList, batch);
        QFETCH(QStringList, commands);
        QFETCH(QString, log);
        BatchHarness h;
        h.dispatch(batch);
        QTRY_VERIFY(h.idle());
        h.drain();
        QCOMPARE(h.executor.commands(), commands);
        // A null log in the row means the log is not compared.
        if (!log.isNull())
            QCOMPARE(h.log, log);
        // However a batch ends, no queued lines remain once it is idle.
        QCOMPARE(h.query([&] { return h.d->queuedLines().size(); }), 0);
    }

    void dataRootIsAVariable()
    {
        // DataRoot is read when the harness is built: changing it afterwards to /elsewhere does
        // not change the substituted path.
        DataRoot = u("/beam/data");
        BatchHarness h;
        DataRoot = u("/elsewhere");
        h.dispatch(lines({ "save_image $DataRoot$/a.png", ":end" }));
        QTRY_VERIFY(h.idle());
        h.drain();
        QCOMPARE(h.executor.commands(), lines({ "save_image /beam/data/a.png" }));
    }

    // Inside a remark block keywords are ignored and commands go out unsubstituted and
    // unlogged with the remark flag; the interpreter waits for 162 from them.
    void remarks()
    {
        BatchHarness h;
        // Inside the block, :let, :for, :next, :end and :echo are skipped, so A stays x and only
        // save_image $A$N goes out verbatim. :REM_END closes the block because keywords match in
        // any case.
        h.dispatch(lines({ ":let A x", ":rem_start", ":let A y", ":for i N 1 3", "save_image $A$N", ":next i",
            ":end", ":echo hidden", ":REM_END", "save_image $A$", ":end" }));
        QTRY_VERIFY(h.idle());
        h.drain();
        QCOMPARE(h.executor.commands(), lines({ "save_image $A$N", "save_image x" }));
        QCOMPARE(h.executor.sent.at(0).inRem, true);
        QCOMPARE(h.executor.sent.at(1).inRem, false);
        QCOMPARE(h.log, u("save_image : x\nend"));
    }

    void remarkCommandWaitsFor162()
    {
        BatchHarness h;
        h.executor.hold = true;
        h.dispatch(lines({ ":rem_start", "analyzer_exec_2da", ":rem_end", "seek_image 1", ":end" }));
        QTRY_COMPARE(h.executor.sent.size(), 1);
        // Outside a remark, 116 would release analyzer_exec_2da; inside one, the command waits for
        // 162, so this report is ignored.
        h.complete(116, h.lastSerial());
        h.drain();
        QVERIFY(h.waiting());
        QCOMPARE(h.executor.sent.size(), 1);
        // 162 with the matching serial releases it, and seek_image 1 goes out without the remark
        // flag.
        h.complete(162, h.lastSerial());
        QTRY_COMPARE(h.executor.sent.size(), 2);
        QCOMPARE(h.executor.sent.at(1).inRem, false);
    }

    // A batch that ends inside a remark block leaves the flag set: its ":end" is passed over,
    // and the next batch runs as remarks until a ":rem_end" (or Stop).
    void remarkBlockOutlivesTheQueue()
    {
        BatchHarness h;
        // The :end lies inside the block, so it is skipped and the queue simply runs out with the
        // flag still set.
        h.dispatch(lines({ ":rem_start", "seek_image 1", ":end" }));
        QTRY_VERIFY(h.idle());
        QVERIFY(h.query([&] { return h.d->isInRem(); }));
        h.dispatch(lines({ "seek_image 2", ":echo hidden", ":end" }));
        QTRY_COMPARE(h.executor.sent.size(), 2);
        QTRY_VERIFY(h.idle());
        QVERIFY(h.query([&] { return h.d->isInRem(); }));
        h.dispatch(lines({ ":rem_end", "seek_image 3", ":end" }));
        QTRY_VERIFY(h.idle());
        h.drain();
        QCOMPARE(h.executor.commands(), lines({ "seek_image 1", "seek_image 2", "seek_image 3" }));
        QCOMPARE(h.executor.sent.at(0).inRem, true);
        QCOMPARE(h.executor.sent.at(1).inRem, true);
        QCOMPARE(h.executor.sent.at(2).inRem, false);
        // Only the line after :rem_end reaches the log.
        QCOMPARE(h.log, u("seek_image : 3\nend"));
        QVERIFY(!h.query([&] { return h.d->isInRem(); }));
    }

    // The interpreter waits for the report the command owes and ignores any other id.
    void strayCompletionIgnored_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("stray");
        QTest::addColumn<int>("report");
        // Each row sends a report id other than the one awaited, with the correct serial; note
        // that analyzer_exec_2da waits for 116, not for its own id 100.
        QTest::newRow("seek_image, a load ends") << u("seek_image 1") << 4 << 63;
        QTest::newRow("analysis, its own id") << u("analyzer_exec_2da") << 100 << 116;
        QTest::newRow("elements analysis") << u("analyzer_exec_elems") << 134 << 116;
        QTest::newRow("pattern load") << u("load_I0_files_of_pattern new d/ *.tif") << 7 << 5;
        QTest::newRow("load, the other stack") << u("load_I1_files new a.tif") << 5 << 4;
    }
    void strayCompletionIgnored()
    {
        QFETCH(QString, line);
        QFETCH(int, stray);
        QFETCH(int, report);
        BatchHarness h;
        h.executor.hold = true;
        h.dispatch({ line, u("seek_image 9"), u(":end") });
        QTRY_COMPARE(h.executor.sent.size(), 1);
        // awaitedReport exposes the id in force while the command is out.
        QCOMPARE(h.query([&] { return h.d->awaitedReport(); }), report);
        h.complete(stray, h.lastSerial());
        h.drain();
        QCOMPARE(h.executor.sent.size(), 1);
        QVERIFY(h.waiting());
        h.complete(report, h.lastSerial());
        QTRY_COMPARE(h.executor.sent.size(), 2);
    }

    // Only the report that carries the serial of the command out completes it: not one of an
    // earlier command, of a later one, or of work the window started by itself, though each
    // has the id the interpreter waits for.
    void reportOfAnotherCommandIgnored_data()
    {
        QTest::addColumn<int>("offset"); // from the serial of the command out; 0: no serial at all
        QTest::newRow("work the window started") << 0;
        QTest::newRow("the command before") << -1;
        QTest::newRow("a command not sent yet") << 1;
    }
    void reportOfAnotherCommandIgnored()
    {
        QFETCH(int, offset);
        BatchHarness h;
        h.executor.hold = true;
        // Two equal commands in a row, so that the second one out has an earlier serial next to
        // it.
        h.dispatch(lines({ "analyzer_exec_2da", "analyzer_exec_2da", "seek_image 9", ":end" }));
        QTRY_COMPARE(h.executor.sent.size(), 1);
        h.complete(116, h.lastSerial());
        QTRY_COMPARE(h.executor.sent.size(), 2);
        const CmdSerial out = h.lastSerial();
        QCOMPARE(h.query([&] { return h.d->awaitedSerial(); }), out);
        // Serials rise by one for each command sent.
        QCOMPARE(out, h.executor.sent.at(0).ticket.serial + 1);

        // Offset 0 sends NoCmdSerial; -1 and +1 build the neighbouring serials through qint64.
        h.complete(116, offset == 0 ? NoCmdSerial : CmdSerial(qint64(out) + offset));
        h.drain();
        QVERIFY(h.waiting());
        QCOMPARE(h.executor.sent.size(), 2);
        h.complete(116, out);
        QTRY_COMPARE(h.executor.sent.size(), 3);
    }

    // Every Stop the interpreter takes is counted into the tickets of the commands it sends
    // afterwards, so that the window knows the commands it sent before.
    void ticketsCountTheStops()
    {
        BatchHarness h;
        h.executor.hold = true;
        h.dispatch(lines({ "seek_image 1", ":end" }));
        QTRY_COMPARE(h.executor.sent.size(), 1);
        // Two Stops while seek_image 1 is held: the next command's ticket carries stops 2, the
        // first carries 0, and serials keep rising across the Stops.
        h.stop();
        h.stop();
        h.dispatch(lines({ "seek_image 2", ":end" }));
        QTRY_COMPARE(h.executor.sent.size(), 2);
        QCOMPARE(h.executor.sent.at(0).ticket.stops, 0u);
        QCOMPARE(h.executor.sent.at(1).ticket.stops, 2u);
        QVERIFY(h.executor.sent.at(1).ticket.serial > h.executor.sent.at(0).ticket.serial);
    }

    void completionWhileIdleDoesNothing()
    {
        BatchHarness h;
        // Completions with no command out are dropped; the later batch still sends both commands,
        // one after another.
        h.complete(63);
        h.complete(162);
        h.drain();
        QVERIFY(h.idle());
        QVERIFY(h.executor.sent.isEmpty());
        h.dispatch(lines({ "seek_image 1", "seek_image 2", ":end" }));
        QTRY_VERIFY(h.idle());
        h.drain();
        QCOMPARE(h.executor.commands(), lines({ "seek_image 1", "seek_image 2" }));
    }

    // The command out goes on; its late completion finds nothing out and is ignored.
    void stopWhileACommandWorks()
    {
        BatchHarness h;
        // delayMs lets the executor answer by itself after 200 ms; the 400 ms wait below lets that
        // late answer arrive after the Stop.
        h.executor.delayMs = 200;
        h.dispatch(lines({ "seek_image 1", "seek_image 2", ":end" }));
        QTRY_COMPARE(h.executor.sent.size(), 1);
        h.stop();
        // Stop takes effect at once: idle and an empty queue, without waiting for the command out.
        QVERIFY(h.idle());
        QCOMPARE(h.query([&] { return h.d->queuedLines().size(); }), 0);
        QTest::qWait(400);
        h.drain();
        QCOMPARE(h.executor.sent.size(), 1);
        QVERIFY(h.idle());
    }

    void stopKeepsLoopsAndVariables()
    {
        BatchHarness h;
        h.executor.hold = true;
        h.dispatch(lines({ ":let A x", ":for i N 1 3", ":rem_start", "seek_image 1", ":end" }));
        QTRY_COMPARE(h.executor.sent.size(), 1);
        QVERIFY(h.query([&] { return h.d->isInRem(); }));
        h.stop();
        QVERIFY(h.idle());
        // Stop clears the remark flag but keeps variables and open loops; queueEndFallsIdle shows
        // the loops emptied at the next start.
        QVERIFY(!h.query([&] { return h.d->isInRem(); }));
        QCOMPARE(h.query([&] { return h.d->variableTable().value(u("$A$")); }), u("x"));
        QCOMPARE(h.query([&] { return h.d->loopList().size(); }), 1);
    }

    // Exec while a batch runs appends behind its ":end", which then discards the second batch.
    void execTwice()
    {
        BatchHarness h;
        h.executor.hold = true;
        h.dispatch(lines({ "seek_image 1", ":end" }));
        QTRY_COMPARE(h.executor.sent.size(), 1);
        h.dispatch(lines({ "seek_image 2", ":end" }));
        h.drain();
        // All four lines of both batches are queued; the first :end then discards the second
        // batch.
        QCOMPARE(h.query([&] { return h.d->queuedLines().size(); }), 4);
        h.complete(63, h.lastSerial());
        QTRY_VERIFY(h.idle());
        h.drain();
        QCOMPARE(h.executor.commands(), lines({ "seek_image 1" }));
    }

    // Configuration lines without ":end": the interpreter falls idle at the end of its queue;
    // a batch arriving while one of them waits runs after them, variables carry over, and loops
    // are emptied at the next start.
    void queueEndFallsIdle()
    {
        BatchHarness h;
        // An empty batch leaves the interpreter idle straight away.
        h.dispatch(QStringList());
        QTRY_VERIFY(h.idle());

        h.executor.delayMs = 50;
        // Without :end the interpreter runs to the end of its queue. The second dispatch arrives
        // while seek_image 1 is out (delayMs 50) and is appended, so Dir and the loop value N = 1
        // carry over.
        h.dispatch(lines({ ":let Dir /cfg", ":for i N 1 1", "seek_image 1" }));
        h.dispatch(lines({ "save_image $Dir$/N.png", ":end" }));
        QTRY_VERIFY(h.idle());
        h.drain();
        QCOMPARE(h.executor.commands(), lines({ "seek_image 1", "save_image /cfg/1.png" }));

        // This batch arrives with nothing out, so loops are emptied at its start: N is no longer
        // replaced, while Dir still is.
        h.dispatch(lines({ "save_image $Dir$/N.png", ":end" }));
        QTRY_VERIFY(h.idle());
        h.drain();
        QCOMPARE(h.executor.commands().last(), u("save_image /cfg/N.png"));

        // Nothing out and nothing queued: a later batch starts fresh.
        h.dispatch(lines({ ":let Dir /cfg2" }));
        QTRY_VERIFY(h.idle());
        h.dispatch(lines({ "save_image $Dir$", ":end" }));
        QTRY_VERIFY(h.idle());
        h.drain();
        QCOMPARE(h.executor.commands().last(), u("save_image /cfg2"));
    }

    void quitReportsNothing()
    {
        BatchHarness h;
        h.dispatch(lines({ "quit", "seek_image 1", ":end" }));
        QTRY_COMPARE(h.executor.sent.size(), 1);
        // quit waits for NoCmdReport, so neither 161 nor 162 releases it; only Stop brings the
        // interpreter back to idle.
        h.complete(161, h.lastSerial());
        h.complete(162, h.lastSerial());
        h.drain();
        QVERIFY(h.waiting());
        QCOMPARE(h.executor.sent.size(), 1);
        h.stop();
        QVERIFY(h.idle());
    }

    // A million passes without a command: the steps neither nest nor starve the queue.
    void longLoopWithoutCommandsEnds()
    {
        BatchHarness h;
        // With holdLog no log text is acknowledged, so the steps' texts do not go out one by one.
        h.holdLog = true;
        h.dispatch(lines({ ":for i N 1 1000000", ":next i", "seek_image N", ":end" }));
        QTRY_VERIFY_WITH_TIMEOUT(h.idle(), longWait);
        h.drain();
        QCOMPARE(h.executor.commands(), lines({ "seek_image 1000000" }));
    }

    void stopEndsAnEndlessLoop()
    {
        BatchHarness h;
        // The upper bound is INT_MAX, so the loop would run for a very long time; the test waits
        // until more than 10000 log characters show that steps are running.
        h.dispatch(lines({ ":for i N 0 2147483647", ":next i", "seek_image 0", ":end" }));
        QTRY_VERIFY(h.log.size() > 10000);
        h.stop();
        // Once the stop is handled the interpreter is idle; no step runs after it.
        QVERIFY(h.idle());
        h.drain();
        // After Stop and a drain, the log size must not grow during the following 50 ms.
        const qsizetype logged = h.log.size();
        QTest::qWait(50);
        h.drain();
        QCOMPARE(h.log.size(), logged);
        // The loop sits before seek_image, so no command ever went out.
        QVERIFY(h.executor.sent.isEmpty());
        h.dispatch(lines({ "seek_image N", ":end" }));
        QTRY_VERIFY(h.idle());
        h.drain();
        QCOMPARE(h.executor.sent.size(), 1);
    }

    // An :echo line of many items with unmatched quotes: with debug output on, as when the
    // application runs, the batch writes less than its text.
    void unmatchedQuotesLogLessThanTheBatch()
    {
        // 50000 items, each with an unmatched quote. The log shows only echo a" followed by end,
        // and the counted debug output must stay under 2000 bytes and under the batch's own UTF-8
        // size.
        const QStringList batch { u(":echo") + u(" a\"").repeated(50000), u(":end") };
        const qsizetype batchBytes = batch.join(QLatin1Char('\n')).toUtf8().size();
        const TestLog::Count count;
        BatchHarness h;
        h.dispatch(batch);
        QTRY_VERIFY_WITH_TIMEOUT(h.idle(), longWait);
        h.drain();
        QCOMPARE(h.log, u("echo a\"end"));
        QVERIFY2(count.bytes() < 2000, qPrintable(QString::number(count.bytes())));
        QVERIFY(count.bytes() < batchBytes);
    }

    // Texts of steps that run back to back go out joined, one at a time: the next waits until
    // the last is reported shown, however far the interpreter runs meanwhile.
    void oneLogTextOnItsWay()
    {
        // Batch debug output is off here, and the filter rules are reset at the end of the test.
        QLoggingCategory::setFilterRules(u("plomvexard.batch.debug=false"));
        BatchHarness h;
        h.holdLog = true;
        h.dispatch(lines({ ":for i N 0 2147483647", ":echo N", ":next i", ":end" }));
        QTRY_COMPARE(h.logTexts, 1);
        const auto loopValue
            = [&] { return h.query([&] { return h.d->loopList().constFirst().current.toInt(); }); };
        // Lets the loop run three times further than the log keeps, while the first text is still
        // unacknowledged.
        while (loopValue() < 3 * progressLogMaxLines)
            QTest::qWait(10);
        QCOMPARE(h.logTexts, 1);
        // The first text holds the steps run before it went out; echo adds no line break, so next
        // follows directly.
        QVERIFY(h.log.startsWith(u("for i : N = 0\necho 0next i : N = 1\n")));
        const qsizetype first = h.log.size();

        h.stop();
        QVERIFY(h.idle());
        const int last = loopValue();
        // Acknowledging the first text releases exactly one joined second text.
        h.logShown();
        QTRY_COMPARE(h.logTexts, 2);
        h.drain();
        QCOMPARE(h.logTexts, 2);
        // The second text: the latest steps the log keeps, up to the last before Stop.
        const QString second = h.log.mid(first);
        // The second text keeps only the newest progressLogMaxLines lines and ends at the last
        // step before Stop, either on a next line or on an echo.
        QCOMPARE(second.count(QLatin1Char('\n')), progressLogMaxLines);
        QVERIFY(second.endsWith(u("next i : N = %1\n").arg(last))
            || second.endsWith(u("next i : N = %1\necho %1").arg(last)));
        QLoggingCategory::setFilterRules(QString());
    }

    // A command's line goes out ahead of the command, also while an earlier text is still on
    // its way, so that whatever the command reports shows after it.
    void commandLineShowsBeforeTheCommand()
    {
        BatchHarness h;
        h.holdLog = true;
        QString logAtCommand;
        // Captures the log at the moment execCmdSig fires, to show that the command's own line was
        // already delivered.
        QObject::connect(h.d, &BatchDispatcher::execCmdSig, &h.executor,
            [&](const CmdLine&, bool, const CmdTicket&) { logAtCommand = h.log; });
        h.dispatch(lines({ ":for i N 1 2000", ":next i", "seek_image N", ":end" }));
        QTRY_COMPARE(h.executor.sent.size(), 1);
        // At least two texts went out despite holdLog, because a command's line does not wait for
        // the acknowledgement.
        QVERIFY(h.logTexts >= 2);
        QVERIFY(logAtCommand.endsWith(u("next i : N = 2000\nseek_image : 2000\n")));
    }

    void loopAtTheEndOfTheIntRangeEnds()
    {
        BatchHarness h;
        // The loop visits 2147483640, 2147483643 and 2147483646; the next step would pass INT_MAX,
        // so it must stop at 2147483646 rather than wrap around.
        h.dispatch(lines({ ":for i N 2147483640 2147483647 3", ":next i", "seek_image N", ":end" }));
        QTRY_VERIFY(h.idle());
        h.drain();
        QCOMPARE(h.executor.commands(), lines({ "seek_image 2147483646" }));
    }
};

QTEST_GUILESS_MAIN(TestBatchDispatcher)
#include "tst_batchdispatcher.moc"
