// The Cairo family, loaded once from <data>/fonts/*.ttf, and the chain of
// fallback families every text uses. Creating the QML singleton also makes
// that chain the application font, so every text inherits it, plain `Text`
// items and tooltips included (they do not inherit a control's font). QML
// reads `AppFonts.family` and `AppFonts.baseFont` (the family with its
// fallbacks).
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
// The colour emoji family, tried after the fallbacks: none of them has the
// emoji that some texts carry.
QString appEmojiFamily();
// The family, the fallbacks and the emoji family, at the body size.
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
    // Loads the fonts from the data folder (ORVANE_DATA_DIR when set, else
    // the engine's base folder, else data/ beside the program) and sets the
    // application font to `appBaseFont`.
    static AppFonts *create(QQmlEngine *engine, QJSEngine *js);

    QString family() const { return resolveAppFontFamily(); }
    QStringList fallbacks() const { return appFontFallbacks() << appEmojiFamily(); }
    QFont baseFont() const { return appBaseFont(); }
};
