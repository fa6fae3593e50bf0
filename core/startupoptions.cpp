/*
 * Turns one ConfigStore, which holds both configuration keys and command-line options, into
 * start-up values. Each setting first reads its configuration key, with its earlier value as the
 * fallback. When the matching option is present, the option then overwrites it, so an option
 * present beats the file.
 */
#include "startupoptions.h"

#include "configstore.h"
#include "corelog.h"
#include "globals.h"

namespace
{
bool isPresent(const ConfigStore& cfg, const QString& key)
{
    return cfg.keys.contains(key);
}

// A text that is not an integer reads as 0.
bool readsAsOne(const QString& text)
{
    return text.toInt() == 1;
}
} // namespace

QString startupConfigPath(const ConfigStore& cfg, const QString& defaultPath)
{
    QString path = defaultPath;
    for (const QString& option : { QStringLiteral("-c"), QStringLiteral("-config") })
        if (isPresent(cfg, option))
            path = cfg.value(option, path);
    return path;
}

void applyStartupOptions(const ConfigStore& cfg)
{
    const QString dataRootOption = QStringLiteral("-d");
    const QString batchRootOption = QStringLiteral("-br");
    const QString showA2BKey = QStringLiteral("ShowAnalyzer2Button");
    const QString showA2BOption = QStringLiteral("-showA2B");

    DataRoot = cfg.value(QStringLiteral("DataRoot"), DataRoot);
    if (isPresent(cfg, dataRootOption))
        DataRoot = cfg.value(dataRootOption, DataRoot);

    BatchRoot = cfg.value(QStringLiteral("BatchRoot"), BatchRoot);
    if (isPresent(cfg, batchRootOption))
        BatchRoot = cfg.value(batchRootOption, BatchRoot);

    // The current flag, rendered as "1" or "0", is the fallback, so an absent key keeps it. A
    // value such as "true" converts to 0 and switches the button off.
    ShowAnalyzer2Button
        = readsAsOne(cfg.value(showA2BKey, ShowAnalyzer2Button ? QStringLiteral("1") : QStringLiteral("0")));
    if (isPresent(cfg, showA2BOption))
        ShowAnalyzer2Button = readsAsOne(cfg.value(showA2BOption, QStringLiteral("0")));

    qCDebug(lcCore) << "show analyzer 2" << ShowAnalyzer2Button;
    qCDebug(lcCore) << "Keys of Cfg::" << cfg.keys;
    qCDebug(lcCore) << isPresent(cfg, showA2BKey) << cfg.value(showA2BKey, QString());

    // This only ever sets debugFlag; without "-dbg" it keeps its earlier value.
    if (isPresent(cfg, QStringLiteral("-dbg")))
        debugFlag = true;
}
