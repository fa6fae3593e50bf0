/*
 * Implements the shared text helpers: item splitting, comment cutting, number tests, padding,
 * comma-separated fields, saved-file names and a style sheet's rgb background. ItemReader keeps
 * the text and a read position that next() advances past each item, counting mismatched quotes as
 * it goes; its destructor writes their single debug line. nextItem, allItems and itemsAfter each
 * build a reader that lives only for the call, so their debug line is written before they return.
 * Apart from the blank string cached by spaces, the functions keep no state.
 */
#include "textutils.h"

#include "corelog.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace
{
const QChar Quote = QLatin1Char('"');
const QChar Apostrophe = QLatin1Char('\'');
const QChar CommentMark = QLatin1Char('#');
const QChar Comma = QLatin1Char(',');

const QLatin1String BackgroundDecl("background-color: rgb(");

qsizetype firstNonSpace(const QString& text, qsizetype from = 0)
{
    for (qsizetype i = from; i < text.size(); ++i)
        if (!text.at(i).isSpace())
            return i;
    return -1;
}

qsizetype firstSpace(const QString& text, qsizetype from)
{
    for (qsizetype i = from; i < text.size(); ++i)
        if (text.at(i).isSpace())
            return i;
    return -1;
}

// Position of the comment mark, -1 when there is none.
qsizetype commentMarkAt(const QString& line)
{
    bool inQuotes = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        // One flag serves both quote kinds, so in it's #x the apostrophe opens quoting and the "#"
        // is not a comment mark.
        const QChar c = line.at(i);
        if (c == Quote || c == Apostrophe)
            inQuotes = !inQuotes;
        else if (c == CommentMark && !inQuotes)
            return i;
    }
    return -1;
}

bool isSign(QChar c)
{
    return c == QLatin1Char('-') || c == QLatin1Char('+');
}

// The simplified text is not empty, its first character is a digit or one of firstExtra and
// every further character is a digit, or the one "." when allowPoint is set.
bool isNumberText(const QString& text, const QString& firstExtra, bool allowPoint)
{
    // simplified trims and collapses blanks but keeps inner ones, so " 12 " passes while "1 2"
    // fails at its blank.
    const QString s = text.simplified();
    if (s.isEmpty())
        return false;
    int points = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c.isNumber())
            continue;
        // The point test comes before the first-character test and counts only when allowPoint is
        // set. A second "." makes points 2, so "1.2.3" fails.
        if (allowPoint && c == QLatin1Char('.') && ++points == 1)
            continue;
        if (i == 0 && firstExtra.contains(c))
            continue;
        return false;
    }
    return true;
}

QString fileInDirOf(const QFileInfo& fi, const QString& name, bool absolute)
{
    return absolute ? QDir(fi.absolutePath()).filePath(name) : name;
}
} // namespace

QString excerpt(const QString& text, qsizetype from)
{
    QString shown = text.mid(from, MaxExcerpt);
    // For example, a 250-character text read from 0 shows 200 characters and "...". A from beyond
    // the end makes mid give an empty string.
    if (from + MaxExcerpt < text.size())
        shown += QLatin1String("...");
    return shown;
}

ItemReader::ItemReader(const QString& text, qsizetype from)
    : text(text)
    , start(from)
    , pos(from)
{
}

// With a mismatch, a short text is quoted whole from start. A 500-character text whose first
// mismatch is at 320 is quoted from 320.
ItemReader::~ItemReader()
{
    // Debug, not warning: every item is still read.
    if ((unclosed == 0 && endingInQuote == 0) || !lcCore().isDebugEnabled())
        return;
    // A short text is quoted whole, a long one from the first such item on.
    const QString shown = excerpt(text, text.size() - start <= MaxExcerpt ? start : firstMismatch);
    // One phrase is written per kind, joined with "; ". An unclosed quote can only be the text's
    // last item, so it needs no count.
    QStringList said;
    if (endingInQuote == 1)
        said << QStringLiteral("item is started from not quote but ended by quote");
    else if (endingInQuote > 1)
        said << QStringLiteral("%1 items are started from not quote but ended by quote").arg(endingInQuote);
    if (unclosed > 0)
        said << QStringLiteral("item is started from quote but not ended by quote");
    qCDebug(lcCore).noquote()
        << QStringLiteral("In a line [%1] %2").arg(shown, said.join(QLatin1String("; ")));
}

void ItemReader::noteMismatch(qsizetype& count, qsizetype itemStart)
{
    if (unclosed == 0 && endingInQuote == 0)
        firstMismatch = itemStart;
    ++count;
}

QString ItemReader::next()
{
    const qsizetype c = firstNonSpace(text, pos);
    if (c < 0) {
        pos = text.size();
        return QString();
    }

    if (text.at(c) == Quote) {
        const qsizetype d = text.indexOf(Quote, c + 1);
        if (d >= 0) {
            // pos goes just past the closing quote, so in "x"y z the next item is y.
            pos = d + 1;
            return text.mid(c + 1, d - c - 1);
        }
        noteMismatch(unclosed, c);
        // An unclosed quote swallows the rest of the text, blanks included, as one item.
        pos = text.size();
        return text.mid(c + 1);
    }

    qsizetype w = firstSpace(text, c);
    if (w < 0)
        w = text.size();
    // Such an item keeps its quote: abc" is returned as abc" and counted.
    QString item = text.mid(c, w - c);
    if (item.endsWith(Quote))
        noteMismatch(endingInQuote, c);
    // pos stays on the blank that ended the item, so rest() begins with it.
    pos = w;
    return item;
}

QString ItemReader::rest() const
{
    return atEnd() ? QString() : text.mid(pos);
}

QStringList ItemReader::remaining()
{
    QStringList items;
    while (!atEnd())
        items << next();
    return items;
}

QString nextItem(const QString& text, QString& item)
{
    ItemReader reader(text);
    item = reader.next();
    return reader.rest();
}

QStringList allItems(const QString& text)
{
    // Drops the empty item that a trailing blank gives, and any "" item too.
    QStringList items = ItemReader(text).remaining();
    items.removeAll(QString());
    return items;
}

QStringList itemsAfter(const QString& line, const QString& prefix)
{
    return ItemReader(line, prefix.size()).remaining();
}

bool beginsWith(const QString& line, const QString& prefix)
{
    return line.startsWith(prefix, Qt::CaseSensitive);
}

bool hasItemsAfter(const QString& line, QStringList& items, int n, const QString& prefix)
{
    if (!beginsWith(line, prefix))
        return false;
    items = itemsAfter(line, prefix);
    return items.size() >= n;
}

QString splitComment(const QString& line, QString& comment)
{
    const qsizetype mark = commentMarkAt(line);
    if (mark < 0)
        return line;
    comment = line.mid(mark + 1);
    return line.left(mark);
}

QString stripComment(const QString& line)
{
    QString unused;
    return splitComment(line, unused);
}

QString takeComment(QString& line)
{
    QString comment;
    line = splitComment(line, comment);
    return comment;
}

bool isBlankLine(const QString& line)
{
    // For example, "   # note" is blank: the comment goes, then simplified leaves nothing.
    return stripComment(line).simplified().isEmpty();
}

bool cutContinuation(QString& line)
{
    qsizetype last = line.size() - 1;
    while (last >= 0 && line.at(last).isSpace())
        --last;
    if (last < 0 || line.at(last) != QLatin1Char('\\'))
        return false;
    line.truncate(last);
    return true;
}

bool isReal(const QString& text)
{
    return isNumberText(text, QStringLiteral("-+."), true);
}

bool isInteger(const QString& text)
{
    return isNumberText(text, QStringLiteral("-+"), false);
}

bool isDigits(const QString& text)
{
    return isNumberText(text, QString(), false);
}

QString addThousandsCommas(const QString& text)
{
    qsizetype begin = 0;
    if (!text.isEmpty() && isSign(text.at(0)))
        begin = 1;
    qsizetype end = begin;
    while (end < text.size() && text.at(end).isDigit())
        ++end;

    QString result = text;
    // For example, with "-1234567", begin is 1 and end is 8, so commas go in at 5 and then at 2,
    // giving "-1,234,567". Working from the right keeps the positions still to come valid, and pos
    // > begin stops a comma from leading.
    for (qsizetype pos = end - 3; pos > begin; pos -= 3)
        result.insert(pos, Comma);
    return result;
}

QString padLeft(const QString& text, int width, QChar fill)
{
    if (text.size() >= width)
        return text;
    return QString(width - text.size(), fill) + text;
}

QString padRight(const QString& text, int width)
{
    if (text.size() >= width)
        return text;
    // spaces gives at most 101 blanks, so the result is at most 101 characters longer than text.
    return text + spaces(int(width - text.size()));
}

QString padRightWith(const QString& text, int width, QChar fill)
{
    if (text.size() >= width)
        return text;
    return text + QString(width - text.size(), fill);
}

QString spaces(int n)
{
    // Built once, on first use; every call hands out a part of it.
    static const QString blanks(101, QLatin1Char(' '));
    if (n <= 0)
        return QString();
    return blanks.left(n);
}

QString repeatChar(int count, QChar ch)
{
    if (count <= 0)
        return QString();
    return QString(count, ch);
}

QString nextCsvField(const QString& text, QString& field)
{
    field.clear();
    if (text.startsWith(Comma))
        return text.mid(1);

    if (!text.startsWith(Quote)) {
        const qsizetype comma = text.indexOf(Comma);
        if (comma < 0) {
            field = text;
            return QString();
        }
        field = text.left(comma);
        return text.mid(comma + 1);
    }

    qsizetype i = 1;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c == Quote) {
            // Inside quotes a doubled quote stands for one, so "a""b",c gives a"b and rest c.
            if (i + 1 < text.size() && text.at(i + 1) == Quote) {
                field += Quote;
                i += 2;
                continue;
            }
            // The closing quote; the field goes on to the next comma.
            const qsizetype comma = text.indexOf(Comma, i);
            // Anything between the closing quote and the comma is dropped: "a"x,b gives a and rest
            // b.
            return comma < 0 ? QString() : text.mid(comma + 1);
        }
        field += c;
        ++i;
    }
    return QString(); // ended inside the quotes
}

QString nextQuotedField(const QString& text, QString& field)
{
    field.clear();
    bool inQuotes = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Quotes only toggle and are dropped wherever they stand, so a"b,c"d,e gives ab,cd and
        // rest e.
        const QChar c = text.at(i);
        if (c == Quote)
            inQuotes = !inQuotes;
        else if (c == Comma && !inQuotes)
            return text.mid(i + 1);
        else
            field += c;
    }
    return QString();
}

QString csvQuote(const QString& text)
{
    // Quotes are doubled and the whole text wrapped, so a"b becomes "a""b", which nextCsvField
    // reads back as a"b.
    if (text.contains(Quote)) {
        QString doubled = text;
        doubled.replace(Quote, QStringLiteral("\"\""));
        return Quote + doubled + Quote;
    }
    if (text.contains(Comma))
        return Quote + text + Quote;
    return text;
}

QString escapeQuotes(const QString& text)
{
    QString escaped = text;
    escaped.replace(Quote, QStringLiteral("\\\""));
    return escaped;
}

QString quoted(const QString& text)
{
    return Quote + escapeQuotes(text) + Quote;
}

QString commaQuoted(const QString& text)
{
    return Comma + quoted(text);
}

QString quoteAll(const QStringList& texts)
{
    QString all;
    for (const QString& t : texts)
        all += Quote + t + Quote + QLatin1Char(' ');
    // simplified drops the last blank but also collapses runs of white space inside the quoted
    // texts, so an item a  b comes out as "a b".
    return all.simplified();
}

QString changeSuffix(const QString& fname, const QString& suffix, bool keepExisting, bool absolute)
{
    const QFileInfo fi(fname);
    const QString own = fi.suffix();
    // completeBaseName keeps every dot but the last, so "scan.tar.gz" with suffix "txt" becomes
    // "scan.tar.txt".
    const QString s = (keepExisting && !own.isEmpty()) ? own : suffix;
    return fileInDirOf(fi, fi.completeBaseName() + QLatin1Char('.') + s, absolute);
}

QString insertTag(const QString& fname, const QString& tag, bool absolute)
{
    const QFileInfo fi(fname);
    return fileInDirOf(
        fi, fi.completeBaseName() + QLatin1Char('-') + tag + QLatin1Char('.') + fi.suffix(), absolute);
}

QString moveIntoSubdir(const QString& fname, const QString& subdir)
{
    // Joined with "/", the separator Qt understands on every platform.
    const QFileInfo fi(fname);
    // fi.path() is not made absolute, so "img/a.tif" moved into "raw" gives "img/raw/a.tif".
    return QDir(QDir(fi.path()).filePath(subdir)).filePath(fi.fileName());
}

void ensureParentDir(const QString& fname)
{
    // absolutePath resolves a relative name against the working directory. mkpath runs only when
    // nothing exists at that path.
    const QString dir = QFileInfo(fname).absolutePath();
    if (!QFileInfo::exists(dir))
        QDir().mkpath(dir);
}

bool hasBackgroundColor(const QString& styleSheet)
{
    return styleSheet.contains(BackgroundDecl, Qt::CaseSensitive);
}

QList<int> backgroundRgb(const QString& styleSheet)
{
    QList<int> rgb { 0, 0, 0 };
    const qsizetype decl = styleSheet.indexOf(BackgroundDecl, 0, Qt::CaseSensitive);
    if (decl < 0)
        return rgb;
    const qsizetype begin = decl + BackgroundDecl.size();
    const qsizetype end = styleSheet.indexOf(QLatin1Char(')'), begin);
    QString inner = styleSheet.mid(begin, end < 0 ? -1 : end - begin);
    // Commas become blanks, so "12,34 ,56" splits into 12, 34 and 56.
    const QStringList parts = inner.replace(Comma, QLatin1Char(' ')).simplified().split(QLatin1Char(' '));
    for (int i = 0; i < 3 && i < parts.size(); ++i)
        rgb[i] = parts.at(i).toInt(); // 0 when not a number
    return rgb;
}

QColor backgroundColor(const QString& styleSheet)
{
    const QList<int> rgb = backgroundRgb(styleSheet);
    // For example, rgb(300, 0, 0) gives an invalid colour rather than a clamped one.
    for (int c : rgb)
        if (c < 0 || c > 255)
            return QColor();
    return QColor(rgb.at(0), rgb.at(1), rgb.at(2));
}

QString backgroundStyle(const QList<int>& rgb)
{
    QString style = BackgroundDecl;
    for (int i = 0; i < 3; ++i) {
        // Missing components are written as 0: {10, 20} gives "background-color: rgb(10, 20, 0);".
        const int c = i < rgb.size() ? rgb.at(i) : 0;
        style += QString::number(c) + (i < 2 ? QStringLiteral(", ") : QStringLiteral(");"));
    }
    return style;
}

QString backgroundStyle(const QColor& color)
{
    return backgroundStyle(QList<int> { color.red(), color.green(), color.blue() });
}

int clampTo255(int v)
{
    return qBound(0, v, 255);
}

QString scaleBackground(const QString& styleSheet, double factor)
{
    if (!hasBackgroundColor(styleSheet))
        return styleSheet;
    QList<int> rgb = backgroundRgb(styleSheet);
    for (int& c : rgb) {
        // Limited before the conversion so that a huge or NaN factor cannot overflow the int.
        const double v = c * factor;
        // For example, 200 times 1.5 gives 300 and stores 255. 3 times 0.5 gives 1.5 and stores 1,
        // truncated.
        c = v > 0 ? (v < 255 ? int(v) : 255) : 0;
    }
    return backgroundStyle(rgb);
}
