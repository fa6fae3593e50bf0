#pragma once
// Carries out the batch commands the interpreter hands to the main window (Body::execCmdSlot)
// and reports each one done with the id the interpreter waits for (cmdReportId), so that a
// batch never stalls on a command. A line inside a remark block only reports; a word that is
// no command, and a command without an action here, takes the error path: "Err:" with the line
// in the batch window's log, then its report.

class Body;
class CmdLine;

class CommandExecutor final
{
public:
    explicit CommandExecutor(Body& body);

    void exec(const CmdLine& cmd, bool inRem);

private:
    void report(int id);
    void reject(const CmdLine& cmd);

    Body& body;
};
