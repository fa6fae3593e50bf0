#pragma once
// The progress log keeps only its latest part, so a batch that logs without end (a long loop
// of ":echo") holds bounded memory in the batch window and on the way there.

#include <QString>

// What the window's log keeps at most: this many lines, and this many characters in all (long
// lines would otherwise make the line bound worthless).
constexpr int progressLogMaxLines = 10000;
constexpr qsizetype progressLogMaxChars = qsizetype(1) << 22;

// Log texts gathered on the interpreter's thread until the window takes them as one text.
// Appended texts join unchanged, so the window shows the same as from one text per step; of a
// run longer than the log keeps, only the part the log would still show is held: at most
// progressLogMaxLines line breaks and progressLogMaxChars characters, the oldest dropped.
class PendingLog final
{
public:
    void append(const QString& more);
    bool isEmpty() const { return text.isEmpty(); }
    qsizetype size() const { return text.size(); }
    QString take();

private:
    // Cuts to the bounds when the text has grown past twice them (or always, with exact), so
    // the cost of cutting spreads over the texts appended.
    void trim(bool exact);

    QString text;
    qsizetype breaks = 0;
};
