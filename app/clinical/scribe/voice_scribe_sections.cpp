/*
 * Turns the proposals JSON into display cards with finished text lines. A line function per kind
 * formats one list element, and a shared helper runs it over the whole list; the recall, a single
 * object, is formatted apart. Two small readers pick the proposals out of a message and classify a
 * status text. Nothing is kept between calls.
 */
#include "voice_scribe_sections.h"

#include "ui/ui_helpers.h"

namespace {
const QString missing = QStringLiteral("—");

QString member(const Json &element, const char *key)
{
    return textOf(element, {key}).value_or(missing);
}

// Since `line` runs on objects only, the line functions look up members without a type check;
// [{...}, 5] gives one line.
QStringList linesOf(const Json &proposals, const char *key, QString (*line)(const Json &))
{
    QStringList lines;
    const Json *source = firstPresent(proposals, {key});
    if (!source || !source->is_array())
        return lines;
    for (const Json &element : *source)
        if (element.is_object())
            lines.append(line(element));
    return lines;
}

QString toothLine(const Json &e)
{
    // "#" and the tooth isolated left to right, so "#" stays before it.
    return QStringLiteral("السن ") + isolatedLtr(u'#' + member(e, "tooth_fdi")) + QStringLiteral(" • سطح [")
        + member(e, "surface") + QStringLiteral("] ➔ ") + member(e, "state");
}

QString procedureLine(const Json &e)
{
    // Each part falls back alone: name "Crown", code "D2740" and no fee read "Crown (D2740) ➔ —
    // YER".
    return member(e, "name") + QStringLiteral(" (") + member(e, "cdt_code") + QStringLiteral(") ➔ ")
        + member(e, "fee_yer") + QStringLiteral(" YER");
}

// A whole count of weeks in the form its number takes; anything else as
// the proposal holds it.
QString recallWeeks(const Json &recall)
{
    if (const std::optional<qint64> weeks = strictIntegerOf(recall, {"weeks"}))
        return arabicCount(*weeks, arabicWeekForms());
    return member(recall, "weeks") + QStringLiteral(" أسابيع");
}

QString prescriptionLine(const Json &e)
{
    return member(e, "drug_name") + QLatin1Char(' ') + member(e, "strength") + QStringLiteral(" • ") + member(e, "dose")
        + QStringLiteral(" • ") + member(e, "frequency") + QStringLiteral(" (") + member(e, "duration")
        + QLatin1Char(')');
}
}

QList<ProposalSection> buildProposalSections(const Json &proposals, bool isArabic)
{
    QList<ProposalSection> sections;
    auto add = [&](const char *kind, const char *arabic, const char *english, QStringList lines) {
        if (!lines.isEmpty())
            sections.append({QString::fromLatin1(kind), QString::fromUtf8(isArabic ? arabic : english), lines});
    };
    add("tooth",
        "مخطط الأسنان السريري (Odontogram):", "Tooth Surface Updates:", linesOf(proposals, "tooth_updates", toothLine));
    add("procedures",
        "الفاتورة والإجراءات (Billing & CDT):", "Billed Procedures:", linesOf(proposals, "procedures", procedureLine));
    add("prescriptions", "الروشتة الدوائية (Prescriptions):", "Prescription Items:",
        linesOf(proposals, "prescriptions", prescriptionLine));
    const Json *recall = firstPresent(proposals, {"next_recall"});
    // An empty object still gives a line, with "—" for both the action and the weeks.
    if (recall && recall->is_object())
        add("recall", "الموعد القادم (Recall):", "Scheduled Recall:",
            {member(*recall, "action") + QStringLiteral(" • بعد ") + recallWeeks(*recall)});
    return sections;
}

std::optional<Json> proposalsOf(const Json &message)
{
    // The member is chosen before its type is checked: when `proposals` is a list, the result is
    // none even if `data` holds an object.
    const Json *found = firstPresent(message, {"proposals", "data"});
    if (!found || !found->is_object())
        return std::nullopt;
    // A copy, so the result may outlive `message`.
    return *found;
}

bool isProcessingStatus(const QString &status)
{
    return status.contains(QStringLiteral("جاري")) || status.contains(QStringLiteral("استخراج"));
}
