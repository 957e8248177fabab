// `doctorTodayProvider`: the signed-in doctor's day, loaded when first used
// and kept for the process; it loads again only when invalidated. While a
// reload runs, and after a reload that failed, the day already loaded stays.
// A load that fails before any day was loaded leaves the failure's text for
// the screen's error state and its retry. A change of user forgets the day;
// the next read loads the new user's.
//
//   DoctorTodayProvider.hasDay ? DoctorTodayProvider.day.kpis.totalForDay : 0   // QML
#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include "doctor_day.h"

class AppScope;
class ApiClient;

class DoctorTodayProvider : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // A load is running (the first one, a reload or a retry).
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    // A day has been loaded since the last change of user. Reading it after
    // that change starts the new user's load.
    Q_PROPERTY(bool hasDay READ hasDay NOTIFY changed)
    Q_PROPERTY(DoctorDay day READ day NOTIFY changed)
    // The failure of the last load, empty after a success.
    Q_PROPERTY(QString error READ errorArabic NOTIFY changed)
    Q_PROPERTY(QString errorEnglish READ errorEnglish NOTIFY changed)

public:
    static constexpr const char *path = "api/doctor/appointments/today/";

    explicit DoctorTodayProvider(AppScope &scope);
    static DoctorTodayProvider *create(QQmlEngine *engine, QJSEngine *js);

    bool isLoading() const { return m_loading; }
    bool hasDay();
    const DoctorDay &day() const { return m_day; }
    QString errorArabic() const { return m_errorArabic; }
    QString errorEnglish() const { return m_errorEnglish; }

    // Loads again; the watchers see the new day when it arrives.
    Q_INVOKABLE void invalidate();

signals:
    void changed();
    // Each load's end, whatever its outcome.
    void settled();

private:
    void startLoad();
    QCoro::Task<void> load(quint64 generation);
    void forgetUser();

    ApiClient &m_client;
    bool m_dropped = false;
    bool m_loading = false;
    bool m_hasDay = false;
    DoctorDay m_day;
    QString m_errorArabic;
    QString m_errorEnglish;
    // Bumped by every load and by a change of user: a reply made for an
    // older one is dropped.
    quint64 m_generation = 0;
};

// The process-wide provider, created (and its first load started) on first use.
DoctorTodayProvider &doctorTodayProvider();
