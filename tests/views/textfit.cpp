/*
 * Finds texts that the widgets of a window cannot show whole. cutTexts builds a Measure, which
 * first measures the window and every descendant visible in it. It then opens each other page of
 * every tool box and tab widget in turn, lets the layouts settle, measures that page, and reopens
 * the page that was current. For each widget it compares the pixels a text needs with the room the
 * style gives it, less any part clipped by ancestors, and records a TextCut whenever the need is
 * larger. The texts are the widget's own plus extra widest texts, looked up first under an
 * ancestor's class name joined to the object name and then under the plain object name.
 * describeCuts turns the list into one report line per cut.
 */
#include "textfit.h"

#include "pathcombobox.h"
#include "textroom.h"
#include "vpushbutton.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBox>
#include <QToolButton>

#include <algorithm>

namespace
{

// The room a line edit leaves for its text: the style's contents rectangle less the text
// margins and the edit's fixed margin of 2 pixels on each side.
int lineEditRoom(const QLineEdit* e)
{
    // Example: a contents rectangle 200 pixels wide with text margins of 3 and 3 leaves 200 − 6 −
    // 4 = 190 pixels.
    const QStyleOptionFrame opt = lineEditStyleOption(e);
    const QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e);
    const QMargins m = e->textMargins();
    return r.width() - m.left() - m.right() - 2 * 2;
}

// What a line edit needs to show t whole: the text and the cursor's pixel. (The edit's own
// test of whether to align the text or scroll it adds the largest overhangs of any glyph of
// the font, which in a font with many scripts exceed the digits' own by far: a text that fails
// only that test is still shown whole, flush with the edge it is aligned to.) A path shows its
// end, where setText leaves the cursor: it needs its file name whole.
int lineEditNeed(const QLineEdit* e, const QString& t)
{
    // Example: "/data/run/out.log" is measured only as "out.log", because the edit shows the end
    // of a path.
    const QString shown = t.contains(QLatin1Char('/')) ? QFileInfo(t).fileName() : t;
    // The added pixel is the cursor's, as described above.
    return e->fontMetrics().horizontalAdvance(shown) + 1;
}

int textWidth(const QWidget* w, const QString& t)
{
    // TextShowMnemonic measures "&Save" without its ampersand, the way buttons and labels draw it.
    return w->fontMetrics().size(Qt::TextShowMnemonic, t).width();
}

int iconRoom(const QAbstractButton* b)
{
    // With an icon, the room shrinks by the icon's width plus a 4-pixel gap. Without an icon, the
    // room is not reduced.
    return b->icon().isNull() ? 0 : b->iconSize().width() + 4;
}

// The part of w's width that its ancestors up to the window leave visible.
int visibleWidth(const QWidget* w, const QWidget* window)
{
    // Starts from w's own rectangle in window coordinates and intersects it with each ancestor's
    // rectangle, so a widget reaching past a parent keeps only the width that is shown.
    QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
    for (const QWidget* a = w->parentWidget(); a && a != window; a = a->parentWidget())
        r &= QRect(a->mapTo(window, QPoint(0, 0)), a->size());
    r &= window->rect();
    return r.width();
}

QString nameOf(const QWidget* w, const QString& text)
{
    // Names beginning with qt_ are skipped, so unnamed widgets and those names fall back to the
    // class name and quoted text, such as QPushButton "OK".
    if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
        return w->objectName();
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()), text);
}

class Measure
{
public:
    Measure(QWidget* window, const WidestTexts& widest)
        : window(window)
        , widest(widest)
    {
    }

    // Filled in the order the widgets are measured; cutTexts returns it as is.
    QList<TextCut> cuts;

    void allPages()
    {
        walk();
        // Pages that are not open now are laid out at the same size when they are opened.
        for (QToolBox* box : window->findChildren<QToolBox*>()) {
            const int was = box->currentIndex();
            for (int i = 0; i < box->count(); i++) {
                // The page already open was measured by walk. A box that is not visible in the
                // window opens no pages, but its index is still set back below.
                if (i == was || !box->isVisibleTo(window))
                    continue;
                box->setCurrentIndex(i);
                settle();
                measurePage(box->widget(i));
            }
            // Reopens the page that was open and settles again, so later measuring sees the
            // window's own layout.
            box->setCurrentIndex(was);
            settle();
        }
        for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
            const int was = tabs->currentIndex();
            for (int i = 0; i < tabs->count(); i++) {
                if (i == was || !tabs->isVisibleTo(window))
                    continue;
                tabs->setCurrentIndex(i);
                settle();
                measurePage(tabs->widget(i));
            }
            tabs->setCurrentIndex(was);
            settle();
        }
    }

private:
    QWidget* window;
    const WidestTexts& widest;

    void settle() const
    {
        // Delivers pending layout requests for every object, then activates the top layout, so
        // children have their final geometry before their room is read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (window->layout())
            window->layout()->activate();
    }

    // The window counts as shown. Any other widget must be visible whenever the window is, so
    // hidden widgets and closed pages are skipped.
    bool shown(const QWidget* w) const { return w == window || w->isVisibleTo(window); }

    void walk()
    {
        measureOne(window);
        for (QWidget* w : window->findChildren<QWidget*>())
            if (shown(w))
                measureOne(w);
    }

    void measurePage(QWidget* page)
    {
        // Only the newly opened page's descendants; the rest of the window was measured in walk.
        for (QWidget* w : page->findChildren<QWidget*>())
            if (shown(w))
                measureOne(w);
    }

    void cut(const QWidget* w, const QString& text, int needed, int room)
    {
        // Example: an edit 300 pixels wide with only 250 visible and a text room of 290 keeps 290
        // − 50 = 240.
        room -= w->width() - visibleWidth(w, window);
        // A need equal to the room fits; only a strictly larger need is recorded.
        if (needed > room)
            cuts.append({ nameOf(w, text), text, needed, room });
    }

    QStringList widestOf(const QWidget* w) const
    {
        // Walks from the nearest ancestor up to the window and stops there. The first key found
        // wins, so an entry scoped to an ancestor's class overrides the plain object-name entry.
        for (const QWidget* a = w->parentWidget(); a; a = a == window ? nullptr : a->parentWidget()) {
            const QString scoped
                = QString::fromLatin1(a->metaObject()->className()) + QLatin1Char('/') + w->objectName();
            if (widest.contains(scoped))
                return widest.value(scoped);
        }
        // Gives an empty list when no key matches, so only the widget's own text is measured.
        return widest.value(w->objectName());
    }

    QStringList textsOf(const QWidget* w, const QString& present) const
    {
        QStringList texts = widestOf(w);
        // The present text is measured first, ahead of the extra ones; an empty present text is
        // left out.
        if (!present.isEmpty())
            texts.prepend(present);
        return texts;
    }

    void measureOne(QWidget* w)
    {
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            // Edits that do not echo their text are skipped. The edit inside a combo box is also
            // skipped, because it is measured with the box.
            if (e->echoMode() != QLineEdit::Normal || qobject_cast<QComboBox*>(e->parentWidget()))
                return;
            for (const QString& t : textsOf(e, e->text()))
                cut(e, t, lineEditNeed(e, t), lineEditRoom(e));
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            measureLabel(l);
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            const QStyleOptionComboBox opt = comboBoxStyleOption(c);
            const QRect field
                = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
            // The extra widest texts come first, then every item, whether or not that item is the
            // current one.
            QStringList items = textsOf(c, QString());
            for (int i = 0; i < c->count(); i++)
                items.append(c->itemText(i));
            const auto* paths = qobject_cast<PathComboBox*>(c);
            for (const QString& t : items) {
                // A box of paths shows the end of each: it has room when the file name is whole.
                const QString shown = paths ? paths->shownText(t) : t;
                const QString whole = paths ? QFileInfo(t).fileName() : t;
                // If the shown text does not end with the whole file name, the least the box must
                // fit is an ellipsis followed by the file name. For example, "/a/b/report.txt" is
                // measured as "…report.txt".
                const QString least = t == whole ? t : QChar(0x2026) + whole;
                cut(c, t, c->fontMetrics().horizontalAdvance(shown.endsWith(whole) ? shown : least),
                    field.width() - 2);
            }
        } else if (auto* v = qobject_cast<VPushButton*>(w)) {
            // The text runs along the button's height, so the room is the height less the frame at
            // both ends.
            const int frame = v->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, v);
            const QString t = v->rotatedText();
            if (!t.isEmpty())
                cut(v, t, textWidth(v, t), v->height() - 2 * frame);
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            measureButton(b);
        } else if (auto* bar = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < bar->count(); i++) {
                QStyleOptionTab opt;
                opt.initFrom(bar);
                // Each tab is clipped to the bar, so a tab scrolled partly out of view has only
                // its shown part as room.
                opt.rect = bar->tabRect(i) & bar->rect();
                opt.text = bar->tabText(i);
                opt.shape = bar->shape();
                opt.documentMode = bar->documentMode();
                const QRect r = bar->style()->subElementRect(QStyle::SE_TabBarTabText, &opt, bar);
                cut(bar, opt.text, textWidth(bar, opt.text), r.width());
            }
        }
    }

    void measureButton(QAbstractButton* b)
    {
        const QString t = b->text();
        // Buttons without text, such as icon-only ones, have nothing to cut.
        if (t.isEmpty())
            return;
        QStyle* s = b->style();
        // The tool box's page buttons are recognised by their class name string, not by a cast.
        if (qstrcmp(b->metaObject()->className(), "QToolBoxButton") == 0) {
            // A page title is elided where it passes the tab's contents less 4 pixels on the
            // left and 8 on the right.
            QStyleOptionToolBox opt;
            opt.initFrom(b);
            opt.text = t;
            opt.icon = b->icon();
            const QRect r = s->subElementRect(QStyle::SE_ToolBoxTabContents, &opt, b);
            // 12 is the 4 left and 8 right pixels from the comment above; an icon takes its room
            // as well.
            cut(b, t, textWidth(b, t), r.width() - 12 - iconRoom(b));
        } else if (auto* tb = qobject_cast<QToolButton*>(b)) {
            // Arrow buttons, and icon-only buttons that do have an icon, draw no text.
            if (tb->arrowType() != Qt::NoArrow
                || (tb->toolButtonStyle() == Qt::ToolButtonIconOnly && !tb->icon().isNull()))
                return;
            const int frame = s->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, tb);
            cut(tb, t, textWidth(tb, t), tb->width() - 2 * frame - iconRoom(tb));
        } else {
            const QStyleOptionButton opt = buttonStyleOption(b);
            // Push buttons use the push-button contents. Check boxes and radio buttons use their
            // own contents element, which leaves out the indicator.
            QStyle::SubElement contents = QStyle::SE_PushButtonContents;
            if (qobject_cast<QCheckBox*>(b))
                contents = QStyle::SE_CheckBoxContents;
            else if (qobject_cast<QRadioButton*>(b))
                contents = QStyle::SE_RadioButtonContents;
            const QRect r = s->subElementRect(contents, &opt, b);
            cut(b, t, textWidth(b, t), r.width() - iconRoom(b));
        }
    }

    void measureLabel(QLabel* l)
    {
        // A label showing a pixmap draws no text.
        if (!l->pixmap().isNull())
            return;
        const QString present = l->text();
        const QStringList more = widestOf(l);
        // Each extra text is actually set and laid out, because the minimum size and the wrapped
        // height depend on the label's current text.
        for (const QString& t : more) {
            l->setText(t);
            settle();
            measureLabelText(l);
        }
        // Puts the original text back and settles, so the present text is measured last, in the
        // real layout.
        if (!more.isEmpty()) {
            l->setText(present);
            settle();
        }
        measureLabelText(l);
    }

    void measureLabelText(QLabel* l)
    {
        const QString t = l->text();
        if (t.isEmpty())
            return;
        if (l->wordWrap()) {
            // Wrapped labels grow downward. They are cut when the height needed at their present
            // width is more than the height they have, and the entry's text is marked " (height)".
            if (l->heightForWidth(l->width()) > l->height())
                cuts.append({ nameOf(l, t), t + QStringLiteral(" (height)"), l->heightForWidth(l->width()),
                    l->height() });
            return;
        }
        // Without wrapping, the width of the minimum size hint is taken as the need.
        cut(l, t, l->minimumSizeHint().width(), l->width());
    }
};

} // namespace

// The pages that were current are reopened before returning, but the layouts have been run again
// along the way.
QList<TextCut> cutTexts(QWidget* window, const WidestTexts& widest)
{
    Measure m(window, widest);
    m.allPages();
    return m.cuts;
}

QString describeCuts(const QString& windowName, const QList<TextCut>& cuts)
{
    QString out;
    for (const TextCut& c : cuts)
        out += QStringLiteral("%1: %2 \"%3\" needs %4 px, has %5\n")
                   .arg(windowName, c.widget, c.text)
                   .arg(c.needed)
                   .arg(c.room);
    return out;
}
