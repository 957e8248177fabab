// What the aligner tracker and the implant stability dialog share: a list of
// records in a success reply, whole numbers read from their text, the load
// of one key's records held while watched, and the one write at a time
// whose failure text stays for the screen to show.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include <QCoro/QCoroTask>

#include "core/app_scope.h"
#include "core/leased_family.h"
#include "data/json_load.h"
#include "net/json_read.h"
#include "net/reply_envelope.h"

// strictIntegerOf `key` when it fits an int (12 and "12" give 12; 12.0,
// "abc", true, null and 4294967312 give the fallback).
int wholeNumberOf(const Json &object, const char *key, int fallback);

// Each object of a success reply's `data` list (no `data`: none); nothing for
// any other reply and for one whose `data` is not a list of objects.
template <typename Record>
std::optional<QList<Record>> readSuccessList(const Json &body, Record (*readOne)(const Json &))
{
    const Json *data = firstPresent(body, {"data"});
    if (!isSuccessEnvelope(body) || (data && !data->is_array()))
        return std::nullopt;
    QList<Record> records;
    if (!data)
        return records;
    for (const Json &element : *data) {
        if (!element.is_object())
            return std::nullopt;
        records.append(readOne(element));
    }
    return records;
}

// The records of `key`, loading from their first use and shared until the
// last watcher lets go. `Family` is a type of its own per kind of record.
template <typename Family>
std::shared_ptr<JsonLoad> watchedRecords(int key, const QString &path, JsonLoad::Reader reader,
                                         const QString &defaultError)
{
    return AppScope::instance().get<Family>().member(key, [&] {
        auto load = std::make_shared<JsonLoad>(path, std::move(reader), defaultError);
        load->start();
        return load;
    });
}

// Loads the records of `key` again when something watches them.
template <typename Family>
void reloadWatchedRecords(int key)
{
    if (const auto watched = AppScope::instance().get<Family>().find(key))
        watched->start();
}

// One write at a time for the process: running while its request is out,
// and the Arabic text of the last failure (empty after a success).
class TrackerWrite : public QObject
{
    Q_OBJECT
public:
    bool running() const { return m_running; }
    QString errorText() const { return m_errorText; }

signals:
    void stateChanged();

protected:
    // Posts `body`; true on a success reply. A refusing reply fails with its
    // `message` or `refusedText`, a request failure with mapErrorToMessage.
    QCoro::Task<bool> post(QString path, Json body, QString refusedText);

private:
    void setState(bool running, QString errorText);

    bool m_running = false;
    QString m_errorText;
};
