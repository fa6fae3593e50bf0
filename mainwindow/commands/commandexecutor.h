#pragma once
// Carries out the batch commands the interpreter hands to the main window (Body::execCmdSlot):
// a line inside a remark block only reports; otherwise the command word is looked up alone,
// the command's handler acts through the window's workflows and widgets, and the command
// reports with the id the interpreter waits for (cmdReportId), unless the workflow it started
// reports itself. A word that is no command, and a command the handler refuses, take the error
// path: "Err: " with the line in the batch window's log, then the report. Every report carries
// the command's serial (BatchReports); a command of a batch stopped since it was sent is not
// carried out.

#include <QList>

class Body;
class CmdLine;
struct CmdTicket;

class CommandExecutor final
{
public:
    explicit CommandExecutor(Body& body);

    void exec(const CmdLine& cmd, bool inRem, const CmdTicket& ticket);

    // Ids without a handler; empty unless the table is incomplete.
    static QList<int> commandsWithoutHandler();

private:
    void carryOut(const CmdLine& cmd, bool inRem);
    void report(int id);
    void reject(const CmdLine& cmd);

    Body& body;
};
