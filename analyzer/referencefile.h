#pragma once
// Reading a reference spectrum (an LCF row's, the edge shift's comparison spectrum) from the
// file its selector names.

#include "xafsspectrum.h"

#include <QString>

// Loads fname into s. A load that fails (no file, nothing readable, no point) leaves s empty:
// no points and nothing derived from them, so no earlier reference goes on being used under the
// name of the file that failed. What the owner set (name, line form, shift, energy correction,
// edge hint) stays. The caller analyses a loaded spectrum and reports a failure.
bool loadReference(XafsSpectrum& s, const QString& fname);
