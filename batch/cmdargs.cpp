/*
 * Turns argument texts into the numbers and flags the executor expects. Any text that cannot be
 * read becomes 0 or false.
 */
#include "cmdargs.h"

#include "cmdline.h"

#include <cmath>

int batchInt(const QString& text)
{
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    return ok ? v : 0;
}

bool batchFlag(const QString& text)
{
    return batchInt(text) == 1;
}

double batchDouble(const QString& text)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

bool batchIsNew(const QString& text)
{
    return text.toUpper() == QLatin1String("NEW");
}

CmdArgs::CmdArgs(const CmdLine& cmd)
    : list(cmd.args)
{
}
