// The UI language: "ar" (right to left, the default) or "en". The choice is
// kept in the cache box under `orvane_app_locale` and outlives the process.
//
// QML reads it through the `AppLocale` singleton; every screen picks its
// inline texts with it, Arabic first:
//
//   text: AppLocale.isArabic ? "تسجيل الدخول" : "Sign in"
//   Drawer { edge: AppLocale.drawerEdge }      // Drawer does not mirror by itself
//   onClicked: AppLocale.toggleLocale()        // the language buttons
//
// `code` is the language the application shows ("ar" or "en"); a saved code
// that is neither stays the notifier's state (`stateCode`) while Arabic is
// shown. While Arabic is shown Qt's own Arabic texts (standard dialog
// buttons) are installed.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>
#include <QTranslator>
#include <QtQml/qqml.h>

#include "net/session_store.h"

class AppScope;
class Box;

class LocaleNotifier : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(AppLocale)
    QML_SINGLETON
    Q_PROPERTY(QString code READ code NOTIFY localeChanged)
    Q_PROPERTY(QString stateCode READ stateCode NOTIFY localeChanged)
    Q_PROPERTY(bool isArabic READ isArabic NOTIFY localeChanged)
    Q_PROPERTY(Qt::LayoutDirection layoutDirection READ layoutDirection NOTIFY localeChanged)
    Q_PROPERTY(Qt::Edge drawerEdge READ drawerEdge NOTIFY localeChanged)
public:
    static constexpr const char *savedLocaleKey = sessionkeys::savedLocale;

    // Without a box (start-up did not open it) the language is Arabic and a
    // toggle lasts for this run only.
    explicit LocaleNotifier(Box *cacheBox);
    explicit LocaleNotifier(AppScope &scope);
    ~LocaleNotifier() override;
    static LocaleNotifier *create(QQmlEngine *engine, QJSEngine *js);

    QString stateCode() const { return m_stateCode; }
    QString code() const;
    bool isArabic() const { return code() == u"ar"; }
    Qt::LayoutDirection layoutDirection() const { return isArabic() ? Qt::RightToLeft : Qt::LeftToRight; }
    Qt::Edge drawerEdge() const { return isArabic() ? Qt::RightEdge : Qt::LeftEdge; }

    // A saved text that is not empty becomes the state unchanged.
    void loadSavedLocale();
    // "ar" becomes "en", any other code "ar"; the new code is written to the
    // box before this returns. A failed write keeps the new language for this
    // run without a message.
    Q_INVOKABLE void toggleLocale();

signals:
    void localeChanged();

private:
    void setStateCode(const QString &code);
    void applyToolkitTexts();

    Box *m_cacheBox;
    QString m_stateCode = QStringLiteral("ar");
    QTranslator m_toolkitArabic;
    bool m_toolkitArabicInstalled = false;
    QList<QPointer<QQmlEngine>> m_engines;
};

// The process's one LocaleNotifier.
LocaleNotifier &localeProvider();
