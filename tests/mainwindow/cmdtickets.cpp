/*
 * Hands out command tickets whose serial rises by one per call, each carrying the Stops pressed so
 * far.
 */
#include "cmdtickets.h"

#include "batchreports.h"

namespace
{
CmdSerial lastSerial = NoCmdSerial;
}

CmdTicket nextTicket(const BatchReports& reports)
{
    return CmdTicket { ++lastSerial, reports.stopsPressed() };
}

CmdSerial lastTicketSerial()
{
    return lastSerial;
}
