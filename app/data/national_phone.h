// The national digits of a Yemeni phone number as the staff and walk-in
// forms send them: the typed text reduced to its digits, the country code
// (967) and the trunk 0 dropped. The new dentist's form drops both when both
// are there; the receptionist's and the walk-in's forms drop only one.
//
//   body["phone_number"] = receptionistPhone(field.text).toStdString();
#pragma once

#include <QString>

// The digits of `typed` (spaces, signs and other characters dropped).
QString phoneDigits(const QString &typed);
// The phone of a new dentist: digits only, a leading 967 dropped, then a
// leading 0 dropped (both may apply).
QString dentistPhone(const QString &typed);
// The phone of a new receptionist or a walk-in patient: digits only, then
// either a leading 967 or (only without it) a leading 0 dropped.
QString receptionistPhone(const QString &typed);
