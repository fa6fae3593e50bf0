#pragma once
// Counts the ends of a stack's loads once the window has handled them, ends of loads it dropped
// left out. A load the window asked for by itself reports to no batch command, so its end is
// watched at the stack's loader.

#include <QObject>

class StackLoading;

class LoadEnds final
{
public:
    LoadEnds(const StackLoading& loading, bool i1);

    // True once n ends have been seen since construction; false after ms without them.
    bool waitFor(int n, int ms = 20000) const;
    int count() const { return ends; }

private:
    QObject context; // in the window's thread: the count is taken there, after the window
    int ends = 0;
};
