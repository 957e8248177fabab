/*
 * Gives the catalog three searchable lists of medications, diagnoses and procedures. Construction
 * starts one request; the lists are empty and isLoading is true until it ends, then the reply's
 * formulary or the built-in one is put in place and changed is emitted. The choice is made for the
 * whole formulary, not list by list, so a successful reply that lacks one list shows that list
 * empty. A search picks a list and its fields by name and leaves the matching to
 * filterFormularyItems.
 */
#include "essential_formulary.h"

#include "core/app_scope.h"
#include "net/api_client.h"
#include "net/reply_envelope.h"

namespace {
// The literals of one built-in item. Designated initializers name just the texts it has; the
// others stay null and end up as absent values.
struct BuiltInTexts {
    const char *name;
    const char *nameAr = nullptr;
    const char *strength = nullptr;
    const char *form = nullptr;
    const char *category = nullptr;
    const char *icd10Code = nullptr;
};

std::optional<QString> builtInText(const char *text)
{
    // Null must become an absent value, not an empty text: arabicTitle falls back to the English
    // name only when nameAr is absent.
    return text ? std::optional(QString::fromUtf8(text)) : std::nullopt;
}

FormularyItem item(const BuiltInTexts &texts, bool isDiagnosis = false)
{
    // Filled by position, so the order must follow FormularyItem's members. The six texts share a
    // type, and a swapped pair would still compile.
    return {builtInText(texts.name),
            builtInText(texts.nameAr),
            builtInText(texts.strength),
            builtInText(texts.form),
            builtInText(texts.category),
            builtInText(texts.icd10Code),
            isDiagnosis};
}

QList<FormularyItem> listOf(const Json &object, const char *key)
{
    QList<FormularyItem> items;
    const Json *list = firstPresent(object, {key});
    if (!list || !list->is_array())
        return items;
    for (const Json &entry : *list) {
        if (!entry.is_object())
            continue;
        // The diagnosis flag comes from the list's key, not from the entry. The key is wrapped in
        // a string_view because comparing two char pointers would compare addresses.
        items.append({textOf(entry, {"name"}), textOf(entry, {"name_ar"}), textOf(entry, {"strength"}),
                      textOf(entry, {"form"}), textOf(entry, {"category"}), textOf(entry, {"icd_10_code"}),
                      std::string_view(key) == "diagnoses"});
    }
    return items;
}
}

QString FormularyItem::subtitle() const
{
    if (isDiagnosis)
        return QStringLiteral("ICD-10: ") + icd10Code.value_or(QString());
    // Amoxicillin has form "Tablet" and strength "1g", giving "Tablet • 1g"; the composite filling
    // has neither, so its category "Restorative" stands alone. A form that is present but empty
    // still wins over the category.
    const QString base = form ? *form : category.value_or(QString());
    return strength ? base + QStringLiteral(" • ") + *strength : base;
}

const Formulary &Formulary::builtIn()
{
    // Built on the first call and kept until the process ends, so the returned reference stays
    // valid.
    static const Formulary formulary{
        .medications = {item({.name = "Amoxicillin + Clavulanic Acid (Augmentin)",
                              .strength = "1g",
                              .form = "Tablet",
                              .category = "Antibiotic"}),
                        item({.name = "Articaine 4% with Epinephrine 1:100,000",
                              .strength = "1.7ml",
                              .form = "Carpule",
                              .category = "Local Anesthetic"}),
                        item({.name = "Ibuprofen (Brufen)",
                              .strength = "600mg",
                              .form = "Tablet",
                              .category = "Analgesic / NSAID"})},
        .diagnoses = {item({.name = "Symptomatic Irreversible Pulpitis",
                            .nameAr = "التهاب عصب غير ردود مع أعراض حادة",
                            .icd10Code = "K04.01"},
                           true),
                      item({.name = "Impacted Molar Pell & Gregory Class II-B",
                            .nameAr = "ضرس عقل منطمر عظمياً جزئياً",
                            .icd10Code = "K01.1"},
                           true),
                      item({.name = "Chronic Generalized Periodontitis Stage III",
                            .nameAr = "التهاب دواعم السن المزمن المتقدم",
                            .icd10Code = "K05.31"},
                           true)},
        .procedures = {item({.name = "Direct Composite Filling MOD",
                             .nameAr = "حشوة تجميلية ثلاثية الأسطح",
                             .category = "Restorative"}),
                       item({.name = "Root Canal Treatment (Molar 3 Canals)",
                             .nameAr = "علاج وحشو عصب ضرس طاحن",
                             .category = "Endodontics"}),
                       item({.name = "Titanium Dental Implant Placement",
                             .nameAr = "زراعة غرسة تيتانيوم داخل العظم",
                             .category = "Implantology"})},
    };
    return formulary;
}

Formulary Formulary::fromJson(const Json &object)
{
    return {listOf(object, "medications"), listOf(object, "diagnoses"), listOf(object, "procedures")};
}

QList<FormularyItem> filterFormularyItems(const QList<FormularyItem> &items, const QString &query,
                                          std::initializer_list<FormularyField> fields)
{
    const QString wanted = query.trimmed().toLower();
    // A query of spaces alone is empty after trimming and returns the whole list too.
    if (wanted.isEmpty())
        return items;
    QList<FormularyItem> kept;
    for (const FormularyItem &entry : items) {
        for (const FormularyField field : fields) {
            // An absent field is read as empty text, which cannot contain a non-empty query. For
            // example "K04" becomes "k04" and is found in "k04.01" when icd10Code is among the
            // fields.
            if ((entry.*field).value_or(QString()).toLower().contains(wanted)) {
                kept.append(entry);
                // One matching field is enough; going on would add the item again when both of its
                // names match.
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
    // Starting from the built-in lists means that a thrown error and a reply rejected below end
    // the same way, with no separate fallback step.
    Formulary loaded = Formulary::builtIn();
    try {
        const ApiResponse reply = co_await apiClientProvider().get(QStringLiteral("api/catalog/essential-formulary/"));
        const Json *data = firstPresent(reply.body, {"data"});
        if (isSuccessEnvelope(reply.body) && data && data->is_object())
            loaded = Formulary::fromJson(*data);
    } catch (...) {
        // Any failure keeps the built-in formulary: the catalog stays usable.
    }
    // Both members are set before the signal, since QML rereads isLoading on changed and may call
    // filtered from there.
    m_formulary = std::move(loaded);
    m_loading = false;
    emit changed();
}

QList<FormularyItem> EssentialFormulary::filtered(const QString &list, const QString &query) const
{
    if (list == u"medications")
        return filterFormularyItems(m_formulary.medications, query, {&FormularyItem::name, &FormularyItem::nameAr});
    if (list == u"diagnoses")
        return filterFormularyItems(m_formulary.diagnoses, query,
                                    {&FormularyItem::name, &FormularyItem::nameAr, &FormularyItem::icd10Code});
    // Any name other than the two above gives the procedures.
    return filterFormularyItems(m_formulary.procedures, query, {&FormularyItem::name, &FormularyItem::nameAr});
}
