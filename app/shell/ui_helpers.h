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
};
