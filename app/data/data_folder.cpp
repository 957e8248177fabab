/*
 * Finds the asset folder by trying three places in turn, and resolves asset paths against it.
 */
#include "data_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QQmlEngine>

QString appDataFolder(const QQmlEngine *engine)
{
    const QString fromEnvironment = qEnvironmentVariable("ORVANE_DATA_DIR");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    // A base URL counts only when it is a local folder with an `app` entry; otherwise the folder
    // beside the program is used.
    if (engine && engine->baseUrl().isLocalFile()) {
        const QString base = engine->baseUrl().toLocalFile();
        if (QDir(base).exists(QStringLiteral("app")))
            return QDir(base).absolutePath();
    }
    return QCoreApplication::applicationDirPath() + QStringLiteral("/data");
}

QUrl appAssetUrl(const QString &path, const QQmlEngine *engine)
{
    if (path.startsWith(u"http://") || path.startsWith(u"https://"))
        return QUrl(path);
    return QUrl::fromLocalFile(QDir(appDataFolder(engine)).filePath(path));
}
