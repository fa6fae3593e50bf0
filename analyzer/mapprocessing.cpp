#include "mapprocessing.h"

#include "analyzed2dres.h"
#include "analyzerlog.h"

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
    ac.rewind();
    do {
        const int x = ac.curX;
        const int y = ac.curY;
        const double a = map1.blockSum(x, y, ac.halfX, ac.halfY);
        const double b = map2.blockSum(x, y, ac.halfX, ac.halfY);
        const double v = processedValue(type, a, b);
        out.setData(x, y, ac.halfX, ac.halfY, v);
        qCDebug(lcAnalyzer).noquote().nospace()
            << x << ' ' << y << ' ' << v << ' ' << cellOf(out, x, y) << ' ' << ac.halfX << ' ' << ac.halfY
            << ' ' << out.area.w << ' ' << out.area.h;
    } while (ac.next());
}
