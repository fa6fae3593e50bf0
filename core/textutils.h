#pragma once
// Free text helpers shared by every line-oriented reader (configuration, batch lines, error
// points, text images, map headers, network messages), by the label formatting and by the
// derivation of saved-file names. The functions keep no state and are safe on any thread; an
// ItemReader belongs to the code reading with it.

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

// --- Items and comments -----------------------------------------------------------------
// Items are separated by white space; an item that begins with a double quote runs to the
// next double quote (quotes not included) and may hold blanks.

// The longest stretch of a text from outside that a log line quotes.
constexpr qsizetype MaxExcerpt = 200;
// At most MaxExcerpt characters of text from position from on, followed by "..." when the
// text goes on after them.
QString excerpt(const QString& text, qsizetype from = 0);

// Reads the items of one text in turn, from position from on, without copying what follows:
// a whole line read this way costs time in proportion to it. The items with an unmatched
// quote (an opening one never closed, or a quote ending an item that did not begin with one)
// are still read; the reader counts them and tells them in one debug line when it is
// destroyed, quoting at most MaxExcerpt characters, so that a line from outside holding any
// number of them costs one line of log.
class ItemReader final
{
public:
    explicit ItemReader(const QString& text, qsizetype from = 0);
    ~ItemReader();
    ItemReader(const ItemReader&) = delete;
    ItemReader& operator=(const ItemReader&) = delete;

    // Nothing is left to read.
    bool atEnd() const { return pos >= text.size(); }
    // The next item; a blank rest gives an empty item and leaves the reader at the end. Every
    // call either consumes text or finds the reader at the end.
    QString next();
    // The text after the last item read (from the character that ended it), empty at the end.
    QString rest() const;
    // The items not read yet, empty ones included: a text that ends in white space gives a
    // last empty item.
    QStringList remaining();

private:
    void noteMismatch(qsizetype& count, qsizetype itemStart);

    const QString text;
    const qsizetype start;
    qsizetype pos;
    qsizetype unclosed = 0;
    qsizetype endingInQuote = 0;
    qsizetype firstMismatch = 0;
};

// Puts the next item of text into item and returns what follows it. A blank or empty text
// gives an empty item and an empty rest; every call either consumes text or returns an empty
// rest, so looping until the rest is empty always ends.
QString nextItem(const QString& text, QString& item);
// The non-empty items of text.
QStringList allItems(const QString& text);
// The items of line after its first prefix.length() characters, empty items included.
QStringList itemsAfter(const QString& line, const QString& prefix);
bool beginsWith(const QString& line, const QString& prefix);
// False (items untouched) when line does not begin with prefix; else items := itemsAfter and
// the result tells whether there are at least n of them.
bool hasItemsAfter(const QString& line, QStringList& items, int n, const QString& prefix);

// A comment starts at the first "#" outside quotes; every apostrophe and double quote toggles
// the quote state. Returns the text before the mark; the text after it goes into comment
// (left untouched when there is no mark).
QString splitComment(const QString& line, QString& comment);
QString stripComment(const QString& line);
// Cuts the comment off line and returns it (empty when there is none).
QString takeComment(QString& line);
bool isBlankLine(const QString& line);
// True when the last non-blank character is a backslash; line is then cut just before it.
bool cutContinuation(QString& line);

// --- Number tests and formatting ------------------------------------------------------------
// A digit is any character Unicode classes as a number; the text is simplified first.
bool isReal(const QString& text);
bool isInteger(const QString& text);
bool isDigits(const QString& text);
// "1234567.891" -> "1,234,567.891": commas only in the integer part after an optional sign.
QString addThousandsCommas(const QString& text);
QString padLeft(const QString& text, int width, QChar fill);
QString padRight(const QString& text, int width);
QString padRightWith(const QString& text, int width, QChar fill);
// n blanks, at most 101; empty for n <= 0.
QString spaces(int n);
QString repeatChar(int count, QChar ch);

// --- Comma-separated fields and quoting -----------------------------------------------------
// Both put the first field of text into field and return the text after its comma.
QString nextCsvField(const QString& text, QString& field);
QString nextQuotedField(const QString& text, QString& field);
QString csvQuote(const QString& text);
QString escapeQuotes(const QString& text);
QString quoted(const QString& text);
QString commaQuoted(const QString& text);
QString quoteAll(const QStringList& texts);

// --- File names -------------------------------------------------------------------------------
// The file in fname's (absolute) directory named completeBaseName + "." + suffix; fname's own
// suffix is kept when keepExisting is set and it has one. absolute chooses the absolute path
// over the bare file name.
QString changeSuffix(const QString& fname, const QString& suffix, bool keepExisting, bool absolute);
// completeBaseName + "-" + tag + "." + fname's suffix, in fname's directory.
QString insertTag(const QString& fname, const QString& tag, bool absolute);
// fname's file name inside the directory subdir of fname's directory.
QString moveIntoSubdir(const QString& fname, const QString& subdir);
// Creates fname's directory with its missing parents; failure is not reported.
void ensureParentDir(const QString& fname);

// --- Background colour of a style sheet ---------------------------------------------------
// The declaration is "background-color: rgb(r, g, b)".
bool hasBackgroundColor(const QString& styleSheet);
// The three components, a missing or non-numeric one giving 0; {0, 0, 0} without a declaration.
QList<int> backgroundRgb(const QString& styleSheet);
// Invalid when a component lies outside 0 to 255.
QColor backgroundColor(const QString& styleSheet);
QString backgroundStyle(const QList<int>& rgb);
QString backgroundStyle(const QColor& color);
int clampTo255(int v);
// Only the scaled declaration (the rest of the style sheet is dropped); unchanged without one.
QString scaleBackground(const QString& styleSheet, double factor);
