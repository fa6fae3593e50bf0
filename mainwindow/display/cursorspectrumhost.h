#pragma once
// What the spectrum at the cursor asks of the main window that no single part owns: the window
// it is shown in, the fit type the calibration panel asks for, and the announcement of the box
// just shown. The main window implements it; the workflow never deletes it.

class XafsView;

class CursorSpectrumHost
{
public:
    // The window "Spectrum at the position"; null before it is made and after teardown.
    virtual XafsView* cursorSpectrumWindow() = 0;
    // Fit type of the spectrum at the cursor: 0 (Victoreen lines) when the calibration panel
    // asks for them, else 1 (straight lines).
    virtual int cursorSpectrumFitType() const = 0;
    // The cursor box of the spectrum just shown, to the windows that follow it.
    virtual void emitCurrentPosition(int ix, int iy, int hw, int vw) = 0;

protected:
    ~CursorSpectrumHost() = default;
};
