#include "front_desk_state.h"

#include <limits>

#include "data/reply_lists.h"

namespace {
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
    return currentShift ? jsonToVariant(*currentShift) : QVariant();
}

QVariantList FrontDeskState::searchResultsForQml() const
{
    return jsonListToVariant(searchResults);
}

QVariantList FrontDeskState::doctorListForQml() const
{
    return jsonListToVariant(doctorList);
}

QVariantList FrontDeskState::pendingTasksForQml() const
{
    return jsonListToVariant(pendingTasks);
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
    if (change.currentShift)
        next.currentShift = std::move(change.currentShift);
    take(next.searchResults, change.searchResults);
    take(next.doctorList, change.doctorList);
    take(next.pendingTasks, change.pendingTasks);
    if (change.selectedDoctorId)
        next.selectedDoctorId = change.selectedDoctorId;
    take(next.isSearching, change.isSearching);
    if (change.errorMessage)
        next.errorMessage = std::move(change.errorMessage);
    take(next.queueFromHub, change.queueFromHub);
    take(next.queueFromCache, change.queueFromCache);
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
    if (value.is_number_unsigned())
        return value.get<quint64>() <= quint64(std::numeric_limits<int>::max()) ? std::optional(int(value.get<quint64>()))
                                                                                 : std::nullopt;
    const qint64 whole = value.get<qint64>();
    if (whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(whole);
}

std::optional<int> integerField(const Json &object, const char *key)
{
    const Json *value = firstPresent(object, {key});
    return value ? integerValue(*value) : std::nullopt;
}
