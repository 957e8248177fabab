// One GET whose reply becomes a value or an error, for the booking side's
// providers (free times, the dentist directory, a doctor's profile, the
// patient's appointments). The reader turns a reply body into the value, or
// gives none for a reply that does not count; such a reply fails with the
// body's `message` or the load's default text, a request failure with
// mapErrorToMessage. The texts are Arabic unless a subclass has them follow
// the UI language. Only the latest load's reply is applied: a reload, or a
// drop at a change of user, makes an older reply stale.
//
//   JsonLoad times(path, readAvailableSlots, QStringLiteral("..."));
//   times.start();   // isLoading until the reply; then value() or errorText()
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqml.h>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include <QCoro/QCoroTask>

#include "net/json_read.h"

class AppScope;

class JsonLoad : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool failed READ failed NOTIFY changed)
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
    // The value of a load that counted is at hand, also while a reload runs:
    // a screen keeps showing it until the new one arrives. False after a
    // failure or a drop.
    Q_PROPERTY(bool hasValue READ hasValue NOTIFY changed)
    // In errorsInArabic()'s language; empty unless the last load failed.
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
public:
    using Reader = std::function<std::optional<Json>(const Json &body)>;

    JsonLoad(QString path, Reader reader, QString defaultError, QObject *parent = nullptr);

    // Loading from the first use until a reply was read, also before start().
    bool isLoading() const { return m_phase == Phase::idle || m_phase == Phase::loading; }
    bool failed() const { return m_phase == Phase::failed; }
    bool loaded() const { return m_phase == Phase::loaded; }
    bool hasValue() const { return m_hasValue; }
    QString errorText() const;
    // The value of the last load that counted (null before one).
    const Json &value() const { return m_value; }

    // Sends the request (again); the watchers see the new outcome when it arrives.
    Q_INVOKABLE void start();
    // Forgets the value; the next ensureLoaded() starts a new load.
    void drop();
    // Starts a load when none ran since the last drop, outside the caller's
    // stack (a QML binding may be reading).
    void ensureLoaded();

signals:
    void changed();

protected:
    // The language of errorText: Arabic, for the screens that show these
    // errors in Arabic only, unless a subclass follows the UI language.
    virtual bool errorsInArabic() const { return true; }
    // The default text in English, for a load whose errors follow the UI
    // language.
    void setEnglishDefaultError(QString text) { m_englishDefaultError = std::move(text); }

private:
    enum class Phase { idle, loading, loaded, failed };

    QCoro::Task<void> load(quint64 generation);

    QString m_path;
    Reader m_reader;
    QString m_defaultError;
    QString m_englishDefaultError;
    Phase m_phase = Phase::idle;
    bool m_startPending = false;
    Json m_value;
    bool m_hasValue = false;
    // The last failure: the service's own text of a reply that did not
    // count, else the request's failure; neither: the default text.
    std::optional<QString> m_refusal;
    std::exception_ptr m_failure;
    quint64 m_generation = 0;
};

// One load per key (a patient's id): each is created and loaded on first use
// and kept for the process, loaded again only when invalidated; a change of
// user drops every one, so the next use loads the new user's.
//
//   JsonLoadFamily plans(scope, [](qint64 id) { return pathOf(id); }, readPlans, QStringLiteral("..."));
//   JsonLoad *list = plans.of(12);
class JsonLoadFamily : public QObject
{
    Q_OBJECT
public:
    using PathOf = std::function<QString(qint64 key)>;

    JsonLoadFamily(AppScope &scope, PathOf pathOf, JsonLoad::Reader reader, QString defaultError);
    // The load of that key, started on first use.
    JsonLoad *of(qint64 key);
    // Loads again when the key was asked for; otherwise its first use loads it.
    void invalidate(qint64 key);

private:
    PathOf m_pathOf;
    JsonLoad::Reader m_reader;
    QString m_defaultError;
    std::map<qint64, std::unique_ptr<JsonLoad>> m_loads;
};
