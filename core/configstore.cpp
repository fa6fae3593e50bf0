#include "configstore.h"

#include "textutils.h"

#include <QDebug>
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

// A key or value as one item of a configuration line: quoted when it is empty or holds blanks.
QString asItem(const QString& text)
{
    for (const QChar c : text)
        if (c.isSpace())
            return QLatin1Char('"') + text + QLatin1Char('"');
    return text.isEmpty() ? QStringLiteral("\"\"") : text;
}

bool endsWithNewline(const QString& fname)
{
    QFile file(fname);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0)
        return true;
    char last = '\n';
    file.seek(file.size() - 1);
    file.getChar(&last);
    return last == '\n';
}
} // namespace

void ConfigStore::setup(
    int argc, char** argv, bool doRead, const QString& defaultName, const QStringList& optionNames)
{
    parseArgs(argc, argv);
    fileName.clear();
    QString name = defaultName;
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
    fileName = fname;
    QFile file(fname);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug().noquote() << QStringLiteral("Can't open config file : ") + fname;
        fileName.clear();
        return false;
    }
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
        if (key.toUpper() != QLatin1String("INCLUDE")) {
            set(key, value, rest, QString());
            continue;
        }
        const QString included = QFileInfo(value).canonicalFilePath();
        if (!included.isEmpty() && openFiles.contains(included)) {
            qDebug().noquote() << QStringLiteral(
                "Config file [%1] includes [%2], which is already being read; "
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
    setInTable(keys, keyValues, keyRests, keyComments, key, value, rest, comment);
    setInTable(upperKeys, upperValues, upperRests, upperComments, upper, value, rest, comment);
    histKeys << key;
    histUpperKeys << upper;
    histValues << value;
    histRests << rest;
    histComments << comment;
}

void ConfigStore::appendEntry(
    const QString& key, const QString& value, const QString& rest, const QString& comment)
{
    set(key, value, rest, comment);
    if (fileName.isEmpty())
        return;

    // Reading a line back takes the text after the key as the rest and its first item as the
    // value; the rest already begins with the value, so it is written once, as it stands.
    QString body = rest;
    QString firstItem;
    nextItem(rest, firstItem);
    if (firstItem != value)
        body = QLatin1Char(' ') + asItem(value) + (rest.isEmpty() ? QString() : QLatin1Char(' ') + rest);
    if (!body.isEmpty() && !body.at(0).isSpace())
        body.prepend(QLatin1Char('\t'));
    QString line = asItem(key) + body;
    // The mark follows the text directly (blanks before it would join the rest) and only when
    // it cannot fall inside an open quote of the text.
    const QString marked = line + QLatin1Char('#');
    if (!comment.isEmpty() && stripComment(marked).size() == line.size()) {
        QString oneLine = comment;
        oneLine.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        line = marked + QLatin1Char(' ') + oneLine;
    }

    const bool needNewline = !endsWithNewline(fileName);
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    // An earlier last line without its newline would otherwise swallow this entry.
    if (needNewline)
        file.write("\n");
    file.write((line + QLatin1Char('\n')).toUtf8());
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
    for (qsizetype i = 0; i < histUpperKeys.size(); ++i)
        if (histUpperKeys.at(i) == upper)
            rests << histRests.at(i);
    return rests;
}
