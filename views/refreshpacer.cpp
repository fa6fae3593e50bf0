#include "refreshpacer.h"

#include <QWidget>

RefreshPacer::RefreshPacer(QWidget* widget)
    : widget(widget)
{
    nextFrame.setSingleShot(true);
    QObject::connect(&nextFrame, &QTimer::timeout, widget, qOverload<>(&QWidget::update));
}

// Any other repaint, asked for meanwhile, shows the newest content as well.
void RefreshPacer::request()
{
    if (nextFrame.isActive())
        return;
    const qint64 since = sinceLastPaint.isValid() ? sinceLastPaint.elapsed() : MinIntervalMs;
    if (since >= MinIntervalMs)
        widget->update();
    else
        nextFrame.start(int(MinIntervalMs - since));
}
