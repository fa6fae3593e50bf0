/*
 * Tests for the step-point builder, its size check, the energy-range copy of a spectrum, the
 * feature-step fallback and the request gate's counting. The data-driven tests feed each row of a
 * `_data` function into the test body of the same name, and each body builds a fresh Spectrum.
 * `RequestGate` is tried with int payloads: `start` sets how many answers are owed, `answer`
 * counts them down, and `hold`/`takeWaiting` keep the latest spectrum handed in while busy.
 */
#include "requestgate.h"
#include "requestinputs.h"

#include <QTest>

#include <cmath>
#include <limits>

namespace
{

// Non-finite values feed the rows that check a width, step or energy that is not a finite number.
const double Inf = std::numeric_limits<double>::infinity();
const double NaN = std::numeric_limits<double>::quiet_NaN();

using Gate = RequestGate<int>;

} // namespace

// Registers the list type, since `addColumn` and `QFETCH` only accept types known to the meta-type
// system.
Q_DECLARE_METATYPE(QList<QPointF>)

class TestRequestInputs final : public QObject
{
    Q_OBJECT

private slots:
    void stepPoints_data()
    {
        QTest::addColumn<double>("at");
        QTest::addColumn<double>("w");
        QTest::addColumn<double>("step");
        QTest::addColumn<QList<QPointF>>("points");
        // Width 2 around 9000 starts at 8999 and stops before 9001: 8999, 8999.5, 9000, 9000.5,
        // with y 0 below the energy and 1 from it on.
        QTest::newRow("two eV by halves")
            << 9000.0 << 2.0 << 0.5
            << QList<QPointF> { { 8999, 0 }, { 8999.5, 0 }, { 9000, 1 }, { 9000.5, 1 } };
        // From 9.5 by 0.4: 9.5, 9.9, 10.3; the next, 10.7, passes the end at 10.5, so only three
        // points.
        QTest::newRow("a step not dividing the width")
            << 10.0 << 1.0 << 0.4 << QList<QPointF> { { 9.5, 0 }, { 9.9, 0 }, { 10.3, 1 } };
        // A width of zero or less, or a NaN energy, is accepted (true) but leaves the spectrum
        // with no point.
        QTest::newRow("width 0: no point") << 9000.0 << 0.0 << 0.5 << QList<QPointF> {};
        QTest::newRow("negative width: no point") << 9000.0 << -4.0 << 0.5 << QList<QPointF> {};
        QTest::newRow("energy not a number: no point") << NaN << 2.0 << 0.5 << QList<QPointF> {};
    }
    void stepPoints()
    {
        QFETCH(double, at);
        QFETCH(double, w);
        QFETCH(double, step);
        QFETCH(QList<QPointF>, points);
        Spectrum s;
        // The rows expect exactly their own points, so this old point must be dropped, not kept
        // ahead of them.
        s.append(1, 1); // replaced
        QVERIFY(makeStepPoints(at, w, step, s));
        QCOMPARE(s.points.size(), points.size());
        for (int i = 0; i < points.size(); i++) {
            QCOMPARE(s.points[i].x(), points[i].x());
            QCOMPARE(s.points[i].y(), points[i].y());
        }
    }

    void stepPointsOfTheDefaults()
    {
        Spectrum s;
        // 300 / 0.01 gives 30000 points from 8850; rounding may add or lose one.
        QVERIFY(makeStepPoints(9000, 300, 0.01, s));
        // Points from their index: the last lies one step below the upper end, none drifts.
        QVERIFY(std::abs(s.count() - 30000) <= 1);
        QCOMPARE(s.points.first().x(), 8850.0);
        QVERIFY(s.points.last().x() < 9150);
        // Point 15000 sits exactly at 9000, the energy itself, which already counts as the upper
        // level 1.
        QCOMPARE(s.points[15000].x(), 8850.0 + 15000 * 0.01);
        QCOMPARE(s.points[15000].y(), 1.0);
    }

    void stepPointsRefused_data()
    {
        QTest::addColumn<double>("w");
        QTest::addColumn<double>("step");
        QTest::newRow("step 0") << 300.0 << 0.0;
        QTest::newRow("negative step") << 300.0 << -0.01;
        QTest::newRow("step not a number") << 300.0 << NaN;
        QTest::newRow("infinite step") << 300.0 << Inf;
        QTest::newRow("width not a number") << NaN << 0.01;
        QTest::newRow("infinite width") << Inf << 0.01;
        // 300 / 3e-6 is a hundred million points, which must be refused like the invalid steps.
        QTest::newRow("a hundred million points") << 300.0 << 3e-6;
    }
    void stepPointsRefused()
    {
        QFETCH(double, w);
        QFETCH(double, step);
        Spectrum s;
        s.append(1, 2);
        QVERIFY(!makeStepPoints(9000, w, step, s));
        // A refused call must leave the spectrum as it was.
        QCOMPARE(s.count(), 1); // kept
    }

    // A step of 1e-4 eV, finer than a monochromator resolves, over the default width.
    void fineStepIsMade()
    {
        Spectrum s;
        // An empty text from `stepPointsProblem` means accepted: 3,000,000 points pass while 1e8
        // fail.
        QVERIFY(stepPointsProblem(300, 1e-4).isEmpty());
        QVERIFY(makeStepPoints(9000, 300, 1e-4, s));
        QVERIFY(std::abs(s.count() - 3000000) <= 1);
        QCOMPARE(s.points[1500000].x(), 8850.0 + 1500000 * 1e-4);
        QCOMPARE(s.points[1500000].y(), 1.0);
        QVERIFY(!stepPointsProblem(300, 3e-6).isEmpty());
    }

    void stepTooSmallToMoveEnds()
    {
        // Far below the spacing of doubles at 9000: x never moves, the walk still ends.
        Spectrum s;
        // 1e-9 / 1e-14 is 1e5 steps, so at most 100001 points even if x never advances.
        QVERIFY(makeStepPoints(9000, 1e-9, 1e-14, s));
        QVERIFY(s.count() <= 100001);
    }

    void limitedKeepsTheEnds()
    {
        XafsSpectrum s;
        // Energies 8990 to 9009 with an edge between the tenth and eleventh point.
        for (int i = 0; i < 20; i++)
            s.append(8990 + i, i < 10 ? 0.1 * i : 1 + 0.01 * i);
        s.eCorr = 1.5;
        s.shiftOn = true;
        s.shift = 100; // stored energies decide, not shifted ones
        // Inclusive limits 8995 and 9004 keep the ten points 8995 to 9004.
        const XafsSpectrum l = limitedSpectrumOf(s, 8995, 9004);
        QCOMPARE(l.count(), 10);
        QCOMPARE(l.points.first().x(), 8995.0);
        QCOMPARE(l.points.last().x(), 9004.0);
        QCOMPARE(l.name, QStringLiteral("limited-S"));
        // `fitType` and `sElm.z` are never set on `s`, yet these values are expected on the copy.
        QCOMPARE(l.fitType, 1);
        QCOMPARE(l.eCorr, 1.5);
        QVERIFY(!l.shiftOn);
        QCOMPARE(l.sElm.z, 29);
        QCOMPARE(s.count(), 20); // the spectrum handed in is unchanged
        // A range past all data gives an empty copy.
        QCOMPARE(limitedSpectrumOf(s, 20000, 30000).count(), 0);
    }

    void featureStep_data()
    {
        QTest::addColumn<double>("field");
        QTest::addColumn<double>("sent");
        // A field of zero or less, or NaN, falls back to 0.01; a positive one is used as given.
        QTest::newRow("0") << 0.0 << 0.01;
        QTest::newRow("negative") << -1.0 << 0.01;
        QTest::newRow("not a number") << NaN << 0.01;
        QTest::newRow("0.5") << 0.5 << 0.5;
    }
    void featureStep()
    {
        QFETCH(double, field);
        QFETCH(double, sent);
        QCOMPARE(featureStepOf(field), sent);
    }

    // A spectrum alone: its answers, then finished; never below 0.
    void gateOneSpectrum()
    {
        Gate g;
        // Two answers owed: the first reports Outstanding, the second Finished.
        QCOMPARE(g.start(2, false), Gate::Start::Send);
        QCOMPARE(g.pendingCount(), 2);
        QCOMPARE(g.answer(), Gate::Answer::Outstanding);
        QCOMPARE(g.answer(), Gate::Answer::Finished);
        QCOMPARE(g.pendingCount(), 0);
        // An answer beyond those owed is Stray and the count stays at 0 instead of going negative.
        QCOMPARE(g.answer(), Gate::Answer::Stray);
        QCOMPARE(g.pendingCount(), 0);
    }

    // Spectra handed in while busy wait, the latest wins, and the one in flight gets no
    // finished(): only the waiting one, once its own answers are in.
    void gateWaiting()
    {
        Gate g;
        QCOMPARE(g.start(1, false), Gate::Start::Send);
        QVERIFY(g.busy());
        // The second hold replaces the first, so `takeWaiting` yields 2.
        g.hold(1);
        g.hold(2);
        // The in-flight request's last answer turns into StartWaiting rather than Finished.
        QCOMPARE(g.answer(), Gate::Answer::StartWaiting);
        QCOMPARE(g.takeWaiting(), 2);
        QVERIFY(!g.hasWaiting());
        // Three answers owed now; only the third finishes.
        QCOMPARE(g.start(3, true), Gate::Start::Send);
        QCOMPARE(g.answer(), Gate::Answer::Outstanding);
        QCOMPARE(g.answer(), Gate::Answer::Outstanding);
        QCOMPARE(g.answer(), Gate::Answer::Finished);
    }

    void gateNoRequest()
    {
        Gate g;
        // With nothing to request, the flag decides between doing nothing and posting a finish.
        QCOMPARE(g.start(0, false), Gate::Start::Nothing);
        QCOMPARE(g.start(0, true), Gate::Start::PostFinished);
        QCOMPARE(g.pendingCount(), 0);
        QVERIFY(!g.busy());
    }
};

// No QApplication: these checks need no event loop or widgets.
QTEST_APPLESS_MAIN(TestRequestInputs)
#include "tst_requestinputs.moc"
