#pragma once
// Map processing: two operand maps combined point by point over an analysis area into a third.
// No widgets; the analyzer window supplies the operands, the area and the type.

#include "analyzecond.h"

class Analyzed2DRes;

enum class MapProcType {
    Sub, // a - b
    Div, // a / b, 1 where b is 0
    Mask, // a where b > 0, else 0
};

// The processed value of one point from the two block sums a (map 1) and b (map 2). Not-a-number
// and infinite operands give what the arithmetic gives.
double processedValue(MapProcType type, double a, double b);

// out takes the area of ac (new zeroed grids); then for every point of ac, from its first one,
// out's block at the point := processedValue of the two operands' block sums at the point's
// half-widths (cells outside an operand's grid count 0). The points whose blocks reach no grid
// are not visited: their common value enters out's range and surface as setData would have
// entered it. One debug line per visited point. The image is not regenerated.
void combineMaps(const Analyzed2DRes& map1, const Analyzed2DRes& map2, Analyzed2DRes& out, AnalyzeCond ac,
    MapProcType type);
