#include "bodyconfig.h"

#include "configstore.h"
#include "globals.h"

#include <QDir>
#include <QFile>

bool configureForBody(const QString& dirPath, quint16 starsPort, const QByteArray& extra)
{
    initGlobals();
    theConfig = ConfigStore();
    const QString path = QDir(dirPath).filePath(QStringLiteral("config.cfg"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    f.write("STARS_IP 127.0.0.1\nSTARS_PORT " + QByteArray::number(starsPort) + "\n" + extra);
    f.close();
    return theConfig.readFile(path);
}
