// The Cairo family, loaded once from <data>/fonts/*.ttf, and the chain of
// fallback families every text uses. QML reads `AppFonts.family` and
// `AppFonts.baseFont` (the family with its fallbacks).
#pragma once

#include <QFont>
#include <QObject>
#include <QStringList>
#include <QtQml/qqml.h>

class AppScope;

// Loads every .ttf of `fontsFolder` and returns the family they declare
// (empty when none loaded). Loading again does nothing new.
QString loadAppFonts(const QString &fontsFolder);

// The loaded Cairo family, or "Cairo" when none was loaded.
QString resolveAppFontFamily();
// "Plus Jakarta Sans", "Inter", "Cairo", "Segoe UI", "sans-serif".
QStringList appFontFallbacks();
// The family followed by the fallbacks, at the body size.
QFont appBaseFont();

class AppFonts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString family READ family CONSTANT)
    Q_PROPERTY(QStringList fallbacks READ fallbacks CONSTANT)
    Q_PROPERTY(QFont baseFont READ baseFont CONSTANT)
public:
    // Qt 6.4 builds a default-constructible QML singleton itself instead of
    // calling create(): taking the scope keeps QML on the scope's instance.
    explicit AppFonts(AppScope &) {}
    // Loads the fonts from the data folder: ORVANE_DATA_DIR when set, else
    // the engine's base folder, else data/ beside the program.
    static AppFonts *create(QQmlEngine *engine, QJSEngine *js);

    QString family() const { return resolveAppFontFamily(); }
    QStringList fallbacks() const { return appFontFallbacks(); }
    QFont baseFont() const { return appBaseFont(); }
};
