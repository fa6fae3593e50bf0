/*
 * Widget tests for XafsView, the XAFS plot window. They cover the default form, painting of
 * awkward spectra, fitting and keeping the energy range, curve breaks and energy correction,
 * markers and pens, mouse readouts, panning, wheel zoom, paint pacing, and saving or sending data.
 * Tests build spectra with the helpers below, hand them to a view, show it and grab the picture of
 * the plot widget. plotMapping rebuilds the screen mapping for a 0..1 y range, so a test can turn
 * energies and values into pixels and check the colours there. initTestCase runs first: it sets up
 * the colour tables and points DataRoot at a temporary directory.
 */
#include "xafsview.h"

#include "chcoord.h"
#include "colortables.h"
#include "dispa.h"
#include "globals.h"
#include "viewevents.h"

#include "../debuglog.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>

// Used for points, markers and normalised values that must be skipped without breaking the paint
// or the range.
static const double Inf = std::numeric_limits<double>::infinity();

namespace
{

// mu 0 below `edge` and 1 from it on, one point per eV.
XafsSpectrum stepSpectrum(double from, double to, double edge)
{
    XafsSpectrum s;
    // Both ends are included, so stepSpectrum(8900, 9100, 9000) holds 201 points: 0 up to 8999 and
    // 1 from 9000 on.
    for (double e = from; e <= to; e += 1)
        s.append(e, e < edge ? 0.0 : 1.0);
    return s;
}

// A scan with a gap wider than 50 eV (8950 to 9100) and a rise between 9124 and 9125.
void gappedScan(Spectrum& s)
{
    // Steps of 1 eV keep the points on each side joined; the jump from 8950 to 9100 is 150 eV and
    // splits the curve.
    s.append(8900, 0);
    for (int e = 8901; e <= 8950; ++e)
        s.append(e, 0.25);
    // Values are 0.5 up to 9124 and 0.75 from 9125, so the vertical rise from 0.5 to 0.75 is drawn
    // only between those energies.
    for (int e = 9100; e <= 9149; ++e)
        s.append(e, e < 9125 ? 0.5 : 0.75);
    s.append(9150, 1);
}

// Hands the view a fixed list of element marks through the ElementMarks interface; each test sets
// the list directly.
class FixedMarks final : public ElementMarks
{
public:
    QList<ElementMark> marks;
    QList<ElementMark> elementMarks() const override { return marks; }
};

// The plot's mapping for a y range, as the view sets it up at paint time.
void plotMapping(ChCoord& c, XafsView& view, double y0, double y1)
{
    // y0 is the bottom row and y1 the top, so larger values are drawn higher and
    // realToScreenY(yTo) lies above realToScreenY(yFrom).
    c.setScreenRect(0, view.Xafs->height(), view.Xafs->width(), 0);
    // Margins are applied before the real range, so the range maps into the same plot area the
    // view uses.
    c.applyMargins();
    c.setRealRange(view.viewXFrom(), y0, view.viewXTo(), y1);
}

// Scans one pixel column from row yFrom to row yTo inclusive; yFrom must be the upper row, as the
// has lambda passes it.
bool columnHas(const QImage& img, int x, int yFrom, int yTo, QRgb colour)
{
    for (int y = yFrom; y <= yTo; ++y) {
        if (img.pixel(x, y) == colour)
            return true;
    }
    return false;
}

} // namespace

class TestXafsView final : public QObject
{
    Q_OBJECT

private:
    // Lives for the whole run because DataRoot points into it.
    QTemporaryDir dataRoot;

private slots:
    void initTestCase()
    {
        TestLog::enableApplicationDebug(); // some checks read debug lines
        // The colour tables are filled before any view is built, since painting and lineColor read
        // them.
        initColorTables();
        QVERIFY(dataRoot.isValid());
        DataRoot = dataRoot.path();
    }

    void form()
    {
        XafsView view;
        QCOMPARE(view.objectName(), QStringLiteral("XafsView"));
        QCOMPARE(view.windowTitle(), QStringLiteral("XAFS"));
        // Default geometry and check states; with no spectrum the full x range is 0 to 1.
        QCOMPARE(view.size(), QSize(626, 452));
        QVERIFY(view.toStars_->isHidden());
        QVERIFY(view.Normalized->isChecked());
        QVERIFY(view.ECorrect->isChecked());
        QVERIFY(!view.ShowRaw->isChecked());
        QVERIFY(!view.ShowFFT->isChecked());
        QVERIFY(view.XVal->isReadOnly() && view.YVal->isReadOnly());
        QCOMPARE(view.ResetXScale->text(), QStringLiteral("S.R."));
        QCOMPARE(view.toStars_->text(), QStringLiteral("To Network"));
        QVERIFY(!view.Xafs->zoomAllowed && !view.Xafs->panAllowed);
        for (const char* name : { "Xafs", "frame", "ExtMsg", "toStars_", "Position", "XVal", "YVal",
                 "Normalized", "ECorrect", "ShowRaw", "ShowFFT", "Save", "ResetXScale" })
            QVERIFY2(view.findChild<QWidget*>(name), name);
        QCOMPARE(view.fullXFrom(), 0.0);
        QCOMPARE(view.fullXTo(), 1.0);
    }

    // Painting never fails, whatever the spectra hold and whichever view is shown.
    void paintSmoke_data()
    {
        QTest::addColumn<int>("mainKind"); // 0 empty, 1 one point, 2 flat, 3 infinite normalised, 4 step
        QTest::addColumn<int>("rawPoints");
        QTest::addColumn<bool>("normalized");
        QTest::addColumn<bool>("raw");
        QTest::addColumn<bool>("fft");
        // Each kind is painted in the mu view and in the normalised view; the raw and FFT rows use
        // the step spectrum and vary the raw point count from 0 to 45.
        const char* kinds[] = { "empty", "one point", "flat", "infinite normalised", "step" };
        for (int kind = 0; kind < 5; ++kind) {
            for (bool normalized : { true, false })
                QTest::addRow("%s, %s", kinds[kind], normalized ? "normalized" : "mu")
                    << kind << 0 << normalized << false << false;
        }
        for (int n : { 0, 1, 9, 29, 30, 45 }) {
            QTest::addRow("raw %d points", n) << 4 << n << true << true << false;
            QTest::addRow("FFT %d points", n) << 4 << n << true << true << true;
        }
        QTest::newRow("FFT of an empty main spectrum") << 0 << 30 << true << true << true;
    }
    void paintSmoke()
    {
        QFETCH(int, mainKind);
        QFETCH(int, rawPoints);
        QFETCH(bool, normalized);
        QFETCH(bool, raw);
        QFETCH(bool, fft);

        XafsSpectrum s;
        if (mainKind == 1)
            s.append(9000, 1.5);
        if (mainKind == 2) {
            for (int k = 0; k < 20; ++k)
                s.append(9000 + k, 2);
        }
        if (mainKind == 3) {
            s = stepSpectrum(8900, 9100, 9000);
            // Two of every three normalised values are infinite, one +Inf and one -Inf, with 0.5
            // in between.
            for (int k = 0; k < s.points.size(); ++k)
                s.dblNormPreBase.append(s.points[k].x(), k % 3 == 0 ? Inf : (k % 3 == 1 ? -Inf : 0.5));
        }
        if (mainKind == 4)
            s = stepSpectrum(8900, 9100, 9000);
        Spectrum rawSpectrum;
        for (int k = 0; k < rawPoints; ++k)
            rawSpectrum.append(8900 + k, 1000 + 100 * std::sin(k * 0.7));

        XafsView view;
        XafsSpectrum other = stepSpectrum(8950, 9050, 9010);
        view.addOtherSpectrum(&other);
        FixedMarks marks;
        // The mark at Inf checks that a non-finite mark energy does not break painting.
        marks.marks = { { 8980, QStringLiteral("Cu") }, { Inf, QStringLiteral("X") } };
        view.elemRows = &marks;
        // imageEnergy adds the green marker at 9000.
        view.imageEnergy = 9000;
        view.setNormalize(normalized);
        view.ShowRaw->setChecked(raw);
        view.ShowFFT->setChecked(fft);
        view.setXafsSpectrum(s);
        view.setRawSpectrum(rawSpectrum);
        view.show();
        const QImage img = view.Xafs->grab().toImage();
        QVERIFY(!img.isNull());

        // Whatever the data, the view range stays finite and strictly increasing.
        QVERIFY(std::isfinite(view.viewXFrom()) && std::isfinite(view.viewXTo()));
        QVERIFY(view.viewXFrom() < view.viewXTo());
        // The frame is drawn in every view.
        ChCoord c;
        plotMapping(c, view, 0, 1);
        // The frame grey is expected on the right edge of the plot area, three quarters of the way
        // from y0 to y1.
        QCOMPARE(
            img.pixel(int(c.plotArea.x1), int(c.plotArea.y0 + 3 * c.plotArea.y1) / 4), qRgb(192, 192, 192));
        // An empty main spectrum leaves the status line at its default text.
        if (mainKind == 0)
            QCOMPARE(view.ExtMsg->text(), QStringLiteral("dMut =  0.000e+00, Edge 0 [eV] :  "));
    }

    void fitXRange_data()
    {
        QTest::addColumn<QList<QPointF>>("points");
        QTest::addColumn<double>("shift");
        QTest::addColumn<bool>("autoRange");
        QTest::addColumn<double>("x0");
        QTest::addColumn<double>("x1");
        const QList<QPointF> pts { { 8900, 0 }, { 9000, 1 }, { 9100, 1 } };
        QTest::newRow("spectrum's energies") << pts << 0.0 << true << 8900.0 << 9100.0;
        // A shift of 2 with shiftOn set moves the fitted range down by 2: 8900 - 2 = 8898.
        QTest::newRow("less the shift") << pts << 2.0 << true << 8898.0 << 9098.0;
        QTest::newRow("not automatic: kept") << pts << 0.0 << false << 100.0 << 200.0;
        QTest::newRow("empty spectrum: kept") << QList<QPointF> {} << 0.0 << true << 100.0 << 200.0;
        // A single energy is widened as plotRange widens a flat range, to 9000 ± 9.
        QTest::newRow("one point: opened around it")
            << QList<QPointF> { { 9000, 1 } } << 0.0 << true << 8991.0 << 9009.0;
        QTest::newRow("infinite energy left out")
            << QList<QPointF> { { 8900, 0 }, { Inf, 1 }, { 9100, 1 } } << 0.0 << true << 8900.0 << 9100.0;
    }
    void fitXRange()
    {
        QFETCH(QList<QPointF>, points);
        QFETCH(double, shift);
        QFETCH(bool, autoRange);
        QFETCH(double, x0);
        QFETCH(double, x1);
        XafsView view;
        XafsSpectrum first;
        // The first spectrum, 100..200, sets the range that rows without a fit must keep.
        first.append(100, 0);
        first.append(200, 1);
        view.setXafsSpectrum(first);

        XafsSpectrum s;
        for (const QPointF& p : points)
            s.append(p.x(), p.y());
        s.shiftOn = shift != 0;
        s.shift = shift;
        s.midx = 9001;
        view.autoXRange = autoRange;
        // setXafsSpectrum returns the midx of the spectrum, here 9001, whether or not the range is
        // refitted; the full range follows the view range in every row.
        QCOMPARE(view.setXafsSpectrum(s), 9001.0);
        QCOMPARE(view.viewXFrom(), x0);
        QCOMPARE(view.viewXTo(), x1);
        QCOMPARE(view.fullXFrom(), x0);
        QCOMPARE(view.fullXTo(), x1);
    }

    // Both curve views are broken at the gap; only the main curve moves with the correction.
    void curvePieces_data()
    {
        QTest::addColumn<bool>("normalized");
        QTest::newRow("mu view") << false;
        QTest::newRow("normalized view") << true;
    }
    void curvePieces()
    {
        QFETCH(bool, normalized);
        XafsSpectrum s;
        gappedScan(s);
        // The same scan in the normalised values makes both views show the same shape on a 0..1
        // scale.
        gappedScan(s.dblNormPreBase);
        s.eCorr = 20;
        XafsView view;
        view.setNormalize(normalized);
        // With the correction off, curves sit at their recorded energies.
        view.setEnergyCorrection(false);
        view.setXafsSpectrum(s);
        view.show();
        QImage img = view.Xafs->grab().toImage();
        ChCoord c;
        plotMapping(c, view, 0, 1);
        const QRgb black = qRgb(0, 0, 0);
        const auto has = [&](double energy, double yFrom, double yTo) {
            return columnHas(img, int(c.realToScreenX(energy)), int(c.realToScreenY(yTo)),
                int(c.realToScreenY(yFrom)), black);
        };
        // The 0.25 plateau before the gap is drawn at 8925.
        QVERIFY(has(8925, 0.2, 0.3));
        // Nothing is drawn at 9025 inside the gap, so the curve is split there.
        QVERIFY(!has(9025, 0.05, 0.95));
        // The rise between 9124 and 9125 shows at 9124.5, but not at 9104.5, where the curve is
        // flat at 0.5.
        QVERIFY(has(9124.5, 0.55, 0.7));
        QVERIFY(!has(9104.5, 0.55, 0.7));

        // With the correction on, eCorr = 20 moves the main curve down 20 eV, so the rise shows at
        // 9104.5; c is reused, so these checks rely on the view range staying as it was.
        view.setEnergyCorrection(true);
        img = view.Xafs->grab().toImage();
        QVERIFY(has(9104.5, 0.55, 0.7));
        QVERIFY(!has(9124.5, 0.55, 0.7));
    }

    void markers()
    {
        XafsView view;
        view.setXafsSpectrum(stepSpectrum(8900, 9100, 9000));
        FixedMarks marks;
        marks.marks = { { 8950, QStringLiteral("Fe") } };
        view.elemRows = &marks;
        view.imageEnergy = 9050;
        view.show();
        const QImage img = view.Xafs->grab().toImage();
        ChCoord c;
        plotMapping(c, view, 0, 1);
        // A row just below the 0.75 level in each marker's column; the step curve is at 0 at 8950
        // and at 1 at 9050, so it does not pass through that row in either column.
        const int y = int(c.realToScreenY(0.75)) + 3;
        // imageEnergy is drawn in green and the element mark in red.
        QCOMPARE(img.pixel(int(c.realToScreenX(9050)), y), qRgb(0, 224, 0));
        QCOMPARE(img.pixel(int(c.realToScreenX(8950)), y), qRgb(255, 0, 0));
    }

    // A given pen, else the palette colour of the index (period 9).
    void otherPens()
    {
        XafsView view;
        // Eleven others, of which only index 0 and index 10 hold data; the rest stay empty.
        QList<XafsSpectrum> others(11);
        others[0] = stepSpectrum(8900, 9100, 8950);
        others[10] = stepSpectrum(8900, 9100, 9050);
        for (XafsSpectrum& s : others)
            view.addOtherSpectrum(&s);
        // One pen is given, so index 0 uses it and index 10 falls back to the palette; with period
        // 9, index 10 takes lineColor(1).
        view.pens = { QPen(QColor(255, 0, 255), 1) };
        view.setNormalize(false);
        view.setXafsSpectrum(stepSpectrum(8900, 9100, 9000));
        view.show();
        const QImage img = view.Xafs->grab().toImage();
        ChCoord c;
        plotMapping(c, view, 0, 1);
        // Columns half an eV before each edge, 8950 and 9050, cross the rise of that other
        // spectrum between 0.1 and 0.9; the main curve rises at 9000, away from both.
        const int top = int(c.realToScreenY(0.9)), bottom = int(c.realToScreenY(0.1));
        QVERIFY(columnHas(img, int(c.realToScreenX(8949.5)), top, bottom, qRgb(255, 0, 255)));
        QVERIFY(columnHas(img, int(c.realToScreenX(9049.5)), top, bottom, lineColor(1).rgb()));
    }

    void readouts_data()
    {
        QTest::addColumn<double>("energy");
        QTest::addColumn<int>("index");
        QTest::newRow("left end") << 8900.2 << 0;
        QTest::newRow("inside") << 8950.0 << 50;
        QTest::newRow("right end") << 9099.9 << 199;
    }
    void readouts()
    {
        QFETCH(double, energy);
        QFETCH(int, index);
        XafsView view;
        // 8900 to 9099 gives 200 points, indices 0 to 199.
        view.setXafsSpectrum(stepSpectrum(8900, 9099, 9000));
        view.show();
        ChCoord c;
        plotMapping(c, view, 0, 1);
        // A pointer position maps to the nearest point: 8900.2 gives 0, 8950 gives 50 and 9099.9
        // gives 199.
        const QPoint pos(int(c.realToScreenX(energy)), int(c.realToScreenY(0.5)));
        sendMouse(view.Xafs, QEvent::MouseMove, pos, Qt::NoButton);
        QCOMPARE(view.Position->text(), QString::number(index));
        // After a move XVal shows the energy under the pointer with one decimal, and the move
        // alone leaves the range unchanged.
        QCOMPARE(view.XVal->text(), QStringLiteral("%1").arg(c.screenToRealX(pos.x()), 0, 'f', 1));
        QCOMPARE(view.viewXFrom(), 8900.0);
    }

    void readoutsWithoutSpectrum()
    {
        XafsView view;
        view.show();
        // With no spectrum, moves and wheel notches leave the readouts at 0 and the range at 0..1.
        sendMouse(view.Xafs, QEvent::MouseMove, QPoint(200, 100), Qt::NoButton);
        sendWheel(view.Xafs, QPoint(200, 100), 120);
        QCOMPARE(view.XVal->text(), QStringLiteral("0"));
        QCOMPARE(view.Position->text(), QStringLiteral("0"));
        QCOMPARE(view.viewXFrom(), 0.0);
        QCOMPARE(view.viewXTo(), 1.0);
    }

    void pan_data()
    {
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("fft");
        QTest::addColumn<bool>("pans");
        QTest::newRow("left drag pans") << Qt::KeyboardModifiers() << false << true;
        QTest::newRow("shift drag does not") << Qt::KeyboardModifiers(Qt::ShiftModifier) << false << false;
        QTest::newRow("ctrl drag does not") << Qt::KeyboardModifiers(Qt::ControlModifier) << false << false;
        QTest::newRow("not in the FFT view") << Qt::KeyboardModifiers() << true << false;
    }
    void pan()
    {
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, fft);
        QFETCH(bool, pans);
        XafsView view;
        view.setXafsSpectrum(stepSpectrum(8900, 9100, 9000));
        view.ShowRaw->setChecked(fft);
        view.ShowFFT->setChecked(fft);
        view.show();
        ChCoord c;
        plotMapping(c, view, 0, 1);
        // Dragging 40 pixels right moves the range by d = real(from) - real(to), which is negative
        // here, so the curve follows the pointer.
        const QPoint from(int(c.realToScreenX(9000)), 100), to(from.x() + 40, 100);
        const double d = pans ? c.screenToRealX(from.x()) - c.screenToRealX(to.x()) : 0;
        // The move before the press records the pointer; the move after the press carries no held
        // buttons, since sendMouse gives a move none, so panning follows the press alone.
        sendMouse(view.Xafs, QEvent::MouseMove, from, Qt::NoButton, modifiers);
        sendMouse(view.Xafs, QEvent::MouseButtonPress, from, Qt::LeftButton, modifiers);
        sendMouse(view.Xafs, QEvent::MouseMove, to, Qt::NoButton, modifiers);
        QCOMPARE(view.viewXFrom(), 8900 + d);
        QCOMPARE(view.viewXTo(), 9100 + d);

        // S.R. restores the fitted range after a pan.
        view.ResetXScale->click();
        QCOMPARE(view.viewXFrom(), 8900.0);
        QCOMPARE(view.viewXTo(), 9100.0);
    }

    // Spectra set in quick succession are painted at most once per refresh interval, and the
    // newest is painted once the interval has passed; the range fitted to each spectrum tells
    // which one a paint shows.
    void newSpectraWaitForTheRefreshInterval()
    {
        XafsView view;
        view.resize(300, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QList<double> painted;
        QElapsedTimer sincePaint;
        // Each paint records viewXFrom, which with autoXRange on is the first energy of the
        // spectrum shown, and restarts sincePaint.
        PaintWatch watch(view.Xafs, [&] {
            painted.append(view.viewXFrom());
            sincePaint.start();
        });
        view.setXafsSpectrum(stepSpectrum(7000, 7100, 7050));
        // Returns as soon as the paint is done, so that the next spectra follow it closely.
        QVERIFY(QTest::qWaitFor([&] { return !painted.isEmpty(); }));
        QCOMPARE(painted.constLast(), 7000.0);
        // A copy of the timer started at the first paint, so later elapsed() calls measure from
        // that paint.
        const QElapsedTimer sinceFirst = sincePaint;
        painted.clear();
        view.setXafsSpectrum(stepSpectrum(8000, 8100, 8050));
        // A raw spectrum set inside the interval must not force a paint either.
        view.setRawSpectrum(stepSpectrum(8000, 8100, 8050));
        QCoreApplication::processEvents();
        // A machine too busy to get here within the interval paints the second one, rightly.
        const bool withinInterval = sinceFirst.elapsed() < RefreshPacer::MinIntervalMs;
        if (withinInterval)
            QVERIFY(painted.isEmpty());
        view.setXafsSpectrum(stepSpectrum(9000, 9100, 9050));
        // The 8000 spectrum is skipped: the next paint shows 9000, and inside the interval it is
        // the only paint.
        QTRY_COMPARE(painted.constLast(), 9000.0);
        if (withinInterval)
            QCOMPARE(painted.size(), 1);

        // Long after the last paint a new spectrum is painted at the next pass of the event loop.
        QTest::qWait(2 * RefreshPacer::MinIntervalMs);
        // After twice the interval has passed, one pass of the event loop is expected to paint the
        // new spectrum.
        view.setXafsSpectrum(stepSpectrum(7000, 7100, 7050));
        QCoreApplication::processEvents();
        QCOMPARE(painted.constLast(), 7000.0);
    }

    void wheel_data()
    {
        QTest::addColumn<int>("delta");
        QTest::addColumn<double>("factor");
        // A forward notch scales the width by 1/1.1 and a backward one by 1.1, both about the
        // pointer energy a.
        QTest::newRow("forward narrows") << 120 << 1 / 1.1;
        QTest::newRow("backward widens") << -120 << 1.1;
    }
    void wheel()
    {
        QFETCH(int, delta);
        QFETCH(double, factor);
        XafsView view;
        view.setXafsSpectrum(stepSpectrum(8900, 9100, 9000));
        view.show();
        QSignalSpy updated(&view, &XafsView::updated);
        ChCoord c;
        plotMapping(c, view, 0, 1);
        const QPoint at(int(c.realToScreenX(8950)), 100);
        const double a = c.screenToRealX(at.x());
        // The wheel zooms about the last recorded pointer position.
        sendMouse(view.Xafs, QEvent::MouseMove, at, Qt::NoButton);
        sendWheel(view.Xafs, at, delta);
        // Each end moves toward or away from a: with a near 8950, a forward notch gives about
        // 8904.5 to 9086.4.
        QCOMPARE(view.viewXFrom(), (8900 - a) * factor + a);
        QCOMPARE(view.viewXTo(), (9100 - a) * factor + a);
        // One notch emits updated exactly once.
        QCOMPARE(updated.count(), 1);
        ChCoord after;
        plotMapping(after, view, 0, 1);
        QCOMPARE(after.screenToRealX(at.x()), a); // the energy under the pointer stays
        // After a wheel notch XVal shows a with six significant digits, unlike the one-decimal
        // form a move gives.
        QCOMPARE(view.XVal->text(), QString::number(a, 'g', 6));

        // "S.R." goes back to the fitted range; while autoXRange is off a new spectrum keeps
        // the range chosen and the fitted range of the earlier one.
        view.autoXRange = false;
        // The new 7000..7100 spectrum keeps the zoomed range, and S.R. then returns to the
        // 8900..9100 fitted to the earlier one.
        view.setXafsSpectrum(stepSpectrum(7000, 7100, 7050));
        QCOMPARE(view.viewXFrom(), (8900 - a) * factor + a);
        view.ResetXScale->click();
        QCOMPARE(view.viewXFrom(), 8900.0);
        QCOMPARE(view.viewXTo(), 9100.0);
    }

    void saveData_data()
    {
        QTest::addColumn<int>("others");
        QTest::newRow("no other spectra") << 0;
        QTest::newRow("three other spectra") << 3;
    }
    void saveData()
    {
        QFETCH(int, others);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        XafsView view;
        XafsSpectrum s = stepSpectrum(8998, 9002, 9000);
        s.eCorr = 2;
        view.setXafsSpectrum(s);
        // Copies of an 8998..9000 step; the view holds pointers to them, so the list must live
        // until the test ends.
        QList<XafsSpectrum> otherList(others, stepSpectrum(8998, 9000, 8999));
        for (XafsSpectrum& o : otherList)
            view.addOtherSpectrum(&o);
        // currentPosition sets the box 120, 45, 2x3 that goes into every file name.
        view.currentPosition(120, 45, 2, 3);
        QSignalSpy saved(&view, &XafsView::savedXafsData);
        QSignalSpy screen(&view, &XafsView::saveScreenAs);
        view.saveData(dir.filePath("a.dat"));

        const QString base = dir.filePath("a-120-45-2x3");
        // savedXafsData reports the -T file and saveScreenAs the base name; -std and one -otherN
        // per other spectrum are written, and no more.
        QCOMPARE(saved.count(), 1);
        QCOMPARE(saved[0][0].toString(), base + "-T.dat");
        QCOMPARE(screen.count(), 1);
        QCOMPARE(screen[0][0].toString(), base + ".dat");
        QVERIFY(QFile::exists(base + "-std.dat"));
        for (int i = 0; i < others; ++i)
            QVERIFY(QFile::exists(base + QStringLiteral("-other%1.dat").arg(i)));
        QVERIFY(!QFile::exists(base + QStringLiteral("-other%1.dat").arg(others)));

        // The main file is written with the energy correction, the others without.
        QFile main(base + "-T.dat");
        QVERIFY(main.open(QIODevice::ReadOnly | QIODevice::Text));
        const QList<QByteArray> lines = main.readAll().split('\n');
        QVERIFY(lines.size() > 7);
        // The eighth line carries the first point: 8998 less eCorr 2 gives 8996.
        QCOMPARE(lines[7].split('\t').value(0), QByteArray("8996"));
    }

    void saveDataUnwritable()
    {
        QTemporaryDir dir;
        XafsView view;
        view.setXafsSpectrum(stepSpectrum(8998, 9002, 9000));
        QSignalSpy saved(&view, &XafsView::savedXafsData);
        QSignalSpy screen(&view, &XafsView::saveScreenAs);
        // The missing subdirectory makes both writes fail; the expected warning and debug messages
        // are declared so they do not fail the test, and no signal may be sent.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Can.t open .*-T\\.dat"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Can.t open .*-std\\.dat"));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("xafs view : save data"));
        view.saveData(dir.filePath("missing/a.dat"));
        QCOMPARE(saved.count(), 0);
        QCOMPARE(screen.count(), 0);
    }

    void toStars()
    {
        XafsView view;
        XafsSpectrum s = stepSpectrum(8998, 9002, 9000);
        s.eCorr = 2;
        view.setXafsSpectrum(s);
        QSignalSpy sent(&view, &XafsView::sendXafsDataToStars);
        view.toStars();
        QCOMPARE(sent.count(), 1);
        const QList<QByteArray> lines = sent[0][0].toByteArray().split('\n');
        QCOMPARE(lines.value(0), QByteArray("###Plomvexard::XafsSpectrum"));
        // The network payload starts with the type header and, unlike the -T file, carries 8998
        // without the eCorr of 2.
        QCOMPARE(lines.value(7).split('\t').value(0), QByteArray("8998")); // no energy correction
    }
};

// QTEST_MAIN creates the QApplication that the widgets need.
QTEST_MAIN(TestXafsView)
#include "tst_xafsview.moc"
