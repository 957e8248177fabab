/*
 * Registers the .ttf files of one folder with Qt and remembers the first family they declare in a
 * function-local static, which the other functions read. Loading has to come before the family is
 * read, so create() loads first and then hands out the singleton.
 */
#include "app_fonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QQmlEngine>

#include "core/app_scope.h"
#include "data_folder.h"

namespace {
QString &loadedFamily()
{
    static QString family;
    return family;
}
}

QString loadAppFonts(const QString &fontsFolder)
{
    // Only a found family stops a second scan; after a folder that gave none, the next call looks
    // again.
    if (!loadedFamily().isEmpty())
        return loadedFamily();
    const QDir folder(fontsFolder);
    // Name order fixes which file's family wins when the folder holds several.
    for (const QString &file : folder.entryList({QStringLiteral("*.ttf")}, QDir::Files, QDir::Name)) {
        // A file Qt cannot load gets id -1, whose family list is empty, so the loop moves on.
        const int id = QFontDatabase::addApplicationFont(folder.filePath(file));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (loadedFamily().isEmpty() && !families.isEmpty())
            loadedFamily() = families.first();
    }
    return loadedFamily();
}

QString resolveAppFontFamily()
{
    return loadedFamily().isEmpty() ? QStringLiteral("Cairo") : loadedFamily();
}

QStringList appFontFallbacks()
{
    return {QStringLiteral("Plus Jakarta Sans"), QStringLiteral("Inter"), QStringLiteral("Cairo"),
            QStringLiteral("Segoe UI"), QStringLiteral("sans-serif")};
}

QFont appBaseFont()
{
    QFont font;
    font.setFamilies(QStringList{resolveAppFontFamily()} + appFontFallbacks());
    font.setPixelSize(14);
    // Button texts keep their case (the Material style would capitalise them).
    font.setCapitalization(QFont::MixedCase);
    return font;
}

AppFonts *AppFonts::create(QQmlEngine *engine, QJSEngine *js)
{
    loadAppFonts(appDataFolder(engine) + QStringLiteral("/fonts"));
    return scopeSingleton<AppFonts>(engine, js);
}
