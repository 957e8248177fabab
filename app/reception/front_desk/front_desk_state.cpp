/*
 * Turns the front desk's JSON and optional fields into values QML can bind to, and builds each
 * next state from the last one plus a change. The getters convert afresh on every read and keep
 * nothing. copyFrontDeskState applies the given values first and the clear flags last. The integer
 * readers answer none rather than a wrapped number.
 */
#include "front_desk_state.h"

#include <limits>

#include "data/reply_lists.h"

namespace {
// An engaged optional replaces the field even when it holds false or an empty list. The value is
// moved out, so `change` is spent afterwards.
template <typename T>
void take(T &field, std::optional<T> &value)
{
    if (value)
        field = std::move(*value);
}
}

QVariant FrontDeskState::dashboardForQml() const
{
    return jsonToVariant(dashboard);
}

QVariant FrontDeskState::currentShiftForQml() const
{
    // With no open shift the invalid QVariant reaches QML as undefined.
    return currentShift ? jsonToVariant(*currentShift) : QVariant();
}

QList<PatientLookupRow> FrontDeskState::searchResultsForQml() const
{
    QList<PatientLookupRow> rows;
    rows.reserve(searchResults.size());
    for (const Json &result : searchResults) {
        const std::optional<QString> nationalId = textOf(result, {"national_id"});
        rows.append({textOf(result, {"full_name"}, QString()), textOf(result, {"phone"}, QString()),
                     nationalId.value_or(QString()), nationalId.has_value(), jsonToVariant(result).toMap()});
    }
    return rows;
}

QList<ChoiceOption> FrontDeskState::doctorListForQml() const
{
    QList<ChoiceOption> chips;
    chips.reserve(doctorList.size());
    for (const Json &doctor : doctorList)
        chips.append({strictIntegerOf(doctor, {"id"}).value_or(0),
                      QStringLiteral("د. ") + textOf(doctor, {"full_name", "name"}, QString())});
    return chips;
}

QVariant FrontDeskState::selectedDoctorIdForQml() const
{
    return selectedDoctorId ? QVariant(*selectedDoctorId) : QVariant();
}

QVariant FrontDeskState::errorMessageForQml() const
{
    return errorMessage ? QVariant(*errorMessage) : QVariant();
}

FrontDeskState copyFrontDeskState(const FrontDeskState &state, FrontDeskStateChange change)
{
    FrontDeskState next = state;
    take(next.isLoading, change.isLoading);
    take(next.waiting, change.waiting);
    take(next.inChair, change.inChair);
    take(next.totalToday, change.totalToday);
    take(next.dashboard, change.dashboard);
    // Not through take: the field is itself optional, so T would be deduced two ways. None means
    // unchanged here, which is why emptying the field needs clearShift.
    if (change.currentShift)
        next.currentShift = std::move(change.currentShift);
    take(next.searchResults, change.searchResults);
    take(next.doctorList, change.doctorList);
    take(next.pendingTasks, change.pendingTasks);
    if (change.selectedDoctorId)
        next.selectedDoctorId = change.selectedDoctorId;
    take(next.isSearching, change.isSearching);
    take(next.searchMatchedNone, change.searchMatchedNone);
    if (change.errorMessage)
        next.errorMessage = std::move(change.errorMessage);
    take(next.queueFromHub, change.queueFromHub);
    take(next.queueFromCache, change.queueFromCache);
    take(next.queueReplyUnreadable, change.queueReplyUnreadable);
    // The flags must follow the assignments: an errorMessage given together with clearError is set
    // above and dropped here.
    if (change.clearShift)
        next.currentShift.reset();
    if (change.clearDoctor)
        next.selectedDoctorId.reset();
    if (change.clearError)
        next.errorMessage.reset();
    return next;
}

std::optional<int> integerValue(const Json &value)
{
    if (!value.is_number_integer())
        return std::nullopt;
    // Tested before the signed read: 18446744073709551615 taken as qint64 would become -1 and pass
    // the range check below, while here it exceeds 2147483647 and gives none.
    if (value.is_number_unsigned())
        return value.get<quint64>() <= quint64(std::numeric_limits<int>::max())
            ? std::optional(int(value.get<quint64>()))
            : std::nullopt;
    const qint64 whole = value.get<qint64>();
    if (whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(whole);
}

std::optional<int> integerField(const Json &object, const char *key)
{
    // An absent key gives none just as a mistyped one does, so the caller cannot tell them apart.
    const Json *value = firstPresent(object, {key});
    return value ? integerValue(*value) : std::nullopt;
}
