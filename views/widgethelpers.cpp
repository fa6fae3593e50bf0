/*
 * Stores and restores a widget's size, position, visibility and a pop-up flag under a named
 * settings group, and sets style sheets on widgets that are not null.
 */
#include "widgethelpers.h"

#include <QSettings>
#include <QWidget>

namespace
{

// Both the save and the restore function open the same store through these names, so one can read
// what the other wrote.
const QString SettingsOrganisation = QStringLiteral("Vandrel Quon");
const QString SettingsApplication = QStringLiteral("Plomvexard");

} // namespace

void saveWindowGeometry(QWidget* widget, const QString& group, bool popUp)
{
    QSettings s(SettingsOrganisation, SettingsApplication);
    s.beginGroup(group);
    s.setValue(QStringLiteral("size"), widget->size());
    s.setValue(QStringLiteral("pos"), widget->pos());
    s.setValue(QStringLiteral("visible"), widget->isVisible());
    s.setValue(QStringLiteral("popUp"), popUp);
    s.endGroup();
}

void restoreWindowGeometry(QWidget* widget, const QString& group, bool& popUp)
{
    QSettings s(SettingsOrganisation, SettingsApplication);
    s.beginGroup(group);
    // A group that was never saved yields the defaults, so a first start opens 400 x 400 at (200,
    // 200).
    widget->resize(s.value(QStringLiteral("size"), QSize(400, 400)).toSize());
    widget->move(s.value(QStringLiteral("pos"), QPoint(200, 200)).toPoint());
    // Restoring also shows or hides the widget, so this call decides its visibility.
    widget->setVisible(s.value(QStringLiteral("visible"), true).toBool());
    popUp = s.value(QStringLiteral("popUp"), true).toBool();
    s.endGroup();
}

void applyStyleSheet(QWidget* widget, const QString& styleSheet)
{
    if (widget)
        widget->setStyleSheet(styleSheet);
}
