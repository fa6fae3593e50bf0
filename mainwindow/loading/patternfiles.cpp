/*
 * Lists a directory's plain files matching the filters, sorted by name ignoring case, prefixing
 * each with the directory text plus "/" unless that text already ends in a separator.
 */
#include "patternfiles.h"

#include <QDir>

QStringList patternFiles(const QString& dir, const QStringList& filters)
{
    if (filters.isEmpty())
        return {};
    const QDir d(dir);
    if (!d.exists())
        return {};
    const QStringList names = d.entryList(filters, QDir::Files, QDir::Name | QDir::IgnoreCase);
    const bool bare = dir.isEmpty() || dir.endsWith(QLatin1Char('/')) || dir.endsWith(QDir::separator());
    const QString prefix = bare ? dir : dir + QLatin1Char('/');
    QStringList files;
    files.reserve(names.size());
    for (const QString& n : names)
        files.append(prefix + n);
    return files;
}
