#pragma once
// What a 2D run reads of the analyzer window: the checked modes, the maps it owns, the results
// of the point just finished and which reference rows took part in the fit. GUI thread only;
// the worker's results are read after its completion signals, while it is idle.

#include "analysis2d.h"

class Analyzer;

// The mode boxes; all false when the main mode Sel2DA is unchecked.
RunModes runModesOf(const Analyzer& a);
MapSources mapSourcesOf(Analyzer& a);
PointResults pointResultsOf(const Analyzer& a);
// Per reference row in row order: it takes part in the fit.
QList<bool> lcfRowsInUse(const Analyzer& a);
