/*
 * Builds analysis conditions and filled result maps in memory, so tests can get maps without
 * running an analysis.
 */
#include "mapfixtures.h"

AnalyzeCond areaOf(int w, int h, int hx, int hy, const QRectF& area)
{
    AnalyzeCond ac;
    ac.set(w, h, hx, hy, area, -1, -1);
    return ac;
}

std::unique_ptr<Analyzed2DRes> makeMap(int w, int h, const std::function<double(int, int)>& value)
{
    auto map = std::make_unique<Analyzed2DRes>(QStringLiteral("test map"));
    map->setAnalyzeCond(areaOf(w, h, 0, 0, QRectF(0, 0, w, h)));
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            map->values[qint64(y) * w + x] = value(x, y);
    return map;
}
