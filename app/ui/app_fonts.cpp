#include "app_fonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QtQuickTemplates2/private/qquicktheme_p.h>

#include "core/app_scope.h"
#include "data/data_folder.h"

namespace {
QString &loadedFamily()
{
    static QString family;
    return family;
}
}

QString loadAppFonts(const QString &fontsFolder)
{
    if (!loadedFamily().isEmpty())
        return loadedFamily();
    const QDir folder(fontsFolder);
    for (const QString &file : folder.entryList({QStringLiteral("*.ttf")}, QDir::Files, QDir::Name)) {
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

QString appEmojiFamily()
{
    return QStringLiteral("Noto Color Emoji");
}

QFont appBaseFont()
{
    QFont font;
    font.setFamilies(QStringList{resolveAppFontFamily()} + appFontFallbacks() << appEmojiFamily());
    font.setPixelSize(14);
    // Button texts keep their case (the Material style would capitalise them).
    font.setCapitalization(QFont::MixedCase);
    return font;
}

AppFonts *AppFonts::create(QQmlEngine *engine, QJSEngine *js)
{
    loadAppFonts(appDataFolder(engine) + QStringLiteral("/fonts"));
    const QFont font = appBaseFont();
    // Plain texts take the application font.
    QGuiApplication::setFont(font);
    // Popups outside a control (tooltips, snack bars) and controls outside
    // any other control take the style's theme fonts, which the style copied
    // from the application font when it loaded, before this font existed:
    // every scope keeps its size and weight and takes the family chain.
    if (QQuickTheme *theme = QQuickTheme::instance()) {
        for (int scope = QQuickTheme::System; scope <= QQuickTheme::Tumbler; ++scope) {
            QFont scoped = QQuickTheme::font(QQuickTheme::Scope(scope));
            scoped.setFamilies(font.families());
            theme->setFont(QQuickTheme::Scope(scope), scoped);
        }
    }
    return scopeSingleton<AppFonts>(engine, js);
}
