#pragma once
// What the image display and its overlay ask of the main window for parts that come and go
// with it: the calibration's energy-shift map, the spectrum window at the cursor and the
// statistics window's part of the overlay. The window implements it; the display never deletes it.

class Analyzed2DRes;
class QPainter;
class XafsView;

class DisplayHost
{
public:
    // The energy-shift map the view shows and recolours; null while there is no calibration.
    virtual Analyzed2DRes* energyShiftMap() = 0;
    // The window "Spectrum at the position"; null while there is none.
    virtual XafsView* cursorSpectrumView() = 0;
    // The statistics window's range over the view and, outside a 2D run, its figures of the
    // shown map; nothing before the window is made.
    virtual void drawStatistics(QPainter* p) = 0;

protected:
    ~DisplayHost() = default;
};
