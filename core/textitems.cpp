/*
 * Cuts one item off the front of a line at a time and strips trailing comments. Each call returns
 * the unread rest, which the caller feeds back in until it comes back empty.
 */
#include "textitems.h"

namespace textitems
{

QString nextItem(const QString& text, QString& item)
{
    const qsizetype n = text.size();
    qsizetype c = 0;
    while (c < n && text.at(c).isSpace())
        ++c;
    if (c == n) {
        item.clear();
        return QString();
    }
    if (text.at(c) == u'"') {
        const qsizetype d = text.indexOf(u'"', c + 1);
        if (d < 0) {
            item = text.mid(c + 1);
            return QString();
        }
        item = text.mid(c + 1, d - c - 1);
        // The rest starts right after the closing quote, so in "a b"c the next call reads c.
        return text.mid(d + 1);
    }
    qsizetype w = c;
    while (w < n && !text.at(w).isSpace())
        ++w;
    item = text.mid(c, w - c);
    return text.mid(w);
}

QString stripComment(const QString& line)
{
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar ch = line.at(i);
        if (ch == u'"' || ch == u'\'')
            quoted = !quoted;
        else if (ch == u'#' && !quoted)
            return line.left(i);
    }
    return line;
}

} // namespace textitems
