/*
 * Turns the catalogue reply into filtered doctor cards and gives the profile screen one doctor's
 * details. The directory load sits in the application scope; its controller starts it, passes its
 * change signal on, and builds the cards from the held JSON at each read, so typing in the search
 * filters what is already there. A profile controller instead takes a share of a load keyed by
 * doctor id and swaps it when the id changes. The readers separate an unusable reply (no value)
 * from an empty one, and the card builders fill gaps with default texts.
 */
#include "dentist_directory.h"

#include <QUrl>

#include "core/app_scope.h"
#include "core/leased_family.h"
#include "net/reply_envelope.h"

namespace {
const QString missingSpecialty = QStringLiteral("طب وجراحة الأسنان");

std::optional<qint64> doctorIdOf(const Json &doctor)
{
    return intOf(doctor, {"id"});
}

// The result points into the load's own value, so use it at once and do not keep it past the load
// or its next change.
const Json *profileOf(const std::shared_ptr<JsonLoad> &load)
{
    return load && load->loaded() ? &load->value() : nullptr;
}
}

std::optional<Json> readDoctorDirectory(const Json &body)
{
    if (!isSuccessEnvelope(body))
        return std::nullopt;
    const Json *data = firstPresent(body, {"data"});
    const Json *list = data;
    // A reply of {"data": {"results": [...]}} gives the inner list and {"data": [...]} is taken as
    // it is. An object without `results` leaves `list` null, which ends in an empty directory, not
    // in a failure.
    if (data && data->is_object())
        list = data->contains("results") ? &(*data)["results"] : nullptr;
    Json doctors = Json::array();
    if (!list || !list->is_array())
        return doctors;
    // One entry that is not an object empties the whole list: [{...}, 5] shows no doctors. Callers
    // can therefore read fields from each element without checking it.
    for (const Json &doctor : *list)
        if (!doctor.is_object())
            return Json::array();
    return *list;
}

QString doctorNameOf(const Json &doctor, const QString &fallback)
{
    return textOf(doctor, {"full_name", "name"}, fallback);
}

QString doctorFeeText(const Json &doctor)
{
    return textOf(doctor, {"consultation_fee"}, QStringLiteral("5,000")) + QStringLiteral(" YER");
}

bool matchesDirectoryFilter(const Json &doctor, const QString &search, const QString &specialty)
{
    const QString query = search.trimmed().toLower();
    // The fallback is empty here, so a nameless doctor is not found by the placeholder name that
    // the card shows.
    const bool nameMatches = query.isEmpty() || doctorNameOf(doctor, QString()).toLower().contains(query);
    // Compares the raw code, such as "implantology", and not the display text that the card
    // prefers.
    const bool specialtyMatches = specialty == u"all" || textOf(doctor, {"specialization"}, QString()) == specialty;
    return nameMatches && specialtyMatches;
}

QString bookingLocation(qint64 doctorId, const QString &doctorName)
{
    // Encoding keeps a space or "&" in the name from splitting the query: "A & B" travels as
    // A%20%26%20B. The encoded bytes are plain ASCII, so fromLatin1 loses nothing.
    return QStringLiteral("/book?doctorId=") + QString::number(doctorId) + QStringLiteral("&doctorName=")
        + QString::fromLatin1(QUrl::toPercentEncoding(doctorName));
}

DoctorCardRow doctorCard(const Json &doctor)
{
    DoctorCardRow card;
    card.id = doctorIdOf(doctor);
    card.name = doctorNameOf(doctor, QStringLiteral("د. استشاري الأسنان"));
    card.specialty = textOf(doctor, {"specialization_display", "specialization"}, missingSpecialty);
    card.feeText = doctorFeeText(doctor);
    if (card.id) {
        // Takes the name already resolved for the card, so a nameless doctor's link carries the
        // placeholder.
        card.bookLocation = bookingLocation(*card.id, card.name);
        card.profileLocation = QStringLiteral("/doctor/") + QString::number(*card.id);
    }
    return card;
}

DoctorDirectoryProvider::DoctorDirectoryProvider(AppScope &scope)
    : JsonLoad(QStringLiteral("api/catalog/doctors/"), readDoctorDirectory, QStringLiteral("تعذر تحميل دليل الأطباء"))
{
    connect(&scope, &AppScope::userDataReset, this, &JsonLoad::drop);
}

DoctorDirectoryProvider &doctorDirectoryProvider()
{
    return AppScope::instance().get<DoctorDirectoryProvider>();
}

DentistDirectoryController::DentistDirectoryController(QObject *parent) : QObject(parent)
{
    // Connected before ensureLoaded, so a change signalled during that call still reaches the
    // cards.
    connect(&doctorDirectoryProvider(), &JsonLoad::changed, this, &DentistDirectoryController::cardsChanged);
    doctorDirectoryProvider().ensureLoaded();
}

JsonLoad *DentistDirectoryController::load() const
{
    return &doctorDirectoryProvider();
}

QList<DoctorCardRow> DentistDirectoryController::cards() const
{
    DoctorDirectoryProvider &directory = doctorDirectoryProvider();
    // A change of user drops the load while this controller lives on, so each read asks for it
    // again. Until it has loaded the list is empty.
    directory.ensureLoaded();
    QList<DoctorCardRow> shown;
    if (directory.loaded())
        for (const Json &doctor : directory.value())
            if (matchesDirectoryFilter(doctor, m_search, m_specialty))
                shown.append(doctorCard(doctor));
    return shown;
}

QList<ChoiceOption> DentistDirectoryController::specialties()
{
    // These values are compared exactly with a doctor's `specialization`, so they must match the
    // backend's codes. "all" is the exception: the filter tests for it by name and the controller
    // starts on it.
    return choiceOptions({
        {"all", "جميع التخصصات"},
        {"dentistry_orthodontics", "تقويم الأسنان"},
        {"implantology", "زراعة الأسنان"},
        {"endodontics", "علاج الجذور والعصب"},
        {"prosthodontics_fixed", "تركيبات وتيجان"},
        {"maxillofacial_surgery", "جراحة الوجه والفكين"},
        {"pediatric", "طب أسنان الأطفال"},
    });
}

QString doctorProfilePath(qint64 doctorId)
{
    return QStringLiteral("api/public/doctors/") + QString::number(doctorId) + QStringLiteral("/schedules/");
}

std::optional<Json> readDoctorProfile(const Json &body)
{
    const Json *data = firstPresent(body, {"data"});
    if (!isSuccessEnvelope(body) || !data || !data->is_object())
        return std::nullopt;
    return *data;
}

std::shared_ptr<JsonLoad> doctorProfileProvider(qint64 doctorId)
{
    // The factory starts the load itself, so watch() needs no ensureLoaded. It captures the id by
    // reference and must run before this function returns.
    return AppScope::instance().get<LeasedFamily<qint64, JsonLoad>>().member(doctorId, [&] {
        auto load = std::make_shared<JsonLoad>(doctorProfilePath(doctorId), readDoctorProfile,
                                               QStringLiteral("تعذر تحميل ملف الطبيب"));
        load->start();
        return load;
    });
}

QVariantMap profileCard(const Json &doctor)
{
    return {{QStringLiteral("name"), doctorNameOf(doctor, QStringLiteral("د. استشاري جراحة الأسنان"))},
            {QStringLiteral("specialty"),
             textOf(doctor, {"specialization_display"}, QStringLiteral("طب وجراحة الفم والأسنان"))},
            {QStringLiteral("bio"),
             textOf(doctor, {"bio"}, QStringLiteral("استشاري معتمد في زراعة وتقويم الأسنان وجراحة الفكين."))},
            {QStringLiteral("feeText"), doctorFeeText(doctor)},
            {QStringLiteral("centre"), textOf(doctor, {"clinic_name"}, QString())}};
}

void DoctorProfileController::componentComplete()
{
    m_complete = true;
    watch();
}

void DoctorProfileController::setDoctorId(qint64 id)
{
    if (id == m_doctorId)
        return;
    m_doctorId = id;
    watch();
}

QVariantMap DoctorProfileController::card() const
{
    // Without a loaded profile an empty object is used, so the screen shows the default texts and
    // "5,000 YER" until the reply arrives.
    const Json *doctor = profileOf(m_profile);
    return profileCard(doctor ? *doctor : Json::object());
}

QString DoctorProfileController::bookLocation() const
{
    return bookingLocation(m_doctorId, card().value(QStringLiteral("name")).toString());
}

void DoctorProfileController::watch()
{
    // QML assigns properties before completion. Waiting for it keeps `doctorId: 7` from first
    // requesting the default doctor 1.
    if (!m_complete)
        return;
    // The old connection goes first, or a former doctor's load could still signal through this
    // controller. On the first run there is none and the call does nothing. Assigning m_profile
    // then gives up this controller's share of the old load.
    disconnect(m_watch);
    m_profile = doctorProfileProvider(m_doctorId);
    m_watch = connect(m_profile.get(), &JsonLoad::changed, this, &DoctorProfileController::profileChanged);
    emit profileChanged();
}
