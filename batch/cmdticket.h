#pragma once
// What pairs a batch command with its completion report. The interpreter numbers the commands
// it sends; a report carries back the number of the command it completes, and the interpreter
// takes only the number it waits for. A report that comes late, or from work the window started
// by itself, therefore never completes another command.

#include <QMetaType>
#include <QtGlobal>

using CmdSerial = quint64;
// No command: what work the window started by itself reports with.
constexpr CmdSerial NoCmdSerial = 0;

// Travels with each command: its serial, and how many Stops the interpreter had taken when it
// sent it, so that the window knows a command of a batch stopped since it was sent.
struct CmdTicket {
    CmdSerial serial = NoCmdSerial;
    quint64 stops = 0;
};

Q_DECLARE_METATYPE(CmdTicket)
