// The signed-in doctor's day as the backend sends it: the key figures, today's
// appointments and the ones already completed. Values are read leniently
// (numbers may arrive as texts); what is missing takes a display default.
#pragma once

#include <QList>
#include <QString>
#include <QtQml/qqml.h>
#include <optional>

#include "net/json_read.h"

struct DoctorDayKpis {
    Q_GADGET
    QML_ANONYMOUS
    Q_PROPERTY(int totalForDay MEMBER totalForDay CONSTANT)
    Q_PROPERTY(int completedCount MEMBER completedCount CONSTANT)
    Q_PROPERTY(int pendingCount MEMBER pendingCount CONSTANT)
    Q_PROPERTY(double totalRevenue MEMBER totalRevenue CONSTANT)

public:
    int totalForDay = 0;
    int completedCount = 0;
    int pendingCount = 0;
    double totalRevenue = 0.0;

    static DoctorDayKpis fromJson(const Json &object);
    bool operator==(const DoctorDayKpis &) const = default;
};

struct DoctorDayAppointment {
    Q_GADGET
    QML_VALUE_TYPE(doctorDayAppointment)
    Q_PROPERTY(int appointmentId MEMBER appointmentId CONSTANT)
    Q_PROPERTY(int queueNumber MEMBER queueNumber CONSTANT)
    // The number on the row's badge: the queue number, or the appointment id
    // when the queue number is below 1.
    Q_PROPERTY(int badgeNumber READ badgeNumber CONSTANT)
    Q_PROPERTY(QString patientId MEMBER patientId CONSTANT)
    // Whether the row names its appointment (an id above 0) and its patient
    // (a whole number above 0, as the chart and plans locations take it): a
    // row offers only the actions whose ids it has.
    Q_PROPERTY(bool hasAppointmentId READ hasAppointmentId CONSTANT)
    Q_PROPERTY(bool hasPatientId READ hasPatientId CONSTANT)
    Q_PROPERTY(QString patientName MEMBER patientName CONSTANT)
    Q_PROPERTY(QString patientPhone MEMBER patientPhone CONSTANT)
    Q_PROPERTY(QString timeSlot MEMBER timeSlot CONSTANT)
    Q_PROPERTY(QString status MEMBER status CONSTANT)
    Q_PROPERTY(QString chiefComplaint MEMBER chiefComplaint CONSTANT)
    Q_PROPERTY(QString allergies MEMBER allergies CONSTANT)

public:
    int appointmentId = 0;
    int queueNumber = 0;
    // In its text form, as it goes into the cockpit and plans locations;
    // empty when the row names no patient (never another patient's id).
    QString patientId;
    QString patientName = QStringLiteral("مريض سريري");
    QString patientPhone;
    QString timeSlot = QStringLiteral("--:--");
    QString status = QStringLiteral("scheduled");
    QString chiefComplaint;
    QString allergies;

    int badgeNumber() const { return queueNumber < 1 ? appointmentId : queueNumber; }
    bool hasAppointmentId() const { return appointmentId > 0; }
    bool hasPatientId() const;

    static DoctorDayAppointment fromJson(const Json &object);
    bool operator==(const DoctorDayAppointment &) const = default;
};

struct DoctorDay {
    Q_GADGET
    QML_ANONYMOUS
    Q_PROPERTY(DoctorDayKpis kpis MEMBER kpis CONSTANT)
    Q_PROPERTY(QList<DoctorDayAppointment> appointments MEMBER appointments CONSTANT)
    Q_PROPERTY(QList<DoctorDayAppointment> completedAppointments MEMBER completedAppointments CONSTANT)

public:
    DoctorDayKpis kpis;
    QList<DoctorDayAppointment> appointments;
    QList<DoctorDayAppointment> completedAppointments;

    // The rows of the queue list: the appointments, then the completed ones;
    // all of them for the filter "all", else those whose status equals it.
    Q_INVOKABLE QList<DoctorDayAppointment> queueRows(const QString &filter) const;

    bool operator==(const DoctorDay &) const = default;
};

// The day held by a reply body of GET api/doctor/appointments/today/: none
// when the body does not count as a success (its `status` is not "success")
// or its `data` does not have the day's shape (not an object, a list or an
// element of the wrong kind). A missing list is an empty one.
std::optional<DoctorDay> readDoctorDay(const Json &body);
