/*
 * Sets up and drives the main window for the batch-executor tests. prepareFixtures runs once and
 * fills a temporary folder, then makes it current. makeBody then builds a Body and a QSignalSpy on
 * its finishBatchExec signal, and reportedIds reads back from that spy. exec hands each line to
 * execCmdSlot with a fresh ticket, and runPrep builds on exec for a table's preparation lines.
 * dropBody removes the spy before the window it watches.
 */
#include "commandfixture.h"

#include "batchctrl.h"
#include "bodyconfig.h"
#include "calibworkflow.h"
#include "cmdline.h"
#include "cmdtables.h"
#include "cmdtickets.h"
#include "globals.h"
#include "imagefixtures.h"

#include <QDir>
#include <QLoggingCategory>
#include <QPlainTextEdit>

#include <cmath>

// Returns false at the first step that fails; every later step writes into dir, so an invalid
// temporary folder stops everything.
bool CommandFixture::prepareFixtures()
{
    if (!dir.isValid())
        return false;
    // QtTest's logger crashes on a batch-thread line logged while the next row starts.
    QLoggingCategory::setFilterRules(QStringLiteral("plomvexard.batch.debug=false"));
    // Hands initExCmdTables to the command-table setup before any Body exists, since makeBody
    // comes only after this call.
    setCommandTablesInit(&initExCmdTables);
    if (!QDir::setCurrent(dir.path()))
        return false;
    // Writes stack/img00.tif to stack/img02.tif, the three images that "@stack" loads by pattern.
    tiffs(QStringLiteral("stack"), 3);
    if (!QDir(dir.path()).mkpath(QStringLiteral("out")))
        return false;
    // A standard whose edge lies at 8980.5 eV, for the calibration.
    QByteArray standard;
    // Writes 201 lines of "energy value", 8900 to 9100 in steps of 1. The value is 0.7 + atan((e -
    // 8980.5)/3)/pi, so it rises from about 0.21 at 8900 to about 1.19 at 9100. At e = 8980,
    // atan(-0.1667)/pi is about -0.053, giving about 0.647.
    for (int e = 8900; e <= 9100; ++e)
        standard += QByteArray::number(e) + ' '
            + QByteArray::number(0.7 + std::atan((e - 8980.5) / 3.0) / M_PI, 'g', 10) + '\n';
    return writeBytesFile(dir.filePath(QStringLiteral("std.dat")), standard);
}

QString CommandFixture::inDir(const QString& line) const
{
    // Every %1 is replaced, and a line without one comes back unchanged.
    return QString(line).replace(QLatin1String("%1"), dir.path());
}

void CommandFixture::exec(const QString& line, bool inRem)
{
    // The prefix test ignores case, so "QUIT" counts. Once set, quitSent stays true until makeBody
    // resets it, and cleanup then drops the window.
    quitSent = quitSent || line.startsWith(QLatin1String("quit"), Qt::CaseInsensitive);
    // The ticket is drawn here, so lastTicketSerial afterwards names this line's ticket, which
    // reportedIds(true) matches against.
    body->execCmdSlot(CmdLine(line), inRem, nextTicket(body->batchReports));
}

QString CommandFixture::batchLog() const
{
    return body->batchCtrl->BatchLogs->toPlainText();
}

QList<int> CommandFixture::reportedIds(bool lastLineOnly) const
{
    QList<int> ids;
    // Each spy entry is one finishBatchExec emission: argument 0 is read as the command id and
    // argument 1 as the serial of the ticket it answers.
    for (const QList<QVariant>& r : std::as_const(*reports)) {
        // With lastLineOnly, a late report that answers an earlier line's ticket, such as a prep
        // line whose run this line ended, is left out.
        if (!lastLineOnly || r.at(1).toULongLong() == lastTicketSerial())
            ids.append(r.at(0).toInt());
    }
    return ids;
}

QStringList CommandFixture::tiffs(const QString& sub, int n)
{
    // mkpath also succeeds for a folder that already exists, so calling tiffs twice on one sub
    // rewrites the same names.
    QDir(dir.path()).mkpath(sub);
    QStringList names;
    for (int i = 0; i < n; ++i) {
        // Names are padded to two digits: i = 0 gives sub/img00.tif and i = 2 gives sub/img02.tif.
        // The last argument, 100 + i, differs for each image of one call.
        names.append(dir.filePath(sub + QStringLiteral("/img%1.tif").arg(i, 2, 10, QLatin1Char('0'))));
        if (!writeTiffImage(names.last(), 4, 3, quint16(100 + i)))
            qFatal("cannot write fixture");
    }
    return names;
}

bool CommandFixture::runPrep(const QString& p)
{
    // Success is read from analysisRunning right after start2DAnalysis, so a start that does not
    // begin a run fails the prep at once.
    if (p == QLatin1String("@start")) {
        body->start2DAnalysis();
        return body->analysisRunning;
    }
    // Both calibration preps load the fixture standard first. Success means the calibration run is
    // still going when the call returns, which is what the rows that end a run need.
    if (p == QLatin1String("@calib") || p == QLatin1String("@calibBatch")) {
        exec(QStringLiteral("calib_load_std %1/std.dat").arg(dir.path()));
        // @calibBatch: a run an earlier batch call started.
        if (p == QLatin1String("@calib"))
            body->execCalibration();
        else
            exec(QStringLiteral("calib_exec"));
        return body->calibration->calibRun.isRunning();
    }
    // Cleared before exec so that the isEmpty test below sees only this prep line's report.
    reports->clear();
    exec(p == QLatin1String("@stack") ? inDir(QStringLiteral("load_I1_files_of_pattern new %1/stack *.tif"))
                                      : inDir(p));
    // A report sent during exec ends the check at once; otherwise a load or run that reports late
    // gets up to 20 s. The result is false when none came, and the row's QVERIFY2 then fails.
    return !reports->isEmpty() || reports->wait(20000);
}

void CommandFixture::makeBody(quint16 closedPort)
{
    // The configuration is written for this folder and port before Body is built.
    if (!configureForBody(dir.path(), closedPort))
        qFatal("cannot write or read the configuration");
    body = std::make_unique<Body>();
    // A new window has received no quit yet.
    quitSent = false;
    // The spy is made after the window and starts empty.
    reports = std::make_unique<QSignalSpy>(body.get(), &Body::finishBatchExec);
}

void CommandFixture::dropBody()
{
    // The spy goes first, while the Body it watches still exists.
    reports.reset();
    body.reset();
}
