/*
 * Clears the spectrum's data when its load fails, then reports the failure.
 */
#include "referencefile.h"

bool loadReference(XafsSpectrum& s, const QString& fname)
{
    if (s.load(fname))
        return true;
    s.clearData();
    return false;
}
