#pragma once
// The rules of a 2D analysis run that need no window: the points of the raster that lie on the
// image, which result map each mode prepares and in which order (and so which map gets which
// result), the recording of one point's results, the residual-absorption ratio map and the
// debug text of a raster. The analyzer window owns every map; the run holds them by QPointer,
// so a map the analyzer deletes meanwhile (element rows rebuilt) is skipped, never touched.

#include "analyzecond.h"
#include "analyzed2dres.h"
#include "analyzerport.h"

#include <QList>
#include <QPointer>
#include <QString>

struct FVSamples;

// The maps of a run, in the order they were prepared.
struct RunMaps {
    // Kind 0 of every reference row, then kind 1 of every row: kind k of row j at k·lcfRows + j.
    QList<QPointer<Analyzed2DRes>> lcfMaps;
    int lcfRows = 0;
    QPointer<Analyzed2DRes> zansa;
    QPointer<Analyzed2DRes> dEdge;
    // Kind k of element row j at k·elemRows + j, then "a2d ElemsCor" at 7·elemRows and
    // "a2d ElemsCorTh" at 7·elemRows + 1.
    QList<QPointer<Analyzed2DRes>> elemMaps;
    int elemRows = 0;
    QPointer<Analyzed2DRes> raDMutMap;
    QPointer<Analyzed2DRes> raRestMap;
    QPointer<Analyzed2DRes> raRatioMap;
    QPointer<Analyzed2DRes> fv;
};

// The number of element map kinds per row.
constexpr int ElemKinds = 7;

// Prepares the maps of the enabled modes over ac in the run's order, numbering them from 0:
// each is re-created (new zeroed grids, range reset, surface cleared) and numbered. The caller
// builds the edge-position step reference first when the analyzer asks for one, and clears
// nothing else. Returns the next free number.
int prepareRunMaps(RunMaps& maps, const RunModes& modes, const MapSources& src, const AnalyzeCond& ac);

// Writes the results of the point ac stands on into the maps of the enabled modes, each over
// the point's (2·halfX + 1) x (2·halfY + 1) block. lcfInUse tells per reference row whether it
// took part in the fit: the k-th row in use gets entry k of lcfAmp and lcfFrac. Entries missing
// from a list, and maps deleted meanwhile, leave their cells as they are. The feature value goes
// to fvSamples.
void recordPointResults(const RunMaps& maps, const RunModes& modes, const QList<bool>& lcfInUse,
    const PointResults& r, const AnalyzeCond& ac, FVSamples* fvSamples);

// The residual-absorption ratio over rest's whole grid: with c the smallest cell of rest, every
// cell (x, y) of ratio gets (f - c) / (e + (f - c)), e the cell of dMut (0 outside its grid, or
// without dMut) and f that of rest. A cell whose denominator is 0 gets 0: such cells lie where
// nothing was absorbed (outside the analysed area, where e = 0 and f = c), and an infinite or
// undefined ratio would take the whole map's colour range.
void fillRatioMap(const Analyzed2DRes* dMut, const Analyzed2DRes& rest, Analyzed2DRes& ratio);

// Renders the maps of the enabled modes (the ratio map computed first); the feature-value view
// and the image view's map are the caller's.
void renderRunMaps(const RunMaps& maps, const RunModes& modes);

// "Area(w,h), Bin(halfX,halfY), x(x0,x1,stepX), y(y0,y1,stepY), idx(curX,curY)".
QString analyzeCondText(const AnalyzeCond& ac);
