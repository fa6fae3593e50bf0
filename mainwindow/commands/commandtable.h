#pragma once
// The batch commands as the main window carries them out: one handler per command id, filled
// once into a table indexed by the id. The handlers of an area (loading, display, analyzer,
// ...) live in a file of their own and register through its add...Commands function; the
// executor's rule (remark flag, lookup, action, report, error path) is written once, in
// commandexecutor.cpp.

#include "cmdargs.h"
#include "cmdtables.h"

#include <array>
#include <initializer_list>

class Body;
class CmdLine;
class SelectDataFiles;

// What the executor does once a handler has returned.
enum class CmdOutcome {
    Report, // report by the report table now (also for "quit", whose table entry is none)
    Later, // the workflow the handler started reports itself (loads, 2D analysis, calibration, map loading)
    Rejected, // "Err: " with the line in the batch log, then the report by the table
};

// One call of a handler: the window, the line as the interpreter sent it, its arguments by
// kind and the id the command word was found under.
struct CmdContext {
    Body& body;
    const CmdLine& line;
    CmdArgs args;
    EX_CMD_ID id;

    // The file list of a command that exists once per stack: the I0 list when the command's
    // name contains "i0" in either letter case, else the I1 list.
    SelectDataFiles* fileList() const;
};

// Most commands only act and then report by the table (CmdAction); the others say what
// follows (CmdHandler).
using CmdAction = void (*)(CmdContext&);
using CmdHandler = CmdOutcome (*)(CmdContext&);

constexpr int ExCmdCount = EX_NOT_EX_CMD + 1;

class CommandTable final
{
public:
    // Each id takes exactly one handler; a second one is a programming error and stops the
    // program the first time the table is built.
    void set(std::initializer_list<EX_CMD_ID> ids, CmdAction a);
    void set(std::initializer_list<EX_CMD_ID> ids, CmdHandler h);
    void set(EX_CMD_ID id, CmdAction a) { set({ id }, a); }
    void set(EX_CMD_ID id, CmdHandler h) { set({ id }, h); }

    CmdAction action(EX_CMD_ID id) const { return entries[id].action; }
    CmdHandler handler(EX_CMD_ID id) const { return entries[id].handler; }
    bool isFilled(EX_CMD_ID id) const { return entries[id].action || entries[id].handler; }

private:
    struct Entry {
        CmdAction action = nullptr;
        CmdHandler handler = nullptr;
    };
    Entry& claim(EX_CMD_ID id);

    std::array<Entry, ExCmdCount> entries {};
};

// The table every executor uses, built on first use and constant afterwards.
const CommandTable& commandTable();

// The areas, one file each.
void addControlCommands(CommandTable& t);
void addLoadingCommands(CommandTable& t);
void addDisplayCommands(CommandTable& t);
void addSavingCommands(CommandTable& t);
void addAnalyzerCommands(CommandTable& t);
void addCalibrationCommands(CommandTable& t);
void addStatsCommands(CommandTable& t);
