#include "starsline.h"

#include <QtGlobal>

int starsKeyIndex(const QString& firstLine, int keyCount)
{
    if (keyCount < 1)
        return 0;
    bool ok = false;
    const qint64 n = firstLine.trimmed().toInt(&ok, 10);
    if (!ok)
        return 0;
    // In 64 bits, so that INT_MIN needs no negation; the second step lifts a negative remainder.
    return int(((n % keyCount) + keyCount) % keyCount);
}

QString singleLine(QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

int portFromText(const QString& text)
{
    bool ok = false;
    const int port = text.trimmed().toInt(&ok, 10);
    return ok ? port : 0;
}

bool isPortNumber(int port)
{
    return port >= 1 && port <= 65535;
}
