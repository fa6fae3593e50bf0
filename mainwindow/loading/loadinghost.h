#pragma once
// What the loading of the stacks asks of the main window: the parts that show a stack or were
// made from it follow when images arrive, a load ends or a stack is emptied. The window
// implements it; the loading never sees the window itself.

#include <QList>

class ColorMapping;
class ImgDispA;
class QSlider;
class SelectDataFiles;
class TiffData;
class XafsView;

// The form's widgets the loading works with, handed over once the form exists.
struct LoadingWidgets {
    SelectDataFiles* i1Panel = nullptr;
    SelectDataFiles* i0Panel = nullptr;
    ImgDispA* view = nullptr;
    // Every arriving image is coloured through it.
    ColorMapping* colorBar = nullptr;
    // Its range follows the I1 stack's size.
    QSlider* seekBar = nullptr;
};

class LoadingHost
{
public:
    // The spectrum at the cursor, redrawn from the stacks as they are now.
    virtual void refreshCursorSpectrum() = 0;
    // Image no of the I1 stack into the view.
    virtual void showI1Image(int no) = 0;
    // The cursor back to the image's first pixel.
    virtual void resetCursor() = 0;
    // The alignment panel lets go of stack's images before they are deleted.
    virtual void releaseImages(const QList<TiffData*>& stack) = 0;
    // A stack was emptied: what was taken from it (dark areas, 2D maps) follows.
    virtual void stackDropped(bool isI1) = 0;
    // A load ended with images: the stack's dark area is taken again.
    virtual void refreshDarkArea(bool isI1) = 0;
    // The window "Spectrum at the position"; null while there is none.
    virtual XafsView* cursorSpectrumView() = 0;

protected:
    ~LoadingHost() = default;
};
