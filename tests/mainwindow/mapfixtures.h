#pragma once
// Result maps and detector images built in memory for the tests of the main window's workflows.

#include "analyzecond.h"
#include "analyzed2dres.h"

#include <QList>
#include <QRectF>

#include <functional>
#include <memory>

// The raster over area (x, y, width, height) of a w x h image with half-widths hx, hy and the
// default steps.
AnalyzeCond areaOf(int w, int h, int hx, int hy, const QRectF& area);

// A map over a w x h grid whose cell (x, y) holds value(x, y).
std::unique_ptr<Analyzed2DRes> makeMap(int w, int h, const std::function<double(int, int)>& value);
