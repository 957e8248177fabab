// Reading the back office's form fields strictly: typed numbers in either
// digit set, each refusal kept as a field error by field key in the form's
// language, and the form's values only when every field reads.
//
//   FormFieldReader read(fields, isArabic);
//   const double fee = read.number("fee", "أدخل مبلغاً صحيحاً", "Enter a valid amount").value_or(0);
//   return read.result(Input{fee});
#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>

// The values when every field reads; else the field errors by field key.
template <typename Input>
struct FormReading {
    std::optional<Input> input;
    QVariantMap errors;
};

class FormFieldReader
{
public:
    FormFieldReader(const QVariantMap &fields, bool isArabic) : m_fields(fields), m_arabic(isArabic) {}

    QString text(const char *key) const;
    QString trimmed(const char *key) const { return text(key).trimmed(); }
    bool flag(const char *key, bool fallback) const;
    // A whole number of 1 or more; empty is "Required".
    qint64 recordId(const char *key);
    // None for an empty field; a refusal for a text that is not a number.
    std::optional<double> number(const char *key, const char *arabic, const char *english);
    void refuse(const char *key, const char *arabic, const char *english);
    bool refused(const char *key) const { return m_errors.contains(QString::fromLatin1(key)); }

    template <typename Input>
    FormReading<Input> result(Input input) const
    {
        if (!m_errors.isEmpty())
            return {std::nullopt, m_errors};
        return {std::move(input), {}};
    }

private:
    const QVariantMap &m_fields;
    bool m_arabic;
    QVariantMap m_errors;
};
