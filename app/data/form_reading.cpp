/*
 * Reads typed form values and gathers refusals by field key instead of stopping at the first. The
 * reader keeps a reference to the field map, so the map must outlive it.
 */
#include "form_reading.h"

#include <cmath>

#include "data/typed_number.h"

QString FormFieldReader::text(const char *key) const
{
    return m_fields.value(QString::fromLatin1(key)).toString();
}

bool FormFieldReader::flag(const char *key, bool fallback) const
{
    const QVariant value = m_fields.value(QString::fromLatin1(key));
    return value.isValid() ? value.toBool() : fallback;
}

qint64 FormFieldReader::recordId(const char *key)
{
    const QString typed = trimmed(key);
    if (typed.isEmpty())
        return refuse(key, "مطلوب", "Required"), 0;
    const std::optional<double> value = parseTypedNumber(typed);
    // "2.5" fails the truncation test. The upper bound stays below 2^53, where a double still
    // holds every whole number exactly, so the cast loses nothing.
    if (!value || std::trunc(*value) != *value || *value < 1 || *value > 9.0e15)
        return refuse(key, "أدخل رقماً صحيحاً", "Enter a whole number"), 0;
    return static_cast<qint64>(*value);
}

std::optional<double> FormFieldReader::number(const char *key, const char *arabic, const char *english)
{
    const QString typed = trimmed(key);
    if (typed.isEmpty())
        return std::nullopt;
    // Empty and unreadable text both return none; only the recorded refusal tells them apart.
    const std::optional<double> value = parseTypedNumber(typed);
    if (!value)
        refuse(key, arabic, english);
    return value;
}

void FormFieldReader::refuse(const char *key, const char *arabic, const char *english)
{
    m_errors.insert(QString::fromLatin1(key), m_arabic ? QString::fromUtf8(arabic) : QString::fromUtf8(english));
}
