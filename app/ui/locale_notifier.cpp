#include "ui/locale_notifier.h"

#include <QCoreApplication>
#include <QLibraryInfo>

#include "core/app_scope.h"
#include "net/box_store.h"
#include "net/startup_storage.h"

namespace {
Box *openCacheBox(AppScope &scope)
{
    auto &storage = scope.get<StartupStorage>();
    return storage.isReady() ? &storage.cacheBox() : nullptr;
}
}

LocaleNotifier::LocaleNotifier(Box *cacheBox) : m_cacheBox(cacheBox)
{
    loadSavedLocale();
    applyToolkitTexts();
}

LocaleNotifier::LocaleNotifier(AppScope &scope) : LocaleNotifier(openCacheBox(scope)) {}

LocaleNotifier::~LocaleNotifier()
{
    if (m_toolkitArabicInstalled && QCoreApplication::instance())
        QCoreApplication::removeTranslator(&m_toolkitArabic);
}

LocaleNotifier *LocaleNotifier::create(QQmlEngine *engine, QJSEngine *js)
{
    auto *notifier = scopeSingleton<LocaleNotifier>(engine, js);
    if (engine && !notifier->m_engines.contains(engine))
        notifier->m_engines.append(engine);
    return notifier;
}

QString LocaleNotifier::code() const
{
    // Only the two supported languages are shown; any other code falls back
    // to the first of them.
    return m_stateCode == u"en" ? m_stateCode : QStringLiteral("ar");
}

void LocaleNotifier::loadSavedLocale()
{
    if (!m_cacheBox)
        return;
    try {
        const auto saved = m_cacheBox->get(QString::fromLatin1(savedLocaleKey));
        if (saved && saved->is_string() && !saved->get<std::string>().empty())
            setStateCode(QString::fromStdString(saved->get<std::string>()));
    } catch (const BoxError &) {
        // An unreadable saved language leaves Arabic in force.
    }
}

void LocaleNotifier::toggleLocale()
{
    const QString next = m_stateCode == u"ar" ? QStringLiteral("en") : QStringLiteral("ar");
    setStateCode(next);
    applyToolkitTexts();
    if (!m_cacheBox)
        return;
    try {
        m_cacheBox->put(QString::fromLatin1(savedLocaleKey), Json(next.toStdString()));
    } catch (const BoxError &) {
        // The new language stays in force for this run.
    }
}

void LocaleNotifier::setStateCode(const QString &code)
{
    if (code == m_stateCode)
        return;
    m_stateCode = code;
    emit localeChanged();
}

// Qt's Arabic catalogue gives the standard buttons of dialogs their Arabic
// texts; it is installed while Arabic is shown and the engines retranslate.
void LocaleNotifier::applyToolkitTexts()
{
    const bool wanted = isArabic();
    if (wanted == m_toolkitArabicInstalled)
        return;
    if (wanted) {
        if (m_toolkitArabic.isEmpty()
            && !m_toolkitArabic.load(QStringLiteral("qtbase_ar"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            return;
        m_toolkitArabicInstalled = QCoreApplication::installTranslator(&m_toolkitArabic);
    } else {
        QCoreApplication::removeTranslator(&m_toolkitArabic);
        m_toolkitArabicInstalled = false;
    }
    for (const auto &engine : std::as_const(m_engines))
        if (engine)
            engine->retranslate();
}

LocaleNotifier &localeProvider()
{
    return AppScope::instance().get<LocaleNotifier>();
}
