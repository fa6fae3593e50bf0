/*
 * Parses a STARS message line into its header, addresses and word, and keeps the client's table of
 * built-in commands. parse reads the line with a single ItemReader. It splits the header at its
 * first '>' into sender and receiver, then splits each of those at its first '.' into node and
 * sub-node. The word's leading '@' or '_' sets the message type. StarsCmdTable keeps its commands
 * in insertion order, and every lookup is a linear search that takes the first exact,
 * case-sensitive match.
 */
#include "amsg.h"

#include "messaginglog.h"
#include "textutils.h"

namespace
{
// Splits at the first '.': the part before (all of text without one) and the part after.
void splitAtDot(const QString& text, QString& node, QString& sub)
{
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    node = dot < 0 ? text : text.left(dot);
    sub = dot < 0 ? QString() : text.mid(dot + 1);
}

QString joinFull(const QString& node, const QString& sub)
{
    return sub.isEmpty() ? node : node + QLatin1Char('.') + sub;
}
} // namespace

// Every field is reset first. An invalid line therefore keeps only line, header and body, and its
// full names come out empty.
bool AMsg::parse(QString& text)
{
    *this = AMsg();
    text.remove(QLatin1Char('\n'));
    text.remove(QLatin1Char('\r'));
    line = text;

    // One reader for the whole line: its quote mismatches make one debug line.
    ItemReader reader(line);
    header = reader.next();
    body = reader.rest();
    // Only the first '>' splits the header. For example, "A.b>C.d" gives from "A.b", to "C.d",
    // fromNode "A", fromSub "b", toNode "C" and toSub "d".
    const qsizetype gt = header.indexOf(QLatin1Char('>'));
    if (!body.isEmpty() && gt >= 0) {
        from = header.left(gt);
        to = header.mid(gt + 1);
        splitAtDot(from, fromNode, fromSub);
        splitAtDot(to, toNode, toSub);
        word = reader.next();
        paramText = reader.rest();
        params = reader.remaining();
        if (!params.isEmpty())
            firstParam = params.first();
        // '@' is tested before '_', and only one prefix character is removed, so the word "@_x"
        // makes an answer whose word is "_x".
        if (word.startsWith(QLatin1Char('@'))) {
            type = AMsgType::Ans;
            word.remove(0, 1);
        } else if (word.startsWith(QLatin1Char('_'))) {
            type = AMsgType::Event;
            word.remove(0, 1);
        } else {
            type = AMsgType::Ask;
        }
        valid = true;
    }
    // A node with an empty sub gets no dot, so a sender written "A." has the full name "A".
    fromFull = joinFull(fromNode, fromSub);
    toFull = joinFull(toNode, toSub);
    return valid;
}

void StarsCmdTable::add(int id, const QString& name, const QString& help)
{
    // Each entry is checked for its id before its name, so the first clashing entry in table order
    // decides which debug line appears.
    for (const StarsCmd& c : cmds) {
        if (c.id == id) {
            qCDebug(lcMessaging).noquote() << "Duplicated id" << id << name;
            return;
        }
        if (c.name == name) {
            qCDebug(lcMessaging).noquote() << "Duplicated msg" << id << name;
            return;
        }
    }
    cmds.append({ id, name, help });
}

QString StarsCmdTable::names() const
{
    QStringList out;
    for (const StarsCmd& c : cmds) {
        if (!c.name.isEmpty() && !c.name.startsWith(QLatin1Char('@')) && !c.name.startsWith(QLatin1Char('_')))
            out << c.name;
    }
    return out.join(QLatin1Char(' '));
}

int StarsCmdTable::id(const QString& name) const
{
    for (const StarsCmd& c : cmds) {
        if (c.name == name)
            return c.id;
    }
    return NotFound;
}

QString StarsCmdTable::help(const QString& name) const
{
    for (const StarsCmd& c : cmds) {
        if (c.name == name)
            return c.help;
    }
    return QString();
}
