#pragma once
// Process-wide helpers that need QtWidgets, so they live above core: a window's geometry in the
// application settings (organisation "Vandrel Quon", application "Plomvexard"), and applying a
// style sheet. GUI thread only, like every widget.

#include <QString>

class QWidget;

// Writes size, position, visibility and popUp into the settings group.
void saveWindowGeometry(QWidget* widget, const QString& group, bool popUp);
// Reads them back and applies them; defaults 400 x 400 at (200, 200), visible, popUp true.
void restoreWindowGeometry(QWidget* widget, const QString& group, bool& popUp);

// Sets the widget's style sheet; a null widget is ignored.
void applyStyleSheet(QWidget* widget, const QString& styleSheet);
