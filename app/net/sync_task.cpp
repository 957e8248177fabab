/*
 * Turns a queued write into the JSON value kept in the box and back, and ranks two writes for
 * sending. toStored writes the keys and priority names that fromStored looks up, so a change on
 * one side needs the same change on the other, and values already in a box must stay readable.
 * Reading stops with SyncTaskFormatError at the first unusable required field, while optional ones
 * fall back to a default.
 */
#include "sync_task.h"

namespace {
Json textJson(const QString &text)
{
    return text.toStdString();
}

QString textOf(const Json &value)
{
    return QString::fromStdString(value.get<std::string>());
}

// Declared as never returning, so callers use the iterator they have just checked without another
// branch.
[[noreturn]] void unreadable(const char *why)
{
    throw SyncTaskFormatError(std::string("stored task cannot be read: ") + why);
}

// A required text field.
QString requiredText(const Json &stored, const char *key)
{
    const auto it = stored.find(key);
    if (it == stored.end() || !it->is_string())
        unreadable(key);
    return textOf(*it);
}
}

QString syncPriorityName(SyncPriority priority)
{
    switch (priority) {
    case SyncPriority::low:
        return QStringLiteral("low");
    case SyncPriority::medium:
        return QStringLiteral("medium");
    case SyncPriority::high:
        return QStringLiteral("high");
    }
    // Reached only by a value outside the enumerators, which gets the name of the same priority
    // fromStored falls back to.
    return QStringLiteral("medium");
}

QString syncPriorityText(SyncPriority priority)
{
    return QStringLiteral("SyncPriority.") + syncPriorityName(priority);
}

Json SyncTask::toStored() const
{
    Json stored = Json::object();
    stored["id"] = textJson(id);
    stored["url"] = textJson(url);
    stored["method"] = textJson(method);
    stored["payload"] = payload;
    // No files is stored as null and an empty list as an empty object, so the two stay distinct
    // when read back.
    if (filePaths) {
        Json files = Json::object();
        for (const auto &[field, path] : *filePaths)
            files[field.toStdString()] = textJson(path);
        stored["filePaths"] = std::move(files);
    } else {
        stored["filePaths"] = nullptr;
    }
    stored["priority"] = textJson(syncPriorityName(priority));
    stored["createdAt"] = createdAt;
    stored["retries"] = retries;
    stored["lastError"] = lastError ? textJson(*lastError) : Json(nullptr);
    return stored;
}

SyncTask SyncTask::fromStored(const Json &stored)
{
    if (!stored.is_object())
        unreadable("not a map");
    SyncTask task;
    task.id = requiredText(stored, "id");
    task.url = requiredText(stored, "url");
    task.method = requiredText(stored, "method");

    const auto payload = stored.find("payload");
    if (payload == stored.end() || !payload->is_object())
        unreadable("payload");
    task.payload = *payload;

    if (const auto files = stored.find("filePaths"); files != stored.end() && !files->is_null()) {
        if (!files->is_object())
            unreadable("filePaths");
        FilePaths paths;
        for (const auto &[field, path] : files->items()) {
            if (!path.is_string())
                unreadable("filePaths");
            paths.emplace_back(QString::fromStdString(field), textOf(path));
        }
        task.filePaths = std::move(paths);
    }

    // Replaces the struct's default of high: a stored priority that matches no name, say "urgent",
    // leaves the task at medium.
    task.priority = SyncPriority::medium;
    if (const auto priority = stored.find("priority"); priority != stored.end() && priority->is_string()) {
        for (auto candidate : {SyncPriority::low, SyncPriority::medium, SyncPriority::high})
            if (textOf(*priority) == syncPriorityName(candidate))
                task.priority = candidate;
    }

    // Has no fallback, since compareSyncTasks orders by it. A fractional number is accepted and
    // loses its fraction.
    const auto createdAt = stored.find("createdAt");
    if (createdAt == stored.end() || !createdAt->is_number())
        unreadable("createdAt");
    task.createdAt = createdAt->get<qint64>();

    if (const auto retries = stored.find("retries"); retries != stored.end() && !retries->is_null()) {
        if (!retries->is_number())
            unreadable("retries");
        task.retries = retries->get<int>();
    }

    if (const auto lastError = stored.find("lastError"); lastError != stored.end() && lastError->is_string())
        task.lastError = textOf(*lastError);
    return task;
}

// Relies on the enumerators being declared from low to high. A high task created at 2000 goes
// before a medium one from 1000, and of two high tasks the one from 1000 goes first. Equal tasks
// give false both ways, as a sort needs.
bool compareSyncTasks(const SyncTask &a, const SyncTask &b)
{
    if (a.priority != b.priority)
        return a.priority > b.priority;
    return a.createdAt < b.createdAt;
}
