/*
 * Holds the shared loads of the commission ledger and its totals, and sends the actions that
 * change them. A ledger reply passes from `JsonLoad` through `setEntries` into parsed entries,
 * while the totals stay as JSON and are read on demand. Each action builds a path and body for
 * `runCommissionAction`, which hands over `refreshCommissions` as the follow-up. The form
 * controller reads the form first, then lets `follow` await the save and report to the dialog.
 */
#include "commission_providers.h"

#include <QPointer>

#include "core/app_scope.h"
#include "data/record_reading.h"
#include "net/reply_envelope.h"

namespace {
const QString actionsPath = QStringLiteral("dental_financial/commissions/ajax/");

// Gives nothing unless the envelope is a success and `data` is an object, so `data: []` counts as
// a failed load instead of totals of zero.
std::optional<Json> readSummaryReply(const Json &body)
{
    if (!isSuccessEnvelope(body))
        return std::nullopt;
    const Json *data = firstPresent(body, {"data"});
    if (!data || !data->is_object())
        return std::nullopt;
    return *data;
}

// For "void-split" and 7 this gives "dental_financial/commissions/ajax/void-split/7/", with the
// closing slash.
QString idPath(const char *action, qint64 entryId)
{
    return actionsPath + QString::fromLatin1(action) + u'/' + QString::number(entryId) + u'/';
}
}

CommissionLedgerProvider::CommissionLedgerProvider(AppScope &scope)
    : JsonLoad(QStringLiteral("api/dental/commissions/ledger/"), successListOfObjects,
               QStringLiteral("تعذر تحميل سجل العمولات"))
{
    // `m_entries` is a parsed copy beside the loaded value, so `drop` alone would leave the former
    // user's entries on screen.
    connect(&scope, &AppScope::userDataReset, this, [this] {
        drop();
        setEntries({});
    });
    // Kept through a reload, so that a reload does not lose what the screen holds.
    connect(this, &JsonLoad::changed, this, [this] {
        // When the load is neither loaded nor failed, neither branch runs and the entries stand.
        if (loaded()) {
            QList<CommissionLedgerEntry> entries;
            for (const Json &item : value())
                entries.append(CommissionLedgerEntry::fromJson(item));
            setEntries(std::move(entries));
        } else if (failed()) {
            // Emptied on failure, so that entries of an earlier load do not stand beside the
            // error.
            setEntries({});
        }
    });
}

// Emits even when the new list equals the old one, so listeners must accept a repeat.
void CommissionLedgerProvider::setEntries(QList<CommissionLedgerEntry> entries)
{
    m_entries = std::move(entries);
    emit entriesChanged();
}

CommissionLedgerProvider *CommissionLedgerProvider::create(QQmlEngine *engine, QJSEngine *js)
{
    return scopeSingleton<CommissionLedgerProvider>(engine, js);
}

// Unlike the ledger it keeps no parsed copy: `summary()` reads the value anew each time, so
// dropping the load is enough at a change of user.
CommissionSummaryProvider::CommissionSummaryProvider(AppScope &scope)
    : JsonLoad(QStringLiteral("api/dental/commissions/summary/"), readSummaryReply,
               QStringLiteral("تعذر تحميل ملخص العمولات"))
{
    connect(&scope, &AppScope::userDataReset, this, &JsonLoad::drop);
}

CommissionSummaryProvider *CommissionSummaryProvider::create(QQmlEngine *engine, QJSEngine *js)
{
    return scopeSingleton<CommissionSummaryProvider>(engine, js);
}

CommissionActionsNotifier::CommissionActionsNotifier(AppScope &) {}

CommissionActionsNotifier *CommissionActionsNotifier::create(QQmlEngine *engine, QJSEngine *js)
{
    return scopeSingleton<CommissionActionsNotifier>(engine, js);
}

// All actions share `m_state`, so QML follows them through one property. The parameters are taken
// by value because they must live in the coroutine after the caller has returned.
QCoro::Task<bool> CommissionActionsNotifier::runCommissionAction(QString path, std::optional<Json> body,
                                                                 QString failureText)
{
    BackOfficeAction action{std::move(path), std::move(body), std::move(failureText), refreshCommissions};
    co_return co_await m_state.run(std::move(action));
}

// Not a coroutine itself: it passes on the task, and may return at once because path and body were
// moved into it.
QCoro::Task<bool> CommissionActionsNotifier::voidEntry(qint64 entryId, QString reason)
{
    Json body = Json::object();
    body["reason"] = reason.toStdString();
    return runCommissionAction(idPath("void-split", entryId), std::move(body),
                               QStringLiteral("فشل إلغاء القيد المالي"));
}

// Passes no body; the id in the path is all that names the entry.
QCoro::Task<bool> CommissionActionsNotifier::settleEntry(qint64 entryId)
{
    return runCommissionAction(idPath("settle-payout", entryId), std::nullopt,
                               QStringLiteral("فشل صرف مستحقات الطبيب"));
}

QCoro::Task<bool> CommissionActionsNotifier::batchSettle(QList<qint64> entryIds)
{
    // Made an array explicitly, so that an empty list stays `[]` and not null. Ids 3 and 8 give
    // `{"split_ids":[3,8]}`, in the order received.
    Json ids = Json::array();
    for (const qint64 id : entryIds)
        ids.push_back(id);
    Json body = Json::object();
    body["split_ids"] = std::move(ids);
    return runCommissionAction(actionsPath + QStringLiteral("batch-settle/"), std::move(body),
                               QStringLiteral("فشل التصفية المجمعة"));
}

QCoro::Task<bool> CommissionActionsNotifier::saveManualSplit(ManualSplitInput input)
{
    return runCommissionAction(actionsPath + QStringLiteral("save-split/"), manualSplitBody(input),
                               QStringLiteral("فشل تسجيل وتوزيع القيد المالي"));
}

QCoro::Task<bool> CommissionActionsNotifier::saveCommissionPlan(CommissionPlanInput input)
{
    return runCommissionAction(actionsPath + QStringLiteral("save-plan/"), commissionPlanBody(input),
                               QStringLiteral("فشل حفظ اتفاقية العمولة"));
}

void CommissionActionsNotifier::refresh() const
{
    refreshCommissions();
}

// Uses the same reader as `commitManualSplit`, so a rule changed in that reader reaches both the
// shown errors and the save.
QVariantMap CommissionActionsNotifier::manualSplitErrors(const QVariantMap &fields, bool isArabic) const
{
    return readManualSplitForm(fields, isArabic).errors;
}

QVariantMap CommissionActionsNotifier::commissionPlanErrors(const QVariantMap &fields, bool isArabic) const
{
    return readCommissionPlanForm(fields, isArabic).errors;
}

CommissionLedgerProvider &commissionLedgerProvider()
{
    return AppScope::instance().get<CommissionLedgerProvider>();
}

CommissionSummaryProvider &commissionSummaryProvider()
{
    return AppScope::instance().get<CommissionSummaryProvider>();
}

CommissionActionsNotifier &commissionActionsProvider()
{
    return AppScope::instance().get<CommissionActionsNotifier>();
}

// Calls `start` and not `ensureLoaded`, since data already held must be asked for again.
void refreshCommissions()
{
    commissionSummaryProvider().start();
    commissionLedgerProvider().start();
}

// Does nothing while a save runs or when the form does not read; `follow` sets `m_busy` before it
// first suspends, so a second click finds it set. The coroutine runs on after the local task
// object is gone.
void CommissionFormController::commitManualSplit(const QVariantMap &fields)
{
    const FormReading<ManualSplitInput> read = readManualSplitForm(fields, true);
    if (read.input && !m_busy) [[maybe_unused]]
        auto running = follow(commissionActionsProvider().saveManualSplit(*read.input));
}

void CommissionFormController::commitCommissionPlan(const QVariantMap &fields)
{
    const FormReading<CommissionPlanInput> read = readCommissionPlanForm(fields, true);
    if (read.input && !m_busy) [[maybe_unused]]
        auto running = follow(commissionActionsProvider().saveCommissionPlan(*read.input));
}

QCoro::Task<void> CommissionFormController::follow(QCoro::Task<bool> save)
{
    m_busy = true;
    emit busyChanged();
    // The dialog may be destroyed during the request; after the wait no member may be touched
    // until this pointer is checked.
    const QPointer<CommissionFormController> alive(this);
    const bool ok = co_await std::move(save);
    if (!alive)
        co_return;
    // Cleared before `saved`, so that a handler of that signal finds the controller idle.
    m_busy = false;
    emit busyChanged();
    if (ok)
        emit saved();
}
