// The host history of the STARS settings form.

#include "savefile.h"
#include "stars.h"

#include <QFile>

namespace
{
const QString HistoryFile = QStringLiteral("SSVHistory.dat");
}

void Stars::readHistory(QString& host, QString& port)
{
    host.clear();
    port.clear();
    QFile f(HistoryFile);
    // A missing or unreadable file leaves both outputs empty.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    while (!f.atEnd()) {
        // Each line is simplified and split at blanks, and its kind is matched in any letter case.
        // For example, "a:  h1 x" sets host to "h1", and later lines override earlier ones.
        const QStringList items = QString::fromUtf8(f.readLine()).simplified().split(QLatin1Char(' '));
        if (items.size() < 2)
            continue;
        const QString kind = items.at(0).toUpper();
        if (kind == QLatin1String("A:"))
            host = items.at(1);
        else if (kind == QLatin1String("P:"))
            port = items.at(1);
    }
}

void Stars::appendHistory(const QString& text)
{
    QFile f(HistoryFile);
    if (!f.open(QIODevice::Append | QIODevice::Text))
        return;
    // An entry is appended whole or not at all.
    const qint64 before = f.size();
    // On a failed write or flush, the file is cut back to its earlier size.
    if (!writeFully(f, text.toUtf8()) || !f.flush())
        f.resize(before);
}
