#include "loopcounter.h"

#include "textutils.h"

#include <cstdlib>

int loopNumber(const QString& text)
{
    bool ok = false;
    const int n = text.toInt(&ok, 10);
    return ok ? n : 0;
}

LoopCounter::LoopCounter(int forLineIndex, const QString& args)
    : forLine(forLineIndex)
{
    ItemReader reader(args);
    name = reader.next();
    token = reader.next();
    start = reader.next();
    end = reader.next();
    step = reader.next();
    current = start;
}

int LoopCounter::next(int nextLine)
{
    const qint64 s = loopNumber(start);
    const qint64 e = loopNumber(end);
    const qint64 c = loopNumber(current);
    qint64 d = step.isEmpty() ? 1 : loopNumber(step);
    if (d == 0)
        d = 1;
    // A negative step would move away from the end and never finish: count by its size.
    d = std::llabs(d);

    // 64-bit, so c + d cannot overflow; a value that is not done lies between c and e and so
    // fits an int again.
    qint64 n;
    bool done;
    if (s < e) {
        n = c + d;
        done = n > e;
    } else {
        n = c - d;
        done = n < e;
    }
    if (done)
        return nextLine;
    current = numberText(int(n));
    return forLine;
}

QString LoopCounter::numberText(int n) const
{
    const QString digits = QString::number(n);
    if (start.size() > 1 && start.at(0) == QLatin1Char('0'))
        return padLeft(digits, int(start.size()), QLatin1Char('0'));
    return digits;
}
