#include "cmdtables.h"

#include "cmdline.h"

QList<ExCmdName> batchCmdTable;
QList<ExCmdName> exCmdTable;

namespace
{
// name upper-cased equals upper. The names are plain ASCII, so upper-casing them character by
// character is the same as upper-casing the whole name, and needs no copy: the interpreter
// looks words up at every step of a batch.
bool upperEquals(const QString& name, const QString& upper)
{
    if (name.size() != upper.size())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i)
        if (name.at(i).toUpper() != upper.at(i))
            return false;
    return true;
}

// The first row whose name equals word upper-cased, or notFound. An empty word matches nothing.
int findId(const QList<ExCmdName>& table, const QString& word, int notFound)
{
    if (word.isEmpty())
        return notFound;
    const QString upper = word.toUpper();
    for (const ExCmdName& row : table)
        if (upperEquals(row.name, upper))
            return row.id;
    return notFound;
}
} // namespace

void initExCmdTables()
{
    if (batchCmdTable.isEmpty()) {
        batchCmdTable = {
            { BATCH_FOR, QStringLiteral(":for") },
            { BATCH_NEXT, QStringLiteral(":next") },
            { BATCH_ECHO, QStringLiteral(":echo") },
            { BATCH_REM_START, QStringLiteral(":rem_start") },
            { BATCH_REM_END, QStringLiteral(":rem_end") },
            { BATCH_END, QStringLiteral(":end") },
            { BATCH_LET, QStringLiteral(":let") },
        };
    }
    if (exCmdTable.isEmpty()) {
#define PLOMVEXARD_EX_ROW(e, id, name) { e, QStringLiteral(name) },
        exCmdTable = { PLOMVEXARD_EX_COMMANDS(PLOMVEXARD_EX_ROW) };
#undef PLOMVEXARD_EX_ROW
    }
}

BATCH_CMD_ID batchCmdId(const CmdLine& line)
{
    return BATCH_CMD_ID(findId(batchCmdTable, line.cmd, BATCH_NOT_CMD));
}

bool isBatchCmd(const CmdLine& line)
{
    return batchCmdId(line) != BATCH_NOT_CMD;
}

EX_CMD_ID exCmdId(const CmdLine& line)
{
    return EX_CMD_ID(findId(exCmdTable, line.cmd, EX_NOT_EX_CMD));
}

bool isExCmd(const CmdLine& line)
{
    return exCmdId(line) != EX_NOT_EX_CMD;
}

QString exCmdName(EX_CMD_ID id)
{
    for (const ExCmdName& row : exCmdTable)
        if (row.id == id)
            return row.name;
    return QStringLiteral("UnKnow ExCMD id");
}
