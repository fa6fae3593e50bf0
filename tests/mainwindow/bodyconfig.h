#pragma once

#include <QByteArray>
#include <QString>

// The start of a main window built as start-up builds it: the globals reset and the
// configuration read from a file written into dirPath, which points STARS at the test's
// stand-in on starsPort and adds the extra lines. False when the file cannot be written or read.
bool configureForBody(const QString& dirPath, quint16 starsPort, const QByteArray& extra = QByteArray());
