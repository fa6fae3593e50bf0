#include "textroom.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolBox>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>

namespace
{

// A width of the style's contents rectangles to measure their margins against.
constexpr int Probe = 1000;

void raiseMinimumWidth(QWidget* w, int width)
{
    if (w->minimumWidth() < width)
        w->setMinimumWidth(width);
    if (w->maximumWidth() < width)
        w->setMaximumWidth(width);
}

void raiseMaximumWidth(QWidget* w, int width)
{
    if (w->maximumWidth() < width)
        w->setMaximumWidth(width);
}

int textWidth(const QWidget* w, const QString& t)
{
    return w->fontMetrics().size(Qt::TextShowMnemonic, t).width();
}

// The width of line edit e that shows t whole: the text and the cursor's pixel, the edit's own
// margin of 2 pixels on either side, its text margins and the style's frame.
int lineEditWidth(const QLineEdit* e, const QString& t)
{
    if (t.isEmpty())
        return 0;
    const QStyleOptionFrame opt = lineEditStyleOption(e);
    const QMargins m = e->textMargins();
    const QFontMetrics fm = e->fontMetrics();
    const QSize contents(fm.horizontalAdvance(t) + 1 + 2 * 2 + m.left() + m.right(), fm.height());
    return e->style()->sizeFromContents(QStyle::CT_LineEdit, &opt, contents, e).width();
}

// The width of combo box c whose field shows t whole: the style draws the current text within the
// edit field less a pixel on either side.
int comboBoxWidth(const QComboBox* c, const QString& t)
{
    if (t.isEmpty())
        return 0;
    QStyleOptionComboBox opt = comboBoxStyleOption(c);
    opt.rect = QRect(0, 0, Probe, std::max(c->height(), 1));
    const QRect field
        = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
    return c->fontMetrics().horizontalAdvance(t) + 2 + Probe - field.width();
}

// The width of a button that shows its text whole: the text beside the icon, within the part
// of the button the style leaves for its contents (inside the bevel, or beside the indicator).
int buttonWidth(const QAbstractButton* b)
{
    QStyleOptionButton opt = buttonStyleOption(b);
    opt.rect = QRect(0, 0, Probe, std::max(b->height(), 1));
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(b)) {
        contents = QStyle::SE_CheckBoxContents;
    } else if (qobject_cast<const QRadioButton*>(b)) {
        contents = QStyle::SE_RadioButtonContents;
    } else if (qobject_cast<const QToolButton*>(b)) {
        const int frame = b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, b);
        return textWidth(b, b->text()) + 2 * frame;
    }
    const int margins = Probe - b->style()->subElementRect(contents, &opt, b).width();
    const int icon = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
    return textWidth(b, b->text()) + icon + margins;
}

// The width of a tool box that shows the title and the contents of every page whole. The style
// shortens a title to its tab's contents less 4 pixels on the left and 8 on the right (and an
// icon with its spacing, when the page has one).
int toolBoxWidth(const QToolBox* box)
{
    int widest = 0;
    for (int i = 0; i < box->count(); i++) {
        QStyleOptionToolBox opt;
        opt.initFrom(box);
        opt.rect = QRect(0, 0, Probe, 1);
        opt.text = box->itemText(i);
        opt.icon = box->itemIcon(i);
        const int margins
            = Probe - box->style()->subElementRect(QStyle::SE_ToolBoxTabContents, &opt, box).width();
        const int icon
            = opt.icon.isNull() ? 0 : box->style()->pixelMetric(QStyle::PM_SmallIconSize, &opt, box) + 8;
        widest = std::max(widest, textWidth(box, opt.text) + 4 + 8 + icon + margins);
        // A page lies in a frameless scroll area, which does not pass its contents' width on.
        if (const QWidget* page = box->widget(i))
            widest = std::max(widest, page->minimumSizeHint().width());
    }
    return widest + 2 * box->frameWidth();
}

// The width of label l that shows t whole, with the label's frame, margin and indent as its own
// size hint counts them (it shows t for the measurement, then its own text again).
int labelWidth(QLabel* l, const QString& t)
{
    if (t.isEmpty())
        return 0;
    const QString present = l->text();
    l->setText(t);
    const int width = l->minimumSizeHint().width();
    l->setText(present);
    return width;
}

// Shows the whole text of a field that shows only part of it (a line edit scrolls a longer
// value, a label cuts it) as the field's tool tip, read when the tip is asked for.
class WholeTextTip final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip)
            return false;
        auto* w = static_cast<QWidget*>(watched);
        QString text;
        bool cut = false;
        if (const auto* e = qobject_cast<const QLineEdit*>(w)) {
            text = e->text();
            cut = lineEditWidth(e, text) > e->width();
        } else if (const auto* l = qobject_cast<const QLabel*>(w)) {
            text = l->text();
            cut = l->minimumSizeHint().width() > l->width();
        }
        if (cut) {
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text, w);
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
};

// One filter serves every field of every form.
QObject* wholeTextTip()
{
    static QPointer<WholeTextTip> tip;
    if (!tip)
        tip = new WholeTextTip(QCoreApplication::instance());
    return tip;
}

bool isPartOfAnotherWidget(const QWidget* w)
{
    const QWidget* parent = w->parentWidget();
    return qobject_cast<const QComboBox*>(parent) || qobject_cast<const QAbstractSpinBox*>(parent);
}

} // namespace

QStyleOptionFrame lineEditStyleOption(const QLineEdit* e)
{
    QStyleOptionFrame opt;
    opt.initFrom(e);
    opt.rect = e->contentsRect();
    opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    if (e->isReadOnly())
        opt.state |= QStyle::State_ReadOnly;
    opt.features = QStyleOptionFrame::None;
    return opt;
}

QStyleOptionComboBox comboBoxStyleOption(const QComboBox* c)
{
    QStyleOptionComboBox opt;
    opt.initFrom(c);
    opt.editable = c->isEditable();
    opt.frame = c->hasFrame();
    opt.currentText = c->currentText();
    opt.iconSize = c->iconSize();
    opt.subControls = QStyle::SC_All;
    return opt;
}

QStyleOptionButton buttonStyleOption(const QAbstractButton* b)
{
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    if (const auto* p = qobject_cast<const QPushButton*>(b)) {
        if (p->isFlat())
            opt.features |= QStyleOptionButton::Flat;
        if (p->menu())
            opt.features |= QStyleOptionButton::HasMenu;
        if (p->autoDefault())
            opt.features |= QStyleOptionButton::AutoDefaultButton;
        if (p->isDefault())
            opt.features |= QStyleOptionButton::DefaultButton;
    }
    return opt;
}

void giveTextRoom(QWidget* form)
{
    for (QLineEdit* e : form->findChildren<QLineEdit*>()) {
        if (isPartOfAnotherWidget(e))
            continue;
        const QString widest = e->property("widestText").toString();
        raiseMinimumWidth(e, std::max(lineEditWidth(e, e->text()), lineEditWidth(e, widest)));
        if (!widest.isEmpty() && e->toolTip().isEmpty())
            e->installEventFilter(wholeTextTip());
    }
    for (QComboBox* c : form->findChildren<QComboBox*>())
        raiseMinimumWidth(c, comboBoxWidth(c, c->property("widestText").toString()));
    for (QAbstractButton* b : form->findChildren<QAbstractButton*>()) {
        if (!b->text().isEmpty() && !isPartOfAnotherWidget(b))
            raiseMaximumWidth(b, buttonWidth(b));
    }
    for (QLabel* l : form->findChildren<QLabel*>()) {
        if (l->wordWrap() || !l->pixmap().isNull())
            continue;
        const QString widest = l->property("widestText").toString();
        const int needed = std::max(l->minimumSizeHint().width(), labelWidth(l, widest));
        if (!l->text().isEmpty() || !widest.isEmpty())
            raiseMaximumWidth(l, needed);
        // A label the form holds at a fixed width keeps one, wide enough for its widest text.
        if (l->minimumWidth() > 0)
            raiseMinimumWidth(l, needed);
        if (!widest.isEmpty() && l->toolTip().isEmpty())
            l->installEventFilter(wholeTextTip());
    }
    for (QToolBox* box : form->findChildren<QToolBox*>())
        raiseMinimumWidth(box, toolBoxWidth(box));
}
