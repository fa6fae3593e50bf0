// Arbitrary bytes as a configuration file, and the same lines through the tokeniser and the
// comment helpers.

#include "configstore.h"
#include "textutils.h"

#include <QByteArray>
#include <QTemporaryFile>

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

void checkStore(const ConfigStore& s)
{
    const auto n = s.keys.size();
    const auto u = s.upperKeys.size();
    const auto h = s.histKeys.size();
    check(s.keyValues.size() == n && s.keyRests.size() == n && s.keyComments.size() == n);
    check(s.upperValues.size() == u && s.upperRests.size() == u && s.upperComments.size() == u);
    check(s.histUpperKeys.size() == h && s.histValues.size() == h && s.histRests.size() == h
        && s.histComments.size() == h);
    check(n <= h && u <= n);
}

void tokenise(const QString& line)
{
    {
        ItemReader reader(line);
        qsizetype calls = 0;
        while (!reader.atEnd()) {
            reader.next();
            check(++calls <= line.size()); // every call consumes text
        }
    }
    // nextItem is the same read from the start, with the rest copied out.
    QString first;
    const QString rest = nextItem(line, first);
    ItemReader reader(line);
    check(reader.next() == first && reader.rest() == rest);
    allItems(line);
    itemsAfter(line, QStringLiteral("#"));
    QString comment;
    const QString text = splitComment(line, comment);
    check(text.size() <= line.size());
    check(stripComment(line) == text);
    isBlankLine(line);
    QString cut = line;
    cutContinuation(cut);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // INCLUDE lines name files; without a "/" they can only name entries of the working
    // directory (the corpus), never devices or system files.
    bytes.replace('/', '_');

    QTemporaryFile file;
    if (!file.open())
        return 0;
    file.write(bytes);
    file.flush();

    ConfigStore store;
    store.readFile(file.fileName());
    checkStore(store);
    for (const QString& key : store.keys)
        store.values(key);

    for (const QByteArray& line : bytes.split('\n'))
        tokenise(QString::fromUtf8(line));
    return 0;
}
