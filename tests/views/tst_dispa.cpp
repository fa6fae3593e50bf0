/*
 * Qt Test suite for the DispA view widget and for MouseC::code. Synthetic mouse and wheel events
 * go straight to a view through QApplication::sendEvent. The tests then check the mouse record,
 * the signals caught by QSignalSpy, the wheel steps and zoom factor, the order of the two drawing
 * signals and the coordinate mapper. Most tests use a hidden, resized widget and need no event
 * loop. The Alt-move test shows the widget and waits for real paints, so its spy on drawImage1
 * counts repaints. Each slot with a _data partner runs once per row of that table.
 */
#include "dispa.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <limits>

namespace
{

// Builds a mouse event at a widget-local position and delivers it synchronously, so the widget's
// handler has already run when the call returns; the global position comes from mapToGlobal, so
// both coordinates agree.
void sendMouse(QWidget* w, QEvent::Type type, QPointF pos, Qt::MouseButton button,
    Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // A release carries no held buttons, because Qt reports the released button only in button();
    // every other type holds the given button, so a right press has buttons equal to RightButton.
    const Qt::MouseButtons buttons
        = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, pos, w->mapToGlobal(pos), button, buttons, modifiers);
    QApplication::sendEvent(w, &e);
}

// Sends a vertical wheel turn of dy eighths of a degree at (10, 10), where 120 is one standard
// notch; the pixel delta is empty, so a dy of 0 is a turn with no vertical part.
void sendWheel(QWidget* w, int dy)
{
    const QPointF pos(10, 10);
    QWheelEvent e(pos, w->mapToGlobal(pos), QPoint(), QPoint(0, dy), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

} // namespace

class TestDispA final : public QObject
{
    Q_OBJECT

private slots:
    void mouseCode_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("code");
        // Left presses give codes 0 to 7 and right presses give 8 to 15, indexed by the position
        // of the Shift/Control/Alt combination in mods; for example, right with Shift|Alt is index
        // 5, so code 13.
        const int S = Qt::ShiftModifier, C = Qt::ControlModifier, A = Qt::AltModifier;
        const int L = Qt::LeftButton, R = Qt::RightButton;
        const int mods[8] = { 0, S, C, A, S | C, S | A, C | A, S | C | A };
        for (int i = 0; i < 8; ++i) {
            QTest::addRow("left %d", i) << L << mods[i] << i;
            QTest::addRow("right %d", i) << R << mods[i] << 8 + i;
        }
        // Middle and no button give 16 whatever the modifiers; Meta alone counts as no modifier
        // and Keypad is disregarded, so right with Meta gives 8 and left with Ctrl and Keypad
        // gives 2.
        QTest::newRow("middle") << int(Qt::MiddleButton) << 0 << 16;
        QTest::newRow("middle with Shift") << int(Qt::MiddleButton) << S << 16;
        QTest::newRow("no button") << int(Qt::NoButton) << C << 16;
        QTest::newRow("right with Meta only") << R << int(Qt::MetaModifier) << 8;
        QTest::newRow("left, Ctrl and keypad") << L << (C | int(Qt::KeypadModifier)) << 2;
    }
    void mouseCode()
    {
        QFETCH(int, button);
        QFETCH(int, modifiers);
        QTEST(MouseC::code(Qt::MouseButton(button), Qt::KeyboardModifiers(modifiers)), "code");
    }

    // Follows one right-button gesture: fractional positions are truncated toward zero (12.7
    // becomes 12, -0.5 becomes 0), each event moves curPos into prevPos, and the press fields
    // survive a move that carries no button.
    void recordsPressMoveRelease()
    {
        DispA v;
        v.resize(100, 100);
        QSignalSpy pressed(&v, &DispA::mousePressed0);
        QSignalSpy moved(&v, &DispA::mouseMoved0);
        QSignalSpy released(&v, &DispA::mouseReleased0);

        sendMouse(&v, QEvent::MouseButtonPress, { 12.7, 30.2 }, Qt::RightButton, Qt::ShiftModifier);
        QCOMPARE(pressed.count(), 1);
        QVERIFY(v.mouse.pressed);
        QCOMPARE(v.mouse.pressPos, QPoint(12, 30));
        QCOMPARE(v.mouse.curPos, QPoint(12, 30));
        QCOMPARE(v.mouse.pressButton, Qt::RightButton);
        QCOMPARE(v.mouse.pressModifiers, Qt::KeyboardModifiers(Qt::ShiftModifier));
        // A right press with Shift is row "right 1" of the table above, code 8 + 1.
        QCOMPARE(MouseC::code(v.mouse.pressButton, v.mouse.pressModifiers), 9);

        sendMouse(&v, QEvent::MouseMove, { -0.5, 40 }, Qt::NoButton);
        QCOMPARE(moved.count(), 1);
        QCOMPARE(v.mouse.prevPos, QPoint(12, 30));
        QCOMPARE(v.mouse.curPos, QPoint(0, 40));
        QCOMPARE(v.mouse.curButton, Qt::NoButton);
        QCOMPARE(v.mouse.pressButton, Qt::RightButton);

        sendMouse(&v, QEvent::MouseButtonRelease, { 50, 60 }, Qt::RightButton);
        QCOMPARE(released.count(), 1);
        QVERIFY(!v.mouse.pressed);
        QCOMPARE(v.mouse.releasePos, QPoint(50, 60));
        QCOMPARE(v.mouse.prevPos, QPoint(0, 40));
        QCOMPARE(v.mouse.releaseButton, Qt::RightButton);
        // The release records its own modifiers, here none, not those of the press.
        QCOMPARE(v.mouse.releaseModifiers, Qt::KeyboardModifiers());
    }

    // The second click of a double click is only a double click: no press, pressed unchanged.
    void doubleClickIsNotAPress()
    {
        DispA v;
        v.resize(100, 100);
        QSignalSpy pressed(&v, &DispA::mousePressed0);
        QSignalSpy dbl(&v, &DispA::mouseDoubleClicked0);
        sendMouse(&v, QEvent::MouseButtonPress, { 5, 5 }, Qt::LeftButton);
        sendMouse(&v, QEvent::MouseButtonRelease, { 5, 5 }, Qt::LeftButton);
        sendMouse(&v, QEvent::MouseButtonDblClick, { 7, 8 }, Qt::LeftButton, Qt::ControlModifier);
        QCOMPARE(pressed.count(), 1);
        QCOMPARE(dbl.count(), 1);
        QVERIFY(!v.mouse.pressed);
        QCOMPARE(v.mouse.dblPos, QPoint(7, 8));
        // curPos stays at the earlier press point (5, 5) while dblPos takes (7, 8), yet
        // curModifiers does take the double click's Ctrl.
        QCOMPARE(v.mouse.curPos, QPoint(5, 5));
        QCOMPARE(v.mouse.dblButton, Qt::LeftButton);
        QCOMPARE(v.mouse.curModifiers, Qt::KeyboardModifiers(Qt::ControlModifier));
    }

    // Moves with Alt held change nothing: no record, no signal, no repaint.
    void altMoveIsIgnored()
    {
        DispA v;
        v.resize(120, 80);
        // Shown and exposed because the spy needs real paint events; a hidden widget would get
        // none to count.
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        QSignalSpy painted(&v, &DispA::drawImage1);
        QSignalSpy moved(&v, &DispA::mouseMoved0);
        QTest::qWait(20); // the first paint after showing
        painted.clear();
        sendMouse(&v, QEvent::MouseMove, { 10, 10 }, Qt::NoButton);
        // A plain move does cause a repaint, which QTRY_VERIFY waits for by spinning the event
        // loop; this shows that the zero count later on is meaningful.
        QTRY_VERIFY(painted.count() > 0);
        QCOMPARE(moved.count(), 1);

        QTest::qWait(20);
        painted.clear();
        // Both Alt moves, with and without a button and Shift, must leave curPos, curModifiers and
        // the move count as they were after the first move.
        sendMouse(&v, QEvent::MouseMove, { 40, 50 }, Qt::NoButton, Qt::AltModifier);
        sendMouse(&v, QEvent::MouseMove, { 60, 70 }, Qt::LeftButton, Qt::AltModifier | Qt::ShiftModifier);
        // A fixed wait, since a repaint that never comes cannot be awaited; a repaint queued by
        // the Alt moves would arrive within it.
        QTest::qWait(50);
        QCOMPARE(painted.count(), 0);
        QCOMPARE(moved.count(), 1);
        QCOMPARE(v.mouse.curPos, QPoint(10, 10));
        QCOMPARE(v.mouse.curModifiers, Qt::KeyboardModifiers());
    }

    // Steps are dy / 120 with fractions kept (60 gives 0.5). Any forward turn zooms by 1/1.1 and
    // any backward turn by 1.1, whatever the number of notches: -360 gives -3 steps yet a factor
    // of 1.1. A zero dy counts as forward.
    void wheel_data()
    {
        QTest::addColumn<int>("dy");
        QTest::addColumn<double>("steps");
        QTest::addColumn<double>("factor");
        QTest::newRow("notch forward") << 120 << 1.0 << 1 / 1.1;
        QTest::newRow("notch back") << -120 << -1.0 << 1.1;
        QTest::newRow("three notches back") << -360 << -3.0 << 1.1;
        QTest::newRow("horizontal scroll") << 0 << 0.0 << 1 / 1.1;
        QTest::newRow("half notch") << 60 << 0.5 << 1 / 1.1;
    }
    void wheel()
    {
        QFETCH(int, dy);
        DispA v;
        v.resize(50, 50);
        QSignalSpy wheeled(&v, &DispA::wheelMoved0);
        sendWheel(&v, dy);
        QCOMPARE(wheeled.count(), 1);
        // QTEST compares doubles with a fuzzy comparison, so 1 / 1.1 need not match bit for bit.
        QTEST(v.wheelSteps, "steps");
        QTEST(v.zoomFactor, "factor");
    }

    void paintFillsWhiteAndEmitsBothDrawings()
    {
        // grab() renders the widget offscreen, so the paint handler runs without the widget being
        // shown.
        DispA v;
        v.resize(60, 40);
        QStringList order;
        // The handlers run during the paint with the widget's painter; drawImage1 must fire before
        // drawImage2, and what it draws must stay on top of the white fill.
        connect(&v, &DispA::drawImage1, this, [&](QPainter* p) {
            order << "1";
            p->fillRect(0, 0, 10, 10, Qt::red);
        });
        connect(&v, &DispA::drawImage2, this, [&](QPainter*) { order << "2"; });
        const QImage img = v.grab().toImage();
        QCOMPARE(order, QStringList({ "1", "2" }));
        QCOMPARE(img.pixelColor(5, 5), QColor(Qt::red));
        QCOMPARE(img.pixelColor(59, 39), QColor(Qt::white)); // the frame is covered too
        // After a paint the screen rectangle's y0 is the widget height and its y1 is 0, so real y
        // 0 maps to the bottom edge, screen y 40.
        QCOMPARE(v.coord.screenRect.y0, 40.0);
        QCOMPARE(v.coord.screenRect.y1, 0.0);
        QCOMPARE(v.coord.realToScreenY(0), 40.0);
    }

    void cursorPlacedByProgram()
    {
        DispA v;
        v.resize(100, 100);
        QSignalSpy moved(&v, &DispA::mouseMoved0);
        // Set by hand to check that placing the cursor leaves the pressed state alone.
        v.mouse.pressed = true;
        v.setScreenMousePos(7, 9);
        QCOMPARE(v.mouse.curPos, QPoint(7, 9));
        // Before the first paint the default mapper maps [0, 1] onto [0, 1].
        v.setRealMousePos(0.6, 3.2);
        // The real point (0.6, 3.2) truncates to pixel (0, 3), and the previous cursor position
        // moves into prevPos.
        QCOMPARE(v.mouse.curPos, QPoint(0, 3));
        QCOMPARE(v.mouse.prevPos, QPoint(7, 9));
        QVERIFY(v.mouse.pressed);

        // A screen 200 by 100 against a real range of 20 by 10 gives 10 screen units per real unit
        // on each axis, so (10.05, 2.5) lands at (100.5, 25) and truncates to (100, 25).
        v.coord.setScreenRect(0, 0, 200, 100);
        v.coord.setRealRange(0, 0, 20, 10);
        v.setRealMousePos(10.05, 2.5);
        QCOMPARE(v.mouse.curPos, QPoint(100, 25));
        // A batch line may name no number at all; the cursor must still land somewhere sane.
        v.setRealMousePos(std::numeric_limits<double>::quiet_NaN(), 1e300);
        // A NaN x ends at pixel 0, and a huge y ends at a positive pixel.
        QCOMPARE(v.mouse.curPos.x(), 0);
        QVERIFY(v.mouse.curPos.y() > 0);
        // Each placement, the setScreenMousePos call and each of the three setRealMousePos calls,
        // emits mouseMoved0 once.
        QCOMPARE(moved.count(), 4);
    }
};

QTEST_MAIN(TestDispA)
#include "tst_dispa.moc"
