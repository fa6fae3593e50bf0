// Arbitrary bytes as batch lines: continuation joining, parsing (its log one short line a line)
// and the command lookups.
// Inputs run to a few megabytes, so that a parse costing more than its line shows as a timeout.

#include "cmdline.h"
#include "cmdtables.h"
#include "textutils.h"

#include "../logcount.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{
void check(bool condition)
{
    if (!condition)
        std::abort();
}

void parseOne(const QString& text)
{
    FuzzLog::restart();
    const CmdLine line(text);
    check(FuzzLog::atMostOneShortLine());
    check(line.valid == (!line.text.isEmpty() && !line.cmd.isEmpty()));
    check(line.isBatchCmd == line.cmd.startsWith(QLatin1Char(':')));
    for (const QString& a : line.args)
        check(!a.isEmpty());
    const EX_CMD_ID id = exCmdId(line);
    check(id >= 0 && id <= EX_NOT_EX_CMD);
    check(id == EX_NOT_EX_CMD || exCmdName(id).toUpper() == line.cmd.toUpper());
    const BATCH_CMD_ID keyword = batchCmdId(line);
    check(keyword >= 0 && keyword <= BATCH_NOT_CMD);
    line.arg(int(line.args.size()));
    line.joinedArgs();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzLog::countMessages(qsizetype(size));
    initExCmdTables();
    const QStringList lines
        = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)).split(QLatin1Char('\n'));
    // Continued lines are joined as the interpreter does before parsing.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString text = lines.at(i);
        while (cutContinuation(text) && i + 1 < lines.size())
            text += lines.at(++i);
        parseOne(text);
    }
    return 0;
}
