// The development stand-in of the service: answers the requests the program
// sends from the fixture files of one folder, the way the service would. It
// checks each signed request's signature and each bearer token, answers a
// patient or a lab 403 on the clinic's own endpoints (the queue, the
// dashboards, the cashier, staff, code blue, stores, commissions, the
// clinician's chart and workspace) and on another patient's or lab's records
// (a patient reaches its own, a lab the orders made with it), and keeps the
// writes in memory for as long as it runs (a check-in moves the row in the
// live queue and in the doctor's day). Tokens are signed by the stand-in
// itself, so a stored session outlives a restart of the stand-in.
//
// A screen that calls an endpoint not served yet adds its row to the table of
// authenticated(), a row to outsiderReach() when a patient or a lab calls it,
// and its data to a fixture file (a new file also goes into fixtureFiles(),
// which the tests check).
//
//   DemoService service(fixtureFolder, signingKey);   // throws on a bad fixture
//   backend.handleOthers([&](const RecordedRequest &r) { return service.answer(r); });
#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "fake_backend.h"

class DemoService
{
public:
    // The fixture files, all of them read at start.
    static QStringList fixtureFiles();

    // Reads the fixtures of `folder`; throws std::runtime_error naming the
    // file that is missing or not the JSON expected. Requests are signed with
    // `signingKey`; `now` gives the time in ms since the epoch (tests move it).
    DemoService(const QString &folder, QByteArray signingKey, std::function<qint64()> now = {});

    ScriptedReply answer(const RecordedRequest &request);
    // Whether the holder of `token` may take a seat in the video room
    // `room`: 200 for the centre's staff in any room and for a patient in
    // the room of its own appointment, 401 for a token that is not ours, 403
    // for any other room (a lab has none).
    int roomSeat(const QByteArray &token, const QString &room) const;

    // The names of a request body's fields (the top-level keys of a JSON
    // object, the field names of a form), for the log: never their values.
    static QStringList bodyKeys(const RecordedRequest &request);

    // How long an access token and a refresh token are accepted.
    static constexpr qint64 accessLifetimeMs = 30LL * 60 * 1000;
    static constexpr qint64 refreshLifetimeMs = 7LL * 24 * 60 * 60 * 1000;

private:
    struct User {
        QString password;
        QJsonObject profile;
    };

    // One authenticated request: what the endpoints' answers read.
    struct Call {
        const RecordedRequest &request;
        const QJsonObject &body;
        User &user;
        int id;  // the number in the path, 0 when it has none
    };

    bool signatureHolds(const RecordedRequest &request) const;
    // A POST of the voice scribe's analysis or commit, unsigned, with a valid
    // bearer token of a clinician (the roles that see the clinical chart).
    bool unsignedVoiceWrite(const RecordedRequest &request, const QString &path) const;
    QString issueToken(const QString &kind, const QString &username) const;
    // The user a token of `kind` names, when it is ours and not expired.
    std::optional<QString> tokenUser(const QString &kind, const QByteArray &token) const;
    User *findUser(const QString &login);

    // Whether a patient or a lab may make this request: the endpoint is one
    // it reaches, and the record the path or the body names is its own.
    bool outsiderMay(const RecordedRequest &request, const QString &path, const QJsonObject &body,
                     const User &user) const;
    // The patient an appointment (or its clinical record) is for.
    std::optional<int> appointmentPatient(int appointmentId) const;

    ScriptedReply route(const RecordedRequest &request, const QString &path);
    ScriptedReply authenticated(const RecordedRequest &request, const QString &path, const QJsonObject &body,
                                User &user);

    ScriptedReply narrativeStream() const;
    ScriptedReply signIn(const QJsonObject &body);
    ScriptedReply refresh(const QJsonObject &body) const;
    ScriptedReply registerAccount(const QJsonObject &body);
    ScriptedReply updateProfile(const RecordedRequest &request, const QJsonObject &body, User &user);
    ScriptedReply doctorDay(const User &user) const;
    ScriptedReply liveQueue(const RecordedRequest &request) const;
    ScriptedReply receptionDashboard(const RecordedRequest &request) const;
    // The registered patients; a patient finds only itself.
    ScriptedReply patientSearch(const RecordedRequest &request, const User &user) const;
    ScriptedReply checkIn(int appointmentId, bool paid);
    ScriptedReply setStatus(int appointmentId, const QJsonObject &body, bool hasBody);
    ScriptedReply addAppointment(const QJsonObject &body, const User &user);
    ScriptedReply resolveTask(int taskId);
    ScriptedReply saveSurface(int recordId, const QJsonObject &body);
    // A procedure of a pathway sheet or a favourite: its surfaces charted.
    ScriptedReply documentProcedure(int recordId, const QString &category, const QJsonObject &body);
    ScriptedReply createDentist(const QJsonObject &body);
    ScriptedReply createReceptionist(const RecordedRequest &request);
    ScriptedReply createPlan(int patientId, const QJsonObject &body, const User &user);
    ScriptedReply togglePhase(int phaseId, const QJsonObject &body);
    // The patient's first aligner plan at the posted tray (a new plan when
    // the patient has none).
    ScriptedReply saveAlignerPlan(int patientId, const QJsonObject &body);
    ScriptedReply signPlan(const QString &reference, const RecordedRequest &request);
    // The patient's own pages: `key` of the signed-in user's part of
    // patient_area.json (an empty list, or an empty record, when absent).
    ScriptedReply patientArea(const User &user, const QString &key) const;
    ScriptedReply dependentDossier(const User &user, int dependentId) const;
    // A new dependant, vitals reading or dose, kept for this run.
    ScriptedReply addToPatientArea(const User &user, const QString &key, QJsonObject entry);
    // Doctor commissions: one ledger for the centre, totals made from it.
    ScriptedReply commissionSummary() const;
    ScriptedReply voidCommission(int splitId);
    ScriptedReply settleCommissions(const QList<int> &splitIds);
    ScriptedReply saveCommissionSplit(const QJsonObject &body);
    ScriptedReply previewCommissionSplit(const QJsonObject &body) const;
    ScriptedReply dispatchLabOrder(int patientId, const RecordedRequest &request);
    ScriptedReply auditLabOrder(int orderId, const QJsonObject &body);
    ScriptedReply setLabOrderStatus(int orderId, const QJsonObject &body);
    QJsonObject *findLabOrder(int orderId);
    // The front desk, the booking screens, the till and the doctor's
    // workspace (demo_service_desk.cpp).
    ScriptedReply createPatient(const QJsonObject &body);
    ScriptedReply quickUpdatePatient(int patientId, const QJsonObject &body);
    ScriptedReply recordVitals(int appointmentId, const QJsonObject &body);
    ScriptedReply followUp(int appointmentId, const QJsonObject &body);
    ScriptedReply submitPayment(int appointmentId, const RecordedRequest &request);
    ScriptedReply verifyInsurance(const QString &patient) const;
    // The free times of a doctor on one day: the doctor's working hours less
    // the booked ones; none on a past day.
    ScriptedReply availableSlots(int doctorId, const QString &dateText) const;
    ScriptedReply doctorProfile(int doctorId) const;
    ScriptedReply openShift(const QJsonObject &body, const User &user);
    ScriptedReply closeShift(int shiftId, const QJsonObject &body);
    ScriptedReply adHocCharge(const QJsonObject &body);
    ScriptedReply advanceDeposit(const QJsonObject &body);
    ScriptedReply workspace(int appointmentId) const;
    ScriptedReply saveWorkspaceNotes(int appointmentId, const QJsonObject &body);
    ScriptedReply addPrescription(int recordId, const QJsonObject &body);
    ScriptedReply sickLeave(int appointmentId, const QJsonObject &body);
    ScriptedReply saveMacro(const QJsonObject &body);
    ScriptedReply implantReadings(int implantId) const;
    ScriptedReply recordImplantReading(int implantId, const QJsonObject &body);
    ScriptedReply createProcedure(const QJsonObject &body);
    ScriptedReply updateProcedure(int procedureId, const QJsonObject &body);
    // The signed-in patient's own appointments, today's first and then the
    // later ones by day, ahead of the past visits of the fixture.
    QJsonArray ownAppointments(const User &user) const;
    // A repeated write (same user, same X-Sync-ID): the first answer, not
    // applied again. None for a request without one or seen first.
    std::optional<ScriptedReply> repeatedWrite(const RecordedRequest &request, const QString &username) const;
    void rememberWrite(const RecordedRequest &request, const QString &username, const ScriptedReply &reply);

    // Stores and stock: the stores with their stock items, kept for this run.
    QJsonObject *findStockItem(int itemId);
    ScriptedReply adjustStock(int itemId, const QString &type, double quantity);
    ScriptedReply issueRequisition(const QJsonObject &body);
    ScriptedReply createStore(const QJsonObject &body);
    ScriptedReply addStockItem(const QJsonObject &body);
    // The supplies pack's items into every store that lacks their batch.
    ScriptedReply seedSupplies();

    // An appointment as the service sends it: its patient and doctor joined in.
    QJsonObject appointmentOut(const QJsonObject &appointment) const;
    QJsonArray appointmentsFor(std::optional<int> doctorId) const;
    QJsonObject *findAppointment(int id);
    QJsonObject newUser(const QString &username, const QString &password, QJsonObject profile);

    QByteArray m_signingKey;
    QByteArray m_tokenKey;
    std::function<qint64()> m_now;
    QHash<QString, User> m_users;  // by user name
    QJsonArray m_doctors;
    QJsonArray m_patients;
    QList<QJsonObject> m_appointments;
    QJsonArray m_tasks;
    QJsonValue m_shift;
    QJsonObject m_formulary;
    QJsonObject m_voiceAnalysis;
    QJsonObject m_radiology;
    QHash<int, QJsonArray> m_odontograms;   // by clinical record
    QHash<int, QJsonArray> m_plans;         // treatment plans by patient
    QJsonObject m_patientArea;              // by user id
    QJsonArray m_procedures;                // the pricing catalog
    QJsonObject m_toothHistories;           // by "patient/fdi"
    QHash<int, QJsonArray> m_alignerPlans;  // by patient
    QList<QJsonObject> m_commissions;
    QJsonArray m_labPartners;
    QHash<int, QList<QJsonObject>> m_labOrders;  // by patient
    QList<QJsonObject> m_stores;
    QHash<int, QList<QJsonObject>> m_stock;  // stock items by store
    QJsonArray m_suppliesPack;
    QByteArray m_radiograph;               // the preview of every radiology order
    QHash<int, QJsonObject> m_workspaces;  // notes and prescriptions by appointment
    QJsonObject m_macros;                  // by notes field
    QHash<int, QJsonArray> m_implantReadings;
    // The writes applied under an X-Sync-ID: their first answer, by user and
    // id, oldest first in m_syncOrder so that the oldest goes when it is full.
    struct AppliedWrite {
        QByteArray method;
        QString path;
        ScriptedReply reply;
    };
    QHash<QString, AppliedWrite> m_appliedWrites;
    QList<QString> m_syncOrder;
    int m_nextPayout = 7800;
    int m_nextId = 9000;
};
