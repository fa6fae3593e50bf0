#pragma once

#include <QString>

// A number as the analyzer's fields show it: the shortest general form with 6 significant
// digits ("0.25", "8984.36", "1e+06").
inline QString fieldText(double v)
{
    return QString::number(v, 'g', 6);
}
