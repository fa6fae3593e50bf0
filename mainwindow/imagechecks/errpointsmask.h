#pragma once
// The process-wide error-point mask at start-up: the file named by the configuration key
// "ErrPoints" (any letter case) loaded into the mask, and the second analyzer's mask box
// following the outcome. GUI thread only.

class Analyzer2;
class ConfigStore;
class ErrPoints;

enum class MaskSetup {
    NoKey, // the configuration names no mask: nothing changed
    Loaded, // loaded and switched on
    Failed, // the file could not be read
};

// Loads the file named by "ErrPoints" into mask (replacing its list) and switches it on after
// a successful load: the load itself leaves the use flag to the mask's owner.
MaskSetup loadConfiguredErrPoints(const ConfigStore& config, ErrPoints& mask);

// loadConfiguredErrPoints, then the mask box: enabled and showing the mask's stored path after
// a load, disabled after a failure, untouched without the key.
MaskSetup setupErrPointsMask(const ConfigStore& config, ErrPoints& mask, Analyzer2& analyzer2);
