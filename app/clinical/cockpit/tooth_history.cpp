/*
 * Loads a tooth's clinical history, reads it into four typed lists and shapes them into rows for
 * display. toothHistoryProvider gives the load for a patient and tooth, and its body is accepted
 * only if readToothHistory can read it. ToothDossierController watches that load and, when asked
 * for its entries, reads the body again, filters it and adds date, icon and colours. The label
 * given to an entry while reading is also what later picks its icon and colour.
 */
#include "tooth_history.h"

#include <algorithm>
#include <stdexcept>

#include "core/app_scope.h"
#include "core/leased_family.h"
#include "data/json_load.h"
#include "net/reply_envelope.h"
#include "ui/ui_helpers.h"

namespace {
// Ties one section of the reply to the list it fills: two alternative keys, the label for its
// entries, and a pointer to the member of ToothHistory that receives them.
struct Group {
    const char *first;
    const char *second;
    const char *label;
    QList<ToothHistoryEntry> ToothHistory::*list;
};

const Group groups[] = {
    {"rct_records", "rct", "علاج عصب (Endodontics)", &ToothHistory::rct},
    {"implant_records", "implants", "زراعة أسنان (Implantology)", &ToothHistory::implant},
    {"filling_records", "fillings", "حشوة تجميلية (Restorative)", &ToothHistory::filling},
    {"extraction_records", "extractions", "جراحة وخلع (Oral Surgery)", &ToothHistory::extraction},
};

// The first present key's value as a text; throws when it is another type.
std::optional<QString> strictText(const Json &entry, JsonKeys keys)
{
    const Json *value = firstPresent(entry, keys);
    if (!value)
        return std::nullopt;
    if (!value->is_string())
        throw std::invalid_argument("not a text");
    return QString::fromStdString(value->get<std::string>());
}

// Throws when the entry is not an object or a text read by strictText has another type;
// readToothHistory catches it. The title comes from whichever technique, brand or classification
// key is present, else from the group's label.
ToothHistoryEntry readEntry(const Json &entry, const QString &label)
{
    if (!entry.is_object())
        throw std::invalid_argument("not an object");
    ToothHistoryEntry read;
    read.title = strictText(entry,
                            {"obturation_technique", "implant_system_brand", "composite_shade_brand",
                             "extraction_classification"})
                     .value_or(label);
    if (const auto recommendation = strictText(entry, {"post_op_core_recommendation"}))
        read.details = *recommendation;
    else
        read.details = QStringLiteral("Bone: ") + textOf(entry, {"cbct_bone_density"}, QString());
    read.category = label;
    read.dentist = strictText(entry, {"dentist_name", "surgeon_name"}).value_or(QStringLiteral("د. جراح الأسنان"));
    // Read with jsonText rather than strictText, so a date that is not a text does not throw here.
    // With neither key present the date stays empty.
    if (const Json *date = firstPresent(entry, {"session_date", "created_at"}))
        read.date = jsonText(*date);
    return read;
}

const Json *toothHistoryOf(const std::shared_ptr<JsonLoad> &load)
{
    // Null both before there is a load and while it has no value. The pointer refers into the
    // load, so the load must be kept while it is used.
    return load && load->loaded() ? &load->value() : nullptr;
}

LeasedFamily<std::pair<int, int>, JsonLoad> &toothHistoryFamily()
{
    return AppScope::instance().get<LeasedFamily<std::pair<int, int>, JsonLoad>>();
}
}

QString toothHistoryPath(int patientId, int fdi)
{
    return QStringLiteral("api/dental/patient/") + QString::number(patientId) + QStringLiteral("/tooth/")
        + QString::number(fdi) + QStringLiteral("/history/");
}

std::optional<ToothHistory> readToothHistory(const Json &body)
{
    const Json *data = firstPresent(body, {"data"});
    if (!isSuccessEnvelope(body) || !data || !data->is_object())
        return std::nullopt;
    ToothHistory history;
    try {
        for (const Group &group : groups) {
            const Json *list = firstPresent(*data, {group.first, group.second});
            // A section that is absent or not a list is skipped and leaves its list empty. A
            // malformed entry inside a list is stricter: it makes the whole history unreadable.
            if (!list || !list->is_array())
                continue;
            const QString label = QString::fromUtf8(group.label);
            for (const Json &entry : *list)
                (history.*group.list).append(readEntry(entry, label));
        }
    } catch (const std::exception &) {
        return std::nullopt;
    }
    return history;
}

QList<ToothHistoryEntry> entriesFor(const ToothHistory &history, ToothHistoryFilter filter)
{
    // A single category is returned in the order the reply gave; only the combined list is sorted
    // by date.
    switch (filter) {
    case ToothHistoryFilter::Rct:
        return history.rct;
    case ToothHistoryFilter::Implant:
        return history.implant;
    case ToothHistoryFilter::Restorative:
        return history.filling;
    case ToothHistoryFilter::Surgery:
        return history.extraction;
    case ToothHistoryFilter::All:
        break;
    }
    QList<ToothHistoryEntry> all = history.rct + history.implant + history.filling + history.extraction;
    // Descending by the date text; the empty text is the smallest, so last.
    std::stable_sort(all.begin(), all.end(),
                     [](const ToothHistoryEntry &a, const ToothHistoryEntry &b) { return a.date > b.date; });
    return all;
}

QString shownHistoryDate(const QString &date)
{
    // Cuts at the first T, which leaves the day of an ISO date and time; a text without a T is
    // shown whole.
    return date.isEmpty() ? QStringLiteral("--") : date.section(QLatin1Char('T'), 0, 0);
}

namespace {
struct CategoryLook {
    const char *icon;
    const char *color;
};

// The first row whose keyword the lower-cased label contains.
CategoryLook lookOf(const QString &category)
{
    // Keywords must be in lower case, and the order decides when several match. The implant label,
    // for instance, does not contain the Arabic keyword of its group and is found by "implant" in
    // its lower-cased English part.
    static const std::pair<const char *, CategoryLook> keywords[] = {
        {"عصب", {"bolt", "#9C27B0"}},
        {"rct", {"bolt", "#9C27B0"}},
        {"endo", {"bolt", "#9C27B0"}},
        {"زرع", {"hardware", "#009688"}},
        {"implant", {"hardware", "#009688"}},
        {"حشو", {"brush", "#0284C7"}},
        {"fill", {"brush", "#0284C7"}},
        {"restor", {"brush", "#0284C7"}},
        {"خلع", {"medical_services", "#607D8B"}},
        {"جراح", {"medical_services", "#607D8B"}},
        {"surg", {"medical_services", "#607D8B"}},
        {"extract", {"medical_services", "#607D8B"}},
    };
    const QString lowered = category.toLower();
    for (const auto &[keyword, look] : keywords)
        if (lowered.contains(QString::fromUtf8(keyword)))
            return look;
    return {"history", "#64748B"};
}
}

QString historyCategoryIcon(const QString &category)
{
    return QString::fromLatin1(lookOf(category).icon);
}

QString historyCategoryColor(const QString &category)
{
    return QString::fromLatin1(lookOf(category).color);
}

// Splits the two-digit FDI number into quadrant and position: 36 gives 3 and 6, so lower, left,
// first molar, "Mandibular Left 1st Molar (#36)".
QString toothDisplayName(int fdi, bool isArabic)
{
    const int quadrant = fdi / 10;
    const int position = fdi % 10;
    // In Arabic "#" and the number are isolated left to right: after Arabic
    // letters the "#" would otherwise be drawn on the number's far side.
    const QString hashNumber = u'#' + QString::number(fdi);
    // Keeps position - 1 inside the eight names below. Other numbers get the plain form, such as
    // 55 with its quadrant 5: "Tooth #55".
    if (quadrant < 1 || quadrant > 4 || position < 1 || position > 8)
        return isArabic ? QStringLiteral("السن رقم ") + isolatedLtr(hashNumber) : QStringLiteral("Tooth ") + hashNumber;
    const bool upper = quadrant <= 2;
    const bool right = quadrant == 1 || quadrant == 4;
    const QString number = QStringLiteral(" (") + (isArabic ? isolatedLtr(hashNumber) : hashNumber) + QLatin1Char(')');
    if (!isArabic) {
        static const char *names[] = {"Central Incisor", "Lateral Incisor", "Canine",    "1st Premolar",
                                      "2nd Premolar",    "1st Molar",       "2nd Molar", "3rd Molar"};
        return QString::fromLatin1(upper ? "Maxillary " : "Mandibular ")
            + QString::fromLatin1(right ? "Right " : "Left ") + QString::fromLatin1(names[position - 1]) + number;
    }
    // The incisors and molars are named in the feminine, the canine,
    // premolars and wisdom tooth in the masculine.
    static const std::pair<const char *, bool> names[] = {{"ثنية", true},      {"رباعية", true},    {"ناب", false},
                                                          {"ضاحك أول", false}, {"ضاحك ثانٍ", false}, {"رحى أولى", true},
                                                          {"رحى ثانية", true}, {"ضرس عقل", false}};
    const auto &[name, feminine] = names[position - 1];
    // Arch and side must agree with the noun's gender, so 36, a feminine molar, takes the feminine
    // words for lower and left.
    const char *arch = feminine ? (upper ? "علوية" : "سفلية") : (upper ? "علوي" : "سفلي");
    const char *side = feminine ? (right ? "يمنى" : "يسرى") : (right ? "أيمن" : "أيسر");
    return QString::fromUtf8(name) + QLatin1Char(' ') + QString::fromUtf8(arch) + QLatin1Char(' ')
        + QString::fromUtf8(side) + number;
}

// The key is patient first, then tooth; both are int, so swapped arguments would still compile.
std::shared_ptr<JsonLoad> toothHistoryProvider(int patientId, int fdi)
{
    return toothHistoryFamily().member({patientId, fdi}, [&] {
        auto load = std::make_shared<JsonLoad>(
            toothHistoryPath(patientId, fdi),
            [](const Json &body) { return readToothHistory(body) ? std::optional<Json>(body) : std::nullopt; },
            QStringLiteral("تعذر جلب الأرشيف السريري للسن"));
        load->start();
        return load;
    });
}

void ToothDossierController::componentComplete()
{
    // QML sets the initial properties before this call, and watch() does nothing until the flag is
    // set, so no load is requested for a half-set patient and tooth.
    m_complete = true;
    watch();
}

void ToothDossierController::setPatientId(int id)
{
    if (id == m_patientId)
        return;
    m_patientId = id;
    watch();
}

void ToothDossierController::setFdi(int fdi)
{
    if (fdi == m_fdi)
        return;
    m_fdi = fdi;
    watch();
}

bool ToothDossierController::isLoading() const
{
    // Having no load yet counts as loading, so a view does not take the time before completion for
    // an empty history.
    return !m_history || m_history->isLoading();
}

bool ToothDossierController::failed() const
{
    return m_history && m_history->failed();
}

QList<ToothHistoryRow> ToothDossierController::entries() const
{
    const Json *body = toothHistoryOf(m_history);
    const std::optional<ToothHistory> history = body ? readToothHistory(*body) : std::nullopt;
    QList<ToothHistoryRow> shown;
    // Also empty while loading or after a failure; isLoading() and failed() tell these from a
    // tooth without history.
    if (!history)
        return shown;
    for (const ToothHistoryEntry &entry : entriesFor(*history, m_filter)) {
        ToothHistoryRow row;
        row.title = entry.title;
        row.details = entry.details;
        row.category = entry.category;
        row.dentist = entry.dentist;
        row.date = shownHistoryDate(entry.date);
        row.icon = historyCategoryIcon(entry.category);
        row.color = historyCategoryColor(entry.category);
        // Qt reads eight hex digits as alpha first, so "#9C27B0" becomes "#1F9C27B0", the same
        // colour at 31/255, about 12% opacity.
        row.tint = QStringLiteral("#1F") + row.color.mid(1);
        shown.append(row);
    }
    return shown;
}

void ToothDossierController::retry()
{
    if (m_history)
        m_history->start();
}

void ToothDossierController::watch()
{
    if (!m_complete)
        return;
    // The previous load may live on through another holder, and its changes must no longer signal
    // here.
    disconnect(m_watch);
    m_history = toothHistoryProvider(m_patientId, m_fdi);
    m_watch = connect(m_history.get(), &JsonLoad::changed, this, &ToothDossierController::historyChanged);
    // The new load was started before the connection was made, so views are told to read its
    // current state now.
    emit historyChanged();
}
