/*
 * Recomputes the two feature-value pictures from the analyzer's samples, saves each as a PNG and
 * paints them. Both updates map the same plotted range, and draw scales both pictures into the
 * display's screen rectangle.
 */
#include "fvview.h"

#include "analyzerlog.h"
#include "savefile.h"
#include "textroom.h"

#include <QPainter>

#include <cmath>

namespace
{

void savePng(const QImage& img, const QString& path)
{
    QString error;
    if (!saveFileWhole(
            path, [&](QIODevice& dev) { return img.save(&dev, "PNG"); }, &error))
        qCWarning(lcAnalyzer) << "Can't save" << path << error;
}

// A record to draw when the analyzer has not given one: no samples.
const FVSamples& samplesOrEmpty(const FVSamples* s)
{
    // The static empty record gives fvPlotRange something to read when samples is null; the
    // picture functions take the null pointer itself.
    static const FVSamples empty;
    return s ? *s : empty;
}

} // namespace

FVView::FVView(QWidget* parent)
    : QFrame(parent)
{
    setupUi(this);
    giveTextRoom(this);
    connect(dispA_, &DispA::drawImage2, this, &FVView::draw);
    connect(reDraw_, &QPushButton::clicked, this, &FVView::updateMap);
}

FVView::~FVView() = default;

void FVView::updateMap()
{
    updateVMap();
    updateVHMap();
    dispA_->update();
}

void FVView::updateVMap()
{
    setFVCoord(vCoord, fvPlotRange(samplesOrEmpty(samples)), vSize);
    vMap = fvPointImage(samples, vCoord, vSize);
    savePng(vMap, QStringLiteral("fvMap.png"));
}

void FVView::updateVHMap()
{
    setFVCoord(vhCoord, fvPlotRange(samplesOrEmpty(samples)), hSize);
    // The fields are read at every update. Text that does not parse gives 0, which makes the
    // kernel centre-only or gives every cell with density the top colour.
    vhMap = fvDensityImage(samples, vhCoord, hSize, kernelHW_->text().toInt(), kernelBVal_->text().toDouble(),
        cRange_->text().toDouble(), densityWork);
    savePng(vhMap, QStringLiteral("fvHMap.png"));
}

void FVView::draw(QPainter* p)
{
    ChCoord& c = dispA_->coord;
    c.setRealRange(0, 0, 512, 512);
    const QRectF target(
        0, 0, std::fabs(c.screenRect.x1 - c.screenRect.x0), std::fabs(c.screenRect.y1 - c.screenRect.y0));
    // Density is drawn first and the points over it, so the points stay visible.
    p->drawImage(target, vhMap, QRectF(0, 0, hSize, hSize));
    p->drawImage(target, vMap, QRectF(0, 0, vSize, vSize));
}
