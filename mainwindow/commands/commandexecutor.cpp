/*
 * Builds the table of batch commands once, by calling each area's registration function, and keeps
 * every id to one entry. exec runs one line between batchReports.begin and end, so its report
 * carries the line's ticket. carryOut looks the command word up, runs the entry's handler or
 * action, and turns the outcome into no report, an error then a report, or a report. fileList
 * chooses the I0 or I1 list of per-stack commands by the command's name.
 */
#include "commandexecutor.h"

#include "batchctrl.h"
#include "batchreports.h"
#include "body.h"
#include "cmdline.h"
#include "cmdreport.h"
#include "commandtable.h"

#include <QtGlobal>

namespace
{
CommandTable buildCommandTable()
{
    CommandTable t;
    addControlCommands(t);
    addLoadingCommands(t);
    addDisplayCommands(t);
    addSavingCommands(t);
    addAnalyzerCommands(t);
    addCalibrationCommands(t);
    addStatsCommands(t);
    return t;
}
} // namespace

const CommandTable& commandTable()
{
    // A function-local static: the first call builds the table and later calls reuse it; a
    // duplicate registration stops the program during this first build.
    static const CommandTable table = buildCommandTable();
    return table;
}

CommandTable::Entry& CommandTable::claim(EX_CMD_ID id)
{
    // The range test comes before isFilled, which indexes entries; qFatal does not return, so an
    // out-of-range id is never used as an index.
    if (id < 0 || id >= ExCmdCount || isFilled(id))
        qFatal("batch command %d registered twice or out of range", int(id));
    return entries[id];
}

void CommandTable::set(std::initializer_list<EX_CMD_ID> ids, CmdAction a)
{
    for (EX_CMD_ID id : ids)
        claim(id).action = a;
}

void CommandTable::set(std::initializer_list<EX_CMD_ID> ids, CmdHandler h)
{
    for (EX_CMD_ID id : ids)
        claim(id).handler = h;
}

SelectDataFiles* CmdContext::fileList() const
{
    // Any name without "i0" in any letter case gets the I1 list, including names that name no
    // stack.
    return exCmdName(id).contains(QLatin1String("i0"), Qt::CaseInsensitive) ? body.SelectI0Files
                                                                            : body.SelectI1Files;
}

// "quit" closes every window and reports nothing; a word that is no command is refused.
void addControlCommands(CommandTable& t)
{
    t.set(EX_QUIT, [](CmdContext& c) { c.body.finish(); });
    t.set(EX_NOT_EX_CMD, [](CmdContext&) { return CmdOutcome::Rejected; });
}

CommandExecutor::CommandExecutor(Body& body)
    : body(body)
{
}

void CommandExecutor::exec(const CmdLine& cmd, bool inRem, const CmdTicket& ticket)
{
    // When begin refuses the ticket, neither carryOut nor end runs, so begin and end always come
    // in pairs.
    if (!body.batchReports.begin(ticket))
        return;
    carryOut(cmd, inRem);
    body.batchReports.end();
}

void CommandExecutor::carryOut(const CmdLine& cmd, bool inRem)
{
    if (inRem) {
        // A remark line sends the report of the not-a-command id with the remark flag set and runs
        // no handler.
        report(cmdReportId(EX_NOT_EX_CMD, true));
        return;
    }
    // Looked up on the command word alone, as the interpreter did.
    const CmdLine word(cmd.cmd);
    const EX_CMD_ID id = exCmdId(word);
    const CommandTable& table = commandTable();

    // Report is the default both for plain actions and for an id with no entry at all.
    CmdOutcome outcome = CmdOutcome::Report;
    CmdContext context { body, cmd, CmdArgs(cmd), id };
    // claim refuses an id that already has either an action or a handler, so at most one of these
    // branches can apply.
    if (CmdHandler h = table.handler(id)) {
        outcome = h(context);
    } else if (CmdAction a = table.action(id)) {
        a(context);
    }

    switch (outcome) {
    case CmdOutcome::Later:
        return;
    case CmdOutcome::Rejected:
        // A control keyword that reached the executor is the interpreter's, not an error.
        if (!isBatchCmd(word))
            reject(cmd);
        break;
    case CmdOutcome::Report:
        break;
    }
    // A rejected command reaches this line too, so the interpreter gets its report after the error
    // is logged.
    report(cmdReportId(id, false));
}

QList<int> CommandExecutor::commandsWithoutHandler()
{
    QList<int> ids;
    // commandTable() builds the table here if no command has run yet.
    for (int id = 0; id < ExCmdCount; ++id) {
        if (!commandTable().isFilled(EX_CMD_ID(id)))
            ids.append(id);
    }
    return ids;
}

void CommandExecutor::report(int id)
{
    // NoCmdReport marks an id whose table entry has no report, such as "quit".
    if (id != NoCmdReport)
        body.batchReports.reportNow(id);
}

void CommandExecutor::reject(const CmdLine& cmd)
{
    // Without a batch window the error is not shown, but carryOut still sends the report.
    if (body.batchCtrl)
        body.batchCtrl->showCmdErr(cmd);
}
