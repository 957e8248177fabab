// Small helpers shared by the forms of every screen. QML: `UiHelpers`.
//
//   readonly property string nameError: UiHelpers.requiredFieldValidator(name.text, AppLocale.isArabic)
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqml.h>
#include <optional>

// None when the trimmed text is not empty; else "مطلوب" (Arabic) or "Required".
std::optional<QString> requiredFieldValidator(const QString &text, bool isArabic);
// The name of a role code ("DENTIST", any letter case) or a specialisation
// code ("implantology") in the UI language; a code this client does not know
// is shown as it came.
QString roleName(const QString &code, bool isArabic);
QString specialtyName(const QString &code, bool isArabic);
// A value set inside a line of the other reading direction: isolated in the
// direction of its own first strong letter, so neither moves the other.
QString isolated(const QString &value);
// A figure, amount, date or code: isolated left to right, so its digits and
// marks ("#31", "360°", "2026-12-14", "500 YER") keep their logical order.
QString isolatedLtr(const QString &value);

class UiHelpers : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    // The empty text when the field is filled, else the message to show.
    Q_INVOKABLE QString requiredFieldValidator(const QString &text, bool isArabic) const
    {
        return ::requiredFieldValidator(text, isArabic).value_or(QString());
    }
    Q_INVOKABLE QString roleName(const QString &code, bool isArabic) const { return ::roleName(code, isArabic); }
    Q_INVOKABLE QString specialtyName(const QString &code, bool isArabic) const
    {
        return ::specialtyName(code, isArabic);
    }
    Q_INVOKABLE QString isolated(const QString &value) const { return ::isolated(value); }
    Q_INVOKABLE QString isolatedLtr(const QString &value) const { return ::isolatedLtr(value); }
};
