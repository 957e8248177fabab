// What the front desk's row dialogs build from a patient's values: the
// dialling link of a phone and the path segment of an id.
#pragma once

#include <QString>
#include <QUrl>

// "tel:" and the phone's digits, with one leading "+" when the phone starts
// with one; an empty link when the phone holds no digit.
QUrl patientPhoneLink(const QString &phone);
// callPatientPhone: dials the phone through the operating system's handler.
// Nothing opens, and nothing is reported, without a digit or a handler.
void callPatientPhone(const QString &phone);
