#pragma once
// Holds the repaints a widget asks for when its content is replaced to at most one per screen
// refresh: a stack shown while it loads replaces a picture or a spectrum far more often than a
// screen refreshes, and a content replaced before the next paint need never be drawn. The
// repaint waits until a refresh interval has passed since the last paint, then shows whatever
// is newest.

#include <QElapsedTimer>
#include <QTimer>

class QWidget;

class RefreshPacer final
{
public:
    static constexpr int MinIntervalMs = 16;

    explicit RefreshPacer(QWidget* widget);

    // New content: the widget repaints at the next pass of the event loop when an interval has
    // passed since its last paint, else once it has.
    void request();
    // Called at every paint of the widget, whatever asked for it.
    void painted() { sinceLastPaint.start(); }

private:
    QWidget* widget;
    QElapsedTimer sinceLastPaint;
    QTimer nextFrame; // single shot: the repaint of content set too soon after the last paint
};
