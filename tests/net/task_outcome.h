// Runs a task to its end in a nested event loop and keeps its value or the
// exception it raised (QCoro::waitFor alone would never return on a throw).
#pragma once

#include <QTest>
#include <exception>
#include <optional>

#include <QCoro/QCoroTask>

#include "net/api_error.h"

template <typename T>
struct TaskOutcome {
    std::optional<T> value;
    std::exception_ptr error;

    // The ApiError raised, or one of kind unknown when something else came.
    ApiError apiError() const
    {
        try {
            if (error)
                std::rethrow_exception(error);
        } catch (const ApiError &failure) {
            return failure;
        } catch (...) {
        }
        return ApiError(ApiError::Kind::unknown, QStringLiteral("no ApiError was raised"));
    }
};

// The task's value or the exception it raised, as a task that never throws.
template <typename T>
QCoro::Task<TaskOutcome<T>> outcomeOf(QCoro::Task<T> task)
{
    TaskOutcome<T> outcome;
    try {
        outcome.value = co_await std::move(task);
    } catch (...) {
        outcome.error = std::current_exception();
    }
    co_return outcome;
}

template <typename T>
TaskOutcome<T> settle(QCoro::Task<T> task)
{
    return QCoro::waitFor(outcomeOf(std::move(task)));
}

inline bool settle(QCoro::Task<void> task)
{
    auto run = [](QCoro::Task<void> inner) -> QCoro::Task<bool> {
        try {
            co_await std::move(inner);
        } catch (...) {
            co_return false;
        }
        co_return true;
    };
    return QCoro::waitFor(run(std::move(task)));
}
