// What the dentist home builds for its rows and banner: the cockpit and plans
// locations of a patient, the WhatsApp reminder link of a queue row, the
// revenue figure and today's date. QML: `HomeLinks`.
//
//   Navigation.push(HomeLinks.cockpitLocation(row.appointmentId, row.patientId, row.patientName))
#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqml.h>

// "/cockpit?record_pk=…&patient_pk=…&name=…", each value percent-encoded on its own.
QString cockpitLocation(const QString &recordPk, const QString &patientPk, const QString &name);
// "/plans?patient_pk=…&name=…", likewise.
QString plansLocation(const QString &patientPk, const QString &name);
// The click-to-chat link to the phone's digits (no country code added) with
// the Arabic reminder of today's appointment as its percent-encoded `text`.
QUrl whatsAppReminderUrl(const QString &patientName, const QString &phone);
// A whole amount with English grouping: 12500.5 gives "12,501".
QString formatRevenue(double amount);
// "dddd, d MMMM yyyy" in English; in Arabic with the Arabic comma "،" and
// the figures in Western digits. The one way a day is written out in full.
QString bannerDateText(const QDate &date, bool isArabic);

class HomeLinks : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    Q_INVOKABLE QString cockpitLocation(const QString &recordPk, const QString &patientPk, const QString &name) const
    {
        return ::cockpitLocation(recordPk, patientPk, name);
    }
    Q_INVOKABLE QString plansLocation(const QString &patientPk, const QString &name) const
    {
        return ::plansLocation(patientPk, name);
    }
    // Opens the reminder with the system's handler; its result is not used.
    Q_INVOKABLE void openWhatsAppReminder(const QString &patientName, const QString &phone) const;
    Q_INVOKABLE QString formatRevenue(double amount) const { return ::formatRevenue(amount); }
    Q_INVOKABLE QString todayText(bool isArabic) const { return bannerDateText(QDate::currentDate(), isArabic); }
};
