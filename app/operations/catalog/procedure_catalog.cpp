/*
 * Loads the procedure catalog from the service, saves changes to it and offers the search and the
 * favourites drawn from it. A load puts its result into the notifier's state and emits
 * stateChanged, which the favourites pass on as their own signal. A save never edits the held
 * list: it sends the write, then runs a full load, so what is shown comes from the service's
 * reply. Failures of a load end up in the state, those of a save are thrown to the caller.
 */
#include "procedure_catalog.h"

#include <QPointer>
#include <stdexcept>

#include "core/app_scope.h"
#include "data/reply_lists.h"
#include "net/api_client.h"
#include "net/error_messages.h"
#include "net/reply_envelope.h"

namespace {
// Used for the list itself and, with an id appended, for updates; creating goes to a different
// path.
const QString catalogPath = QStringLiteral("api/dental/catalog/procedures/");

// The value of `key` when present and of the kind the catalog sends.
const Json *typed(const Json &object, const char *key, bool number)
{
    const Json *value = firstPresent(object, {key});
    if (value && (number ? !value->is_number() : !value->is_string()))
        throw std::invalid_argument(QStringLiteral("تعذرت قراءة دليل الإجراءات: قيمة %1 غير صالحة")
                                        .arg(QString::fromLatin1(key))
                                        .toStdString());
    return value;
}

// An absent key gives the empty text; a value that is not text throws in typed().
QString textField(const Json &object, const char *key)
{
    const Json *value = typed(object, key, false);
    return value ? QString::fromStdString(value->get<std::string>()) : QString();
}

// Absence stays distinct from 0, so the reader can choose a default for each key.
std::optional<double> numberField(const Json &object, const char *key)
{
    const Json *value = typed(object, key, true);
    return value ? std::optional(value->get<double>()) : std::nullopt;
}
}

QVariant ProcedureCatalogItem::idForQml() const
{
    return jsonToVariant(id);
}

ProcedureCatalogItem readProcedureCatalogItem(const Json &object)
{
    ProcedureCatalogItem item;
    if (const Json *id = firstPresent(object, {"id"}))
        item.id = *id;
    item.cdtCode = textField(object, "cdt_code");
    item.name = textField(object, "name");
    // Without an Arabic name the plain name stands in, so name must be read before this line.
    item.nameAr = firstPresent(object, {"name_ar"}) ? textField(object, "name_ar") : item.name;
    item.category = textField(object, "category");
    item.standardFee = numberField(object, "standard_fee").value_or(0);
    // The 40 applies only when the key is absent; a share sent as 0 stays 0.
    item.doctorSharePct = numberField(object, "doctor_share_pct").value_or(40);
    const Json *favorite = firstPresent(object, {"is_favorite"});
    // Unlike the text and number fields, a flag of another type does not throw and counts as not
    // pinned.
    item.isFavorite = favorite && favorite->is_boolean() && favorite->get<bool>();
    // Read though not kept: the service's record must still be well formed.
    numberField(object, "clinic_share_pct");
    numberField(object, "estimated_lab_cost");
    textField(object, "anesthesia_type");
    return item;
}

QList<ProcedureCatalogItem> matchingProcedures(const QList<ProcedureCatalogItem> &items, const QString &query)
{
    // Both sides are lowered before comparing, so " D27 " becomes "d27" and finds the code
    // "D2740".
    const QString wanted = query.trimmed().toLower();
    if (wanted.isEmpty())
        return items;
    QList<ProcedureCatalogItem> found;
    for (const ProcedureCatalogItem &item : items)
        if (item.name.toLower().contains(wanted) || item.nameAr.toLower().contains(wanted)
            || item.cdtCode.toLower().contains(wanted))
            found.append(item);
    return found;
}

QString procedureUpdatePath(int procedureId)
{
    return catalogPath + QString::number(procedureId) + u'/';
}

// The task is dropped on purpose: a QCoro task starts running at once and carries on without its
// handle. Nobody could catch an exception from it, so loadCatalog has to keep failures in the
// state.
ProcedureCatalogNotifier::ProcedureCatalogNotifier(AppScope &)
{
    [[maybe_unused]] auto running = loadCatalog();
}

ProcedureCatalogNotifier *ProcedureCatalogNotifier::create(QQmlEngine *engine, QJSEngine *js)
{
    return scopeSingleton<ProcedureCatalogNotifier>(engine, js);
}

QCoro::Task<void> ProcedureCatalogNotifier::loadCatalog()
{
    // Numbers this load so that an older one can tell it was overtaken. If load 1 is still waiting
    // when a save starts load 2, the late reply of load 1 finds m_load at 2 and is dropped.
    const quint64 load = ++m_load;
    m_state = State::loading;
    m_items.clear();
    emit stateChanged();
    // The notifier may be destroyed while the request is pending, so it is checked before any
    // member is touched again.
    const QPointer<ProcedureCatalogNotifier> alive(this);
    // Filled locally, so a malformed element halfway through leaves no partial list in m_items.
    QList<ProcedureCatalogItem> items;
    std::exception_ptr failure;
    try {
        const ApiResponse reply = co_await apiClientProvider().get(catalogPath);
        if (!isSuccessEnvelope(reply.body))
            throw std::runtime_error(
                serverTextOf(reply.body, {"message"}, QStringLiteral("Failed to load catalog")).toStdString());
        // A successful reply without data counts as loaded, with an empty list.
        if (const Json *data = firstPresent(reply.body, {"data"})) {
            if (!data->is_array())
                throw std::invalid_argument("تعذرت قراءة دليل الإجراءات: القائمة غير صالحة");
            for (const Json &element : *data) {
                if (!element.is_object())
                    throw std::invalid_argument("تعذرت قراءة دليل الإجراءات: عنصر غير صالح");
                items.append(readProcedureCatalogItem(element));
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // The order matters: m_load may be read only once the object is known to exist. An overtaken
    // load also emits nothing, leaving the state to the newer one.
    if (!alive || load != m_load)
        co_return;
    if (failure) {
        m_state = State::error;
        m_errorText = mapErrorToMessage(failure);
    } else {
        m_state = State::data;
        m_items = std::move(items);
    }
    emit stateChanged();
}

// Shared by create and update. The arguments are taken by value because the coroutine uses them
// after it has suspended, when a caller's own objects may be gone. Any method other than "PUT" is
// sent as a POST.
QCoro::Task<bool> ProcedureCatalogNotifier::save(QByteArray method, QString path, Json body, QString fallback)
{
    std::exception_ptr failure;
    try {
        ApiClient &client = apiClientProvider();
        ApiResponse reply;
        if (method == "PUT")
            reply = co_await client.put(std::move(path), std::move(body));
        else
            reply = co_await client.post(std::move(path), std::move(body));
        // A reply can arrive and still report a refusal in its body; the fallback serves when the
        // body has no message.
        if (!isSuccessEnvelope(reply.body))
            throw std::runtime_error(serverTextOf(reply.body, {"message"}, fallback).toStdString());
    } catch (...) {
        failure = std::current_exception();
    }
    // Thrown before the reload, so a failed save leaves the list and state as they were.
    if (failure)
        throw std::runtime_error(mapErrorToMessage(failure).toStdString());
    // loadCatalog does not throw for a failed request, so true tells that the write was taken,
    // while a failed reload shows in hasError.
    co_await loadCatalog();
    co_return true;
}

QCoro::Task<bool> ProcedureCatalogNotifier::createProcedure(Json body)
{
    return save("POST", QStringLiteral("dental/ajax/procedures/quick-create/"), std::move(body),
                QStringLiteral("Failed to create procedure"));
}

QCoro::Task<bool> ProcedureCatalogNotifier::updateProcedure(int procedureId, Json body)
{
    return save("PUT", procedureUpdatePath(procedureId), std::move(body), QStringLiteral("Failed to update procedure"));
}

QList<ProcedureCatalogItem> ProcedureCatalogNotifier::matching(const QString &query) const
{
    return matchingProcedures(m_items, query);
}

// Keeps a reference to the catalog and no copy of its items, so the catalog must outlive this
// object.
FavoriteProceduresProvider::FavoriteProceduresProvider(AppScope &scope)
    : m_catalog(scope.get<ProcedureCatalogNotifier>())
{
    connect(&m_catalog, &ProcedureCatalogNotifier::stateChanged, this, &FavoriteProceduresProvider::changed);
}

FavoriteProceduresProvider *FavoriteProceduresProvider::create(QQmlEngine *engine, QJSEngine *js)
{
    return scopeSingleton<FavoriteProceduresProvider>(engine, js);
}

// Filtered anew on each read, so nothing here needs refreshing when the catalog changes; the
// signal only tells watchers to read again.
QList<ProcedureCatalogItem> FavoriteProceduresProvider::items() const
{
    QList<ProcedureCatalogItem> favorites;
    for (const ProcedureCatalogItem &item : m_catalog.items())
        if (item.isFavorite)
            favorites.append(item);
    return favorites;
}

ProcedureCatalogNotifier &procedureCatalogProvider()
{
    return AppScope::instance().get<ProcedureCatalogNotifier>();
}

FavoriteProceduresProvider &favoriteProceduresProvider()
{
    return AppScope::instance().get<FavoriteProceduresProvider>();
}
