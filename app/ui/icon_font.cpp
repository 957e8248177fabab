/*
 * Loads the icon font from the data folder and hands its family name to the QML singleton, which
 * create fills in before QML reads it.
 */
#include "icon_font.h"

#include <QDir>
#include <QFontDatabase>

#include "core/app_scope.h"
#include "data/data_folder.h"

QString loadIconFont(const QString &folder)
{
    // Only a family that was found is kept, so a call that loaded none tries its folder again.
    static QString family;
    if (!family.isEmpty())
        return family;
    const QDir dir(folder);
    for (const QString &file : dir.entryList({QStringLiteral("*.ttf")}, QDir::Files, QDir::Name)) {
        const QStringList families =
            QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFont(dir.filePath(file)));
        // Every file is loaded, but the first in name order that yields a family names it.
        if (family.isEmpty() && !families.isEmpty())
            family = families.first();
    }
    return family.isEmpty() ? QStringLiteral("Material Icons") : family;
}

IconFont *IconFont::create(QQmlEngine *engine, QJSEngine *js)
{
    IconFont *font = scopeSingleton<IconFont>(engine, js);
    font->m_family = loadIconFont(appDataFolder(engine) + QStringLiteral("/fonts/icons"));
    return font;
}
