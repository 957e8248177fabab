/*
 * Text helpers for bilingual screens: field checks, names for codes, direction marks and counted
 * nouns. They are free functions without shared mutable state, and the UiHelpers singleton in the
 * header forwards QML calls to them. isolatedFigures() builds on isolatedLtr(), and
 * readsRightToLeft() skips what such isolates enclose, so wrapped values do not sway a line's
 * direction.
 */
#include "ui_helpers.h"

#include <QRegularExpression>
#include <algorithm>

std::optional<QString> requiredFieldValidator(const QString &text, bool isArabic)
{
    // Blanks alone count as empty.
    if (!text.trimmed().isEmpty())
        return std::nullopt;
    return isArabic ? QStringLiteral("مطلوب") : QStringLiteral("Required");
}

namespace {
struct CodeName {
    const char *code;
    const char *arabic;
    const char *english;
};

// Looks a code up in a short list, ignoring letter case and outer blanks: " dentist " finds
// "DENTIST". Without a match the code is returned untrimmed, exactly as given.
QString nameOf(const QString &code, bool isArabic, std::initializer_list<CodeName> names)
{
    const QString key = code.trimmed();
    for (const CodeName &name : names)
        if (key.compare(QLatin1String(name.code), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(isArabic ? name.arabic : name.english);
    return code;
}
}

QString roleName(const QString &code, bool isArabic)
{
    return nameOf(code, isArabic,
                  {{"DENTIST", "طبيب أسنان", "Dentist"},
                   {"SURGEON", "جراح أسنان", "Surgeon"},
                   {"DOCTOR", "طبيب", "Doctor"},
                   {"DENTAL_LAB", "معمل أسنان", "Dental Lab"},
                   {"LABORATORY", "معمل", "Laboratory"},
                   {"HOSPITAL_ADMIN", "مدير المركز", "Clinic Director"},
                   {"RECEPTIONIST", "موظف استقبال", "Receptionist"},
                   {"CASHIER", "أمين صندوق", "Cashier"},
                   {"ACCOUNTANT", "محاسب", "Accountant"},
                   {"PATIENT", "مريض", "Patient"}});
}

QString specialtyName(const QString &code, bool isArabic)
{
    return nameOf(code, isArabic,
                  {{"dentistry_orthodontics", "تقويم وجراحة الأسنان", "Orthodontics & Maxillofacial"},
                   {"implantology", "زراعة وتثبيت الأسنان", "Implantology"},
                   {"endodontics", "علاج وحشو الجذور والعصب", "Endodontics"},
                   {"prosthodontics", "تركيبات وتجميل الأسنان", "Prosthodontics & Esthetics"},
                   {"periodontics", "أمراض وجراحة اللثة", "Periodontics"},
                   {"pediatric_dentistry", "طب أسنان الأطفال", "Pediatric Dentistry"},
                   {"general_dentistry", "طب الأسنان العام", "General Dentistry"}});
}

QString isolated(const QString &value)
{
    // U+2068 opens an isolate that takes its direction from its content, and U+2069 closes it.
    return QChar(0x2068) + value + QChar(0x2069);
}

QString isolatedLtr(const QString &value)
{
    // U+2066 opens an isolate that is left to right whatever it holds.
    return QChar(0x2066) + value + QChar(0x2069);
}

QString isolatedFigures(const QString &text)
{
    // Digits joined by the marks of sizes, dates and ranges, with an
    // optional percent sign after them.
    static const QRegularExpression figure(QStringLiteral("[0-9]+(?:[-/.:,][0-9]+)*%?"));
    QString isolatedText;
    qsizetype from = 0;
    // Copies the text between figures unchanged and wraps each figure. In "size 3-0 silk" the
    // match spans 5 to 8: "size " is copied, "3-0" wrapped, and `from` becomes 8, so " silk"
    // follows after the loop. Text without figures comes back as it was.
    for (auto it = figure.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        isolatedText += QStringView(text).sliced(from, match.capturedStart() - from);
        isolatedText += isolatedLtr(match.captured());
        from = match.capturedEnd();
    }
    // The tail after the last figure; it may be empty.
    isolatedText += QStringView(text).sliced(from);
    return isolatedText;
}

bool readsRightToLeft(const QString &text, bool fallback)
{
    // The letters outside isolated values decide, the more of either
    // direction: an Arabic message after an English prefix ("Error: " and
    // the service's Arabic text) reads right to left.
    int isolates = 0;
    // Letters count one by one, not words: "Error: " adds 5 to the left-to-right side, so an
    // Arabic text after it needs at least 6 letters to win.
    qsizetype rightToLeft = 0;
    qsizetype leftToRight = 0;
    for (const QChar c : text) {
        switch (c.direction()) {
        case QChar::DirLRI:
        case QChar::DirRLI:
        case QChar::DirFSI:
            ++isolates;
            break;
        case QChar::DirPDI:
            // A closing mark without an opening one must not push the depth below 0, or later
            // letters would be left out of the count.
            isolates = std::max(0, isolates - 1);
            break;
        case QChar::DirL:
            if (isolates == 0)
                ++leftToRight;
            break;
        case QChar::DirR:
        case QChar::DirAL:
            if (isolates == 0)
                ++rightToLeft;
            break;
        default:
            break;
        }
    }
    // Covers 0 against 0 as well, since digits and punctuation belong to neither side.
    if (rightToLeft == leftToRight)
        return fallback;
    return rightToLeft > leftToRight;
}

QString arabicCount(qint64 count, const QStringList &forms)
{
    // Compared with the whole count, so 101 and 102 do not take the phrases for one and two.
    if (count == 1)
        return forms.value(0);
    if (count == 2)
        return forms.value(1);
    // The sign is dropped for choosing the form only. 103 gives 3 and form 2, 111 gives 11 and
    // form 3, 200 gives 0 and form 4; -5 picks form 2 and still prints its minus.
    const qint64 lastTwo = (count < 0 ? -count : count) % 100;
    const int form = lastTwo >= 3 && lastTwo <= 10 ? 2 : lastTwo >= 11 ? 3 : 4;
    // A list that is too short yields an empty noun, not an out-of-range access.
    return QString::number(count) + u' ' + forms.value(form);
}

QString englishCount(qint64 count, const QStringList &forms)
{
    // Only exactly 1 is singular; 0 and negative counts take the plural.
    return QString::number(count) + u' ' + forms.value(count == 1 ? 0 : 1);
}

const QStringList &arabicWeekForms()
{
    // Built on the first call and kept, so the returned reference stays valid. The order is the
    // one arabicCount() indexes.
    static const QStringList forms{QStringLiteral("أسبوع واحد"), QStringLiteral("أسبوعين"), QStringLiteral("أسابيع"),
                                   QStringLiteral("أسبوعاً"), QStringLiteral("أسبوع")};
    return forms;
}
