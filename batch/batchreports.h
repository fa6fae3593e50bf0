#pragma once
// The window's side of pairing batch commands with their reports. It knows the command being
// carried out and, for each completion id, the operations started and not yet ended (loads, a
// 2D run, a calibration) with the command each one owes its report to: none when the window
// started it by itself, whose end then moves no batch on. A report goes out with the serial of
// the command that owes it, and the interpreter takes only the serial it waits for.
//
// The batch window's Stop reaches this object at once, the interpreter later: a command the
// interpreter sent before it took the Stop arrives here afterwards and belongs to the stopped
// batch. It is not carried out, so nothing of a stopped batch starts after its Stop.
//
// GUI thread only.

#include "cmdticket.h"

#include <QList>
#include <QObject>

#include <map>

class BatchReports final : public QObject
{
    Q_OBJECT

public:
    explicit BatchReports(QObject* parent = nullptr);

    // The batch window's Stop was pressed.
    void batchStopped();
    // Around each command the executor receives. False for a command of a stopped batch, which
    // must not be carried out; end() then has nothing to do.
    bool begin(const CmdTicket& ticket);
    void end();
    // The command being carried out, NoCmdSerial between commands.
    CmdSerial current() const { return running; }
    // Stops pressed so far: a command sent after the interpreter took them carries this many.
    quint64 stopsPressed() const { return stops; }

    // Reports id to the command being carried out; nothing outside a command.
    void reportNow(int id);
    // An operation that reports id when it ends starts now: its end is owed to the command being
    // carried out, or to none.
    void owe(int id);
    // The oldest operation of id ends (operations of one id end in the order they started).
    void settleOldest(int id);
    // Every operation of id ends.
    void settleAll(int id);
    // Operations of id started and not ended.
    qsizetype owedCount(int id) const;

signals:
    // To the interpreter: the command serial is complete, with report id.
    void report(int id, CmdSerial serial);

private:
    void send(int id, CmdSerial serial);

    CmdSerial running = NoCmdSerial;
    quint64 stops = 0; // Stops pressed
    std::map<int, QList<CmdSerial>> owed; // per id, oldest first; NoCmdSerial for the window's
};
