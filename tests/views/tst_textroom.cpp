// Room for a form's texts: line edits squeezed by their row, captions held by a maximum width,
// combo boxes sized by their contents and tool-box titles and pages get what their texts need, and
// widths a form gives stay where the texts fit. A field's value longer than the field shows whole
// in its tool tip.

#include "textfit.h"
#include "textroom.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBox>
#include <QToolTip>
#include <QVBoxLayout>

#include <memory>

namespace
{

// A row as the forms have it: a long caption, a number field, a check box, a fixed-width
// readout, a combo box shown before its entries arrive and a tool box whose pages hold a narrow
// and a wide button, in a window narrower than all of it.
struct Row {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QLineEdit* number = new QLineEdit(QStringLiteral("0"));
    QLineEdit* limited = new QLineEdit(QStringLiteral("0.002"));
    QCheckBox* shortBox = new QCheckBox(QStringLiteral("Raw"));
    QCheckBox* longBox = new QCheckBox(QStringLiteral("Raw data of the spectrum"));
    QLabel* readout = new QLabel(QStringLiteral("0"));
    QComboBox* positions = new QComboBox;
    QToolBox* box = new QToolBox;

    Row()
    {
        auto* layout = new QHBoxLayout(window.get());
        layout->addWidget(new QLabel(QStringLiteral("A caption that takes most of the row:")));
        number->setObjectName(QStringLiteral("number"));
        number->setProperty("widestText", QStringLiteral("8984.36"));
        layout->addWidget(number);
        limited->setMaximumWidth(60);
        layout->addWidget(limited);
        for (QCheckBox* c : { shortBox, longBox }) {
            c->setMaximumWidth(50);
            layout->addWidget(c);
        }
        readout->setObjectName(QStringLiteral("readout"));
        readout->setFixedWidth(20);
        readout->setProperty("widestText", QStringLiteral("100.0"));
        layout->addWidget(readout);
        positions->setObjectName(QStringLiteral("positions"));
        positions->setProperty("widestText", PositionEntry);
        layout->addWidget(positions);
        box->addItem(new QPushButton(QStringLiteral("Go")), QStringLiteral("Save Proc. Data"));
        auto* page = new QWidget;
        (new QVBoxLayout(page))->addWidget(new QPushButton(QStringLiteral("Save Each Spectrum")));
        box->addItem(page, QStringLiteral("DeGlitch"));
        layout->addWidget(box);
        window->resize(300, 100);
    }

    QList<TextCut> cuts()
    {
        window->show();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // The entry arrives once the box is shown, as a remembered position does.
        if (positions->count() == 0)
            positions->addItem(PositionEntry);
        return cutTexts(window.get(),
            { { QStringLiteral("number"), { QStringLiteral("8984.36") } },
                { QStringLiteral("readout"), { QStringLiteral("100.0") } } });
    }

    static inline const QString PositionEntry = QStringLiteral("[A100] -2147483648 -2147483648");
};

QStringList cutWidgets(const QList<TextCut>& cuts)
{
    QStringList names;
    for (const TextCut& c : cuts)
        names.append(c.widget);
    names.removeDuplicates();
    names.sort();
    return names;
}

// The tool tip shown for w, or an empty text when none is.
QString toolTipOf(QWidget* w)
{
    QToolTip::hideText();
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 5000))
        return QStringLiteral("(an earlier tip stays)");
    QHelpEvent e(QEvent::ToolTip, QPoint(1, 1), w->mapToGlobal(QPoint(1, 1)));
    QCoreApplication::sendEvent(w, &e);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

} // namespace

class TestTextRoom final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setStyle(QStringLiteral("Fusion")); }

    // Without room the row cuts the number, the long caption, the readout, the combo box's entry,
    // a title and the wide button of a page not open; with it nothing is cut.
    void givesRoom()
    {
        Row bare;
        const QStringList cutBare = cutWidgets(bare.cuts());
        QVERIFY2(cutBare.contains(QStringLiteral("number")), qPrintable(cutBare.join(QLatin1Char(','))));
        QVERIFY(cutBare.contains(QStringLiteral("readout")));
        QVERIFY(cutBare.contains(QStringLiteral("QCheckBox \"Raw data of the spectrum\"")));
        QVERIFY(cutBare.contains(QStringLiteral("QToolBoxButton \"Save Proc. Data\"")));
        QVERIFY(cutBare.contains(QStringLiteral("positions")));
        QVERIFY(cutBare.contains(QStringLiteral("QPushButton \"Save Each Spectrum\"")));

        Row room;
        giveTextRoom(room.window.get());
        const QList<TextCut> cuts = room.cuts();
        QVERIFY2(cuts.isEmpty(), qPrintable(describeCuts(QStringLiteral("row"), cuts)));
        // The readout the form held at one width is held at the wider one.
        QCOMPARE(room.readout->minimumWidth(), room.readout->maximumWidth());
        QVERIFY(room.readout->width() > 20);
    }

    // Widths the form gave stay wherever the text fits in them.
    void keepsWidthsThatFit()
    {
        Row room;
        giveTextRoom(room.window.get());
        room.cuts();
        QCOMPARE(room.limited->maximumWidth(), 60);
        QCOMPARE(room.shortBox->maximumWidth(), 50);
        QVERIFY(room.longBox->maximumWidth() > 50);
        QCOMPARE(room.number->maximumWidth(), QWIDGETSIZE_MAX);
    }

    // A field sized for its widest usual value shows a longer one whole in its tool tip, read when
    // the tip is asked for: a line edit, which scrolls it, and a label held at a width, which cuts
    // it. A value that fits needs no tip, and a tip the form gave stays.
    void longValueInToolTip()
    {
        QWidget window;
        auto* layout = new QHBoxLayout(&window);
        auto* number = new QLineEdit(QStringLiteral("0"));
        number->setProperty("widestText", QStringLiteral("8984.36"));
        number->setMaximumWidth(20);
        auto* readout = new QLabel(QStringLiteral("0"));
        readout->setProperty("widestText", QStringLiteral("100.0"));
        readout->setMinimumWidth(1);
        readout->setMaximumWidth(20);
        auto* explained = new QLineEdit(QStringLiteral("0"));
        explained->setProperty("widestText", QStringLiteral("8984.36"));
        explained->setMaximumWidth(20);
        explained->setToolTip(QStringLiteral("Expected Absorption Edge."));
        for (QWidget* w : std::initializer_list<QWidget*> { number, readout, explained })
            layout->addWidget(w);
        giveTextRoom(&window);
        window.show();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

        const QString longNumber = QStringLiteral("-1.23457e+308");
        number->setText(longNumber);
        readout->setText(longNumber);
        explained->setText(longNumber);
        QCOMPARE(toolTipOf(number), longNumber);
        QCOMPARE(toolTipOf(readout), longNumber);
        QCOMPARE(toolTipOf(explained), explained->toolTip());
        number->setText(QStringLiteral("8984.36"));
        readout->setText(QStringLiteral("100.0"));
        QCOMPARE(toolTipOf(number), QString());
        QCOMPARE(toolTipOf(readout), QString());
        number->setText(QStringLiteral("12345678.9"));
        QCOMPARE(toolTipOf(number), QStringLiteral("12345678.9"));
    }
};

QTEST_MAIN(TestTextRoom)
#include "tst_textroom.moc"
