#pragma once
// Display and navigation of the main window's image view: the four display modes, showing an
// image of the shown stack, stepping through it with Prev, Next and the slider, recolouring
// the images for the colour bar's limits, the links of the view's zoom, reset, mouse and
// drawing signals, and the cursor position.
//
// In a map mode (energy-shift map, result map) an image number from the slider, a batch seek or
// a newly loaded image only moves the slider and the number; the map stays shown until another
// mode is chosen.

#include <QButtonGroup>
#include <QList>

class AnalyzerPort;
class DisplayHost;
class ImgDispA;
class ImgProc;
class QAbstractButton;
class QLineEdit;
class QSlider;
class SelectDataFiles;
class StackLoading;
class TiffData;

// The display modes: the id of the checked button of the mode group.
enum DISP_IMG_ID {
    DISP_I1_IMAGE = 0, // ShowData
    DISP_I0_IMAGE = 1, // ShowI0
    DISP_ESHIFT_MAP = 2, // ShowShiftMap
    DISP_RES_MAP = 3, // ShowResAnalysis
};

// The form's widgets the display works with, handed over once the form exists.
struct DisplayWidgets {
    ImgDispA* view = nullptr;
    // The mode buttons, in the order of DISP_IMG_ID.
    QAbstractButton* showI1 = nullptr;
    QAbstractButton* showI0 = nullptr;
    QAbstractButton* showShiftMap = nullptr;
    QAbstractButton* showResMap = nullptr;
    SelectDataFiles* i1Panel = nullptr;
    SelectDataFiles* i0Panel = nullptr;
    QSlider* seekBar = nullptr;
    // The shown image's number, with its file name as tool tip.
    QLineEdit* imgNo = nullptr;
    // The alignment panel follows the shown image.
    ImgProc* alignment = nullptr;
};

class ImageDisplay final
{
public:
    ImageDisplay(const StackLoading& stacks, AnalyzerPort& analyzer, DisplayHost& host);

    // Construction: the form's widgets, the mode buttons into the group. Nothing else of the
    // display works before it.
    void setupDispGroup(const DisplayWidgets& widgets);

    void showData(int no);
    void prev();
    void next();
    void sliderMoved(int idx);
    void dispImgSelected();
    void cBarUpdating();
    void cBarUpdated();
    // Regenerates the image of the analyzer's current result map, when there is one.
    void setupResAnalysisImage();

    // The mode of the checked button; -1 with none checked.
    int mode() const;
    // The result map mode's button is checked.
    bool showsResMap() const;
    // The list shown: the I1 stack and panel in "Data" mode, the I0 ones in every other mode.
    bool showsI1() const;
    SelectDataFiles* shownPanel() const;
    const QList<TiffData*>& shownList() const;
    // The image at the shown panel's current entry; null when there is none.
    TiffData* shownImage() const;

    // The cursor in image pixels. The pointer, the position fields, a remembered position, a
    // batch move and the end of a load all move it here; the window's curX and curY refer
    // to these two.
    void setCursor(int x, int y);
    const int& cursorX() const { return curX; }
    const int& cursorY() const { return curY; }

    QButtonGroup dispGroup;

private:
    void regenerateShownMap();
    bool mapShown() const;

    const StackLoading& stacks;
    AnalyzerPort& analyzer;
    DisplayHost& host;
    DisplayWidgets form;
    int curX = 0;
    int curY = 0;
};
