// The stand-in's front desk, booking, till and workspace answers: the walk-in
// registration, triage vitals, the quick edit, the follow-up, the insurance
// check, the slots, the payment notice, the doctor's profile, the cashier's
// shift, the ad-hoc charge and the advance deposit, the doctor's workspace
// and the auto-text macros, the implant readings and the pricing catalog's
// writes. Every write changes what the later reads return, for this run.
#include "demo_replies.h"
#include "demo_service.h"

#include <QDate>
#include <QDateTime>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrl>
#include <algorithm>

namespace {
// A list is measured whole before each addition, so rows already in it at start count too. With
// 500 held the next addition is answered 507 and nothing is stored.
constexpr qsizetype maxKept = 500;       // new patients, receipts, readings ...
// Past this count the oldest id is forgotten, and a repeat of that write would be applied as a new
// one.
constexpr qsizetype maxSyncIds = 20000;  // applied X-Sync-IDs remembered

using demo::failure;
using demo::fullRefusal;
using demo::intOf;
using demo::success;

// Takes amounts sent either as JSON numbers or as text: 150.5 and "150.5" both give 150.5. A
// missing field, a null or text that is not a number gives 0, which the callers that need an
// amount refuse with their `amount <= 0` test.
double numberOf(const QJsonValue &value)
{
    return value.isString() ? value.toString().toDouble() : value.toDouble();
}

// UTC to the second, so 0 gives "1970-01-01T00:00:00Z". The day calculations further down use
// local time instead, so the two can name different days near midnight.
QString isoNow(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(Qt::ISODate);
}
}

// Form names come in the order of the body, repeats included; JSON keys come sorted. A body that
// is neither a form nor a JSON object gives an empty list. submitPayment() also uses this to see
// which fields were posted.
QStringList DemoService::bodyKeys(const RecordedRequest &request)
{
    QStringList keys;
    if (request.header("Content-Type").startsWith("multipart/form-data")) {
        static const QRegularExpression field(QStringLiteral("Content-Disposition: form-data; name=\"([^\"]*)\""));
        // The whole body is searched as text, file contents included. Bytes that are not UTF-8
        // turn into replacement characters, which leaves the ASCII part headers readable. The
        // capture stops at the first closing quote, so a file part yields its field name and not
        // its filename.
        auto it = field.globalMatch(QString::fromUtf8(request.body));
        while (it.hasNext())
            keys.append(it.next().captured(1));
        return keys;
    }
    const QJsonDocument document = QJsonDocument::fromJson(request.body);
    if (document.isObject())
        keys = document.object().keys();
    return keys;
}

// An empty result means the caller should carry the write out; a value is the finished answer,
// either the stored reply or a 409. It only reads, so rememberWrite() has to be called after the
// write for a later repeat to be found.
std::optional<ScriptedReply> DemoService::repeatedWrite(const RecordedRequest &request, const QString &username) const
{
    const QByteArray syncId = request.header("X-Sync-ID");
    if (syncId.isEmpty())
        return std::nullopt;
    // The line break keeps user and id apart: user "a" with id "b1" and user "ab" with id "1"
    // would otherwise share the key "ab1".
    const auto held = m_appliedWrites.constFind(username + u'\n' + QString::fromLatin1(syncId));
    if (held == m_appliedWrites.constEnd())
        return std::nullopt;
    // One id names one write: another request under it is refused.
    if (held->method != request.method || held->path != request.path)
        return failure(409, QStringLiteral("X-Sync-ID already names another write"));
    // The stored status comes back as well, so a repeated creation is answered 201 again with the
    // same id in its body.
    return held->reply;
}

// Meant for a write that repeatedWrite() did not find: a key stored twice would stand twice in
// m_syncOrder, and dropping the older entry would also drop the newer answer. Refusals such as 400
// and 404 are remembered, while a 507 is not, so that write can succeed later under the same id.
// An id longer than 64 bytes is not remembered, so its repeats are applied again.
void DemoService::rememberWrite(const RecordedRequest &request, const QString &username, const ScriptedReply &reply)
{
    const QByteArray syncId = request.header("X-Sync-ID");
    // Only a write that reached its endpoint is remembered: a refused token
    // or signature is answered afresh when the program repeats it.
    if (syncId.isEmpty() || syncId.size() > 64 || reply.status == 401 || reply.status == 403 || reply.status >= 500)
        return;
    const QString key = username + u'\n' + QString::fromLatin1(syncId);
    // The oldest key leaves the order list and the hash together, before the new one goes in, so
    // both stay in step and neither grows past the limit.
    if (m_syncOrder.size() >= maxSyncIds)
        m_appliedWrites.remove(m_syncOrder.takeFirst());
    m_appliedWrites.insert(key, {request.method, request.path, reply});
    m_syncOrder.append(key);
}

ScriptedReply DemoService::createPatient(const QJsonObject &body)
{
    const QString name = body.value("full_name").toString().trimmed();
    // "phone" is read only when "phone_number" is absent or not a string. An empty "phone_number"
    // does not fall back, and the request is refused.
    const QString phone = body.value("phone_number").toString(body.value("phone").toString()).trimmed();
    if (name.isEmpty() || phone.isEmpty())
        return failure(400, QStringLiteral("الاسم ورقم الهاتف مطلوبان"));
    if (m_patients.size() >= maxKept)
        return failure(507, fullRefusal);
    // One counter numbers patients, shifts, charges, receipts and the rest, so an id it gave to
    // one kind is not given to another. From 9000 the next patient gets id 9001 and file number
    // "P-9001".
    const int id = ++m_nextId;
    // An optional field absent from the body is left out of the record, because inserting an
    // undefined value into a QJsonObject leaves no key.
    const QJsonObject patient{{"id", id},
                              {"patient_id", QStringLiteral("P-%1").arg(id)},
                              {"full_name", name},
                              {"phone", phone},
                              {"gender", body.value("gender")},
                              {"age", body.value("age")},
                              {"address", body.value("address")},
                              {"allergies", body.value("allergies")},
                              {"chronic_conditions", ""}};
    m_patients.append(patient);
    return success(patient, 201, QStringLiteral("تم تسجيل المريض"));
}

// Changes only the three listed fields, and only where the body holds a string: a null or a number
// leaves the old value, while an empty string overwrites it. Other keys in the body are ignored.
ScriptedReply DemoService::quickUpdatePatient(int patientId, const QJsonObject &body)
{
    for (qsizetype i = 0; i < m_patients.size(); ++i) {
        QJsonObject patient = m_patients.at(i).toObject();
        if (intOf(patient.value("id")) != patientId)
            continue;
        for (const char *key : {"full_name", "phone", "allergies"})
            if (body.value(QLatin1String(key)).isString())
                patient.insert(QLatin1String(key), body.value(QLatin1String(key)));
        // `patient` is a copy of the array's element, so the edit would be lost without putting it
        // back.
        m_patients.replace(i, patient);
        return success(patient, 200, QStringLiteral("تم تحديث ملف المريض"));
    }
    return failure(404, QStringLiteral("المريض غير موجود"));
}

ScriptedReply DemoService::recordVitals(int appointmentId, const QJsonObject &body)
{
    QJsonObject *appointment = findAppointment(appointmentId);
    if (!appointment)
        return failure(404, QStringLiteral("الموعد غير موجود"));
    // The posted fields are kept as they came and replace any earlier reading of this appointment.
    // The time is inserted after the copy, so a "recorded_at" sent by the program is overwritten.
    QJsonObject vitals = body;
    vitals.insert("recorded_at", isoNow(m_now()));
    appointment->insert("vitals", vitals);
    return success(vitals, 201, QStringLiteral("تم حفظ المؤشرات الحيوية"));
}

// Each known action adds an entry to the appointment's "follow_ups" and then answers in its own
// shape. The size check comes before the action is looked at, so an appointment with 500 entries
// gets 507 for a reschedule too, and its date stays as it was.
ScriptedReply DemoService::followUp(int appointmentId, const QJsonObject &body)
{
    QJsonObject *appointment = findAppointment(appointmentId);
    if (!appointment)
        return failure(404, QStringLiteral("الموعد غير موجود"));
    const QString action = body.value("action").toString();
    // This is a copy of the stored log; each branch has to insert it back for its entry to be
    // kept.
    QJsonArray log = appointment->value("follow_ups").toArray();
    if (log.size() >= maxKept)
        return failure(507, fullRefusal);
    if (action == u"call_log") {
        log.append(QJsonObject{{"action", action}, {"outcome", body.value("outcome")}, {"at", isoNow(m_now())}});
        appointment->insert("follow_ups", log);
        return success(QJsonObject{{"action", action}}, 200, QStringLiteral("تم تسجيل نتيجة الاتصال"));
    }
    if (action == u"whatsapp_outreach") {
        log.append(QJsonObject{{"action", action}, {"template_type", body.value("template_type")}});
        appointment->insert("follow_ups", log);
        // The phone comes from the joined patient, not from the request.
        const QString phone = appointmentOut(*appointment).value("patient").toObject().value("phone").toString();
        const QString text = QStringLiteral("مرحباً، نذكركم بموعدكم اليوم في مركز ابتسامة صنعاء");
        // Nothing is sent from here: the program gets a link to open. The phone follows the prefix
        // exactly as stored, with no digits removed. The message is percent-encoded because its
        // Arabic letters and spaces cannot stand raw in a query; the result is plain ASCII, so the
        // Latin-1 conversion loses nothing.
        const QString link = QStringLiteral("https://wa.me/967") + phone + QStringLiteral("?text=")
            + QString::fromLatin1(QUrl::toPercentEncoding(text));
        return success(QJsonObject{{"wa_url", link}}, 200, QStringLiteral("تم تجهيز رسالة واتساب"));
    }
    if (action == u"reschedule") {
        const QDate date = QDate::fromString(body.value("new_date").toString(), QStringLiteral("yyyy-MM-dd"));
        const QString time = body.value("new_time").toString();
        // Both values are checked before the first insert, so a bad one leaves the appointment
        // untouched. An unreadable time parses to a null QTime, but "00:00" is a real time and
        // passes.
        if (!date.isValid() || QTime::fromString(time, QStringLiteral("HH:mm")).isNull())
            return failure(400, QStringLiteral("التاريخ أو الوقت غير صحيح"));
        appointment->insert("date", date.toString(Qt::ISODate));
        appointment->insert("time_slot", time);
        // The status is reset whatever it was before, so a cancelled appointment counts as booked
        // again in availableSlots(), at its new day and time.
        appointment->insert("status", "scheduled");
        log.append(QJsonObject{{"action", action}, {"reason", body.value("reschedule_reason")}});
        appointment->insert("follow_ups", log);
        return success(appointmentOut(*appointment), 200, QStringLiteral("تم تأجيل الموعد وإشعار المريض"));
    }
    return failure(400, QStringLiteral("إجراء متابعة غير معروف"));
}

ScriptedReply DemoService::submitPayment(int appointmentId, const RecordedRequest &request)
{
    QJsonObject *appointment = findAppointment(appointmentId);
    if (!appointment)
        return failure(404, QStringLiteral("الموعد غير موجود"));
    // This test has to come before bodyKeys(), which also reads JSON: a JSON body with the two
    // required keys would otherwise pass as a payment form.
    if (!request.header("Content-Type").startsWith("multipart/form-data"))
        return failure(400, QStringLiteral("نموذج السداد غير مكتمل"));
    // Only the presence of the fields is checked. The amount is neither parsed nor stored, and the
    // cashier's shift total does not change here.
    const QStringList fields = bodyKeys(request);
    if (!fields.contains(QStringLiteral("provider_type")) || !fields.contains(QStringLiteral("amount")))
        return failure(400, QStringLiteral("بيانات السداد ناقصة"));
    // The receipt picture itself is not kept: the stand-in's memory stays bounded.
    appointment->insert("payment_status", "pending_verification");
    // Records whether a receipt field came with the form, which is all that remains of the
    // picture.
    appointment->insert("has_receipt_image", fields.contains(QStringLiteral("receipt_image")));
    return success(QJsonObject{{"appointment_id", appointmentId}, {"payment_status", "pending_verification"}}, 201,
                   QStringLiteral("تم استلام إشعار السداد وسيتم التحقق منه"));
}

// `patient` may be the file number or the plain id: "P-9001" and "9001" find the same record.
ScriptedReply DemoService::verifyInsurance(const QString &patient) const
{
    for (const QJsonValue &known : m_patients)
        if (const QJsonObject record = known.toObject();
            record.value("patient_id").toString() == patient || QString::number(intOf(record.value("id"))) == patient) {
            // A record without "insurance" yields an undefined value, which is not an object, so
            // it ends in the 404 about cover and not the one about an unknown patient. Patients
            // added by createPatient() have no such key and get that answer.
            const QJsonValue cover = record.value("insurance");
            if (!cover.isObject())
                return failure(404, QStringLiteral("لا توجد تغطية تأمينية نشطة للمريض."));
            return success(cover);
        }
    return failure(404, QStringLiteral("المريض غير موجود"));
}

ScriptedReply DemoService::availableSlots(int doctorId, const QString &dateText) const
{
    const QDate date = QDate::fromString(dateText, QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        return failure(400, QStringLiteral("التاريخ غير صحيح"));
    QJsonObject doctor;
    for (const QJsonValue &entry : m_doctors)
        if (intOf(entry.toObject().value("id")) == doctorId)
            doctor = entry.toObject();
    if (doctor.isEmpty())
        return failure(404, QStringLiteral("الطبيب غير موجود"));
    // The day is taken in local time, which is what fromMSecsSinceEpoch() gives when no time zone
    // is named.
    const QDate today = QDateTime::fromMSecsSinceEpoch(m_now()).date();
    QJsonArray free;
    // Compares days only, so for today the hours already gone by are still listed. A past day
    // skips the loop and is answered 200 with an empty list.
    if (date >= today) {
        for (const QJsonValue &time : doctor.value("working_hours").toArray()) {
            bool booked = false;
            // An appointment without a "date" counts as today's. With hours 09:00 and 09:30 and an
            // undated booking at 09:00, today offers 09:30 only and tomorrow offers both. A
            // cancelled booking frees its time.
            for (const QJsonObject &appointment : m_appointments)
                booked |= intOf(appointment.value("doctor_id")) == doctorId
                    && appointment.value("date").toString(today.toString(Qt::ISODate)) == dateText
                    && appointment.value("time_slot").toString() == time.toString()
                    && appointment.value("status").toString() != u"cancelled";
            if (!booked)
                free.append(time);
        }
    }
    return success(QJsonObject{{"date", dateText}, {"doctor_id", doctorId}, {"slots", free}});
}

// Answers with the doctor's whole record plus "schedules", the free times of seven days starting
// today. The record is a copy, so the week is worked out again on each call and is not stored.
ScriptedReply DemoService::doctorProfile(int doctorId) const
{
    for (const QJsonValue &entry : m_doctors) {
        QJsonObject doctor = entry.toObject();
        if (intOf(doctor.value("id")) != doctorId)
            continue;
        const QDate today = QDateTime::fromMSecsSinceEpoch(m_now()).date();
        QJsonArray week;
        for (int day = 0; day < 7; ++day) {
            const QString date = today.addDays(day).toString(Qt::ISODate);
            // Reuses availableSlots() by parsing its reply, so this depends on success() putting
            // the payload under "data". If that key or "slots" were renamed, the days would lose
            // their times without any error.
            const QJsonObject free =
                QJsonDocument::fromJson(availableSlots(doctorId, date).body).object().value("data").toObject();
            week.append(QJsonObject{{"date", date}, {"slots", free.value("slots")}});
        }
        doctor.insert("schedules", week);
        return success(doctor);
    }
    return failure(404, QStringLiteral("الطبيب غير موجود"));
}

// One shift is held at a time. When none is held, or the held one is closed, the new shift takes
// its place and the closed one's figures are gone.
ScriptedReply DemoService::openShift(const QJsonObject &body, const User &user)
{
    if (m_shift.toObject().value("status").toString() == u"open")
        return failure(400, QStringLiteral("توجد وردية مفتوحة بالفعل"));
    // A missing "starting_cash" becomes 0. "collected_total" begins at 0 and is raised by
    // advanceDeposit(); closeShift() adds the two to get the cash it expects.
    const QJsonObject shift{{"id", ++m_nextId},
                            {"status", "open"},
                            {"opened_at", QDateTime::fromMSecsSinceEpoch(m_now()).toString(QStringLiteral("HH:mm"))},
                            {"starting_cash", numberOf(body.value("starting_cash"))},
                            {"cashier_name", user.profile.value("full_name")},
                            {"collected_total", 0}};
    m_shift = shift;
    return success(shift, 201, QStringLiteral("تم فتح الوردية"));
}

// Only the shift in m_shift can be closed. It stays there once closed, so closing it again gives
// 400, while another id gives 404.
ScriptedReply DemoService::closeShift(int shiftId, const QJsonObject &body)
{
    QJsonObject shift = m_shift.toObject();
    if (intOf(shift.value("id")) != shiftId)
        return failure(404, QStringLiteral("الوردية غير موجودة"));
    if (shift.value("status").toString() != u"open")
        return failure(400, QStringLiteral("الوردية مغلقة بالفعل"));
    const double counted = numberOf(body.value("counted_cash"));
    // The variance is counted less expected: 5000 at the start and 2000 collected make 7000, so a
    // count of 6900 gives -100, a shortage. A missing "counted_cash" counts as 0 and shows the
    // whole sum as short.
    const double expected = numberOf(shift.value("starting_cash")) + numberOf(shift.value("collected_total"));
    shift.insert("status", "closed");
    shift.insert("counted_cash", counted);
    shift.insert("variance", counted - expected);
    shift.insert("closed_at", isoNow(m_now()));
    m_shift = shift;
    return success(shift, 200, QStringLiteral("تم إقفال الوردية"));
}

// The charge is kept on the appointment under "extra_charges". It does not touch the open shift's
// collected total.
ScriptedReply DemoService::adHocCharge(const QJsonObject &body)
{
    QJsonObject *appointment = findAppointment(intOf(body.value("appointment_id")));
    if (!appointment)
        return failure(404, QStringLiteral("الموعد غير موجود"));
    const double amount = numberOf(body.value("amount"));
    // A missing or unreadable amount has become 0 by now and is refused along with negative ones.
    if (amount <= 0 || body.value("item_name").toString().trimmed().isEmpty())
        return failure(400, QStringLiteral("اسم البند والمبلغ مطلوبان"));
    QJsonArray charges = appointment->value("extra_charges").toArray();
    if (charges.size() >= maxKept)
        return failure(507, fullRefusal);
    const QJsonObject charge{{"id", ++m_nextId},
                             {"item_name", body.value("item_name")},
                             {"amount", amount},
                             {"category", body.value("category")}};
    charges.append(charge);
    appointment->insert("extra_charges", charges);
    return success(charge, 201, QStringLiteral("تمت إضافة البند إلى الفاتورة"));
}

ScriptedReply DemoService::advanceDeposit(const QJsonObject &body)
{
    const double amount = numberOf(body.value("amount"));
    // "patient_id" has to be text: a JSON number reads as an empty string here and is refused.
    if (amount <= 0 || body.value("patient_id").toString().isEmpty())
        return failure(400, QStringLiteral("المريض والمبلغ مطلوبان"));
    QJsonObject shift = m_shift.toObject();
    // The deposit counts towards the open shift whatever its payment method, so closeShift()
    // expects it in the count. With no shift open the receipt is still issued, but no total
    // includes it.
    if (shift.value("status").toString() == u"open") {
        shift.insert("collected_total", numberOf(shift.value("collected_total")) + amount);
        m_shift = shift;
    }
    return success(QJsonObject{{"receipt_number", QStringLiteral("ADV-%1").arg(++m_nextId)},
                               {"patient_id", body.value("patient_id")},
                               {"amount", amount},
                               {"payment_method", body.value("payment_method")}},
                   201, QStringLiteral("تم إصدار سند الدفعة المقدمة"));
}

ScriptedReply DemoService::workspace(int appointmentId) const
{
    // Searches the list directly because findAppointment() is not const and this method is.
    const auto found = std::find_if(m_appointments.begin(), m_appointments.end(),
                                    [&](const QJsonObject &a) { return intOf(a.value("id")) == appointmentId; });
    if (found == m_appointments.end())
        return failure(404, QStringLiteral("الموعد غير موجود"));
    const QJsonObject appointment = appointmentOut(*found);
    // An appointment with nothing saved yet gives an empty object, so the page opens with an empty
    // record and no prescriptions.
    const QJsonObject held = m_workspaces.value(appointmentId);
    QJsonObject record = held.value("record").toObject();
    // The record takes the appointment's id, which is why addPrescription() can look its record id
    // up as an appointment. These fields are set after the saved notes are loaded, so they win
    // over a note saved under the same name.
    record.insert("id", appointmentId);
    record.insert("appointment_id", appointmentId);
    record.insert("chief_complaint", appointment.value("chief_complaint"));
    // "vitals" is an explicit null when none were taken; an undefined value would drop the key
    // from the reply.
    QJsonObject data{{"record", record},
                     {"patient", appointment.value("patient")},
                     {"vitals", appointment.contains("vitals") ? appointment.value("vitals") : QJsonValue::Null},
                     {"macros", m_macros},
                     {"prescriptions", held.value("prescriptions").toArray()},
                     {"lab_orders", QJsonArray()},
                     {"radiology_orders", QJsonArray()},
                     {"procedures", QJsonArray()},
                     {"past_records", QJsonArray()}};
    return success(data);
}

// Merges the posted notes into the saved ones: a field not in the body keeps its text, and an
// empty string clears it.
ScriptedReply DemoService::saveWorkspaceNotes(int appointmentId, const QJsonObject &body)
{
    if (!findAppointment(appointmentId))
        return failure(404, QStringLiteral("الموعد غير موجود"));
    // The whole entry is loaded and written back, so the prescriptions held beside the record
    // survive a save of the notes.
    QJsonObject held = m_workspaces.value(appointmentId);
    QJsonObject record = held.value("record").toObject();
    // Values that are not text, or are longer than 20000 characters, are passed over without an
    // error. The reply carries the record as kept, so the program can see what was taken.
    for (auto it = body.begin(); it != body.end(); ++it)
        if (it.value().isString() && it.value().toString().size() <= 20000)
            record.insert(it.key(), it.value());
    held.insert("record", record);
    m_workspaces.insert(appointmentId, held);
    return success(record, 200, QStringLiteral("تم حفظ الملاحظات"));
}

ScriptedReply DemoService::addPrescription(int recordId, const QJsonObject &body)
{
    if (!findAppointment(recordId))
        return failure(404, QStringLiteral("الملف غير موجود"));
    if (body.value("medication_name").toString().trimmed().isEmpty())
        return failure(400, QStringLiteral("اسم الدواء مطلوب"));
    QJsonObject held = m_workspaces.value(recordId);
    QJsonArray items = held.value("prescriptions").toArray();
    if (items.size() >= maxKept)
        return failure(507, fullRefusal);
    QJsonObject item = body;
    // Set after the body is copied, so an id sent by the program gives way to the new one.
    item.insert("id", ++m_nextId);
    items.append(item);
    held.insert("prescriptions", items);
    m_workspaces.insert(recordId, held);
    return success(item, 201, QStringLiteral("تمت إضافة الدواء إلى الوصفة"));
}

ScriptedReply DemoService::sickLeave(int appointmentId, const QJsonObject &body)
{
    if (!findAppointment(appointmentId))
        return failure(404, QStringLiteral("الموعد غير موجود"));
    const int days = intOf(body.value("days_count"));
    // Both ends are accepted: 1 and 60 pass, 0 and 61 are refused before a number is used up.
    if (days < 1 || days > 60)
        return failure(400, QStringLiteral("عدد أيام الإجازة غير صحيح"));
    // The leave is not stored; its number goes into both the reply and the name of the printable
    // file, so 9005 gives "9005.pdf". With nothing kept, no size limit is needed.
    const int number = ++m_nextId;
    return success(
        QJsonObject{{"leave_id", number},
                    {"days_count", days},
                    {"print_url", QStringLiteral("https://files.demo.invalid/sick-leave/%1.pdf").arg(number)}},
        201, QStringLiteral("تم إصدار الإجازة المرضية"));
}

ScriptedReply DemoService::saveMacro(const QJsonObject &body)
{
    const QString field = body.value("field_name").toString().trimmed();
    // The field name becomes a key in m_macros, so its length is limited. Text in one of the two
    // languages is enough.
    if (field.isEmpty() || field.size() > 64
        || (body.value("text_ar").toString().trimmed().isEmpty()
            && body.value("text_en").toString().trimmed().isEmpty()))
        return failure(400, QStringLiteral("الحقل ونص القالب مطلوبان"));
    // A field without macros yet starts from an empty list, and the insert below creates its key.
    QJsonArray list = m_macros.value(field).toArray();
    if (list.size() >= maxKept || m_macros.size() >= 64)
        return failure(507, fullRefusal);
    const QJsonObject macro{{"id", ++m_nextId}, {"text_ar", body.value("text_ar")}, {"text_en", body.value("text_en")}};
    list.append(macro);
    m_macros.insert(field, list);
    return success(macro, 201, QStringLiteral("تم حفظ القالب"));
}

// Readings come newest first. An implant with none gives an empty list with status 200, not a 404.
ScriptedReply DemoService::implantReadings(int implantId) const
{
    return success(m_implantReadings.value(implantId));
}

ScriptedReply DemoService::recordImplantReading(int implantId, const QJsonObject &body)
{
    const int isq = intOf(body.value("isq_value"));
    if (isq < 1 || isq > 100)
        return failure(400, QStringLiteral("قيمة ISQ بين 1 و100"));
    QJsonArray readings = m_implantReadings.value(implantId);
    // The first test limits the readings of one implant, the second the number of implants. Only a
    // first reading adds an implant, so with 500 implants held the known ones still accept
    // readings.
    if (readings.size() >= maxKept || (readings.isEmpty() && m_implantReadings.size() >= maxKept))
        return failure(507, fullRefusal);
    // A stable implant (ISQ 70 or more) earns its warranty certificate.
    const QJsonValue certificate =
        isq >= 70 ? QJsonValue(QStringLiteral("WRN-%1-%2").arg(implantId).arg(++m_nextId)) : QJsonValue::Null;
    // From 9000, implant 12 at ISQ 72 gets certificate "WRN-12-9001" and reading id 9002; at ISQ
    // 65 the certificate is null and the reading takes 9001. The entry goes in front, which keeps
    // the list newest first and makes first() below the one just added.
    readings.prepend(QJsonObject{{"id", ++m_nextId},
                                 {"measurement_stage", body.value("stage")},
                                 {"isq_value", isq},
                                 {"is_osseointegrated", isq >= 70},
                                 {"warranty_certificate_id", certificate},
                                 {"measurement_date", isoNow(m_now())}});
    m_implantReadings.insert(implantId, readings);
    return success(readings.first(), 201, QStringLiteral("تم تسجيل القراءة"));
}

ScriptedReply DemoService::createProcedure(const QJsonObject &body)
{
    if (body.value("name").toString().trimmed().isEmpty())
        return failure(400, QStringLiteral("اسم الإجراء مطلوب"));
    if (m_procedures.size() >= maxKept)
        return failure(507, fullRefusal);
    // The body is stored with every field it has, not only the name that was checked; the id is
    // set last so that a posted one cannot replace it.
    QJsonObject procedure = body;
    procedure.insert("id", ++m_nextId);
    m_procedures.append(procedure);
    return success(procedure, 201, QStringLiteral("تمت إضافة الإجراء"));
}

ScriptedReply DemoService::updateProcedure(int procedureId, const QJsonObject &body)
{
    for (qsizetype i = 0; i < m_procedures.size(); ++i) {
        QJsonObject procedure = m_procedures.at(i).toObject();
        if (intOf(procedure.value("id")) != procedureId)
            continue;
        // Fields not in the body keep their values, and a null in the body is stored as null. The
        // id is skipped because later updates find the procedure by it.
        for (auto it = body.begin(); it != body.end(); ++it)
            if (it.key() != u"id")
                procedure.insert(it.key(), it.value());
        m_procedures.replace(i, procedure);
        return success(procedure, 200, QStringLiteral("تم تحديث الإجراء"));
    }
    return failure(404, QStringLiteral("الإجراء غير موجود"));
}

// The profile's "id" serves as the patient's id. An appointment may name its patient by
// "patient_id" or by an embedded "patient" object, and a match on either is enough.
QJsonArray DemoService::ownAppointments(const User &user) const
{
    const int patientId = intOf(user.profile.value("id"));
    const QString today = QDateTime::fromMSecsSinceEpoch(m_now()).date().toString(Qt::ISODate);
    QList<QJsonObject> own;
    for (const QJsonObject &appointment : m_appointments)
        if (intOf(appointment.value("patient_id")) == patientId
            || intOf(appointment.value("patient").toObject().value("id")) == patientId)
            own.append(appointmentOut(appointment));
    // ISO dates sort correctly as text. An undated row counts as today's, so tomorrow, undated,
    // today comes out as undated, today, tomorrow. Rows of the same day keep their order in
    // m_appointments, as the sort is stable and does not look at the time. `today` is read once
    // beforehand so that all comparisons agree even if midnight passes.
    std::stable_sort(own.begin(), own.end(), [&](const QJsonObject &a, const QJsonObject &b) {
        return a.value("date").toString(today) < b.value("date").toString(today);
    });
    QJsonArray out;
    for (const QJsonObject &appointment : own)
        out.append(appointment);
    return out;
}
