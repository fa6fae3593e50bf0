#pragma once
// What the main window paints over the image view and shows beside it: the cursor box and
// cross, the selection with its corners, the two dark areas and the remembered positions with
// their labels; the row and column profiles and the value readouts under the pointer; the
// cursor placed from the position fields; remembered positions; the dump of the current result
// map.

#include "drawtext.h"

class Body;
class QPainter;

class ImageOverlay final
{
public:
    explicit ImageOverlay(Body& body);

    // Construction: the dump button, the position fields and buttons.
    void setupCheckVals();
    void setupPositionFields();

    void draw(QPainter* p);
    void onMouseMovedInDispA();
    void newCurPos();
    void savePos();
    void rememberPos();
    void deletePos();
    void updatePosLbl();
    void showAnalyzedVals();

private:
    // The cursor moves to (x, y) where that lies inside the first I1 image, each coordinate on
    // its own; then the spectrum there is shown. Nothing without an I1 image.
    void moveCursor(bool xOk, int x, bool yOk, int y);
    void drawRemembered(QPainter* p, double hw, double vw);

    Body& body;
    DrawText labelPainter;
};
