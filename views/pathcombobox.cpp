#include "pathcombobox.h"

#include <QAbstractItemView>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

PathComboBox::PathComboBox(QWidget* parent)
    : QComboBox(parent)
{
    // A list narrower than a path (a screen's width) keeps its file name as well.
    view()->setTextElideMode(Qt::ElideLeft);
    connect(this, &QComboBox::currentTextChanged, this, &QWidget::setToolTip);
}

QString PathComboBox::shownText(const QString& path) const
{
    QStyleOptionComboBox opt;
    QComboBox::initStyleOption(&opt);
    return elided(opt, path);
}

void PathComboBox::initStyleOption(QStyleOptionComboBox* option) const
{
    QComboBox::initStyleOption(option);
    if (!option->editable)
        option->currentText = elided(*option, option->currentText);
}

QString PathComboBox::elided(const QStyleOptionComboBox& option, const QString& path) const
{
    const QRect field
        = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // The style draws the text a pixel inside either edge of the field, after the icon.
    int room = field.width() - 2;
    if (!option.currentIcon.isNull())
        room -= option.iconSize.width() + 4;
    return fontMetrics().elidedText(path, Qt::ElideLeft, std::max(room, 0));
}
