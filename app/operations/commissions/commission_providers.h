// The doctor-commissions data: the ledger and its totals, each loaded when a
// screen first watches it and kept for the process, loaded again only when
// invalidated (Refresh, a successful action); both are forgotten at a change
// of user. A failed load or a reply other than "success" is an error, never
// an empty ledger or zero totals. `CommissionActions` voids, settles and
// batch-settles entries and saves a manual split or a doctor's agreement
// through the back office's action frame.
//
//   CommissionLedger.entries, CommissionSummary.totalEarned      // QML
//   co_await commissionActionsProvider().settleEntry(id)        // C++
#pragma once

#include <QList>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqml.h>

#include <QCoro/QCoroQmlTask>
#include <QCoro/QCoroTask>

#include "commission_forms.h"
#include "commission_records.h"
#include "data/back_office_action.h"
#include "data/json_load.h"

class AppScope;

class CommissionLedgerProvider : public JsonLoad
{
    Q_OBJECT
    QML_NAMED_ELEMENT(CommissionLedger)
    QML_SINGLETON
public:
    explicit CommissionLedgerProvider(AppScope &scope);
    static CommissionLedgerProvider *create(QQmlEngine *engine, QJSEngine *js);

    // The entries of the last load that counted, in the order received.
    const QList<CommissionLedgerEntry> &entries() const { return m_entries; }

signals:
    // The entries were replaced: a load counted, failed, or a change of user.
    void entriesChanged();

private:
    void setEntries(QList<CommissionLedgerEntry> entries);
    QList<CommissionLedgerEntry> m_entries;
};

class CommissionSummaryProvider : public JsonLoad
{
    Q_OBJECT
    QML_NAMED_ELEMENT(CommissionSummary)
    QML_SINGLETON
    Q_PROPERTY(double totalEarned READ totalEarned NOTIFY changed)
    Q_PROPERTY(double totalSettled READ totalSettled NOTIFY changed)
    Q_PROPERTY(double unsettledBalance READ unsettledBalance NOTIFY changed)
    Q_PROPERTY(double clinicTotalShare READ clinicTotalShare NOTIFY changed)
public:
    explicit CommissionSummaryProvider(AppScope &scope);
    static CommissionSummaryProvider *create(QQmlEngine *engine, QJSEngine *js);

    // A screen that shows the totals: loads them on the first watch only.
    Q_INVOKABLE void watch() { ensureLoaded(); }

    CommissionSummary summary() const { return CommissionSummary::fromJson(value()); }
    double totalEarned() const { return summary().totalEarned; }
    double totalSettled() const { return summary().totalSettled; }
    double unsettledBalance() const { return summary().unsettledBalance; }
    double clinicTotalShare() const { return summary().clinicTotalShare; }
};

class CommissionActionsNotifier : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(CommissionActions)
    QML_SINGLETON
    // Done, loading or error (Arabic text); no message is shown for a failure.
    Q_PROPERTY(BackOfficeActionState *state READ state CONSTANT)
public:
    explicit CommissionActionsNotifier(AppScope &scope);
    static CommissionActionsNotifier *create(QQmlEngine *engine, QJSEngine *js);

    BackOfficeActionState *state() { return &m_state; }
    // The screen's Refresh: reloads the totals, then the ledger.
    Q_INVOKABLE void refresh() const;

    QCoro::Task<bool> voidEntry(qint64 entryId, QString reason);
    QCoro::Task<bool> settleEntry(qint64 entryId);
    QCoro::Task<bool> batchSettle(QList<qint64> entryIds);
    QCoro::Task<bool> saveManualSplit(ManualSplitInput input);
    QCoro::Task<bool> saveCommissionPlan(CommissionPlanInput input);

    // The form's field errors by key (empty when every field reads).
    Q_INVOKABLE QVariantMap manualSplitErrors(const QVariantMap &fields, bool isArabic) const;
    Q_INVOKABLE QVariantMap commissionPlanErrors(const QVariantMap &fields, bool isArabic) const;

private:
    QCoro::Task<bool> runCommissionAction(QString path, std::optional<Json> body, QString failureText);

    BackOfficeActionState m_state;
};

CommissionLedgerProvider &commissionLedgerProvider();
CommissionSummaryProvider &commissionSummaryProvider();
CommissionActionsNotifier &commissionActionsProvider();

// Reloads the totals, then the ledger.
void refreshCommissions();

// The save of one open form dialog: `saved` fires only after a successful
// save while the dialog still exists, so a dialog closed meanwhile drops
// its outcome; `busy` while its request runs.
class CommissionFormController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
public:
    explicit CommissionFormController(QObject *parent = nullptr) : QObject(parent) {}
    bool busy() const { return m_busy; }

    Q_INVOKABLE void commitManualSplit(const QVariantMap &fields);
    Q_INVOKABLE void commitCommissionPlan(const QVariantMap &fields);

signals:
    void busyChanged();
    void saved();

private:
    QCoro::Task<void> follow(QCoro::Task<bool> save);
    bool m_busy = false;
};
