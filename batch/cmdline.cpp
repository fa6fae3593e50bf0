#include "cmdline.h"

#include "textutils.h"

CmdLine::CmdLine(const QString& line)
{
    setLine(line);
}

void CmdLine::setLine(const QString& text)
{
    line = text;
    parse(text);
}

void CmdLine::parse(const QString& raw)
{
    // valid is cleared too, so that re-parsing a blank line into a used record cannot leave a
    // stale "valid" behind an empty command word.
    valid = false;
    isBatchCmd = false;
    cmd.clear();
    args.clear();

    text = raw.simplified();
    const qsizetype mark = text.indexOf(QLatin1Char('#'));
    if (mark >= 0)
        text.truncate(mark);
    if (text.isEmpty())
        return;

    // One reader for the whole line: its quote mismatches make one debug line.
    ItemReader reader(raw);
    cmd = reader.next();
    if (cmd.isEmpty())
        return;
    args = reader.remaining();
    args.removeAll(QString());
    isBatchCmd = cmd.startsWith(QLatin1Char(':'));
    valid = true;
}

QString CmdLine::firstArg() const
{
    return args.value(0);
}

QString CmdLine::arg(int index) const
{
    return args.value(index);
}

QString CmdLine::joinedArgs() const
{
    return args.join(QLatin1Char(' '));
}
