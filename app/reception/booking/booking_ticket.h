// A booked appointment, handed to the confirmation ticket screen as the
// object attached to the navigation to /appointment-confirmation.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

struct BookingTicket {
    Q_GADGET
    QML_VALUE_TYPE(bookingTicket)
    Q_PROPERTY(int id MEMBER id)
    Q_PROPERTY(QString doctorName MEMBER doctorName)
    Q_PROPERTY(QString clinicName MEMBER clinicName)
    Q_PROPERTY(QString date MEMBER date)
    Q_PROPERTY(QString time MEMBER time)
    Q_PROPERTY(double fee MEMBER fee)
public:
    int id = 0;
    QString doctorName;
    QString clinicName;
    QString date;
    QString time;
    double fee = 0;

    friend bool operator==(const BookingTicket &, const BookingTicket &) = default;
};
