// Arbitrary bytes as a batch run by the interpreter: continuation lines, loops, variables,
// substitution, remarks and the wait for each command's report. Every command is answered
// with the report it owes, after reports that must not complete it; the run is stopped after a
// bounded number of turns.

#include "batchdispatcher.h"
#include "cmdtables.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QLoggingCategory>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{
void check(bool condition)
{
    if (!condition)
        std::abort();
}

struct Sent {
    EX_CMD_ID id = EX_NOT_EX_CMD;
    bool inRem = false;
    CmdSerial serial = NoCmdSerial;
    bool pending = false;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_batchdispatcher";
    static char* argv[] = { name, nullptr };
    static QCoreApplication app(argc, argv);
    // Debug output off, as in a run without it: an :echo in a loop writes a debug line at
    // every turn. (fuzz_cmdline holds the log of one line's quotes to one short line.)
    static const bool quietened
        = (QLoggingCategory::setFilterRules(QStringLiteral("plomvexard.*.debug=false")), true);
    Q_UNUSED(quietened)
    initExCmdTables();

    BatchDispatcher d;
    Sent sent;
    int commands = 0;
    QObject::connect(
        &d, &BatchDispatcher::execCmdSig, [&](const CmdLine& cmd, bool inRem, const CmdTicket& ticket) {
            check(!sent.pending);
            const EX_CMD_ID id = exCmdId(CmdLine(cmd.cmd));
            check(id != EX_NOT_EX_CMD);
            check(d.isWaiting() && d.awaitedReport() == cmdReportId(id, inRem));
            check(ticket.serial != NoCmdSerial && ticket.serial == d.awaitedSerial());
            sent = Sent { id, inRem, ticket.serial, true };
            ++commands;
        });

    const QStringList lines
        = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)).split(QLatin1Char('\n'));
    d.doDispatchCmds(lines);
    for (int turn = 0; turn < 20 && commands < 200 && d.isRunning(); ++turn) {
        if (sent.pending) {
            sent.pending = false;
            const int report = cmdReportId(sent.id, sent.inRem);
            // Stray reports first: another id, or the right one of another command or of none;
            // they must change nothing.
            d.finishBatchExec(EX_NOT_EX_CMD + 1, sent.serial);
            d.finishBatchExec(report, NoCmdSerial);
            d.finishBatchExec(report, sent.serial + 1);
            check(d.isWaiting());
            if (report == NoCmdReport)
                break;
            d.finishBatchExec(report, sent.serial);
        } else {
            QCoreApplication::sendPostedEvents(&d);
        }
    }
    d.batchStopSlot();
    check(!d.isRunning() && !d.isWaiting() && !d.isInRem() && d.queuedLines().isEmpty());
    QCoreApplication::sendPostedEvents(&d);
    return 0;
}
