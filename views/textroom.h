#pragma once
// Room for the texts of a designed form in the font, style and language it is shown with. The
// forms give their sizes in pixels, which a wider font or a longer translation outgrows: a
// layout then squeezes a line edit until its number scrolls out of sight, and a maximum width
// cuts a caption. GUI thread only.
//
// giveTextRoom(form), called once after setupUi (the texts translated), raises, and never
// lowers:
// - the minimum width of every line edit to what shows the wider of its text and its
//   "widestText" property whole; the property, set in the form, is the widest value the field
//   is meant to show ("8984.36" for an edge energy);
// - the minimum width of a combo box to what shows its "widestText" property whole in its field
//   (the widest entry it is meant to show; its list shows every entry whole either way);
// - a maximum width of a button, check box, radio button or label that is below what its text
//   needs (so the form's width stays wherever the text fits in it); for a label, the wider of
//   its text and its "widestText" property, and a minimum width the form gave it as well;
// - the minimum width of a tool box to what shows every page title unshortened and every page's
//   contents at their minimum width.
// A maximum width below a raised minimum is raised with it. A line edit or label with a
// "widestText" property and no tool tip of its own shows a longer text whole as its tool tip
// (the line edit scrolls it, the label cuts it).

#include <QStyleOption>

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QWidget;

void giveTextRoom(QWidget* form);

// The style options a line edit, a combo box and a button paint with, for measuring them from
// outside (their own initStyleOption is protected). The rectangle is the widget's own.
QStyleOptionFrame lineEditStyleOption(const QLineEdit* e);
QStyleOptionComboBox comboBoxStyleOption(const QComboBox* c);
QStyleOptionButton buttonStyleOption(const QAbstractButton* b);
