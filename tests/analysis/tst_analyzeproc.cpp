/*
 * Drives an AnalyzeProc worker running on a WorkerThread by sending it queued signals from a
 * Requester. The Requester stands in for the real sender and records each answer, along with the
 * worker's result members at the moment that answer arrives. Test data is built from analytic
 * curves sampled every 1 eV: logistic edges, Gaussian bumps, a sine and step functions. Expected
 * fractions, jumps and energies therefore follow from how the data was built. Each slot gets a new
 * worker, requester and thread from init(). answerOf() sends one request, waits for its answer,
 * then drains both threads so that any second answer would be counted.
 */
#include "analyzeproc.h"
#include "workerthread.h"

#include "../debuglog.h"

#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace
{

// Energy around which every test curve is placed: the reference edges, the fit windows and the
// element rows are all given relative to it.
constexpr double E0 = 9000;

// Samples f at from, from + step, and so on up to and including to. With the default step of 1,
// the range E0 - 100 .. E0 + 299 gives the 400 points that several expectations count on.
Spectrum curveOf(const std::function<double(double)>& f, double from, double to, double step = 1)
{
    Spectrum c;
    // The 1e-9 slack keeps the end point when repeated additions of a non-integer step land just
    // above to. With integer steps it changes nothing.
    for (double x = from; x <= to + 1e-9; x += step)
        c.append(x, f(x));
    return c;
}

// Logistic step rising from 0 to 1, worth exactly 0.5 at at; width sets the steepness, e.g. at x =
// at + width the value is 1 / (1 + e^-1), about 0.73.
double edgeAt(double x, double at, double width)
{
    return 1 / (1 + std::exp(-(x - at) / width));
}

// Gaussian peak of height 1 at at, falling to 1/e at at ± width.
double bump(double x, double at, double width)
{
    return std::exp(-((x - at) / width) * ((x - at) / width));
}

// A reference row whose derived curves are given directly; its raw points span the same energies
// (they give the bounds the fits read).
LCFRefInput reference(
    const Spectrum& dblNormPreBase, const Spectrum& dblNormPost = Spectrum(), bool used = true)
{
    LCFRefInput r;
    r.used = used;
    // Raw points are copied one by one so that spectrum.points covers exactly the energies of the
    // derived curve.
    for (const QPointF& p : dblNormPreBase.points)
        r.spectrum.append(p.x(), p.y());
    r.spectrum.dblNormPreBase = dblNormPreBase;
    r.spectrum.dblNormPost = dblNormPost;
    return r;
}

// The three reference shapes of the LCF tests, on 400 points from E0 - 100 eV.
double shape(int k, double x)
{
    // Any k other than 0 and 1 falls to the sine, so shapeRef(2) and higher all give the same
    // third shape; the sine stays within 0.1 .. 0.9.
    switch (k) {
    case 0:
        return edgeAt(x, E0, 3);
    case 1:
        return edgeAt(x, E0 + 10, 5) + 0.3 * bump(x, E0 + 30, 10);
    default:
        return 0.5 + 0.4 * std::sin((x - E0) / 40);
    }
}

// Passes the same 400-point curve as both dblNormPreBase and dblNormPost, so LCF and MLCF requests
// see identical references; used = false builds a row the fit must skip.
LCFRefInput shapeRef(int k, bool used = true)
{
    const Spectrum c = curveOf([k](double x) { return shape(k, x); }, E0 - 100, E0 + 299);
    return reference(c, c, used);
}

// A spectrum whose double-normalised curve is given directly, with edge jump dMut.
XafsSpectrum fitTarget(
    const std::function<double(double)>& dbl, double dMut, double from = E0 - 100, double to = E0 + 299)
{
    // Only dblNormPreBase and the raw points are filled; dMut is the jump that the worked example
    // expects to scale fractions into amplitudes, e.g. 2 × 0.3 = 0.6.
    XafsSpectrum s;
    s.dblNormPreBase = curveOf(dbl, from, to);
    for (const QPointF& p : s.dblNormPreBase.points)
        s.append(p.x(), p.y());
    s.dMut = dMut;
    return s;
}

// An exact 0.3 / 0.7 blend of shapes 0 and 1, so a fit against shapeRef(0) and shapeRef(1) should
// return fractions 0.3 and 0.7 with a residual near zero.
XafsSpectrum mixture(double dMut)
{
    return fitTarget([](double x) { return 0.3 * shape(0, x) + 0.7 * shape(1, x); }, dMut);
}

// Steps of the given heights at the given energies, points every 1 eV over [from, to].
Spectrum steps(const QList<QPointF>& atHeight, double from, double to)
{
    // Each y is the sum of the heights of all steps at or below x, e.g. { { E0, 0.5 }, { E0 + 100,
    // 1.5 } } gives 0 below E0, 0.5 from E0 and 2 from E0 + 100.
    return curveOf(
        [atHeight](double x) {
            double y = 0;
            for (const QPointF& s : atHeight)
                if (x >= s.x())
                    y += s.y();
            return y;
        },
        from, to);
}

// Type 1 is the only kind of line built here. The expected values in residualAbsorption and
// featureValue read it as c0 + slope · E.
VictLine straightLine(double c0, double slope)
{
    VictLine l;
    l.type = 1;
    l.c0 = c0;
    l.slope = slope;
    return l;
}

// Stands in for the Analyzer: sends the requests by signal, as the Analyzer does, and records
// every answer together with what the worker's members and the named result objects hold when
// it arrives.
class Requester final : public QObject
{
    Q_OBJECT

public:
    // Each request signal is connected to the AnalyzeProc slot of the same name. Because proc is
    // served by another thread, the arguments are copied and the slots run there. The answer
    // handlers use this as their context object, so they run on the requester's thread.
    explicit Requester(AnalyzeProc* proc)
    {
        connect(this, &Requester::setContAccess, proc, &AnalyzeProc::setContAccess);
        connect(this, &Requester::setLcfOld, proc, &AnalyzeProc::setLcfOld);
        connect(this, &Requester::analyzeSpectrum0, proc, &AnalyzeProc::analyzeSpectrum0);
        connect(this, &Requester::analyzeSpectrumDEdge0, proc, &AnalyzeProc::analyzeSpectrumDEdge0);
        connect(this, &Requester::analyzeSpectrumElems0, proc, &AnalyzeProc::analyzeSpectrumElems0);
        connect(this, &Requester::analyzeSpectrumRA, proc, &AnalyzeProc::analyzeSpectrumRA);
        connect(this, &Requester::analyzeSpectrumFV, proc, &AnalyzeProc::analyzeSpectrumFV);
        // Snapshots everything a completion may carry. curveAtFinish copies the curve whose
        // address the LCF request passed as res, which shows whether the fitted curve was already
        // assigned when the completion arrived.
        connect(proc, &AnalyzeProc::finished, this, [this, proc] {
            log << QStringLiteral("finished");
            lcfFrac = proc->lcfFrac;
            lcfAmp = proc->lcfAmp;
            z = proc->z;
            dEdge = proc->dEdge;
            ra = { proc->raJump, proc->raScaled, proc->raRest };
            curveAtFinish = curve;
            emit answered();
        });
        connect(proc, &AnalyzeProc::finishedAElems, this, [this, proc] {
            log << QStringLiteral("finishedAElems");
            // rawJumps is the list whose address the elements request passes as res0, so copying
            // it here shows what the worker wrote back by the time the answer arrived.
            elems = { proc->jump, proc->n, proc->mp, proc->mm, proc->de, proc->roi, proc->nroi, rawJumps };
            emit answered();
        });
        connect(proc, &AnalyzeProc::finishedAFV, this, [this](FeatureValue v) {
            log << QStringLiteral("finishedAFV");
            fv = v;
            emit answered();
        });
        // newZ and newDEdge are only logged and emit no answered(), so they show up in the log
        // ahead of the completion without being counted as answers.
        connect(
            proc, &AnalyzeProc::newZ, this, [this](double v) { log << QStringLiteral("newZ %1").arg(v); });
        connect(proc, &AnalyzeProc::newDEdge, this,
            [this](double v) { log << QStringLiteral("newDEdge %1").arg(v, 0, 'g', 12); });
    }

    XafsSpectrum curve; // behind res
    QList<double> rawJumps; // behind res0

    QStringList log;
    // Filled only by the answer handlers. z and dEdge start at -1, so a value left unwritten by
    // every answer stays visibly apart from a computed 0.
    QList<double> lcfFrac, lcfAmp;
    double z = -1, dEdge = -1;
    QList<double> ra;
    XafsSpectrum curveAtFinish;
    QList<QList<double>> elems; // jump, n, mp, mm, de, roi, nroi, then the raw jumps
    FeatureValue fv;

signals:
    // Emitted once by each of the three completion handlers; answerOf() counts it to prove a
    // request got exactly one answer.
    void answered();
    void setContAccess(bool f);
    void setLcfOld(bool f);
    // Parameter lists match the AnalyzeProc slots, including the pointer arguments that point into
    // this requester's curve and rawJumps.
    void analyzeSpectrum0(XafsSpectrum s, QList<LCFRefInput> lcfrs0, XafsSpectrum* res, bool isMLCF,
        double sE0, double eE0, SuggestElm sElm);
    void analyzeSpectrumDEdge0(XafsSpectrum s, SuggestElm sElm, bool isMidPoint, double midRatio,
        XafsSpectrum ref, double cwRangeEV, double cwInitDEeV, double cwMinDEeV);
    void analyzeSpectrumElems0(
        XafsSpectrum s, QList<ElemCondInput> elems, QList<double>* res0, int mainT, ElemsBackground aec);
    void analyzeSpectrumRA(XafsSpectrum s, double raFactor, double atEV);
    void analyzeSpectrumFV(XafsSpectrum s, SuggestElm se, double eStep, double elimReg, bool contAccess);
};

// Returns true for an empty list, so results that were cleared to nothing pass.
bool allFinite(const QList<double>& l)
{
    return std::all_of(l.begin(), l.end(), [](double v) { return std::isfinite(v); });
}

// Fails on a size mismatch, and on any entry off by more than tol.
void compareLists(const QList<double>& actual, const QList<double>& expected, double tol = 1e-9)
{
    QCOMPARE(actual.size(), expected.size());
    for (int i = 0; i < actual.size(); ++i)
        if (!(std::abs(actual[i] - expected[i]) <= tol))
            QFAIL(qPrintable(
                QStringLiteral("entry %1: %2, expected %3").arg(i).arg(actual[i]).arg(expected[i])));
}

} // namespace

class TestAnalyzeProc final : public QObject
{
    Q_OBJECT

    AnalyzeProc* proc = nullptr;
    // Recreated for every slot by init(); it is the answer context of proc.
    Requester* req = nullptr;
    // Held by pointer so cleanup() can end the worker's thread before the requester is deleted.
    std::unique_ptr<WorkerThread> thread;

    // Sends whatever the request does and waits for its one answer; then lets everything the
    // worker could still emit arrive, so that a second answer would show.
    void answerOf(const std::function<void()>& send)
    {
        QSignalSpy spy(req, &Requester::answered);
        // Clearing the log first makes later checks see only the lines this request produced.
        req->log.clear();
        send();
        // Gives a request up to 10 s; the wait also runs the event loop, which is what delivers
        // queued answers.
        QVERIFY(spy.wait(10000));
        // A blocking queued call returns only after every event already queued to proc has run, so
        // the worker is idle afterwards. It would deadlock if proc lived on this thread.
        QMetaObject::invokeMethod(
            proc, [] {}, Qt::BlockingQueuedConnection);
        // Delivers whatever the worker posted back while the blocking call ran, so a late second
        // answer is counted before the check below.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(spy.count(), 1);
    }

    // The default window E0 ± 1000 covers every test curve, so unless a test narrows it the fit
    // range comes from the references alone.
    void lcf(const XafsSpectrum& s, const QList<LCFRefInput>& refs, bool isMLCF = false,
        double sE0 = E0 - 1000, double eE0 = E0 + 1000)
    {
        answerOf([&] { emit req->analyzeSpectrum0(s, refs, &req->curve, isMLCF, sE0, eE0, SuggestElm()); });
    }

private slots:
    void initTestCase()
    {
        TestLog::enableApplicationDebug(); // some checks read debug lines
        // Custom argument types must be registered before any queued connection copies them, or
        // the queued calls could not carry their arguments.
        registerAnalysisMetaTypes();
    }

    void init()
    {
        proc = new AnalyzeProc;
        req = new Requester(proc);
        // Answers go to req, which lives on the test thread; several slots check that completions
        // are emitted and curves assigned there.
        proc->setAnswerContext(req);
        // Created last, after the answer context is set, so no request can reach proc before it
        // knows where to answer.
        thread = std::make_unique<WorkerThread>(proc);
    }

    void cleanup()
    {
        thread.reset();
        delete req;
    }

    void typesAreRegisteredForQueuedConnections()
    {
        // Includes the two pointer types, since res and res0 also cross threads as queued
        // arguments.
        for (const char* name : { "XafsSpectrum", "SuggestElm", "XafsSpectrum*", "FeatureValue",
                 "QList<LCFRefInput>", "QList<ElemCondInput>", "ElemsBackground", "QList<double>*" })
            QVERIFY2(QMetaType::fromName(name).isValid(), name);
        // The window connects by signature text as well.
        QVERIFY(connect(req,
            SIGNAL(analyzeSpectrum0(
                XafsSpectrum, QList<LCFRefInput>, XafsSpectrum*, bool, double, double, SuggestElm)),
            proc,
            SLOT(analyzeSpectrum0(
                XafsSpectrum, QList<LCFRefInput>, XafsSpectrum*, bool, double, double, SuggestElm))));
        // A signal carrying a FeatureValue may drive a signal with no arguments; the string form
        // only succeeds if the names are registered and the signatures normalise.
        QVERIFY(connect(proc, SIGNAL(finishedAFV(FeatureValue)), req, SIGNAL(answered())));
    }

    void lcfWorkedExample_data()
    {
        // A negative entry -k - 1 stands for an unused row of shape k, e.g. -3 is an unused copy
        // of shape 2.
        QTest::addColumn<QList<int>>("rows"); // shape of each row; negative: an unused row
        QTest::addColumn<bool>("old");
        QTest::addColumn<QList<double>>("frac");
        QTest::newRow("in order") << QList<int> { 0, 1 } << false << QList<double> { 0.3, 0.7 };
        QTest::newRow("swapped") << QList<int> { 1, 0 } << false << QList<double> { 0.7, 0.3 };
        QTest::newRow("old variant") << QList<int> { 0, 1 } << true << QList<double> { 0.3, 0.7 };
        // Unused rows between the used ones must not shift the fractions: only the rows of shapes
        // 0 and 1 take part.
        QTest::newRow("rows 2 and 4 of four used")
            << QList<int> { -3, 0, -3, 1 } << false << QList<double> { 0.3, 0.7 };
    }
    void lcfWorkedExample()
    {
        QFETCH(QList<int>, rows);
        QFETCH(bool, old);
        QFETCH(QList<double>, frac);
        QList<LCFRefInput> refs;
        for (int r : rows)
            refs << shapeRef(r < 0 ? -r - 1 : r, r >= 0);
        // The flag is set by a queued signal before the fit request, so the worker handles both in
        // the order they were sent.
        emit req->setLcfOld(old);
        const XafsSpectrum s = mixture(2.0);
        lcf(s, refs);

        // Exactly newZ followed by finished; anything else, such as a second completion, fails
        // here.
        QCOMPARE(req->log.size(), 2);
        QVERIFY(req->log[0].startsWith("newZ"));
        QCOMPARE(req->log[1], QStringLiteral("finished"));
        compareLists(req->lcfFrac, frac);
        // The target's jump of 2 scales each fraction into its amplitude.
        compareLists(req->lcfAmp, { 2 * frac[0], 2 * frac[1] });
        // The target is an exact blend of the used references, so the residual is essentially
        // zero.
        QVERIFY(std::abs(req->z) < 1e-20);
        // The curve is in place when the completion arrives, and equals the spectrum's curve.
        const XafsSpectrum& c = req->curveAtFinish;
        QCOMPARE(c.name, QStringLiteral("anal-LCF"));
        QCOMPARE(c.count(), s.dblNormPreBase.count());
        for (int i = 0; i < c.count(); ++i)
            QVERIFY(std::abs(c.points[i].y() - s.dblNormPreBase.points[i].y()) < 1e-9);
    }

    void lcfWindows_data()
    {
        QTest::addColumn<double>("sE0");
        QTest::addColumn<double>("eE0");
        QTest::addColumn<double>("shift"); // shift of the second reference, switched on
        // The reference ranges meet on E0 - 50 .. E0 + 50; the request window is wide enough to
        // leave that common range unchanged.
        QTest::newRow("common range of the references") << E0 - 100 << E0 + 100 << 0.0;
        // A request window inside the common range narrows the fit but, by the checks below, not
        // the curve, which still spans E0 - 50 .. E0 + 50.
        QTest::newRow("narrower request limits only the fit") << E0 - 20 << E0 + 20 << 0.0;
        // The second reference's raw energies are moved up by 5 while shiftOn is set; its range
        // only lines up with the others once the shift is subtracted.
        QTest::newRow("reference shift counts") << E0 - 100 << E0 + 100 << 5.0;
    }
    void lcfWindows()
    {
        QFETCH(double, sE0);
        QFETCH(double, eE0);
        QFETCH(double, shift);
        // Covering E0-50 .. E0+300 and E0-200 .. E0+50 as read (after the shift).
        LCFRefInput a = reference(curveOf([](double x) { return shape(0, x); }, E0 - 50, E0 + 300));
        // Built at x - shift over a range moved by shift, so after the shift is subtracted this
        // reference is shape 1 on E0 - 200 .. E0 + 50.
        LCFRefInput b = reference(
            curveOf([shift](double x) { return shape(1, x - shift); }, E0 - 200 + shift, E0 + 50 + shift));
        b.spectrum.shiftOn = shift != 0;
        b.spectrum.shift = shift;
        // The target spans E0 - 200 .. E0 + 199, wider than both references, so only the
        // references limit the fitted curve's range.
        const XafsSpectrum s = fitTarget(
            [](double x) { return 0.3 * shape(0, x) + 0.7 * shape(1, x); }, 1.0, E0 - 200, E0 + 199);
        lcf(s, { a, b }, false, sE0, eE0);

        compareLists(req->lcfFrac, { 0.3, 0.7 }, 1e-6);
        // The bounds come out exactly on the grid points where the two reference ranges overlap.
        QCOMPARE(req->curveAtFinish.xmin, E0 - 50);
        QCOMPARE(req->curveAtFinish.xmax, E0 + 50);
    }

    void mlcfDropsNegativeCoefficients_data()
    {
        QTest::addColumn<QList<double>>("coef");
        QTest::addColumn<QList<double>>("amp");
        QTest::addColumn<QList<double>>("frac");
        // Amplitudes are the raw coefficients with negatives set to 0; fractions divide the kept
        // ones by the raw sum.
        QTest::newRow("all kept") << QList<double> { 0.2, 0.3, 0.5 } << QList<double> { 0.2, 0.3, 0.5 }
                                  << QList<double> { 0.2, 0.3, 0.5 };
        // The fractions divide by the sum of all raw coefficients, the dropped ones included.
        QTest::newRow("one dropped, sum 1") << QList<double> { -0.2, 0.6, 0.6 }
                                            << QList<double> { 0, 0.6, 0.6 } << QList<double> { 0, 0.6, 0.6 };
        // Raw sum -0.1 + 0.3 + 0.4 = 0.6, so the kept fractions are 0.3 / 0.6 = 0.5 and 0.4 / 0.6.
        QTest::newRow("one dropped, sum 0.6")
            << QList<double> { -0.1, 0.3, 0.4 } << QList<double> { 0, 0.3, 0.4 }
            << QList<double> { 0, 0.5, 0.4 / 0.6 };
        // A sum of 0 or less would divide by 0: no fraction then.
        QTest::newRow("negative sum gives no infinity")
            << QList<double> { -0.9, 0.3, 0.1 } << QList<double> { 0, 0.3, 0.1 } << QList<double> { 0, 0, 0 };
        QTest::newRow("all dropped") << QList<double> { -0.5, -0.2, -0.1 } << QList<double> { 0, 0, 0 }
                                     << QList<double> { 0, 0, 0 };
    }
    void mlcfDropsNegativeCoefficients()
    {
        QFETCH(QList<double>, coef);
        QFETCH(QList<double>, amp);
        QFETCH(QList<double>, frac);
        QList<LCFRefInput> refs { shapeRef(0), shapeRef(1), shapeRef(2) };
        // Raw absorption = constant + linear term + the post-based curves.
        const XafsSpectrum s = fitTarget(
            [&](double x) {
                // The constant and the linear slope are extra terms in the target; MLCF must
                // absorb them and still return the coefficients of the three shapes.
                return 0.5 + 1e-4 * (x - E0) + coef[0] * shape(0, x) + coef[1] * shape(1, x)
                    + coef[2] * shape(2, x);
            },
            1.0);
        emit req->setLcfOld(true); // MLCF whatever the old flag says
        lcf(s, refs, true);

        QCOMPARE(req->log.size(), 2);
        QVERIFY(req->log[0].startsWith("newZ"));
        // The curve's name tells which variant produced it: anal-MLCF here, anal-LCF for the plain
        // fit.
        QCOMPARE(req->curveAtFinish.name, QStringLiteral("anal-MLCF"));
        compareLists(req->lcfAmp, amp, 1e-6);
        compareLists(req->lcfFrac, frac, 1e-6);
    }

    // Each degenerate request follows a fit that left results behind: none of them may remain.
    void lcfDegenerateInput_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("old");
        QTest::addColumn<bool>("mlcf");
        // false means the worker answers without fitting, so the log holds only finished.
        QTest::addColumn<bool>("solved"); // newZ comes before finished
        QTest::addColumn<QList<double>>("frac");
        QTest::addColumn<QList<double>>("amp");
        QTest::addColumn<double>("z");
        QTest::addColumn<int>("curvePoints");
        const QList<double> two0 { 0, 0 };
        QTest::newRow("LCF, empty spectrum")
            << "empty" << false << false << false << two0 << two0 << 0.0 << 0;
        QTest::newRow("MLCF, empty spectrum")
            << "empty" << false << true << false << two0 << two0 << 0.0 << 0;
        QTest::newRow("MLCF, one row")
            << "one row" << false << true << false << QList<double> { 0 } << QList<double> { 0 } << 0.0 << 0;
        // Without the old variant the test adds a used and an unused row of shape 2, so four
        // fraction slots must all come back as 0.
        QTest::newRow("LCF, jump 0, four rows")
            << "jump 0" << false << false << false << QList<double> { 0, 0, 0, 0 }
            << QList<double> { 0, 0, 0, 0 } << 0.0 << 0;
        QTest::newRow("LCF, jump NaN")
            << "jump NaN" << false << false << false << QList<double> { 0, 0, 0, 0 }
            << QList<double> { 0, 0, 0, 0 } << 0.0 << 0;
        // The old variant still fits and returns the 0.3 / 0.7 fractions, but each amplitude is
        // the zero jump times its fraction.
        QTest::newRow("old LCF, jump 0: fitted, amplitudes 0")
            << "jump 0" << true << false << true << QList<double> { 0.3, 0.7 } << two0 << 0.0 << 400;
        QTest::newRow("LCF, no used row: zero curve")
            << "none used" << false << false << true << QList<double> {} << QList<double> {} << 1.0 / 400
            << 400;
        QTest::newRow("MLCF, no used row") << "none used" << false << true << true << QList<double> {}
                                           << QList<double> {} << 1.0 / 400 << 400;
        // Two identical references give a singular system; the expected answer puts the whole
        // fraction on the first row.
        QTest::newRow("LCF, identical references (singular)")
            << "identical" << false << false << true << QList<double> { 1, 0 } << QList<double> { 1, 0 }
            << 0.0 << 400;
        // A fit window starting at E0 + 400 lies beyond every reference point (the last is at E0 +
        // 299), so the fit finds no points.
        QTest::newRow("LCF, references outside the fit range")
            << "outside" << false << false << true << two0 << two0 << 0.0 << 400;
        QTest::newRow("LCF, NaN in a reference")
            << "NaN" << false << false << true << two0 << two0 << 1.0 / 400 << 400;
        QTest::newRow("MLCF, NaN in a reference")
            << "NaN" << false << true << true << two0 << two0 << 1.0 / 400 << 400;
    }
    void lcfDegenerateInput()
    {
        QFETCH(QString, input);
        QFETCH(bool, old);
        QFETCH(bool, mlcf);
        QFETCH(bool, solved);
        QFETCH(QList<double>, frac);
        QFETCH(QList<double>, amp);
        QFETCH(double, z);
        QFETCH(int, curvePoints);

        // A fit that leaves fractions, a residual and a curve of its own.
        const XafsSpectrum off = fitTarget(
            [](double x) { return 0.3 * shape(0, x) + 0.7 * shape(1, x) + 0.05 * bump(x, E0 + 60, 5); }, 2.0);
        lcf(off, { shapeRef(0), shapeRef(1) });
        QVERIFY(req->z > 0);
        QCOMPARE(req->curveAtFinish.count(), 400);

        XafsSpectrum s = mixture(1.0);
        QList<LCFRefInput> refs { shapeRef(0), shapeRef(1) };
        // Only the "outside" case moves the window start; every other case keeps the wide default.
        double sE0 = E0 - 1000;
        if (input == "empty")
            s = XafsSpectrum();
        else if (input == "one row")
            refs.removeLast();
        else if (input.startsWith("jump")) {
            s.dMut = input == "jump 0" ? 0.0 : std::nan("");
            // These extra rows are added only for the non-old variant, giving the four-row case of
            // the data.
            if (!old)
                refs << shapeRef(2) << shapeRef(2, false);
        } else if (input == "none used")
            refs = { shapeRef(0, false), shapeRef(1, false) };
        else if (input == "identical") {
            s = fitTarget([](double x) { return shape(0, x); }, 1.0);
            refs = { shapeRef(0), shapeRef(0) };
        } else if (input == "outside")
            sE0 = E0 + 400;
        else if (input == "NaN")
            refs[0].spectrum.dblNormPreBase.points[150].setY(std::nan(""));
        if (input == "NaN")
            refs[0].spectrum.dblNormPost = refs[0].spectrum.dblNormPreBase;

        emit req->setLcfOld(old);
        lcf(s, refs, mlcf, sE0);

        QCOMPARE(req->log.size(), solved ? 2 : 1);
        QVERIFY(req->log[0].startsWith("newZ") == solved);
        QCOMPARE(req->log.last(), QStringLiteral("finished"));
        // Whatever the input, no fraction, amplitude or residual may be NaN or infinite.
        QVERIFY(allFinite(req->lcfFrac) && allFinite(req->lcfAmp) && std::isfinite(req->z));
        compareLists(req->lcfFrac, frac, 1e-9);
        compareLists(req->lcfAmp, amp, 1e-9);
        QVERIFY2(std::abs(req->z - z) < 1e-12, qPrintable(QString::number(req->z)));
        QCOMPARE(req->curveAtFinish.count(), curvePoints);
        // With every row unused, the fitted curve must be zero at each of its 400 points.
        if (input == "none used")
            for (const QPointF& p : req->curveAtFinish.points)
                QCOMPARE(p.y(), 0.0);
    }

    // Only the inner point counts, and as a term of 1 since its value is 0: z = 1² / 1 / 3 points.
    void residualSkipsEndPointsAndCountsZeroAsOne()
    {
        XafsSpectrum s;
        // The end values 0.5 are skipped by the residual; only the middle 0 counts.
        const double y[] = { 0.5, 0, 0.5 };
        for (int k = 0; k < 3; ++k) {
            s.append(E0 - 1 + k, y[k]);
            s.dblNormPreBase.append(E0 - 1 + k, y[k]);
        }
        // A jump of 1 keeps the residual from being scaled, so 1.0 / 3 can be compared directly.
        s.dMut = 1;
        lcf(s, { shapeRef(0), shapeRef(1) });
        QVERIFY2(std::abs(req->z - 1.0 / 3) < 1e-12, qPrintable(QString::number(req->z)));
    }

    // The worker never writes the requester's curve itself: the assignment waits for the
    // requester's thread, where nothing can be painting it at that moment.
    void fittedCurveIsAssignedOnTheRequesterThread()
    {
        req->curve = XafsSpectrum();
        // The name marks the old curve; it changes only once the fitted curve has been assigned.
        req->curve.name = QStringLiteral("shown");
        QSignalSpy spy(req, &Requester::answered);
        emit req->analyzeSpectrum0(mixture(1.0), { shapeRef(0), shapeRef(1) }, &req->curve, false, E0 - 1000,
            E0 + 1000, SuggestElm());
        // Once this returns, the worker has finished the request.
        QMetaObject::invokeMethod(
            proc, [] {}, Qt::BlockingQueuedConnection); // the worker is done
        // The curve is unchanged, so the assignment must be queued to this thread.
        QCOMPARE(req->curve.name, QStringLiteral("shown"));
        // Waiting runs the event loop, which applies the queued assignment and then delivers the
        // completion.
        QVERIFY(spy.wait(10000));
        QCOMPARE(req->curveAtFinish.name, QStringLiteral("anal-LCF"));
        QCOMPARE(req->curve.count(), 400);
    }

    // A request that comes without a signal (here by invokeMethod) is answered on the answer
    // context's thread all the same: the worker writes nothing the requester may be painting.
    void requestWithoutSenderAnswersOnTheContextThread()
    {
        QObject probe;
        QThread* emittedOn = nullptr;
        // A direct connection runs the lambda in whatever thread emits finished, so emittedOn
        // records the thread of emission.
        connect(
            proc, &AnalyzeProc::finished, &probe, [&] { emittedOn = QThread::currentThread(); },
            Qt::DirectConnection);
        req->curve = XafsSpectrum();
        req->curve.name = QStringLiteral("shown");
        QSignalSpy spy(req, &Requester::answered);
        // The slot is called inside a lambda queued to proc, so it runs on the worker thread with
        // no signal and no sender behind it.
        QMetaObject::invokeMethod(
            proc,
            [p = proc, s = mixture(1.0), refs = QList<LCFRefInput> { shapeRef(0), shapeRef(1) },
                res = &req->curve] {
                p->analyzeSpectrum0(s, refs, res, false, E0 - 1000, E0 + 1000, SuggestElm());
            },
            Qt::QueuedConnection);
        QMetaObject::invokeMethod(
            proc, [] {}, Qt::BlockingQueuedConnection); // the worker is done
        QCOMPARE(req->curve.name, QStringLiteral("shown"));
        QVERIFY(spy.wait(10000));
        // finished was emitted on the test thread, not the worker's, even without a sender.
        QCOMPARE(emittedOn, QThread::currentThread());
        QCOMPARE(req->curve.count(), 400);
        compareLists(req->lcfFrac, { 0.3, 0.7 });
    }

    // A requester destroyed while its requests wait in the worker's queue: the requests run,
    // but nothing is written into the dead requester's objects and no answer is emitted.
    void deletedRequesterIsNeverWritten()
    {
        auto* worker = new AnalyzeProc;
        auto* gone = new Requester(worker);
        worker->setAnswerContext(gone);
        WorkerThread owner(worker);
        QSignalSpy finished(worker, &AnalyzeProc::finished);
        QSignalSpy finishedAElems(worker, &AnalyzeProc::finishedAElems);

        // started confirms the worker has entered the blocking lambda; gate keeps it there while
        // both requests queue up behind it.
        QSemaphore started, gate;
        QMetaObject::invokeMethod(
            worker,
            [&] {
                started.release();
                gate.acquire();
            },
            Qt::QueuedConnection);
        // Waiting on started ensures both requests are queued to a worker that is already busy.
        started.acquire();
        emit gone->analyzeSpectrum0(mixture(1.0), { shapeRef(0), shapeRef(1) }, &gone->curve, false,
            E0 - 1000, E0 + 1000, SuggestElm());
        ElemCondInput row;
        row.e0 = E0;
        row.dE = 20;
        // A second request of another kind, whose res0 also points into the requester about to be
        // deleted.
        emit gone->analyzeSpectrumElems0(mixture(1.0), { row }, &gone->rawJumps, 0, ElemsBackground());
        // The requester is deleted while both of its requests are still in the worker's queue.
        delete gone;
        gate.release();

        // Queued after both requests, so it returns only once they have run.
        QMetaObject::invokeMethod(
            worker, [] {}, Qt::BlockingQueuedConnection); // both requests have run
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        // The fit still ran: the worker holds two fractions.
        QCOMPARE(worker->lcfFrac.size(), 2);
        // The spies count emissions by the worker itself, so zero means no completion of either
        // kind was emitted for the dead requester.
        QCOMPARE(finished.count(), 0);
        QCOMPARE(finishedAElems.count(), 0);
    }

    // The teardown deletes the worker while its answer is still queued to the requester: the
    // answer is dropped, nothing reaches the deleted worker.
    void answerQueuedAtTeardownIsDropped()
    {
        auto* worker = new AnalyzeProc;
        Requester home(worker);
        worker->setAnswerContext(&home);
        QSignalSpy spy(&home, &Requester::answered);
        {
            WorkerThread owner(worker);
            // An empty spectrum makes the request quick; only the fate of its answer matters.
            emit home.analyzeSpectrumRA(XafsSpectrum(), 1, 8000);
            // The worker has handled the request, so its answer is queued to home before the
            // worker is torn down at the end of the block.
            QMetaObject::invokeMethod(
                worker, [] {}, Qt::BlockingQueuedConnection); // the answer is queued to home
        }
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        // No answer reached the requester after the worker was gone.
        QCOMPARE(spy.count(), 0);
    }

    void elements_data()
    {
        QTest::addColumn<Spectrum>("s");
        QTest::addColumn<QList<ElemCondInput>>("elems");
        QTest::addColumn<int>("mainT");
        // jump, n, mp, mm, de, roi, nroi, raw jumps
        QTest::addColumn<QList<QList<double>>>("expected");
        // A unit step at E0, sampled every 1 eV from E0 - 50 to E0 + 49.
        const Spectrum step = steps({ { E0, 1 } }, E0 - 50, E0 + 49);
        // The dip holds -0.2 on E0 + 20 .. E0 + 29, the window of the negative-ROI rows.
        Spectrum dip = step;
        for (QPointF& p : dip.points)
            if (p.x() >= E0 + 20 && p.x() < E0 + 30)
                p.setY(-0.2);
        const ElemCondInput atStep { E0 - 0.5, 5, 0.1, E0 + 1, E0 + 10, false };
        ElemCondInput high = atStep;
        // A threshold of 2 lies above the step's jump of 1, so the row gets the background values
        // while its raw jump of 1 is still reported.
        high.thDMut = 2;
        ElemCondInput negRoi { E0 - 0.5, 5, 0.1, E0 + 20, E0 + 30, false };
        ElemCondInput noNeg = negRoi;
        // Same window as negRoi, but a negative ROI is refused, and the row's roi and nroi fall to
        // the background's -1 and -2.
        noNeg.noNeg = true;
        // Background: bgDMut 0, bgDE 7, bgROI -1, bgNROI -2 (set in the test).
        QTest::newRow("step") << step << QList<ElemCondInput> { atStep } << 0
                              << QList<QList<double>> { { 1 }, { 1 }, { 1 }, { 0 }, { 0 }, { 1 }, { 1 },
                                     { 1 } };
        QTest::newRow("below threshold: background, raw jump measured")
            << step << QList<ElemCondInput> { high } << 0
            << QList<QList<double>> { { 0 }, { 0 }, { 0 }, { 0 }, { 7 }, { -1 }, { -2 }, { 1 } };
        QTest::newRow("negative ROI accepted")
            << dip << QList<ElemCondInput> { negRoi } << 0
            << QList<QList<double>> { { 1 }, { 1 }, { 1 }, { 0 }, { 0 }, { -0.2 }, { -0.2 }, { 1 } };
        QTest::newRow("negative ROI refused")
            << dip << QList<ElemCondInput> { noNeg } << 0
            << QList<QList<double>> { { 1 }, { 1 }, { 1 }, { 0 }, { 0 }, { -1 }, { -2 }, { 1 } };
        // The window E0 + 3.1 .. E0 + 3.4 lies between the grid points E0 + 3 and E0 + 4; the
        // expected roi and nroi are 0.
        QTest::newRow("ROI of one first index")
            << step << QList<ElemCondInput> { { E0 - 0.5, 5, 0.1, E0 + 3.1, E0 + 3.4, false } } << 0
            << QList<QList<double>> { { 1 }, { 1 }, { 1 }, { 0 }, { 0 }, { 0 }, { 0 }, { 1 } };

        // Steps of 0.5 at E0 and 1.5 at E0 + 100, so the two element rows see jumps of 0.5 and
        // 1.5.
        const Spectrum two = steps({ { E0, 0.5 }, { E0 + 100, 1.5 } }, E0 - 50, E0 + 149);
        const QList<ElemCondInput> pair { { E0 - 0.5, 5, 0.1, 0, 0, false },
            { E0 + 99.5, 5, 0.1, 0, 0, false } };
        const QList<double> pairJumps { 0.5, 1.5 };
        // Ratios to the second row's jump: 0.5 / 1.5 = 1/3 and 1.5 / 1.5 = 1.
        QTest::newRow("ratio to main element 1")
            << two << pair << 1
            << QList<QList<double>> { pairJumps, { 1.0 / 3, 1 }, { 0.5, 2 }, { 0, 0.5 }, { 0, 0 }, { 0, 0 },
                   { 0, 0 }, pairJumps };
        // Indices -1 and 2 name no row of the pair, and the ratio column then repeats the jumps.
        for (int mainT : { -1, 2 })
            QTest::addRow("no main element (%d): ratios are the jumps", mainT)
                << two << pair << mainT
                << QList<QList<double>> { pairJumps, pairJumps, { 0.5, 2 }, { 0, 0.5 }, { 0, 0 }, { 0, 0 },
                       { 0, 0 }, pairJumps };
        QList<ElemCondInput> mainBelow = pair;
        // A threshold of 5 lies above the second row's jump of 1.5, so that row stores 0 and the
        // first row's ratio falls back to its jump; the raw jumps keep both measured values.
        mainBelow[1].thDMut = 5;
        QTest::newRow("main element's stored jump is 0: ratios are the jumps")
            << two << mainBelow << 1
            << QList<QList<double>> { { 0.5, 0 }, { 0.5, 0 }, { 0.5, 0 }, { 0, 0 }, { 0, 7 }, { 0, -1 },
                   { 0, -2 }, pairJumps };
        // The only step lies below the first data point, so the data is flat and the jump is 0,
        // which still passes the threshold of -1, so de is 0 rather than the background's 7.
        QTest::newRow("jump 0 above a negative threshold")
            << steps({ { E0 - 100, 1 } }, E0 - 50, E0 + 49)
            << QList<ElemCondInput> { { E0 - 0.5, 5, -1, E0 + 1, E0 + 10, false } } << 0
            << QList<QList<double>> { { 0 }, { 0 }, { 1 }, { 1 }, { 0 }, { 0 }, { -2 }, { 0 } };
        QTest::newRow("empty spectrum")
            << Spectrum() << QList<ElemCondInput> { atStep } << 0
            << QList<QList<double>> { { 0 }, { 0 }, { 0 }, { 0 }, { 7 }, { -1 }, { -2 }, { 0 } };
        // With no rows, each of the eight result lists must come back empty.
        QTest::newRow("no element rows") << step << QList<ElemCondInput> {} << 0
                                         << QList<QList<double>> { {}, {}, {}, {}, {}, {}, {}, {} };
    }
    void elements()
    {
        QFETCH(Spectrum, s);
        QFETCH(QList<ElemCondInput>, elems);
        QFETCH(int, mainT);
        QFETCH(QList<QList<double>>, expected);
        ElemsBackground bg;
        // Background values that appear nowhere else, so every place a row falls back to the
        // background is visible in the results.
        bg.bgDMut = 0;
        bg.bgDE = 7;
        bg.bgROI = -1;
        bg.bgNROI = -2;
        XafsSpectrum xs;
        // Only raw points are given; the elements request reads nothing derived.
        xs.points = s.points;
        // An earlier spectrum's results must not survive.
        req->rawJumps = { 42, 42, 42 };
        answerOf([&] { emit req->analyzeSpectrumElems0(xs, elems, &req->rawJumps, mainT, bg); });
        QCOMPARE(req->log, QStringList { "finishedAElems" });
        QCOMPARE(req->elems.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            compareLists(req->elems[i], expected[i]);
    }

    void elementsReadShiftedEnergies()
    {
        XafsSpectrum s;
        const Spectrum step = steps({ { E0, 1 } }, E0 - 50, E0 + 49);
        s.points = step.points;
        s.shiftOn = true;
        // The existing comment's E0 - 10 follows from subtracting the shift of 10 from the stored
        // energies.
        s.shift = 10; // the step now lies at E0 - 10
        answerOf([&] {
            // An element row at E0 - 10.5 only finds the step once the shift is applied, giving a
            // jump of 1 and de 0.
            emit req->analyzeSpectrumElems0(
                s, { { E0 - 10.5, 5, 0.1, 0, 0, false } }, &req->rawJumps, 0, ElemsBackground());
        });
        compareLists(req->elems[0], { 1 });
        compareLists(req->elems[4], { 0 });
    }

    void featureValue_data()
    {
        QTest::addColumn<double>("postC0");
        QTest::addColumn<double>("shift");
        QTest::addColumn<double>("lastX");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("e1");
        QTest::addColumn<double>("e2");
        // Peak 1.5 at E0 + 12 over a pre-edge line at 0.001·E - 9, falls to E0 + 20, flat, rises from E0
        // + 30.
        const double preAtPeak = 0.001 * (E0 + 12) - 9;
        QTest::newRow("feature and rise") << 1.0 << 0.0 << E0 + 60 << 1.5 - preAtPeak << E0 + 12 << E0 + 30;
        // The post line at 2 lies above the peak of 1.5, so no feature is found: height and e1 are
        // 0.
        QTest::newRow("peak below the post line: rise from the first point")
            << 2.0 << 0.0 << E0 + 60 << 0.0 << 0.0 << E0;
        // Lines are read at x - 100, lowering the pre-edge value at the peak by 0.1 to -0.088, so
        // height is 1.588; e1 and e2 stay at the stored energies.
        QTest::newRow("shift on: lines at x - shift, energies stored")
            << 1.0 << 100.0 << E0 + 60 << 1.5 - (preAtPeak - 0.1) << E0 + 12 << E0 + 30;
        // The data stops at E0 + 31, 1 eV into the rise, so e2 is 0.
        QTest::newRow("data ending before the rise completes")
            << 1.0 << 0.0 << E0 + 31 << 1.5 - preAtPeak << E0 + 12 << 0.0;
    }
    void featureValue()
    {
        QFETCH(double, postC0);
        QFETCH(double, shift);
        QFETCH(double, lastX);
        QFETCH(double, height);
        QFETCH(double, e1);
        QFETCH(double, e2);
        XafsSpectrum s;
        for (double x = E0 - 20; x <= lastX; x += 1) {
            const double d = x - E0;
            // Piecewise curve: 0 below E0, a linear climb to 1.5 at E0 + 12, down 0.05 per eV to
            // 1.1 at E0 + 20, flat until E0 + 30, then rising 0.02 per eV.
            const double sm = d < 0 ? 0
                : d <= 12           ? 1.5 * d / 12
                : d <= 20           ? 1.5 - 0.05 * (d - 12)
                : d < 30            ? 1.1
                                    : 1.1 + 0.02 * (d - 30);
            s.append(x, sm);
            // The smoothed values equal the raw ones, so whichever of the two the worker reads
            // gives the same answer.
            s.smoothedY << sm;
        }
        s.shiftOn = shift != 0;
        s.shift = shift;
        s.pre = straightLine(-9, 0.001);
        s.post = straightLine(postC0, 0);
        SuggestElm se;
        se.e0 = E0;
        answerOf([&] { emit req->analyzeSpectrumFV(s, se, 0.01, 5, false); });
        QCOMPARE(req->log, QStringList { "finishedAFV" });
        QVERIFY(std::abs(req->fv.height - height) < 1e-9);
        QCOMPARE(req->fv.e1, e1);
        QCOMPARE(req->fv.e2, e2);
    }

    void featureValueOfFewPoints()
    {
        XafsSpectrum s;
        for (int k = 0; k < 4; ++k) {
            s.append(E0 + k, k);
            s.smoothedY << k;
        }
        SuggestElm se;
        se.e0 = E0;
        answerOf([&] { emit req->analyzeSpectrumFV(s, se, 0.01, 5, true); });
        // The four points rise steadily, with no peak to measure, so height and e1 are 0.
        QCOMPARE(req->fv.height, 0.0);
        QCOMPARE(req->fv.e1, 0.0);
        QCOMPARE(req->fv.e2, E0);
        // Without smoothed values (never analysed) nothing is read beyond them.
        s.smoothedY.clear();
        answerOf([&] { emit req->analyzeSpectrumFV(s, se, 0.01, 5, true); });
        // With smoothedY emptied, e2 drops from E0 to 0.
        QCOMPARE(req->fv.e2, 0.0);
    }

    void edgePosition_data()
    {
        QTest::addColumn<bool>("midPointMode");
        QTest::addColumn<double>("midRatio");
        QTest::addColumn<double>("minStep");
        QTest::addColumn<double>("dEdge");
        // Matches the eCorr of 2 passed when building s; mid-point results are the position less
        // eCorr less se.e0.
        const double eCorr = 2;
        // The step spectrum has its edge at 8999.5 and its 30 % crossing at 8998.5; its stored
        // midx is replaced by 1234 to show when it is reused.
        QTest::newRow("stored ratio reuses midx") << true << 0.5 << 0.0 << 1234 - eCorr - 8984.0;
        QTest::newRow("other ratio recomputes") << true << 0.3 << 0.0 << 8998.5 - eCorr - 8984.0;
        // A ratio one representable step above 0.5 already counts as different, so the position is
        // recomputed to 8999.5, giving 13.5.
        QTest::newRow("last bit differs: recomputes")
            << true << std::nextafter(0.5, 1.0) << 0.0 << 8999.5 - eCorr - 8984.0;
        // The reference's step lies 3 eV below the spectrum's, so the search finds 3, and less
        // eCorr gives 1.
        QTest::newRow("shift against a comparison spectrum") << false << 0.0 << 0.01 << 3 - eCorr;
        // With no usable step size the search is skipped, the shift stays 0, and newDEdge and
        // finished are still emitted with -eCorr.
        QTest::newRow("minimum step 0: no search, still answered") << false << 0.0 << 0.0 << -eCorr;
        QTest::newRow("minimum step NaN") << false << 0.0 << double(std::nan("")) << -eCorr;
    }
    void edgePosition()
    {
        QFETCH(bool, midPointMode);
        QFETCH(double, midRatio);
        QFETCH(double, minStep);
        QFETCH(double, dEdge);
        const Spectrum raw = steps({ { 9000, 1 } }, 8900, 9099);
        XafsSpectrum s(raw, "s", 1, 2, SuggestElm());
        XafsSpectrum ref(steps({ { 8997, 1 } }, 8897, 9096), "ref", 1, 0, SuggestElm());
        // Steps between integer points at 8999 and 9000 put the computed mid point half-way, at
        // 8999.5.
        QVERIFY(std::abs(s.midx - 8999.5) < 1e-9);
        if (midPointMode)
            s.midx = 1234;
        SuggestElm se;
        se.e0 = 8984;
        answerOf(
            [&] { emit req->analyzeSpectrumDEdge0(s, se, midPointMode, midRatio, ref, 10, 1, minStep); });
        QCOMPARE(req->log.size(), 2);
        QVERIFY(req->log[0].startsWith("newDEdge"));
        QCOMPARE(req->log[1], QStringLiteral("finished"));
        QVERIFY2(std::abs(req->dEdge - dEdge) < 1e-6, qPrintable(QString::number(req->dEdge, 'g', 12)));
    }

    // The worker runs the shift search up to the bound seekShift itself keeps to, and answers
    // without a search beyond it: at the bound the 3 eV of this pair are found.
    void edgeShiftSearchBound_data()
    {
        QTest::addColumn<double>("range");
        QTest::addColumn<double>("shift");
        // The range equals the shift bound itself, so one pass still covers the 3 eV offset.
        QTest::newRow("at the bound") << XafsSpectrum::MaxShiftsPerPass << 3.0;
        QTest::newRow("one step beyond") << XafsSpectrum::MaxShiftsPerPass + 1 << 0.0;
    }
    void edgeShiftSearchBound()
    {
        QFETCH(double, range);
        QFETCH(double, shift);
        const XafsSpectrum s(steps({ { 9000, 1 } }, 8900, 9099), "s", 1, 2, SuggestElm());
        const XafsSpectrum ref(steps({ { 8997, 1 } }, 8897, 9096), "ref", 1, 0, SuggestElm());
        // A step of 1 with a minimum of 1: one pass of 2·range + 1 shifts.
        answerOf([&] { emit req->analyzeSpectrumDEdge0(s, SuggestElm(), false, 0.5, ref, range, 1, 1); });
        // Within the bound the shift of 3 is found; one step beyond, the worker answers without a
        // search, the shift stays 0, and the answer is -eCorr.
        QCOMPARE(req->dEdge, shift - s.eCorr);
    }

    void residualAbsorption_data()
    {
        QTest::addColumn<bool>("shiftOn");
        QTest::addColumn<double>("at"); // where the lines are read
        QTest::newRow("shift off") << false << 8000.0;
        // With a shift of 2 the lines are read at 8000 - 2 = 7998.
        QTest::newRow("shift on: read at atEV less the shift") << true << 7998.0;
    }
    void residualAbsorption()
    {
        QFETCH(bool, shiftOn);
        QFETCH(double, at);
        XafsSpectrum s;
        s.shiftOn = shiftOn;
        s.shift = 2;
        s.pre = straightLine(0, 0.001);
        s.post = straightLine(1, 0.002);
        // raFactor 0.5 at 8000 eV.
        answerOf([&] { emit req->analyzeSpectrumRA(s, 0.5, 8000); });
        QCOMPARE(req->log, QStringList { "finished" });
        // The jump is post minus pre at the read energy, e.g. at 8000: 1 + 16 - 8 = 9, so the
        // expected triple is 9, 4.5 and 8 - 4.5 = 3.5.
        const double jump = (1 + 0.002 * at) - 0.001 * at;
        compareLists(req->ra, { jump, 0.5 * jump, 0.001 * at - 0.5 * jump }, 1e-9);
    }

    // A run waits for every answer: a spectrum without points must still get exactly one.
    void everyRequestAnswersAnEmptySpectrum_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("answers");
        QTest::newRow("LCF") << "lcf" << QStringList { "finished" };
        QTest::newRow("MLCF") << "mlcf" << QStringList { "finished" };
        QTest::newRow("edge, mid point") << "edge mid" << QStringList { "newDEdge", "finished" };
        QTest::newRow("edge, shift search") << "edge seek" << QStringList { "newDEdge", "finished" };
        QTest::newRow("elements") << "elems" << QStringList { "finishedAElems" };
        QTest::newRow("residual absorption") << "ra" << QStringList { "finished" };
        QTest::newRow("feature value") << "fv" << QStringList { "finishedAFV" };
    }
    void everyRequestAnswersAnEmptySpectrum()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, answers);
        // The same empty spectrum also serves as the comparison spectrum for the edge shift
        // search.
        const XafsSpectrum empty;
        answerOf([&] {
            if (kind == "lcf" || kind == "mlcf")
                emit req->analyzeSpectrum0(
                    empty, { shapeRef(0), shapeRef(1) }, &req->curve, kind == "mlcf", 0, 1e5, SuggestElm());
            else if (kind.startsWith("edge"))
                emit req->analyzeSpectrumDEdge0(
                    empty, SuggestElm(), kind == "edge mid", 0.3, empty, 10, 1, 0.1);
            else if (kind == "elems")
                emit req->analyzeSpectrumElems0(
                    empty, { ElemCondInput() }, &req->rawJumps, 0, ElemsBackground());
            else if (kind == "ra")
                emit req->analyzeSpectrumRA(empty, 1, 8000);
            else
                emit req->analyzeSpectrumFV(empty, SuggestElm(), 0.01, 1, false);
        });
        QStringList got;
        // Keeps only the first word, so the values logged after newDEdge do not enter the
        // comparison.
        for (const QString& a : std::as_const(req->log))
            got << a.section(' ', 0, 0);
        QCOMPARE(got, answers);
        // Edge, residual-absorption, fraction and residual snapshots must all be finite, even
        // though most kinds do not write all of them.
        QVERIFY(std::isfinite(req->dEdge) && allFinite(req->ra) && allFinite(req->lcfFrac)
            && std::isfinite(req->z));
        for (const QList<double>& l : std::as_const(req->elems))
            QVERIFY(allFinite(l));
    }

    void contAccessChangesNoResult()
    {
        // The flag is queued ahead of the fit, so the worker handles it first.
        emit req->setContAccess(true);
        lcf(mixture(1.0), { shapeRef(0), shapeRef(1) });
        compareLists(req->lcfFrac, { 0.3, 0.7 });
        // Waits for the worker to go idle before reading its member from this thread.
        QMetaObject::invokeMethod(
            proc, [] {}, Qt::BlockingQueuedConnection);
        QVERIFY(proc->contAccess);
    }

    void setLcfOldWritesDebugLine()
    {
        // Called directly on a local object with no thread, so the debug line is written
        // synchronously.
        AnalyzeProc local;
        // The debug lines appear at all only because initTestCase enabled application debug
        // output; the message must match exactly.
        QTest::ignoreMessage(QtDebugMsg, "lcf old flg true");
        local.setLcfOld(true);
        QVERIFY(local.lcfOld);
        QTest::ignoreMessage(QtDebugMsg, "lcf old flg false");
        local.setLcfOld(false);
    }
};

// Runs the tests under a QCoreApplication, enough for queued connections and event loops without a
// GUI.
QTEST_GUILESS_MAIN(TestAnalyzeProc)
#include "tst_analyzeproc.moc"
