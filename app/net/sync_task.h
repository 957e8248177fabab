// One write waiting in the offline queue, its stored form in the box, and the
// order in which a pass sends the stored writes.
#pragma once

#include <QString>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "net/box_store.h"

enum class SyncPriority { low, medium, high };

// "low", "medium" or "high": the name kept in the stored form.
QString syncPriorityName(SyncPriority priority);
// "SyncPriority." followed by the name.
QString syncPriorityText(SyncPriority priority);

// The outcome of one send attempt.
enum class TaskResult { success, retry, fatalError };

// A stored value that cannot be read back as a task.
class SyncTaskFormatError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct SyncTask {
    // Form-field name and local file path, in the order they were given.
    using FilePaths = std::vector<std::pair<QString, QString>>;

    QString id;   // UUID v4; the box key and the X-Sync-ID header
    QString url;  // relative to the base URL
    QString method = QStringLiteral("POST");
    Json payload = Json::object();
    std::optional<FilePaths> filePaths;
    SyncPriority priority = SyncPriority::high;
    qint64 createdAt = 0;  // milliseconds since the Unix epoch
    int retries = 0;
    std::optional<QString> lastError;

    // The box value: keys id, url, method, payload, filePaths, priority,
    // createdAt, retries, lastError, in this order.
    Json toStored() const;
    // Reads a box value leniently: filePaths absent or null is none, an
    // unknown or absent priority is medium, retries absent or null is 0.
    // Throws SyncTaskFormatError when the value is no task at all.
    static SyncTask fromStored(const Json &stored);
};

// True when `a` is sent before `b`: higher priority first, then older first.
bool compareSyncTasks(const SyncTask &a, const SyncTask &b);
