// What the front desk shows: the live chair queue, the day's total, the
// reception dashboard, the open cashier shift, the quick-lookup results, the
// doctors of the filter chips, the pending tasks (the till's bills), the
// doctor filter and the last failure. Immutable: every change is a copy made
// by copyFrontDeskState.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include "data/choice_option.h"
#include "net/json_read.h"
#include "reception/hub/queue_entry.h"

// One card of the patient quick lookup: the texts it shows and the reply's
// row as it came, which "Book & POS" hands to the booking sheet.
struct PatientLookupRow {
    Q_GADGET
    QML_VALUE_TYPE(patientLookupRow)
    Q_PROPERTY(QString fullName MEMBER fullName)
    Q_PROPERTY(QString phone MEMBER phone)
    // Empty with `hasNationalId` false when the reply gave none.
    Q_PROPERTY(QString nationalId MEMBER nationalId)
    Q_PROPERTY(bool hasNationalId MEMBER hasNationalId)
    Q_PROPERTY(QVariantMap record MEMBER record)
public:
    QString fullName;
    QString phone;
    QString nationalId;
    bool hasNationalId = false;
    QVariantMap record;

    bool operator==(const PatientLookupRow &) const = default;
};

struct FrontDeskState {
    Q_GADGET
    QML_VALUE_TYPE(frontDeskState)
    Q_PROPERTY(bool isLoading MEMBER isLoading)
    Q_PROPERTY(QList<LiveQueueEntry> waiting MEMBER waiting)
    Q_PROPERTY(QList<LiveQueueEntry> inChair MEMBER inChair)
    Q_PROPERTY(int totalToday MEMBER totalToday)
    Q_PROPERTY(QVariant dashboard READ dashboardForQml)
    Q_PROPERTY(QVariant currentShift READ currentShiftForQml)
    Q_PROPERTY(QList<PatientLookupRow> searchResults READ searchResultsForQml)
    // The doctor filter's chips: valued by the doctor's id (0 when it is no
    // integer), labelled "د. " and the name.
    Q_PROPERTY(QList<ChoiceOption> doctorList READ doctorListForQml)
    Q_PROPERTY(QVariant selectedDoctorId READ selectedDoctorIdForQml)
    Q_PROPERTY(bool isSearching MEMBER isSearching)
    Q_PROPERTY(bool searchMatchedNone MEMBER searchMatchedNone)
    Q_PROPERTY(QVariant errorMessage READ errorMessageForQml)
    Q_PROPERTY(bool queueFromHub MEMBER queueFromHub)
    Q_PROPERTY(bool queueFromCache MEMBER queueFromCache)
    Q_PROPERTY(bool queueReplyUnreadable MEMBER queueReplyUnreadable)

public:
    bool isLoading = false;
    QList<LiveQueueEntry> waiting;
    QList<LiveQueueEntry> inChair;
    int totalToday = 0;
    Json dashboard = Json::object();
    std::optional<Json> currentShift;
    QList<Json> searchResults;
    QList<Json> doctorList;
    QList<Json> pendingTasks;
    std::optional<int> selectedDoctorId;
    bool isSearching = false;
    // The lookup of the text now typed answered, with no patient: not while
    // a lookup runs, not for a text too short to look up, not after a
    // failed one.
    bool searchMatchedNone = false;
    std::optional<QString> errorMessage;
    // The rows came from another desk's hub: names shortened, phones masked,
    // so they are shown and never written back.
    bool queueFromHub = false;
    // The rows are this machine's saved copy: no network, or the service out
    // of reach. The board says so; a change to connected reloads it.
    bool queueFromCache = false;
    // The saved copy stands for a reply of the service that could not be
    // read: the board says that, not that there is no connection.
    bool queueReplyUnreadable = false;

private:
    QVariant dashboardForQml() const;
    QVariant currentShiftForQml() const;
    QList<PatientLookupRow> searchResultsForQml() const;
    QList<ChoiceOption> doctorListForQml() const;
    QVariant selectedDoctorIdForQml() const;
    QVariant errorMessageForQml() const;
};

// The fields a copy changes; a field left none keeps its value. A clear flag
// wins over a value given for the same field.
struct FrontDeskStateChange {
    std::optional<bool> isLoading;
    std::optional<QList<LiveQueueEntry>> waiting;
    std::optional<QList<LiveQueueEntry>> inChair;
    std::optional<int> totalToday;
    std::optional<Json> dashboard;
    std::optional<Json> currentShift;
    std::optional<QList<Json>> searchResults;
    std::optional<QList<Json>> doctorList;
    std::optional<QList<Json>> pendingTasks;
    std::optional<int> selectedDoctorId;
    std::optional<bool> isSearching;
    std::optional<bool> searchMatchedNone;
    std::optional<QString> errorMessage;
    std::optional<bool> queueFromHub;
    std::optional<bool> queueFromCache;
    std::optional<bool> queueReplyUnreadable;
    bool clearShift = false;
    bool clearDoctor = false;
    bool clearError = false;
};

FrontDeskState copyFrontDeskState(const FrontDeskState &state, FrontDeskStateChange change);

// A JSON integer that fits an int; none for anything else, a text or a real
// included (the day's total, a shift's or a bill's `id`).
std::optional<int> integerValue(const Json &value);
// integerValue of `key` in `object`.
std::optional<int> integerField(const Json &object, const char *key);
