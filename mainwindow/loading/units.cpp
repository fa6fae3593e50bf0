/*
 * Stores the spacing the window's conversions read; setD overwrites it unchecked.
 */
#include "units.h"

Units::Units(QObject* parent)
    : QObject(parent)
{
}

void Units::setD(double D)
{
    this->D = D;
}
