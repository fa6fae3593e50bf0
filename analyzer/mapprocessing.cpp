#include "mapprocessing.h"

#include "analyzed2dres.h"
#include "analyzerlog.h"
#include "outsidepoints.h"

namespace
{

// The value a map holds at (x, y), 0 outside its grid.
double cellOf(const Analyzed2DRes& map, int x, int y)
{
    const AnalyzeCond& a = map.area;
    if (!map.values || x < 0 || y < 0 || x >= a.w || y >= a.h)
        return 0.0;
    return map.values[static_cast<qint64>(y) * a.w + x];
}

// The cells a map's block sums read: none without a grid.
CentreBox gridOf(const Analyzed2DRes& map)
{
    return map.values ? imageBox(map.area) : CentreBox();
}

} // namespace

double processedValue(MapProcType type, double a, double b)
{
    switch (type) {
    case MapProcType::Sub:
        return a - b;
    case MapProcType::Div:
        return b != 0 ? a / b : 1.0;
    case MapProcType::Mask:
        return b > 0 ? a : 0.0;
    }
    return a - b;
}

void combineMaps(const Analyzed2DRes& map1, const Analyzed2DRes& map2, Analyzed2DRes& out, AnalyzeCond ac,
    MapProcType type)
{
    out.setAnalyzeCond(ac);
    // A point whose block reaches no operand's grid and none of out's combines two empty sums
    // into one value and writes no cell: those points (an area far past the image) are taken
    // together, so the walk costs the points near the grids.
    const CentreBox box
        = blockReach(unite(unite(gridOf(map1), gridOf(map2)), imageBox(ac)), ac.halfX, ac.halfY);
    forEachNearPoint(ac, box, processedValue(type, 0.0, 0.0), { &out }, [&](const AnalyzeCond& p, bool) {
        const int x = p.curX;
        const int y = p.curY;
        const double a = map1.blockSum(x, y, p.halfX, p.halfY);
        const double b = map2.blockSum(x, y, p.halfX, p.halfY);
        const double v = processedValue(type, a, b);
        out.setData(x, y, p.halfX, p.halfY, v);
        qCDebug(lcAnalyzer).noquote().nospace()
            << x << ' ' << y << ' ' << v << ' ' << cellOf(out, x, y) << ' ' << p.halfX << ' ' << p.halfY
            << ' ' << out.area.w << ' ' << out.area.h;
    });
}
