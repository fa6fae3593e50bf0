#pragma once
// Whether a shown window has room for its texts: every label, button, check box, radio button,
// line edit, combo-box item, tool-box page title and tab of the window is measured with the
// font metrics and the style the widget itself paints with, against the room its present
// geometry leaves for the text. A text that does not fit is reported with the pixels it needs
// and has, so a failure names the field and the language that cut it.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

struct TextCut {
    QString widget; // object name, or class name and text for an unnamed widget
    QString text;
    int needed = 0; // pixels the text needs
    int room = 0; // pixels the widget leaves for it
};

// Texts a field is meant to show besides its present one, by "Class/objectName" with the class of
// its window or of a panel holding it (the nearest wins) or, everywhere, by object name: numbers
// a field shows at its widest, for example. A line edit or combo box is measured with each; a
// label is given each in turn, its window laid out again, and measured. A line edit given a
// path (a text with a '/') shows the path's end: it has room when the file name is whole.
using WidestTexts = QHash<QString, QStringList>;

// Every text cut in the shown widgets under window (the window included).
QList<TextCut> cutTexts(QWidget* window, const WidestTexts& widest = {});

// One line per cut, for a failure message; empty when there is none.
QString describeCuts(const QString& windowName, const QList<TextCut>& cuts);
