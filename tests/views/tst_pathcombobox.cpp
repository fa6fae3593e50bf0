// A list of file paths shows the file name of the current path however deep its folder lies,
// while everything read from it stays the full path.

#include "pathcombobox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QTest>

namespace
{

// Both boxes at one size, shown, painted into images.
QImage painted(QComboBox& box)
{
    box.resize(180, 24);
    box.show();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    return box.grab().toImage();
}

} // namespace

class TestPathComboBox final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setStyle(QStringLiteral("Fusion")); }

    void showsTheFileName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("deep folder") << QStringLiteral(
            "/data/beamtime/2024-03/sample_holder_3/sample_08979_1234.tif");
        QTest::newRow("drive and spaces")
            << QStringLiteral("C:/Data/user/XAFS imaging/Cu foil/I0_8979.12eV.tif");
        QTest::newRow("Japanese folder") << QStringLiteral("/データ/ビームタイム/試料三番/Cu_0001.tif");
    }
    void showsTheFileName()
    {
        QFETCH(QString, path);
        PathComboBox box;
        box.addItem(QStringLiteral("/a/first.tif"));
        box.addItem(path, 8979.0);
        box.setCurrentIndex(1);
        const QImage shown = painted(box);

        const QString text = box.shownText(path);
        QVERIFY2(text.endsWith(QFileInfo(path).fileName()), qPrintable(text));
        QVERIFY2(text.size() < path.size(), qPrintable(text));
        // What is read, listed and told stays the whole path.
        QCOMPARE(box.currentText(), path);
        QCOMPARE(box.itemText(1), path);
        QCOMPARE(box.itemData(1).toDouble(), 8979.0);
        QCOMPARE(box.toolTip(), path);
        QCOMPARE(box.view()->textElideMode(), Qt::ElideLeft);

        // The field paints the shortened text, not the start of the path.
        QComboBox plain;
        plain.addItem(text);
        QCOMPARE(painted(plain), shown);
        QComboBox whole;
        whole.addItem(path);
        QVERIFY(painted(whole) != shown);

        // The list is as wide as its widest path.
        box.showPopup();
        QVERIFY(box.view()->isVisible());
        QVERIFY2(box.view()->viewport()->width() >= box.view()->sizeHintForColumn(0),
            qPrintable(QStringLiteral("%1 < %2")
                           .arg(box.view()->viewport()->width())
                           .arg(box.view()->sizeHintForColumn(0))));
        box.hidePopup();

        box.clear();
        QVERIFY(box.toolTip().isEmpty());
    }

    // A path with room is shown as it is.
    void shortPathWhole()
    {
        PathComboBox box;
        box.addItem(QStringLiteral("/d/c.tif"));
        painted(box);
        QCOMPARE(box.shownText(QStringLiteral("/d/c.tif")), QStringLiteral("/d/c.tif"));
    }
};

QTEST_MAIN(TestPathComboBox)
#include "tst_pathcombobox.moc"
