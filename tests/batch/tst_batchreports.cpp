// The window's side of pairing batch commands with their reports: each report carries the serial
// of the command that owes it, operations started by the window owe none, operations of one id
// are settled oldest first, and a command of a batch stopped since it was sent is refused.

#include "batchreports.h"

#include <QSignalSpy>
#include <QTest>

namespace
{
using Report = QPair<int, CmdSerial>;

QList<Report> reportsOf(const QSignalSpy& spy)
{
    QList<Report> r;
    for (const QList<QVariant>& args : spy)
        r.append({ args.at(0).toInt(), args.at(1).value<CmdSerial>() });
    return r;
}
} // namespace

class TestBatchReports final : public QObject
{
    Q_OBJECT

private slots:
    // Inside a command a report goes to it; outside one (the window's own work) none goes out.
    void reportNowGoesToTheCommandBeingCarriedOut()
    {
        BatchReports r;
        QSignalSpy spy(&r, &BatchReports::report);
        r.reportNow(63);
        QVERIFY(r.begin(CmdTicket { 7, 0 }));
        QCOMPARE(r.current(), CmdSerial(7));
        r.reportNow(63);
        r.end();
        QCOMPARE(r.current(), NoCmdSerial);
        r.reportNow(63);
        QCOMPARE(reportsOf(spy), (QList<Report> { { 63, 7 } }));
    }

    // Operations end in the order they started (loads of one stack): each report goes to the
    // command that started its operation, also after later commands came and went; the
    // window's own operations keep their place in the order and report to none.
    void settleOldestInOrder()
    {
        BatchReports r;
        QSignalSpy spy(&r, &BatchReports::report);
        r.begin(CmdTicket { 1, 0 });
        r.owe(4);
        r.end();
        r.owe(4); // the window's
        r.begin(CmdTicket { 2, 0 });
        r.owe(4);
        r.owe(5);
        r.end();
        r.begin(CmdTicket { 3, 0 }); // another command, meanwhile
        QCOMPARE(r.owedCount(4), 3);
        r.settleOldest(4);
        r.settleOldest(4);
        r.settleOldest(5);
        r.settleOldest(4);
        r.settleOldest(4); // nothing left
        r.end();
        QCOMPARE(reportsOf(spy), (QList<Report> { { 4, 1 }, { 5, 2 }, { 4, 2 } }));
        QCOMPARE(r.owedCount(4), 0);
    }

    // A run that ends, however it ends, reports to every command still owed: the one that started
    // it and the one that stopped it.
    void settleAllReportsEveryCommandOwed()
    {
        BatchReports r;
        QSignalSpy spy(&r, &BatchReports::report);
        r.begin(CmdTicket { 10, 0 });
        r.owe(116);
        r.end();
        r.begin(CmdTicket { 11, 0 });
        r.owe(116);
        r.settleAll(116);
        r.end();
        r.settleAll(116);
        QCOMPARE(reportsOf(spy), (QList<Report> { { 116, 10 }, { 116, 11 } }));
    }

    // A command the interpreter sent before it took a Stop arrives after the Stop: refused. One
    // sent after carries the Stop's count and is carried out.
    void commandsOfAStoppedBatchRefused()
    {
        BatchReports r;
        QSignalSpy spy(&r, &BatchReports::report);
        r.batchStopped();
        QCOMPARE(r.stopsPressed(), 1u);
        QVERIFY(!r.begin(CmdTicket { 5, 0 }));
        QCOMPARE(r.current(), NoCmdSerial);
        r.reportNow(63);
        QVERIFY(spy.isEmpty());
        QVERIFY(r.begin(CmdTicket { 6, 1 }));
        r.reportNow(63);
        r.end();
        QCOMPARE(reportsOf(spy), (QList<Report> { { 63, 6 } }));
    }
};

QTEST_APPLESS_MAIN(TestBatchReports)
#include "tst_batchreports.moc"
