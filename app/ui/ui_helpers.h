// Small helpers shared by the forms of every screen. QML: `UiHelpers`.
//
//   readonly property string nameError: UiHelpers.requiredFieldValidator(name.text, AppLocale.isArabic)
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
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
// A name or note with each figure in it ("3-0", "2.5", "96%", "11/21")
// isolated left to right, so beside Arabic letters its digits and marks keep
// their order; the rest is left as it is.
QString isolatedFigures(const QString &text);
// Whether a text reads right to left: the direction most of its letters
// outside isolated values take; `fallback` when neither has more (figures
// alone).
bool readsRightToLeft(const QString &text, bool fallback);

// A count of something in Arabic, the noun in the form the number asks for.
// `forms` holds five texts: the phrase for one ("مريض واحد") and for two
// ("مريضان"), shown without a figure, then the nouns written after the
// figure for 3 to 10 ("مرضى"), for 11 to 99 ("مريضاً") and for the rest (0,
// 100, 101, 102: "مريض"). Above 100 the last two digits choose, as in
// speech: 103 مرضى, 120 مريضاً, 200 مريض.
QString arabicCount(qint64 count, const QStringList &forms);
// A count of something in English: the figure and the noun in the form the
// number asks for, `forms` holding the singular and the plural ("1 item",
// "0 items", "3 items").
QString englishCount(qint64 count, const QStringList &forms);
// The forms of "week" for arabicCount: أسبوع واحد, أسبوعين, 3 أسابيع, 11 أسبوعاً, 100 أسبوع.
const QStringList &arabicWeekForms();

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
    Q_INVOKABLE QString isolatedFigures(const QString &text) const { return ::isolatedFigures(text); }
    Q_INVOKABLE bool readsRightToLeft(const QString &text, bool fallback) const
    {
        return ::readsRightToLeft(text, fallback);
    }
    Q_INVOKABLE QString arabicCount(int count, const QStringList &forms) const { return ::arabicCount(count, forms); }
    Q_INVOKABLE QString englishCount(int count, const QStringList &forms) const { return ::englishCount(count, forms); }
};
