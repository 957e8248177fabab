#include "ui_helpers.h"

std::optional<QString> requiredFieldValidator(const QString &text, bool isArabic)
{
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
    return QChar(0x2068) + value + QChar(0x2069);
}

QString isolatedLtr(const QString &value)
{
    return QChar(0x2066) + value + QChar(0x2069);
}
