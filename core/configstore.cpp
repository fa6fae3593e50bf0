/*
 * Fills a ConfigStore from command-line arguments and configuration files, and writes single
 * entries back to the file. Every entry goes through set(), which updates the two latest-value
 * tables (keys as written and upper-cased) and appends to the history. Lookups read either table,
 * and values() scans the history. setup() parses the arguments before it looks up the file-name
 * options, so a command-line option can choose the file. readNested() tracks the files being read
 * so that INCLUDE loops stop.
 */
#include "configstore.h"

#include "corelog.h"
#include "savefile.h"
#include "textutils.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

ConfigStore theConfig;
ConfigStore theMessagingConfig;

namespace
{
// Replaces the value and rest at key's position in a key table, or appends a new row.
void setInTable(QStringList& keys, QStringList& values, QStringList& rests, QStringList& comments,
    const QString& key, const QString& value, const QString& rest, const QString& comment)
{
    // A known key keeps its row and its first comment; only the value and the rest change.
    const qsizetype at = keys.indexOf(key);
    if (at >= 0) {
        values[at] = value;
        rests[at] = rest;
        return;
    }
    keys << key;
    values << value;
    rests << rest;
    comments << comment;
}

QString lookup(
    const QStringList& keys, const QStringList& values, const QString& key, const QString& defaultValue)
{
    const qsizetype at = keys.indexOf(key);
    return at >= 0 ? values.at(at) : defaultValue;
}

QString argAt(char** argv, int i)
{
    return argv[i] ? QString::fromUtf8(argv[i]) : QString();
}

} // namespace

void ConfigStore::setup(
    int argc, char** argv, bool doRead, const QString& defaultName, const QStringList& optionNames)
{
    parseArgs(argc, argv);
    fileName.clear();
    QString name = defaultName;
    // An option present without arguments has an empty value, which replaces the name and so skips
    // reading.
    for (const QString& option : optionNames)
        name = valueIgnoringCase(option, name);
    if (doRead && !name.isEmpty())
        readFile(name);
}

void ConfigStore::parseArgs(int argc, char** argv)
{
    if (!argv)
        return;
    const auto isKey = [](const QString& a) { return a.startsWith(QLatin1Char('-')); };
    // For {"prog", "-a", "x", "y", "-b"}, "prog" is skipped, then set("-a", "x", "x y", empty) and
    // set("-b", "", "", empty) follow; keys keep their dash.
    int i = 0;
    while (i < argc) {
        const QString key = argAt(argv, i);
        ++i;
        if (!isKey(key))
            continue;
        QStringList following;
        while (i < argc && !isKey(argAt(argv, i)))
            following << argAt(argv, i++);
        set(key, following.value(0), following.join(QLatin1Char(' ')), QString());
    }
}

bool ConfigStore::readFile(const QString& fname)
{
    QStringList openFiles;
    return readNested(fname, openFiles);
}

bool ConfigStore::readNested(const QString& fname, QStringList& openFiles)
{
    // This is set for nested files too and cleared on failure, so after readFile it names the last
    // file this method was called with.
    fileName = fname;
    QFile file(fname);
    // An empty name is never opened: Qt's file engine would warn about it on its own.
    if (fname.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qCWarning(lcCore).noquote() << QStringLiteral("Can't open config file : ") + fname;
        fileName.clear();
        return false;
    }
    // This is paired with the removeLast at the end; a file that opened has a non-empty canonical
    // path.
    openFiles << QFileInfo(fname).canonicalFilePath();

    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    QString line;
    while (in.readLineInto(&line)) {
        const QString text = stripComment(line);
        if (text.simplified().isEmpty())
            continue;
        QString key;
        QString value;
        const QString rest = nextItem(text, key);
        nextItem(rest, value);
        // The key is compared upper-cased, so "include" works too. An INCLUDE line is not itself
        // stored.
        if (key.toUpper() != QLatin1String("INCLUDE")) {
            set(key, value, rest, QString());
            continue;
        }
        // A missing file has an empty canonical path and is passed on, so readNested warns that it
        // cannot open it. A relative name is resolved from the working directory, as QFile does.
        const QString included = QFileInfo(value).canonicalFilePath();
        if (!included.isEmpty() && openFiles.contains(included)) {
            qCWarning(lcCore).noquote()
                << QStringLiteral("Config file [%1] includes [%2], which is already being read; "
                                  "the INCLUDE is skipped")
                       .arg(fname, value);
            continue;
        }
        readNested(value, openFiles);
    }
    openFiles.removeLast();
    return true;
}

void ConfigStore::set(const QString& key, const QString& value, const QString& rest, const QString& comment)
{
    const QString upper = key.toUpper();
    // Each call adds a history entry, so a key set twice has two entries there but one row in each
    // table.
    setInTable(keys, keyValues, keyRests, keyComments, key, value, rest, comment);
    setInTable(upperKeys, upperValues, upperRests, upperComments, upper, value, rest, comment);
    histKeys << key;
    histUpperKeys << upper;
    histValues << value;
    histRests << rest;
    histComments << comment;
}

bool ConfigStore::appendEntry(
    const QString& key, const QString& value, const QString& rest, const QString& comment)
{
    set(key, value, rest, comment);
    // The store is already updated at this point, even when the file write below fails.
    if (fileName.isEmpty())
        return true;

    // The rest begins with the value, so the value is not written again. A line break inside
    // an item would start a line of its own: the entry is kept on one line.
    const auto oneLine = [](QString text) {
        return text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    };
    const QByteArray line
        = QStringLiteral("%1\t%2\t # %3\n").arg(oneLine(key), oneLine(rest), oneLine(comment)).toUtf8();

    // The file is rewritten whole with the line added, so a failed write leaves it as it was.
    QByteArray old;
    QFile file(fileName);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly)) {
            qCWarning(lcCore).noquote() << QStringLiteral("Can't open config file : ") + fileName;
            return false;
        }
        // The old content is read as raw bytes and written back unchanged before text mode is
        // switched on, so its existing line ends stay as they were.
        old = file.readAll();
        file.close();
    }
    return saveFileWhole(fileName, [&](QIODevice& dev) {
        if (!writeFully(dev, old))
            return false;
        // What follows is appended as text: the platform's line ends.
        dev.setTextModeEnabled(true);
        // An earlier last line without its newline would otherwise swallow this entry.
        if (!old.isEmpty() && !old.endsWith('\n') && !writeFully(dev, "\n", 1))
            return false;
        return writeFully(dev, line);
    });
}

QString ConfigStore::value(const QString& key, const QString& defaultValue) const
{
    return lookup(keys, keyValues, key, defaultValue);
}

QString ConfigStore::valueIgnoringCase(const QString& key, const QString& defaultValue) const
{
    return lookup(upperKeys, upperValues, key.toUpper(), defaultValue);
}

QStringList ConfigStore::values(const QString& key) const
{
    const QString upper = key.toUpper();
    QStringList rests;
    // For entries set by "-b 1 2" and "-B 3", values("-b") gives {"1 2", "3"}.
    for (qsizetype i = 0; i < histUpperKeys.size(); ++i)
        if (histUpperKeys.at(i) == upper)
            rests << histRests.at(i);
    return rests;
}
