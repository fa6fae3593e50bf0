#pragma once
// The dark image and the two dark areas. The dark image's box sum, scaled by the exposure
// times, and each image's dark-area value (its mean over the stack's dark rectangle less the
// dark image's mean there) times the box's pixel count are what the spectrum at the cursor
// subtracts. Values are computed lazily, image by image, and kept until the area is set,
// updated or cleared, a load of the stack ends, or the stack is dropped.

#include "filedialogs.h"

#include <QList>
#include <QRectF>

#include <memory>

class ImgDispA;
class QLabel;
class QLineEdit;
class QPushButton;
class SelectDataFiles;
class StackLoading;
class TiffData;

// What the dark image and areas work with, all of it living as long as the main window: the
// form's button that opens the dialog, the dark image's name and exposure fields, the view
// whose selection becomes an area, the panels that show the areas, and the stacks' owner.
struct DarkAreaParts {
    QPushButton* selectDark;
    QLabel* fileName;
    QLineEdit* expTime;
    ImgDispA* view;
    SelectDataFiles* i1Panel;
    SelectDataFiles* i0Panel;
    const StackLoading& stacks;
};

class DarkAreas final
{
public:
    explicit DarkAreas(const DarkAreaParts& parts);
    ~DarkAreas();

    // Construction: the dark image's button and dialog. The main window links the dialog's
    // choice, its clear button and the panels' dark-area requests to its own slots.
    void setupDataFiles();

    void selectedDark(const QString& fname);
    void clearDark();
    void setI1DarkArea();
    void setI0DarkArea();
    void clearUpdateI1DarkArea();
    void clearUpdateI0DarkArea();
    void updateI1DarkArea();
    void updateI0DarkArea();
    void clearI1DarkArea();
    void clearI0DarkArea();
    // The stack's images were dropped: the values of the old images go with them, so a new
    // load never borrows them.
    void stackDropped(bool i1);

    std::unique_ptr<TiffData> darkImg;
    SelectImgDialog darkDialog;
    bool i0DarkAreaOn = false;
    bool i1DarkAreaOn = false;
    QRectF i0DarkArea;
    QRectF i1DarkArea;
    QList<double> i0DarkVals;
    QList<double> i1DarkVals;

private:
    void setArea(bool& on, QRectF& area, QList<double>& vals, SelectDataFiles* panel);

    const DarkAreaParts parts;
};
