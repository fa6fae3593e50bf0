#pragma once
// One STARS message line, "from>to word params...", parsed, and the table of the commands the
// client answers by itself. Plain values; safe on any thread.

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

// The kind of a message, from the prefix of its word.
enum class AMsgType : int {
    Ans = 0, // "@word"
    Event = 1, // "_word"
    Ask = 2, // "word"
    NotParsed = 3,
};

struct AMsg final {
    // Fills every field from a received line (which may still end in CR LF) and returns valid.
    // CR and LF are removed from the caller's string too.
    bool parse(QString& text);

    bool valid = false; // the header holds ">" and the body is not empty
    QString line; // the received line without CR and LF
    QString header; // first item of the line
    QString body; // the rest, from the blank that ended the header
    QString from; // header before its first ">"
    QString to; // header after it (may hold ">" itself)
    QString fromNode;
    QString fromSub;
    QString fromFull; // fromNode, or fromNode.fromSub
    QString toNode;
    QString toSub;
    QString toFull;
    QString word; // without its "@" or "_"
    QString firstParam;
    QStringList params; // every item after the word; a trailing blank gives a last empty item
    QString paramText; // the body after the word, from the blank that ended it
    AMsgType type = AMsgType::NotParsed;
};

Q_DECLARE_METATYPE(AMsg)

struct StarsCmd final {
    int id = 0;
    QString name;
    QString help;
};

// Built-in commands in order; ids and names (letter case counts) are unique.
class StarsCmdTable final
{
public:
    // The id answered for a name that is not in the table.
    static constexpr int NotFound = 4;

    // Appends the command unless its id or its name is taken (a debug line then says which).
    void add(int id, const QString& name, const QString& help);
    // Names not beginning with "@" or "_", non-empty, in table order, joined by single blanks.
    QString names() const;
    int id(const QString& name) const;
    // Empty for an unknown name.
    QString help(const QString& name) const;
    const QList<StarsCmd>& commands() const { return cmds; }

private:
    QList<StarsCmd> cmds;
};
