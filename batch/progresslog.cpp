#include "progresslog.h"

#include <utility>

void PendingLog::append(const QString& more)
{
    text += more;
    breaks += more.count(QLatin1Char('\n'));
    trim(false);
}

QString PendingLog::take()
{
    trim(true);
    breaks = 0;
    return std::exchange(text, QString());
}

void PendingLog::trim(bool exact)
{
    const int slack = exact ? 1 : 2;
    if (breaks > slack * qsizetype(progressLogMaxLines)) {
        // Keep exactly the last progressLogMaxLines breaks: appended to the window, they push
        // out its older lines, including the one this text's cut-off start would continue.
        qsizetype from = 0;
        for (qsizetype drop = breaks - progressLogMaxLines; drop > 0; --drop)
            from = text.indexOf(QLatin1Char('\n'), from) + 1;
        text.remove(0, from);
        breaks = progressLogMaxLines;
    }
    if (text.size() > slack * progressLogMaxChars) {
        qsizetype from = text.size() - progressLogMaxChars;
        if (text.at(from).isLowSurrogate())
            ++from;
        breaks -= QStringView(text).first(from).count(QLatin1Char('\n'));
        text.remove(0, from);
    }
}
