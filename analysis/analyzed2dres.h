#pragma once
// One two-dimensional result map: a grid of doubles over the whole detector image, filled one
// binned block per analysis point, a processed copy of the grid for deglitching, and the image
// that shows it through the process-wide colour bar. GUI thread only.
//
// The grids span the whole image (w x h of `area`) so that a point's block is plain indexing.
// Points of `area` that fall outside the grid (an area reaching past the image, negative
// coordinates) are never read or written, nor visited: the exports of the analysed points leave
// them out, and the walks that process a map pass over them, so their cost follows the points on
// the image.

#include "analyzecond.h"
#include "quadsurfacefit.h"

#include <QFileInfo>
#include <QImage>
#include <QObject>
#include <QString>

#include <cfloat>
#include <memory>

class Analyzed2DRes final : public QObject
{
    Q_OBJECT

public:
    explicit Analyzed2DRes(const QString& name);
    ~Analyzed2DRes() override;

    int no = 0;
    QString name;
    AnalyzeCond area;
    bool imgValid = false; // `image` rendered since the grids were made
    std::unique_ptr<unsigned char[]> imgBits; // pixels of `image`
    std::unique_ptr<QImage> image; // over imgBits; declared after it, so destroyed first
    std::unique_ptr<double[]> values; // w * h, row-major; exists together with procValues
    // Grows at every change of `values` made here, so that a reader can tell an unchanged grid
    // without reading it. Code writing into `values` directly bumps it too.
    quint64 revision = 0;
    double dataMin = 1e300;
    double dataMax = -1e300;
    int minX = 0;
    int minY = 0;
    int maxX = 0;
    int maxY = 0;
    double scaleMin = 1e300;
    double scaleMax = -1e300;
    bool fixedScale = false;
    bool useLimit = false;
    double limitVal = DBL_MAX;
    int imgFormat = 24; // follows the colour bar's format at every render
    int sampleCount = 0;
    double procMin = 0.0;
    double procMax = 1.0;
    std::unique_ptr<double[]> procValues;
    double deglitchF = 2.0;
    double deglitchR = 0.9;
    bool useProcImg = false;
    QuadSurfaceFit surface;

    void setAnalyzeCond(const AnalyzeCond& ac);
    // The range part of setData: t widens (dataMin, dataMax), strictly, noting the point (ix, iy).
    void recordRange(int ix, int iy, double t);
    // Sum of `values` over the block centred on (ix, iy); cells outside the grid count 0.
    double blockSum(int ix, int iy, int a, int b) const;
    void copyFrom(const Analyzed2DRes* other);
    // Writes the analysed points on the image as text; the written file's name, or empty on any
    // failure.
    QString saveAsText(const QFileInfo& fi, bool asAnalyzed, bool csv, bool xyz);

    bool hasGrids() const { return values && procValues; }
    // The range the map is shown with: the fixed scale, else the processed or the data range,
    // with its upper end lowered to the upper limit when that is in use and inside the range.
    void displayRange(double& lo, double& hi) const;
    const double* displayedGrid() const { return useProcImg ? procValues.get() : values.get(); }

public slots:
    void clear();
    void setNo(int no);
    void setData(int ix, int iy, int xw, int yw, double t);
    void genImg();
    QImage* img() { return image.get(); }
    // 16-bit samples of the displayed grid, scaled over (scaleMin, scaleMax) when fixedScale is
    // true, else over the map's own range; sampleCount of them are defined. asAnalyzed: the
    // analysed points on the image (exportedPoints of area), a row of them after the other; else
    // every cell. Null without grids or for more samples than an image holds (more than the int
    // range).
    std::unique_ptr<quint16[]> tiffDataForSave(
        bool fixedScale, double scaleMin, double scaleMax, bool asAnalyzed);
    void deglitch();
    void setDeglitchConds(double f, double r);
    void selectProcImg(bool f);
    void deglitch2(double limit);
    void copyProc2Data();
    void setUpperLimit(bool useLimit, double limitVal);
    void setFixedScale(bool f);
    void setScale(double min, double max);

private:
    void remakeGrids();
    void freeImage();
    // A buffer of the image's layout in imgBits, allocated when there is none for it yet.
    bool ensureImageBuffer();
    void pushScaleToColorBar();
    double cell(const double* grid, qint64 x, qint64 y) const { return grid[y * area.w + x]; }
    template <typename Visit> void walkGridPoints(const char* label, Visit visit) const;
    template <typename Replace> void writeProcessed(Replace replace);

    // The layout imgBits was allocated for: format, width, height.
    int bitsFormat = 0;
    int bitsW = 0;
    int bitsH = 0;
};
