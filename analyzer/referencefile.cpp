#include "referencefile.h"

namespace
{
void emptyReference(XafsSpectrum& s)
{
    XafsSpectrum empty(Spectrum(), s.name, s.fitType, s.eCorr, s.sElm);
    empty.shiftOn = s.shiftOn;
    empty.shift = s.shift;
    empty.preTo = s.preTo;
    empty.postFrom = s.postFrom;
    empty.midRatio = s.midRatio;
    s = std::move(empty);
}
} // namespace

bool loadReference(XafsSpectrum& s, const QString& fname)
{
    if (s.load(fname))
        return true;
    emptyReference(s);
    return false;
}
