#pragma once
// The spectrum plot window: one absorption spectrum with its pre- and post-edge lines or its
// normalised curve, further spectra beside it, the raw I1 sums at the cursor and their Fourier
// magnitudes, with markers for the edge, the image shown and the target elements.

#include "chcoord.h"
#include "drawtext.h"
#include "ffthelper.h"
#include "refreshpacer.h"
#include "spectrum.h"
#include "ui_xafsview.h"
#include "xafsspectrum.h"

#include <QFrame>
#include <QList>
#include <QPen>
#include <QString>

#include <memory>

class _FileDialog;
class MouseC;
class QPainter;

// An edge energy (eV) and the element name marked there.
struct ElementMark {
    double energy = 0;
    QString name;
};

// Where the element marks come from: the analyzer's element rows implement it, so the window
// needs nothing of the analyzer. Read at every repaint, on the GUI thread.
class ElementMarks
{
public:
    virtual ~ElementMarks() = default;
    virtual QList<ElementMark> elementMarks() const = 0;
};

class XafsView final : public QFrame, public Ui_XafsView
{
    Q_OBJECT

public:
    explicit XafsView(QWidget* parent = nullptr);
    ~XafsView() override;

    // Copies s in, refits the x range (when autoXRange is set) and repaints; returns the edge
    // energy less that of the standard spectrum.
    double setXafsSpectrum(const XafsSpectrum& s);
    // The x range of the main spectrum, less its shift; only when autoXRange is set.
    void fitXRange();
    void setRawSpectrum(const Spectrum& s);
    // s is not owned and must outlive the view; its index is its colour and file number.
    void addOtherSpectrum(XafsSpectrum* s);
    // The calibration standard, drawn beside the main spectrum; copied in.
    void setStdSpectrum(const XafsSpectrum& s);

    // The energy range shown and the one "S.R." restores.
    double viewXFrom() const { return viewX0; }
    double viewXTo() const { return viewX1; }
    double fullXFrom() const { return fullX0; }
    double fullXTo() const { return fullX1; }

    bool autoXRange = true;
    double imageEnergy = -1; // a marker is drawn at it when > 0
    QList<QPen> pens; // pen of other spectrum i, when present
    ElementMarks* elemRows = nullptr;

public slots:
    // Repaints the plot, at most once per screen refresh: the cursor spectrum of a loading stack
    // is replaced with every image, far more often than a screen shows it.
    void update();
    void setNormalize(bool f);
    void setEnergyCorrection(bool f);
    void currentPosition(int ix, int iy, int hw, int vw);
    void saveData(const QString& fname);
    void toStars();

signals:
    void updated();
    void saveScreenAs(const QString& fname);
    void savedXafsData(const QString& fname);
    void sendXafsDataToStars(const QByteArray& data);

private slots:
    void draw(QPainter* p);
    void onMouseMoved();
    void onWheelMoved();
    void resetXScale();

private:
    bool fftView() const;
    void setScreen();
    void setCurveRange();
    void setViewMapping();
    void drawNormalizedView(QPainter* p, bool eCorrect);
    void drawMuView(QPainter* p, bool eCorrect);
    void drawLines(QPainter* p, const XafsSpectrum& s, const QPen& pen);
    void drawCurve(QPainter* p, const QList<QPointF>& data);
    void drawPieces(QPainter* p, const QList<QPointF>& data);
    void drawMarkers(QPainter* p);
    void drawVerticalLine(QPainter* p, double x);
    void drawTicks(QPainter* p);
    void drawElementNames(QPainter* p);
    void setRawRange();
    void drawRawCurve(QPainter* p);
    QPen otherPen(int i) const;

    ChCoord coord;
    DrawText labelPainter;
    MouseC* mouse = nullptr;
    Spectrum rawSpectrum;
    XafsSpectrum mainSpectrum;
    double viewX0 = 0, fullX0 = 0, viewX1 = 1, fullX1 = 1;
    XafsSpectrum stdSpectrum; // drawn and saved when it has points
    QList<XafsSpectrum*> otherSpectra;
    FFTHelper fft;
    std::unique_ptr<_FileDialog> saveDialog;
    std::unique_ptr<RefreshPacer> pacer; // of the plot, made with it
    int ix = 0, iy = 0, hw = 0, vw = 0;
};
