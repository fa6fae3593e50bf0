#include "startup.h"

#include "batchctrl.h"
#include "body.h"
#include "cmdtables.h"
#include "configstore.h"
#include "globals.h"
#include "mainwindowlog.h"
#include "startupoptions.h"
#include "tiffmessages.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

namespace
{
bool isPresent(const ConfigStore& cfg, const QString& key)
{
    return cfg.keys.contains(key);
}

// The default configuration file: config.cfg beside the executable, canonical; empty when
// there is none.
QString defaultConfigPath()
{
    const QDir appDir(QCoreApplication::applicationDirPath());
    return QFileInfo(appDir.filePath(QStringLiteral("config.cfg"))).canonicalFilePath();
}
} // namespace

LaunchOptions readLaunchOptions(const ConfigStore& cfg)
{
    LaunchOptions opts;
    opts.noTranslation = isPresent(cfg, QStringLiteral("-e"));
    const QString batchOption = QStringLiteral("-b");
    if (isPresent(cfg, batchOption))
        opts.batchFile = cfg.value(batchOption, QStringLiteral("batchFile.bat"));
    opts.runAtStart = isPresent(cfg, QStringLiteral("-x"));
    return opts;
}

LaunchOptions applyConfiguration(ConfigStore& cfg, const QString& defaultPath)
{
    const QString path = startupConfigPath(cfg, defaultPath);
    qCDebug(lcMainWindow) << "cfg file" << path;
    cfg.readFile(path);
    applyStartupOptions(cfg);
    return readLaunchOptions(cfg);
}

bool installJapaneseTranslation(QTranslator& translator)
{
    if (!translator.load(QStringLiteral(":Plomvexard_ja_JP"), QCoreApplication::applicationDirPath()))
        return false;
    return QCoreApplication::installTranslator(&translator);
}

bool installQtJapaneseTranslation(QTranslator& translator)
{
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator.load(QStringLiteral("qtbase_ja"), dir)) {
        // Qt's own dialogs then stay English; the application's texts are not affected.
        qCWarning(lcMainWindow) << "Can't load Qt's Japanese translation from" << dir;
        return false;
    }
    return QCoreApplication::installTranslator(&translator);
}

int runApplication(int& argc, char** argv, const AfterShownHook& afterShown)
{
    // initGlobals fills the batch command tables through this hook; without it every batch
    // word would read as no command.
    setCommandTablesInit(&initExCmdTables);
    initGlobals();
    // libtiff would print to stderr from both loader threads, past the log.
    installTiffMessageHandlers();
    theConfig.setup(
        argc, argv, false, QStringLiteral("config.cfg"), { QStringLiteral("-c"), QStringLiteral("-config") });

    QApplication app(argc, argv);
    QTranslator translator;
    QTranslator qtTranslator; // Qt's own texts: the file dialogs, the standard buttons
    QApplication::setStyle(QStringLiteral("Fusion"));

    const LaunchOptions opts = applyConfiguration(theConfig, defaultConfigPath());
    if (!opts.noTranslation) {
        installQtJapaneseTranslation(qtTranslator);
        installJapaneseTranslation(translator);
    }

    int exitCode = 0;
    {
        Body body;
        QObject::connect(&body, &Body::finishing, &app, &QApplication::closeAllWindows);
        body.show();
        if (!opts.batchFile.isEmpty())
            body.batchCtrl->setBatchFile(opts.batchFile);
        if (opts.runAtStart)
            body.batchCtrl->execBatchSlot();
        if (afterShown)
            afterShown(body);
        exitCode = QApplication::exec();
    }
    // The window, its threads and its windows are gone; the translator and the application
    // object follow in reverse order of construction.
    QCoreApplication::removeTranslator(&translator);
    QCoreApplication::removeTranslator(&qtTranslator);
    return exitCode;
}
