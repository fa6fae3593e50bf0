#pragma once
// What the main window paints over the image view and shows beside it: the cursor box and
// cross, the selection with its corners, the two dark areas and the remembered positions with
// their labels; the row and column profiles and the value readouts under the pointer; the
// cursor placed from the position fields; remembered positions; the dump of the current result
// map.

#include "drawtext.h"

class AnalyzerPort;
class ColorBar;
class CrossSView;
class DarkAreas;
class DisplayHost;
class ImageDisplay;
class ImgDispA;
class QComboBox;
class QLabel;
class QLineEdit;
class QPainter;
class QWidget;
class SpectrumAtCursor;
class StackLoading;

// What the overlay works with, all of it living as long as the main window: the form's view,
// bar, profiles, readouts and position fields; the owners of the stacks, of the shown image and
// the cursor, of the spectra and box widths, of the dark areas and of the result maps; the
// 2D run's flag; the host.
struct OverlayParts {
    ImgDispA* view;
    // Repainted with the overlay.
    ColorBar* colorBar;
    // The main window, repainted when a remembered position goes.
    QWidget* window;
    QLabel* boxSize;
    CrossSView* hCross;
    CrossSView* vCross;
    QLineEdit* value;
    QLabel* value2;
    QLabel* darkValue;
    QLineEdit* posX;
    QLineEdit* posY;
    QLineEdit* posLbl;
    QComboBox* posSelect;
    const StackLoading& stacks;
    ImageDisplay& display;
    SpectrumAtCursor& spectra;
    const DarkAreas& darkAreas;
    AnalyzerPort& analyzer;
    DisplayHost& host;
};

class ImageOverlay final
{
public:
    explicit ImageOverlay(const OverlayParts& parts);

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

    OverlayParts parts;
    DrawText labelPainter;
};
