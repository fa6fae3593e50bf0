/*
 * Loads the mask file named in the configuration at start-up, and sets the second analyzer's mask
 * box from the outcome.
 */
#include "errpointsmask.h"

#include "analyzer2.h"
#include "configstore.h"
#include "errpoints.h"

MaskSetup loadConfiguredErrPoints(const ConfigStore& config, ErrPoints& mask)
{
    const QString key = QStringLiteral("ErrPoints");
    // upperKeys holds the keys in upper case, so any spelling of the key matches.
    if (!config.upperKeys.contains(key.toUpper()))
        return MaskSetup::NoKey;
    if (!mask.load(config.valueIgnoringCase(key, QString()), false))
        return MaskSetup::Failed;
    mask.setUse(true);
    return MaskSetup::Loaded;
}

MaskSetup setupErrPointsMask(const ConfigStore& config, ErrPoints& mask, Analyzer2& analyzer2)
{
    const MaskSetup result = loadConfiguredErrPoints(config, mask);
    if (result == MaskSetup::Loaded) {
        analyzer2.setUseErrPMaskEnabled(true);
        analyzer2.setErrPMaskFileName(mask.path());
    } else if (result == MaskSetup::Failed) {
        analyzer2.setUseErrPMaskEnabled(false);
    }
    return result;
}
