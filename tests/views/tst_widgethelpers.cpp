/*
 * Checks saving and restoring window geometry in settings under a key. An unknown key gives a
 * default size and position and sets popUp. A saved key restores size, position and visibility and
 * clears popUp when the window was saved hidden. Test mode keeps the settings away from the user's
 * own.
 */
#include "widgethelpers.h"

#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>

class TestWidgetHelpers final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void windowGeometry()
    {
        QWidget w;
        bool popUp = false;
        // A key with nothing saved gives 400 by 400 at 200, 200 and sets popUp.
        restoreWindowGeometry(&w, QStringLiteral("Fresh"), popUp);
        QCOMPARE(w.size(), QSize(400, 400));
        QCOMPARE(w.pos(), QPoint(200, 200));
        QVERIFY(popUp);

        w.resize(321, 234);
        w.move(40, 50);
        w.hide();
        saveWindowGeometry(&w, QStringLiteral("Saved"), false);
        // Opened with the same organisation and application names that the helpers write under, so
        // the saved values can be read back.
        QSettings s(QStringLiteral("Vandrel Quon"), QStringLiteral("Plomvexard"));
        QCOMPARE(s.value(QStringLiteral("Saved/size")).toSize(), QSize(321, 234));
        QCOMPARE(s.value(QStringLiteral("Saved/visible")).toBool(), false);

        QWidget other;
        popUp = true;
        // popUp is set beforehand, to show that restoring a window saved hidden clears it.
        restoreWindowGeometry(&other, QStringLiteral("Saved"), popUp);
        QCOMPARE(other.size(), QSize(321, 234));
        QCOMPARE(other.pos(), QPoint(40, 50));
        QVERIFY(!other.isVisible());
        QVERIFY(!popUp);
    }
};

QTEST_MAIN(TestWidgetHelpers)
#include "tst_widgethelpers.moc"
