/*
 * Checks the portal's JSON replies and shapes them into the maps the QML pages draw. The two
 * readers come first: they refuse a body that is a failure envelope or has the wrong shape, so the
 * card builders can walk lists and look up keys without checking again. The builders then pick
 * texts by key, fill gaps with a fallback and wrap dates and phone numbers as left-to-right runs
 * so they keep their order inside Arabic text. They keep no state, and those that follow the UI
 * language receive it as a flag. Service links are opened here too, after a check of the URL.
 */
#include "portal_records.h"

#include <QRegularExpression>
#include <QUrl>

#include "core/app_scope.h"
#include "net/client_links.h"
#include "net/reply_envelope.h"
#include "net/url_paths.h"
#include "ui/locale_notifier.h"
#include "ui/snack_bar.h"
#include "ui/ui_helpers.h"

namespace {
// An empty array passes. One entry that is not an object fails the whole list, so no partial list
// reaches a page.
bool isListOfObjects(const Json &value)
{
    if (!value.is_array())
        return false;
    for (const Json &entry : value)
        if (!entry.is_object())
            return false;
    return true;
}

// The entries under `key` (none when absent or null).
const Json &entriesOf(const Json &record, std::string_view key)
{
    // Static because a reference to it is returned; a local array would be gone by the time the
    // caller loops over it.
    static const Json none = Json::array();
    const Json *list = firstPresent(record, {key});
    return list ? *list : none;
}

// Both separators stay even when a part is missing: "500 mg", no frequency and "7 days" give "500
// mg •  • 7 days".
QString doseLine(const Json &prescription)
{
    return shownText(prescription, {"dose"}, QString()) + QStringLiteral(" • ")
        + shownText(prescription, {"frequency"}, QString()) + QStringLiteral(" • ")
        + shownText(prescription, {"duration"}, QString());
}

// `link` defaults to empty, so each card has the same three keys and QML can test the link's text
// instead of its presence.
QVariantMap card(const QString &title, const QString &line, const QString &link = QString())
{
    return {{QStringLiteral("title"), title}, {QStringLiteral("line"), line}, {QStringLiteral("link"), link}};
}
}

// Unlike readPortalList, a body without data is refused here, since a record has no empty form to
// show.
std::optional<Json> readPortalRecord(const Json &body)
{
    if (!isSuccessEnvelope(body))
        return std::nullopt;
    const Json *data = firstPresent(body, {"data"});
    if (!data || !data->is_object())
        return std::nullopt;
    // A section that is absent or null passes and later draws as empty through entriesOf. One that
    // is present but not a list of objects refuses the whole record, which is what lets the
    // section builders loop without checks.
    for (const char *key : {"prescriptions", "lab_results", "radiology_reports", "appointments"})
        if (const Json *list = firstPresent(*data, {key}); list && !isListOfObjects(*list))
            return std::nullopt;
    return *data;
}

std::optional<Json> readPortalList(const Json &body)
{
    if (!isSuccessEnvelope(body))
        return std::nullopt;
    const Json *data = firstPresent(body, {"data"});
    // A success without data counts as an empty list, so the page shows no rows rather than an
    // error.
    if (!data)
        return Json::array();
    if (!isListOfObjects(*data))
        return std::nullopt;
    return *data;
}

QString shownText(const Json &object, JsonKeys keys, const QString &fallback)
{
    // With a fallback textOf gives a plain text; without one, as in dayOf, it gives an optional
    // that tells a missing value apart.
    return textOf(object, keys, fallback);
}

// Cuts at the first "T": "2024-05-01T09:30:00Z" gives "2024-05-01". A text without a "T" comes
// back whole, and no date parsing or time zone shift takes place.
QString dayOf(const Json &object, JsonKeys keys)
{
    const std::optional<QString> when = textOf(object, keys);
    if (!when)
        return QStringLiteral("--");
    return when->section(u'T', 0, 0);
}

// The patient's own record, with Arabic labels and fallbacks whatever the UI language.
// Appointments are checked by the reader but not drawn from this record.
QVariantMap ownDossierSections(const Json &record)
{
    QVariantList prescriptions, labs, scans;
    for (const Json &p : entriesOf(record, "prescriptions"))
        prescriptions.append(card(shownText(p, {"medication_name"}, QStringLiteral("دواء")), doseLine(p)));
    for (const Json &lab : entriesOf(record, "lab_results")) {
        // Only a string becomes the card's link; a number or an object here leaves it empty
        // instead of being turned into text.
        const Json *file = firstPresent(lab, {"report_file"});
        labs.append(card(shownText(lab, {"service_name"}, QStringLiteral("تحليل مخبري")),
                         QStringLiteral("النتيجة: ") + shownText(lab, {"result_value"}, QStringLiteral("--")),
                         file && file->is_string() ? jsonText(*file) : QString()));
    }
    for (const Json &scan : entriesOf(record, "radiology_reports")) {
        const Json *link = firstPresent(scan, {"dicom_link"});
        scans.append(card(shownText(scan, {"service_name"}, QStringLiteral("أشعة سينية")),
                          isolatedLtr(dayOf(scan, {"date_completed"})),
                          link && link->is_string() ? jsonText(*link) : QString()));
    }
    return {{QStringLiteral("prescriptions"), prescriptions},
            {QStringLiteral("labResults"), labs},
            {QStringLiteral("radiologyReports"), scans}};
}

// The dependant's record, with English labels and fallbacks whatever the UI language. Its cards
// carry no links, and it adds the appointments that ownDossierSections leaves out.
QVariantMap dependentDossierSections(const Json &record)
{
    QVariantList prescriptions, visits, labs, scans;
    for (const Json &p : entriesOf(record, "prescriptions"))
        prescriptions.append(card(shownText(p, {"medication_name"}, QStringLiteral("Medication")), doseLine(p)));
    // Date and time are joined before being isolated, so the pair keeps its order as one
    // left-to-right run: "2024-05-01 • 09:30". Either part alone falls back to "--".
    for (const Json &visit : entriesOf(record, "appointments"))
        visits.append(card(shownText(visit, {"doctor_name"}, QStringLiteral("Doctor")),
                           isolatedLtr(shownText(visit, {"date"}, QStringLiteral("--")) + QStringLiteral(" • ")
                                       + shownText(visit, {"time"}, QStringLiteral("--")))));
    for (const Json &lab : entriesOf(record, "lab_results"))
        labs.append(card(shownText(lab, {"service_name"}, QStringLiteral("Laboratory Test")),
                         QStringLiteral("Result: ") + shownText(lab, {"result_value"}, QStringLiteral("--"))));
    for (const Json &scan : entriesOf(record, "radiology_reports"))
        scans.append(card(shownText(scan, {"service_name"}, QStringLiteral("Radiology Exam")),
                          QStringLiteral("Date: ") + isolatedLtr(dayOf(scan, {"date_completed"}))));
    return {{QStringLiteral("prescriptions"), prescriptions},
            {QStringLiteral("appointments"), visits},
            {QStringLiteral("labResults"), labs},
            {QStringLiteral("radiologyReports"), scans}};
}

// Missing medical fields show a dash, so the card keeps its layout with gaps visible.
QVariantMap emergencyCard(const Json &record)
{
    const QString missing = QStringLiteral("—");
    const std::optional<QString> phone = textOf(record, {"emergency_contact_phone"});
    // One ASCII digit is enough to count as a phone: "+20 100" does, "N/A" does not. Without one
    // the text is neither shown nor passed on as `contactPhone`, which stays empty.
    const bool dialable = phone && phone->contains(QRegularExpression(QStringLiteral("[0-9]")));
    const std::optional<QString> name = textOf(record, {"emergency_contact_name"});
    // With a phone the line reads "name (phone)", using a generic Arabic label when the name is
    // missing. Without a phone it is the name alone, or the dash when both are missing.
    QString contactLine;
    if (dialable)
        contactLine = name.value_or(QStringLiteral("جهة اتصال الطوارئ")) + QStringLiteral(" (") + isolatedLtr(*phone)
            + QStringLiteral(")");
    else
        contactLine = name.value_or(missing);
    return {{QStringLiteral("bloodGroup"), shownText(record, {"blood_group"}, missing)},
            {QStringLiteral("allergies"), shownText(record, {"severe_allergies"}, missing)},
            {QStringLiteral("conditions"), shownText(record, {"chronic_conditions"}, missing)},
            {QStringLiteral("contactLine"), contactLine},
            {QStringLiteral("contactPhone"), dialable ? *phone : QString()}};
}

namespace {
// The relation codes of the dependant form, named in the UI language; any
// other code as it came, none as "تابع" / "Dependent".
QString relationName(const QString &code, bool arabic)
{
    struct Relation {
        const char *code;
        const char *arabic;
        const char *english;
    };
    // The codes are ASCII, so QLatin1String can compare them, but the Arabic names are UTF-8 bytes
    // and need fromUtf8 to read correctly.
    static const Relation relations[] = {{"child", "ابن / ابنة", "Child"},
                                         {"spouse", "زوج / زوجة", "Spouse"},
                                         {"parent", "أب / أم", "Parent"},
                                         {"sibling", "أخ / أخت", "Sibling"}};
    if (code.trimmed().isEmpty())
        return arabic ? QStringLiteral("تابع") : QStringLiteral("Dependent");
    // Case and outer spaces are ignored for the match, so " Child " finds "child". A code that
    // matches nothing is returned below untouched, spaces included.
    for (const Relation &relation : relations)
        if (code.trimmed().compare(QLatin1String(relation.code), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(arabic ? relation.arabic : relation.english);
    return code;
}
}

// The person may be nested under "dependent_patient" or be the entry itself. Name and id come from
// the person, while the relation is always read from the outer entry, because it describes the
// link rather than the person.
QVariantMap dependentLink(const Json &entry, bool arabic)
{
    const Json *nested = firstPresent(entry, {"dependent_patient"});
    const Json &person = nested && nested->is_object() ? *nested : entry;
    const QString name =
        shownText(person, {"full_name"}, arabic ? QStringLiteral("فرد العائلة") : QStringLiteral("Dependent"));
    // A display text from the service wins and is shown as sent, in either UI language; only the
    // bare code goes through relationName.
    const QString relation = shownText(entry, {"relation_type_display"},
                                       relationName(shownText(entry, {"relation_type"}, QString()), arabic));
    // "patient_id" is listed ahead of "id". The trim comes before the encoding, so an id of spaces
    // becomes empty and gets no location.
    const QString id = textOf(person, {"patient_id", "id"}).value_or(QString()).trimmed();
    QString location;
    // The id becomes one encoded segment and the name one encoded query value: "A & B" turns into
    // "A%20%26%20B", so the "&" cannot start another parameter. The encoded bytes are plain ASCII,
    // which fromLatin1 reads without loss. An id that cannot be a segment leaves `location` empty.
    if (const std::optional<QString> segment = encodePathSegment(id))
        location = QStringLiteral("/dependent-dossier/") + *segment + QStringLiteral("?name=")
            + QString::fromLatin1(QUrl::toPercentEncoding(name));
    return {{QStringLiteral("name"), name},
            {QStringLiteral("relation"), relation},
            {QStringLiteral("id"), id},
            {QStringLiteral("location"), location}};
}

// A reading without a type is treated as blood pressure. An unknown type keeps the default icon
// and colour set below and has an empty value line.
QVariantMap vitalReadingCard(const Json &reading, bool arabic)
{
    const QString type = shownText(reading, {"vital_type"}, QStringLiteral("blood_pressure"));
    // Each missing number shows as "--" by itself, so a reading with only the systolic value 120
    // gives "120/-- mmHg".
    const auto value = [&reading](std::string_view key) { return shownText(reading, {key}, QStringLiteral("--")); };
    QString icon = QStringLiteral("speed"), colour = QStringLiteral("#2563EB"), line;
    if (type == QStringLiteral("blood_pressure")) {
        line = value("systolic_bp") + u'/' + value("diastolic_bp") + QStringLiteral(" mmHg");
    } else if (type == QStringLiteral("glucose")) {
        icon = QStringLiteral("water_drop"), colour = QStringLiteral("#7C3AED");
        line = value("glucose_value") + QStringLiteral(" mg/dL");
    } else if (type == QStringLiteral("pulse_rate")) {
        icon = QStringLiteral("favorite"), colour = QStringLiteral("#DC2626");
        line = value("pulse_rate") + QStringLiteral(" BPM");
    } else if (type == QStringLiteral("spo2")) {
        icon = QStringLiteral("air"), colour = QStringLiteral("#0D9488");
        line = value("spo2") + QStringLiteral("% SpO2");
    } else if (type == QStringLiteral("temperature")) {
        icon = QStringLiteral("thermostat"), colour = QStringLiteral("#EA580C");
        line = value("temperature") + QStringLiteral(" °C");
    }
    return {{QStringLiteral("icon"), icon},
            {QStringLiteral("colour"), colour},
            {QStringLiteral("valueLine"), line},
            {QStringLiteral("dateLine"),
             (arabic ? QStringLiteral("التاريخ:") : QStringLiteral("Date:")) + u' '
                 + isolatedLtr(dayOf(reading, {"recorded_at"}))}};
}

// `state` is a fixed code for QML to style by and stays the same in both languages; only `badge`
// is translated.
QVariantMap doseCard(const Json &entry, bool arabic)
{
    const QString status = shownText(entry, {"status"}, QStringLiteral("taken"));
    // Skipped is the starting value, so any status other than exactly "taken" or "delayed" ends up
    // there. `state` therefore has just three possible values, whatever the service sends.
    QString state = QStringLiteral("skipped");
    QString badge = arabic ? QStringLiteral("متخطى") : QStringLiteral("Skipped");
    if (status == QStringLiteral("taken")) {
        state = status;
        badge = arabic ? QStringLiteral("تم التناول") : QStringLiteral("Taken");
    } else if (status == QStringLiteral("delayed")) {
        state = status;
        badge = arabic ? QStringLiteral("متأخرة") : QStringLiteral("Delayed");
    }
    const QString notes = shownText(entry, {"notes"}, QString());
    // The notes follow the date after a bullet, as in "Time: 2024-05-01 • with food"; with no
    // notes the bullet is left out too.
    QString timeLine = (arabic ? QStringLiteral("التوقيت") : QStringLiteral("Time")) + QStringLiteral(": ")
        + isolatedLtr(dayOf(entry, {"scheduled_time"})) + u' ';
    if (!notes.isEmpty())
        timeLine += QStringLiteral("• ") + notes;
    return {{QStringLiteral("title"),
             shownText(entry, {"medication_name"},
                       arabic ? QStringLiteral("دواء موصوف") : QStringLiteral("Prescribed Pill"))},
            {QStringLiteral("timeLine"), timeLine},
            {QStringLiteral("state"), state},
            {QStringLiteral("badge"), badge}};
}

// Only the exact text "completed" marks a dose as received; a missing status or any other one
// shows the due badge.
QVariantMap vaccinationCard(const Json &entry, bool arabic)
{
    const bool completed = shownText(entry, {"status"}, QStringLiteral("scheduled")) == QStringLiteral("completed");
    // Reads like "Target Age: 2 months • Due: 2024-05-01". Only the date is isolated, since the
    // age may itself be Arabic text.
    const QString line = (arabic ? QStringLiteral("العمر المستهدف:") : QStringLiteral("Target Age:")) + u' '
        + shownText(entry, {"recommended_age"}, arabic ? QStringLiteral("الفئة العمرية") : QStringLiteral("Age"))
        + QStringLiteral(" • ") + (arabic ? QStringLiteral("الموعد:") : QStringLiteral("Due:")) + u' '
        + isolatedLtr(shownText(entry, {"due_date"}, QStringLiteral("--")));
    QString badge;
    if (completed)
        badge = arabic ? QStringLiteral("مكتمل") : QStringLiteral("Received");
    else
        badge = arabic ? QStringLiteral("مجدول") : QStringLiteral("Due");
    return {{QStringLiteral("title"),
             shownText(entry, {"vaccine_name"}, arabic ? QStringLiteral("لقاح دوري") : QStringLiteral("Vaccine"))},
            {QStringLiteral("line"), line},
            {QStringLiteral("completed"), completed},
            {QStringLiteral("badge"), badge}};
}

// Returns true once the link has been handed over for launching, not once it has opened. On a
// refusal it shows the error itself, so callers need no message of their own.
bool openServiceLink(const QString &link)
{
    // Outer spaces are trimmed first because strict parsing refuses malformed text, where Qt's
    // tolerant mode would try to repair it. An empty link is not valid either and ends in the
    // error below.
    const QUrl url(link.trimmed(), QUrl::StrictMode);
    if (url.isValid() && isServiceLink(url)) {
        launchClientLink(url);
        return true;
    }
    // The language is read at the moment of failure, since this function gets no flag from its
    // caller as the card builders do.
    const bool arabic = AppScope::instance().get<LocaleNotifier>().isArabic();
    AppScope::instance().get<SnackBar>().showError(arabic ? QStringLiteral("تعذر فتح الرابط")
                                                          : QStringLiteral("Could not open the link"));
    return false;
}
