/*
 * Runs batch lines one step at a time. runStep joins continued lines, classifies the line's
 * command word, and handles keywords in place. For an executor command it emits execCmdSig and
 * waits until finishBatchExec brings back the matching report id and serial. runSteps drives
 * runStep in bursts of at most stepsPerTurn, continuing through a queued signal. Log texts are
 * gathered in pendingLog and sent one at a time, paced by logShown. A Stop resets the run state
 * and raises the stop count carried by later tickets; loops are cleared only when a new run
 * starts.
 */
#include "batchdispatcher.h"

#include "batchlog.h"
#include "cmdtables.h"
#include "globals.h"
#include "textutils.h"

#include <algorithm>

BatchDispatcher::BatchDispatcher(QObject* parent)
    : QObject(parent)
{
    // $DataRoot$ is an ordinary variable, so it is substituted like any other, and a ":let
    // DataRoot" overwrites it.
    variables.set(QStringLiteral("$DataRoot$"), DataRoot);
    // Queued, so that consecutive steps never nest and a Stop can arrive between them.
    connect(this, &BatchDispatcher::execNextLineSig, this, &BatchDispatcher::execNextLineSlot,
        Qt::QueuedConnection);
}

void BatchDispatcher::addLoop(const LoopCounter& loop)
{
    // Removing first keeps one loop per name, so a ":for" reached again restarts its counter
    // instead of adding a second one. The new loop goes to the end of the list.
    removeLoop(loop);
    loops.append(loop);
}

void BatchDispatcher::removeLoop(const LoopCounter& loop)
{
    for (qsizetype i = 0; i < loops.size(); ++i) {
        if (loops.at(i).name == loop.name) {
            loops.removeAt(i);
            return;
        }
    }
}

void BatchDispatcher::clearLoops()
{
    loops.clear();
}

int BatchDispatcher::nextLoop(int nextLine, const QString& name, LoopCounter& found)
{
    for (LoopCounter& loop : loops) {
        if (loop.name == name) {
            // loop.next gives the line to continue after; found receives the loop after that
            // advance, for the log line.
            const int to = loop.next(nextLine);
            found = loop;
            return to;
        }
    }
    return nextLine;
}

void BatchDispatcher::substituteArgs(CmdLine& cmd) const
{
    for (QString& arg : cmd.args)
        substituteArg(arg, loops, variables);
}

void BatchDispatcher::doDispatchCmds(const QStringList& cmdList)
{
    qCDebug(lcBatch) << "dispacher :: do dispach cmds" << cmdList.size() << running;
    // Lines sent while a batch runs only lengthen its queue, and the run in progress reaches them
    // in turn.
    cmdQueue << cmdList;
    if (running)
        return;
    running = true;
    lineNo = 0;
    clearLoops();
    runSteps();
}

void BatchDispatcher::batchStopSlot()
{
    // Clearing commandOut and the awaited serial sends a late completion of the interrupted
    // command into finishBatchExec's first check, where it is ignored. Raising stops makes every
    // later ticket differ from those of the stopped batch.
    qCDebug(lcBatch) << "batch stopped at line" << lineNo << "of" << cmdQueue.size();
    lineNo = 0;
    cmdQueue.clear();
    running = false;
    inRem = false;
    commandOut = false;
    awaited = NoCmdReport;
    awaitedCmd = NoCmdSerial;
    ++stops;
}

void BatchDispatcher::finishBatchExec(int id, CmdSerial serial)
{
    if (!running || !commandOut) {
        qCDebug(lcBatch) << "completion" << id << "of command" << serial
                         << "ignored: no batch command is out";
        return;
    }
    // Both the serial and the report id must match, so a report of an earlier command, or another
    // report of this command, does not move the batch on.
    if (serial != awaitedCmd || id != awaited) {
        qCDebug(lcBatch) << "completion" << id << "of command" << serial << "ignored: waiting for" << awaited
                         << "of command" << awaitedCmd;
        return;
    }
    commandOut = false;
    awaited = NoCmdReport;
    awaitedCmd = NoCmdSerial;
    // The next line runs directly inside this slot.
    runSteps();
}

void BatchDispatcher::logShown()
{
    // The guard keeps an extra acknowledgement from driving the count below zero. Then whatever
    // was gathered meanwhile goes out.
    if (logsOut > 0)
        --logsOut;
    sendLog(false);
}

void BatchDispatcher::log(const QString& text)
{
    pendingLog.append(text);
}

void BatchDispatcher::sendLog(bool always)
{
    // Texts gathered while one is out wait and are joined into the next send. With always the text
    // goes even while another is out, and logsOut counts both.
    if (pendingLog.isEmpty() || (logsOut > 0 && !always))
        return;
    ++logsOut;
    emit Log(pendingLog.take());
}

void BatchDispatcher::execNextLineSlot()
{
    // The flag is cleared before running, so runSteps may queue the next step again.
    stepQueued = false;
    runSteps();
}

void BatchDispatcher::runSteps()
{
    int n = 0;
    // runStep returns false when a command went out or the batch ended, which ends the burst
    // early. n reaches stepsPerTurn only when every step asked to go on, and only then is another
    // turn queued. For example, 2500 lines without commands run as turns of 1000, 1000 and 500.
    while (n < stepsPerTurn && runStep())
        ++n;
    if (n == stepsPerTurn)
        scheduleStep();
    // Whatever the burst logged goes out now, unless an earlier text still awaits logShown.
    sendLog(false);
}

void BatchDispatcher::scheduleStep()
{
    if (stepQueued)
        return;
    stepQueued = true;
    emit execNextLineSig();
}

void BatchDispatcher::becomeIdle()
{
    qCDebug(lcBatch) << "batch queue done";
    lineNo = 0;
    cmdQueue.clear();
    running = false;
}

namespace
{
// Keywords and commands are recognised by the line's command word parsed on its own; when the
// word holds no blank, quote or "#", that gives the word itself, so the parse is skipped.
CmdLine commandWordOf(const CmdLine& line)
{
    const QString& w = line.cmd;
    const bool plain = std::none_of(w.cbegin(), w.cend(),
        [](QChar c) { return c.isSpace() || c == QLatin1Char('"') || c == QLatin1Char('#'); });
    if (!plain)
        return CmdLine(w);
    CmdLine word;
    word.line = w;
    word.text = w;
    word.cmd = w;
    // An empty word is invalid, and a leading colon marks a batch keyword.
    word.valid = !w.isEmpty();
    word.isBatchCmd = w.startsWith(QLatin1Char(':'));
    return word;
}
} // namespace

bool BatchDispatcher::runStep()
{
    // A step queued before a command went out (or before a Stop) finds nothing to do.
    if (!running || commandOut)
        return false;
    // Running past the queue, after its last line or through a jump outside it, ends the run
    // without a log entry.
    if (lineNo < 0 || lineNo >= cmdQueue.size()) {
        becomeIdle();
        return false;
    }

    QString text = cmdQueue.at(lineNo);
    // While cutContinuation reports a continuation, the next line is appended and lineNo moves
    // onto it, so the step ends past all the joined lines. A continuation on the last line just
    // ends the join.
    while (cutContinuation(text) && lineNo + 1 < cmdQueue.size())
        text += cmdQueue.at(++lineNo);

    CmdLine line(text);
    const CmdLine word = commandWordOf(line);
    const BATCH_CMD_ID keyword = batchCmdId(word);
    const EX_CMD_ID command = exCmdId(word);

    if (!line.cmd.isEmpty()) {
        // This test comes before the start test, so the closing keyword clears the remark and the
        // rest of the step treats its line as ordinary.
        if (keyword == BATCH_REM_END)
            inRem = false;
        if (keyword == BATCH_REM_START) {
            inRem = true;
        } else if (!inRem) {
            switch (keyword) {
            case BATCH_FOR: {
                // The loop is built from its own line number and the joined arguments. An existing
                // loop of the same name is replaced.
                const LoopCounter loop(lineNo, line.joinedArgs());
                addLoop(loop);
                log(QStringLiteral("for %1 : %2 = %3\n").arg(loop.name, loop.token, loop.current));
                break;
            }
            case BATCH_NEXT: {
                LoopCounter found;
                // Without a loop of that name, lineNo stays where it is and found stays
                // default-constructed for the log line.
                lineNo = nextLoop(lineNo, line.firstArg(), found);
                log(QStringLiteral("next %1 : %2 = %3\n").arg(found.name, found.token, found.current));
                break;
            }
            case BATCH_ECHO: {
                substituteArgs(line);
                // Only the first argument is echoed, after substitution. The text has no line
                // break, so the next text continues its log line.
                const QString msg = QStringLiteral("echo %1").arg(line.firstArg());
                qCDebug(lcBatch).noquote() << msg;
                log(msg);
                break;
            }
            // This is the same reset as becomeIdle, plus a log entry. Whatever is still queued,
            // lines sent after this batch included, is dropped.
            case BATCH_END:
                lineNo = 0;
                cmdQueue.clear();
                running = false;
                log(QStringLiteral("end"));
                break;
            case BATCH_LET:
                // The name is wrapped in dollar signs, and the second argument is stored as
                // written, without substitution.
                variables.set(variableKey(line.firstArg()), line.arg(1));
                break;
            default:
                break;
            }
            // Executor commands are substituted here, and the line that goes out carries the
            // substituted arguments.
            if (command != EX_NOT_EX_CMD) {
                substituteArgs(line);
                log(QStringLiteral("%1 : %2\n").arg(line.cmd, line.joinedArgs()));
            }
        }
    }
    // nextLoop returned the line to continue after, so this increment lands just past it.
    ++lineNo;

    // A line that is no executor command lets the burst go on. A command goes out even inside a
    // remark, with inRem passed to the executor.
    if (command == EX_NOT_EX_CMD)
        return true;
    commandOut = true;
    // The report awaited depends on the command and on inRem. Each command gets a new serial, so a
    // late report of an earlier command cannot match.
    awaited = cmdReportId(command, inRem);
    awaitedCmd = ++lastSerial;
    // Gathered texts, this command's line included, go out first even if one is on its way, so
    // they reach the window before anything the command reports.
    sendLog(true);
    // The ticket carries the Stops taken so far, by which the window's side recognises a command
    // of a stopped batch.
    emit execCmdSig(line, inRem, CmdTicket { awaitedCmd, stops });
    return false;
}

void registerBatchMetaTypes()
{
    // Queued connections pass arguments through the meta-type system, which needs these types
    // registered by name.
    qRegisterMetaType<CmdLine>("CmdLine");
    qRegisterMetaType<EX_CMD_ID>("EX_CMD_ID");
    qRegisterMetaType<CmdTicket>("CmdTicket");
    qRegisterMetaType<CmdSerial>("CmdSerial");
}
