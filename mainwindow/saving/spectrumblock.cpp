/*
 * Builds the text block of the spectrum at the cursor and sends it, along with announcements of
 * saved files, to STARS and the TCP client. spectrumBlock writes the header into a byte array,
 * then appends the data and the "---" line; spectrumEventText flattens that block into a single
 * event line for STARS.
 */
#include "spectrumblock.h"

#include "client.h"
#include "savenames.h"
#include "stars.h"

#include <QTextStream>

namespace
{
QString nameLine(const QString& name)
{
    // A missing name is written as "--", so the field after the colon is never blank.
    if (name.isEmpty())
        return QStringLiteral("--");
    QString one = name;
    one.replace(QLatin1Char('\r'), QLatin1Char(' '));
    one.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return one;
}
} // namespace

QByteArray spectrumBlock(const SpectrumBlockHeader& h, const QByteArray& data)
{
    QByteArray out;
    {
        QTextStream s(&out);
        s << "# I1      : " << nameLine(h.i1Name) << '\n';
        s << "# I0      : " << nameLine(h.i0Name) << '\n';
        s << "# Point x : " << h.curX << '\n';
        s << "# Point y : " << h.curY << '\n';
        s << "# Bin W   : " << h.vHWidth << '\n';
        s << "# Bin H   : " << h.vVWidth << '\n';
        s << "# View Bin W      : " << h.vHWidth << '\n';
        s << "# View Bin H      : " << h.vVWidth << '\n';
        s << "# Analyze Bin W   : " << h.aHWidth << '\n';
        s << "# Analyze Bin H   : " << h.aVWidth << '\n';
    }
    out += data;
    out += "---\n";
    return out;
}

QString spectrumEventText(const QByteArray& block)
{
    QString text = QStringLiteral("%1 %2").arg(QStringLiteral("SendXafsData"), QString::fromUtf8(block));
    // For example, the block "a\nb\n" becomes "SendXafsData a|b|".
    text.replace(QLatin1Char('\n'), QLatin1Char('|'));
    return text;
}

void sendSpectrumBlock(Stars& stars, bool useStars, Client& client, const QByteArray& block)
{
    if (useStars)
        stars.sendEvent(QString(), spectrumEventText(block));
    if (client.useTcp)
        client.send(block);
}

void announceSaved(Stars& stars, const QString& kind, const QString& name)
{
    stars.sendEvent(QString(), savedEventText(kind, name));
}
