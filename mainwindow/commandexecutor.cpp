/*
 * Runs no real action for any command: quit finishes the body, and every other word is rejected or
 * passed over, then reported through report().
 */
#include "commandexecutor.h"

#include "batchctrl.h"
#include "body.h"
#include "cmdline.h"
#include "cmdreport.h"
#include "cmdtables.h"
#include "mainwindowlog.h"

CommandExecutor::CommandExecutor(Body& body)
    : body(body)
{
}

void CommandExecutor::exec(const CmdLine& cmd, bool inRem)
{
    // A line inside a remark block is reported with the not-a-command id and the flag true, and
    // nothing runs.
    if (inRem) {
        report(cmdReportId(EX_NOT_EX_CMD, true));
        return;
    }
    // Looked up on the command word alone, as the interpreter did.
    const CmdLine word(cmd.cmd);
    const EX_CMD_ID id = exCmdId(word);
    switch (id) {
    // Quit finishes the body and sends no report.
    case EX_QUIT:
        body.finish();
        return;
    case EX_NOT_EX_CMD:
        // A word the batch controller handles itself is not shown as an error, yet its report
        // still goes out.
        if (!isBatchCmd(word))
            reject(cmd);
        report(cmdReportId(id, false));
        return;
    default:
        qCWarning(lcMainWindow) << "batch command without an action:" << cmd.cmd;
        reject(cmd);
        report(cmdReportId(id, false));
        return;
    }
}

void CommandExecutor::report(int id)
{
    // cmdReportId can give NoCmdReport, and then no signal is emitted.
    if (id != NoCmdReport)
        emit body.finishBatchExec(id);
}

void CommandExecutor::reject(const CmdLine& cmd)
{
    if (body.batchCtrl)
        body.batchCtrl->showCmdErr(cmd);
}
