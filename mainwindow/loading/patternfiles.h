#pragma once
// The file list of a pattern load: the plain files (no directories) of a directory whose names
// match any of the wildcard filters, in name order ignoring letter case. Each name is the
// directory text joined to the file name with "/" unless the text already ends in a separator
// (an empty text names the working directory and leaves the names bare). A directory that does
// not exist, no filter or no match give the empty list.

#include <QString>
#include <QStringList>

QStringList patternFiles(const QString& dir, const QStringList& filters);
