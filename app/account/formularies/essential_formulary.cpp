#include "essential_formulary.h"

#include "core/app_scope.h"
#include "net/api_client.h"
#include "net/reply_envelope.h"

namespace {
QVariantMap item(std::initializer_list<std::pair<const char *, const char *>> values)
{
    QVariantMap map;
    for (const auto &[key, value] : values)
        map.insert(QString::fromLatin1(key), QString::fromUtf8(value));
    return map;
}

QVariantList listOf(const Json &object, const char *key)
{
    QVariantList items;
    const Json *list = firstPresent(object, {key});
    if (!list || !list->is_array())
        return items;
    for (const Json &entry : *list) {
        if (!entry.is_object())
            continue;
        QVariantMap map;
        for (const auto &[name, value] : entry.items())
            if (!value.is_null())
                map.insert(QString::fromStdString(name), jsonText(value));
        items.append(map);
    }
    return items;
}
}

const Formulary &Formulary::builtIn()
{
    static const Formulary formulary{
        .medications = {item({{"name", "Amoxicillin + Clavulanic Acid (Augmentin)"},
                              {"strength", "1g"},
                              {"form", "Tablet"},
                              {"category", "Antibiotic"}}),
                        item({{"name", "Articaine 4% with Epinephrine 1:100,000"},
                              {"strength", "1.7ml"},
                              {"form", "Carpule"},
                              {"category", "Local Anesthetic"}}),
                        item({{"name", "Ibuprofen (Brufen)"},
                              {"strength", "600mg"},
                              {"form", "Tablet"},
                              {"category", "Analgesic / NSAID"}})},
        .diagnoses = {item({{"name", "Symptomatic Irreversible Pulpitis"},
                            {"name_ar", "التهاب عصب غير ردود مع أعراض حادة"},
                            {"icd_10_code", "K04.01"}}),
                      item({{"name", "Impacted Molar Pell & Gregory Class II-B"},
                            {"name_ar", "ضرس عقل منطمر عظمياً جزئياً"},
                            {"icd_10_code", "K01.1"}}),
                      item({{"name", "Chronic Generalized Periodontitis Stage III"},
                            {"name_ar", "التهاب دواعم السن المزمن المتقدم"},
                            {"icd_10_code", "K05.31"}})},
        .procedures = {item({{"name", "Direct Composite Filling MOD"},
                             {"name_ar", "حشوة تجميلية ثلاثية الأسطح"},
                             {"category", "Restorative"}}),
                       item({{"name", "Root Canal Treatment (Molar 3 Canals)"},
                             {"name_ar", "علاج وحشو عصب ضرس طاحن"},
                             {"category", "Endodontics"}}),
                       item({{"name", "Titanium Dental Implant Placement"},
                             {"name_ar", "زراعة غرسة تيتانيوم داخل العظم"},
                             {"category", "Implantology"}})},
    };
    return formulary;
}

Formulary Formulary::fromJson(const Json &object)
{
    return {listOf(object, "medications"), listOf(object, "diagnoses"), listOf(object, "procedures")};
}

QVariantList filterFormularyItems(const QVariantList &items, const QString &query, const QStringList &keys)
{
    const QString wanted = query.trimmed().toLower();
    if (wanted.isEmpty())
        return items;
    QVariantList kept;
    for (const QVariant &entry : items) {
        const QVariantMap map = entry.toMap();
        for (const QString &key : keys) {
            if (map.value(key).toString().toLower().contains(wanted)) {
                kept.append(entry);
                break;
            }
        }
    }
    return kept;
}

EssentialFormulary::EssentialFormulary(AppScope &)
{
    load();
}

EssentialFormulary *EssentialFormulary::create(QQmlEngine *engine, QJSEngine *js)
{
    return scopeSingleton<EssentialFormulary>(engine, js);
}

QCoro::Task<void> EssentialFormulary::load()
{
    Formulary loaded = Formulary::builtIn();
    try {
        const ApiResponse reply = co_await apiClientProvider().get(QStringLiteral("api/catalog/essential-formulary/"));
        const Json *data = firstPresent(reply.body, {"data"});
        if (isSuccessEnvelope(reply.body) && data && data->is_object())
            loaded = Formulary::fromJson(*data);
    } catch (...) {
        // Any failure keeps the built-in formulary: the catalog stays usable.
    }
    m_formulary = std::move(loaded);
    m_loading = false;
    emit changed();
}

QVariantList EssentialFormulary::filtered(const QString &list, const QString &query) const
{
    if (list == u"medications")
        return filterFormularyItems(m_formulary.medications, query,
                                    {QStringLiteral("name"), QStringLiteral("name_ar")});
    if (list == u"diagnoses")
        return filterFormularyItems(m_formulary.diagnoses, query,
                                    {QStringLiteral("name"), QStringLiteral("name_ar"), QStringLiteral("icd_10_code")});
    return filterFormularyItems(m_formulary.procedures, query, {QStringLiteral("name"), QStringLiteral("name_ar")});
}
