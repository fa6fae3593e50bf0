#pragma once
// Key-to-value store of the application's configuration, filled from the command line and
// from configuration files. Every value is a string; callers convert. For every key it keeps
// the latest value and the rest of its line, once as written and once upper-cased, plus a
// history of every entry so that a key given several times ("batch" lines) can be read back in
// full. Used by one thread at a time; no lock.

#include <QString>
#include <QStringList>

class ConfigStore final
{
public:
    // Records the command line, then picks the file name: defaultName, replaced by the value of
    // each option of optionNames in turn (looked up ignoring case, later names win); reads it
    // when doRead is set and the name is not empty.
    void setup(
        int argc, char** argv, bool doRead, const QString& defaultName, const QStringList& optionNames);
    // Every argument beginning with "-" is a key; the arguments after it up to the next "-"
    // argument are its rest, the first of them its value. Earlier arguments are skipped.
    void parseArgs(int argc, char** argv);
    // Reads a configuration file (with its INCLUDEs) into the store; true when fname itself
    // could be opened. fileName names the last file read, empty when it could not be opened.
    bool readFile(const QString& fname);

    void set(const QString& key, const QString& value, const QString& rest, const QString& comment);
    // set(), then, when there is a fileName, the line "key<tab>rest<tab> # comment" added to that
    // file (after a newline when its last line lacks one). The rest begins with the value, as
    // a rest read from a file does, so the line reads back to the same key, value and rest.
    // False when the file could not be rewritten; it is then left as it was.
    bool appendEntry(const QString& key, const QString& value, const QString& rest, const QString& comment);

    // The latest value under key as written (case-sensitive), or defaultValue.
    QString value(const QString& key, const QString& defaultValue) const;
    // The latest value under key in any letter case, or defaultValue.
    QString valueIgnoringCase(const QString& key, const QString& defaultValue) const;
    // The rests of every recorded entry whose key equals key in any letter case, oldest first.
    QStringList values(const QString& key) const;

    // Distinct keys in order of first appearance, with the latest value and rest of each and
    // the comment of its first appearance. Read directly by the start-up and the main window.
    QStringList keys;
    QStringList keyValues;
    QStringList keyRests;
    QStringList keyComments;
    QStringList upperKeys;
    QStringList upperValues;
    QStringList upperRests;
    QStringList upperComments;
    // One entry per set() call, in recording order.
    QStringList histKeys;
    QStringList histUpperKeys;
    QStringList histValues;
    QStringList histRests;
    QStringList histComments;
    QString fileName;

private:
    // openFiles holds the canonical names of the files being read, outermost first, so that a
    // file including itself (directly or through others) is refused instead of recursing.
    bool readNested(const QString& fname, QStringList& openFiles);
};

// The application configuration.
extern ConfigStore theConfig;
// The messaging settings store; nothing fills it, so its lookups give the callers' defaults.
extern ConfigStore theMessagingConfig;
