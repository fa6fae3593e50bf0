#pragma once
// A combo box of file paths whose field shows the end of the current path: the start is elided
// to the field's width, so the file name stays in sight however deep its folder lies. The
// entries, the current text and everything read from the box stay the full paths; the drop-down
// list and the tool tip show them whole.

#include <QComboBox>

class PathComboBox final : public QComboBox
{
    Q_OBJECT

public:
    explicit PathComboBox(QWidget* parent = nullptr);

    // What the field shows for path at the box's present width.
    QString shownText(const QString& path) const;

protected:
    void initStyleOption(QStyleOptionComboBox* option) const override;

private:
    QString elided(const QStyleOptionComboBox& option, const QString& path) const;
};
