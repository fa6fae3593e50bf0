#pragma once
// One batch line taken apart: the line as given, its comment-free text, the command word and
// the arguments. A plain value that crosses from the interpreter thread to the executor by
// queued signal.

#include <QMetaType>
#include <QString>
#include <QStringList>

class CmdLine final
{
public:
    CmdLine() = default;
    explicit CmdLine(const QString& line);

    // line := text, then parse(text).
    void setLine(const QString& text);
    // text := the line simplified and cut before its first "#"; cmd and args are the items of
    // the raw line (so a "#" after a command word is an argument like any other); empty items
    // are left out. valid tells whether both text and cmd are non-empty.
    void parse(const QString& raw);

    QString firstArg() const;
    // The argument at index, empty when there is none.
    QString arg(int index) const;
    QString joinedArgs() const;

    bool valid = false;
    QString line;
    QString text;
    bool isBatchCmd = false;
    QString cmd;
    QStringList args;
};

Q_DECLARE_METATYPE(CmdLine)
