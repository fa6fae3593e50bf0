/*
 * Pairs window operations with the batch commands they complete. begin records the running serial
 * unless its ticket predates a Stop. owe queues that serial per report id, and settleOldest or
 * settleAll later emit report for each owed serial.
 */
#include "batchreports.h"

#include "batchlog.h"

#include <utility>

BatchReports::BatchReports(QObject* parent)
    : QObject(parent)
{
}

void BatchReports::batchStopped()
{
    ++stops;
}

bool BatchReports::begin(const CmdTicket& ticket)
{
    // A ticket counting fewer Stops than pressed here was sent before the interpreter took the
    // latest Stop.
    if (ticket.stops < stops) {
        qCDebug(lcBatch) << "command" << ticket.serial << "of a stopped batch not carried out";
        return false;
    }
    running = ticket.serial;
    return true;
}

void BatchReports::end()
{
    running = NoCmdSerial;
}

void BatchReports::reportNow(int id)
{
    send(id, running);
}

void BatchReports::owe(int id)
{
    // An operation owed outside a command stores NoCmdSerial, which keeps its place in the order
    // and is later dropped by send.
    owed[id].append(running);
}

void BatchReports::settleOldest(int id)
{
    const auto it = owed.find(id);
    if (it == owed.end() || it->second.isEmpty())
        return;
    send(id, it->second.takeFirst());
}

void BatchReports::settleAll(int id)
{
    const auto it = owed.find(id);
    if (it == owed.end())
        return;
    // Taken out before any report goes: a receiver on this thread may start another.
    const QList<CmdSerial> serials = std::exchange(it->second, {});
    for (CmdSerial s : serials)
        send(id, s);
}

qsizetype BatchReports::owedCount(int id) const
{
    const auto it = owed.find(id);
    return it == owed.end() ? 0 : it->second.size();
}

void BatchReports::send(int id, CmdSerial serial)
{
    if (serial != NoCmdSerial)
        emit report(id, serial);
}
