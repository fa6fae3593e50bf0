#pragma once
// One counting loop of a batch (":for" ... ":next"): its name, the token that stands for its
// value in later arguments, and the counter kept as text so that leading zeros survive.

#include <QString>

class LoopCounter final
{
public:
    LoopCounter() = default;
    // forLineIndex: queue index of the ":for" line; args: its arguments joined with blanks,
    // read again item by item as name, token, start, end and step.
    LoopCounter(int forLineIndex, const QString& args);

    // Advances the counter at the ":next" line nextLine. Returns forLine while the loop goes on
    // (current then holds the new value) and nextLine once it is done (current keeps its last
    // value); the caller continues after the returned line. The step counts by its size, in the
    // direction from start to end, so every loop ends; the arithmetic never leaves the int range.
    int next(int nextLine);
    // n as decimal text, with zeros in front up to start's length when start is written with a
    // leading zero ("001").
    QString numberText(int n) const;

    QString name;
    int forLine = 0;
    QString token;
    QString start;
    QString end;
    QString current;
    QString step;
};

// A decimal 32-bit integer, 0 for any other text (also out of range).
int loopNumber(const QString& text);
