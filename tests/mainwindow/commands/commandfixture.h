#pragma once
// A real main window driven through its batch executor, as the interpreter drives it: a
// fixture folder (a three-image stack, a calibration standard, an output folder), the window,
// and the reports the commands send.

#include "body.h"

#include <QList>
#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class CommandFixture
{
public:
    QTemporaryDir dir;
    std::unique_ptr<Body> body;
    std::unique_ptr<QSignalSpy> reports;
    bool quitSent = false;

    // Fills the fixture folder and makes it the current folder (saves given without a folder land
    // there); false when that failed. Once per test program, before any window.
    bool prepareFixtures();

    // A table line with %1 standing for the fixture folder.
    QString inDir(const QString& line) const;
    // Runs one line as the interpreter hands it over.
    void exec(const QString& line, bool inRem = false);
    QString batchLog() const;
    // The ids reported, in order; with lastLineOnly only those to the last line run.
    QList<int> reportedIds(bool lastLineOnly = false) const;
    // n small TIFF images in the fixture folder's sub, numbered from 0.
    QStringList tiffs(const QString& sub, int n);
    // One preparation line of a command table: "@stack" loads the fixture stack, "@start"
    // starts a 2D run, "@calib" and "@calibBatch" a calibration from the window or a batch
    // call; any other line runs with %1 standing for the fixture folder. Late reports are
    // waited for.
    bool runPrep(const QString& p);

    // A new window whose STARS server is closedPort on the loopback, where nothing listens.
    void makeBody(quint16 closedPort);
    void dropBody();
};
