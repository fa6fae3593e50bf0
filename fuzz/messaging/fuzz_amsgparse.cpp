// Arbitrary bytes as received STARS lines: the parser's record must always hang together, and
// its log stay one short line. Inputs run to a few megabytes, so that a parse costing more than
// its line shows as a timeout.

#include "amsg.h"

#include "../logcount.h"

#include <QByteArray>
#include <QList>
#include <QString>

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

void parseOne(const QString& received)
{
    QString text = received;
    AMsg m;
    FuzzLog::restart();
    const bool valid = m.parse(text);
    check(FuzzLog::atMostOneShortLine());
    check(valid == m.valid);
    check(!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')));
    check(m.line == text);
    check(m.fromFull == (m.fromSub.isEmpty() ? m.fromNode : m.fromNode + QLatin1Char('.') + m.fromSub));
    check(m.toFull == (m.toSub.isEmpty() ? m.toNode : m.toNode + QLatin1Char('.') + m.toSub));
    if (!valid) {
        check(m.type == AMsgType::NotParsed);
        return;
    }
    check(m.type != AMsgType::NotParsed);
    check(!m.body.isEmpty() && m.header.contains(QLatin1Char('>')));
    check(m.header == m.from + QLatin1Char('>') + m.to);
    check(!m.from.contains(QLatin1Char('>')));
    check(!m.fromNode.contains(QLatin1Char('.')) && !m.toNode.contains(QLatin1Char('.')));
    check(m.firstParam == m.params.value(0));
    check(m.paramText.isEmpty() == m.params.isEmpty());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzLog::countMessages(qsizetype(size));
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // As the client reads them: one line per line feed, decoded as UTF-8.
    const QList<QByteArray> lines = bytes.split('\n');
    for (const QByteArray& line : lines)
        parseOne(QString::fromUtf8(line + '\n'));
    // The whole input as one string, with its CR and LF in the middle: unless its only line feed
    // ends it, when that string was the first line's, and parsing it again only halves the rate.
    if (bytes.indexOf('\n') != bytes.size() - 1)
        parseOne(QString::fromUtf8(bytes));
    return 0;
}
