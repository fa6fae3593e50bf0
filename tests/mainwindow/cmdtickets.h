#pragma once
// Tickets for commands a test hands to the window's executor directly, as the interpreter would
// send them: each with a serial of its own, after every Stop pressed so far.

#include "cmdticket.h"

class BatchReports;

CmdTicket nextTicket(const BatchReports& reports);
// The serial of the last ticket handed out.
CmdSerial lastTicketSerial();
