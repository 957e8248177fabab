// The dentist directory: the centre's doctors, loaded once per run (and
// again after a change of user), filtered by a name search and a specialty
// chip, and the doctor profile family. A doctor without a readable integer
// id gets no Book or Profile link.
//
//   DentistDirectoryController { search: field.text; specialty: "implantology" }   // .cards
//   DoctorProfileController { doctorId: 7 }   // .card, .bookLocation
#pragma once

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqml.h>
#include <memory>
#include <optional>

#include "data/choice_option.h"
#include "data/json_load.h"

class AppScope;

// The doctor list of a success reply (`data`.`results`, else `data` as a
// list; anything else empty); none for any other reply.
std::optional<Json> readDoctorDirectory(const Json &body);
// The shown name: `full_name`, else `name`, else `fallback`.
QString doctorNameOf(const Json &doctor, const QString &fallback);
// "5,000 YER" without a fee, else the fee's text form then " YER".
QString doctorFeeText(const Json &doctor);
// Name contains the trimmed search (any case) and the specialty chip is
// "all" or the doctor's `specialization`.
bool matchesDirectoryFilter(const Json &doctor, const QString &search, const QString &specialty);
// "/book?doctorId=7&doctorName=<name percent-encoded>".
QString bookingLocation(qint64 doctorId, const QString &doctorName);
// One doctor's card in the directory.
struct DoctorCardRow {
    Q_GADGET
    QML_VALUE_TYPE(doctorCardRow)
    // The doctor's integer id, null without one.
    Q_PROPERTY(QVariant id READ idValue)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString specialty MEMBER specialty)
    Q_PROPERTY(QString feeText MEMBER feeText)
    // The booking screen's and the profile's locations, empty without an id.
    Q_PROPERTY(QString bookLocation MEMBER bookLocation)
    Q_PROPERTY(QString profileLocation MEMBER profileLocation)
public:
    std::optional<qint64> id;
    QString name;
    QString specialty;
    QString feeText;
    QString bookLocation;
    QString profileLocation;

    bool operator==(const DoctorCardRow &) const = default;

private:
    QVariant idValue() const { return id ? QVariant(*id) : QVariant::fromValue(nullptr); }
};
DoctorCardRow doctorCard(const Json &doctor);

// `doctorDirectoryProvider`: kept for the process, dropped at a change of user.
class DoctorDirectoryProvider : public JsonLoad
{
    Q_OBJECT
    QML_ANONYMOUS
public:
    explicit DoctorDirectoryProvider(AppScope &scope);
};
DoctorDirectoryProvider &doctorDirectoryProvider();

class DentistDirectoryController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString search MEMBER m_search NOTIFY cardsChanged)
    Q_PROPERTY(QString specialty MEMBER m_specialty NOTIFY cardsChanged)
    Q_PROPERTY(JsonLoad *load READ load CONSTANT)
    Q_PROPERTY(QList<DoctorCardRow> cards READ cards NOTIFY cardsChanged)
    // The specialty chips in order; the value is the specialty's code.
    Q_PROPERTY(QList<ChoiceOption> specialties READ specialties CONSTANT)
public:
    explicit DentistDirectoryController(QObject *parent = nullptr);
    JsonLoad *load() const;
    QList<DoctorCardRow> cards() const;
    static QList<ChoiceOption> specialties();

signals:
    void cardsChanged();

private:
    QString m_search;
    QString m_specialty = QStringLiteral("all");
};

// "api/public/doctors/<id>/schedules/".
QString doctorProfilePath(qint64 doctorId);
// `data` of a success reply when it is an object; none otherwise.
std::optional<Json> readDoctorProfile(const Json &body);
// `doctorProfileProvider(id)`: shared while watched, discarded after.
std::shared_ptr<JsonLoad> doctorProfileProvider(qint64 doctorId);
// name, specialty, bio, feeText and centre (empty when the doctor has no
// `clinic_name`: the screen shows the edition's maker line).
QVariantMap profileCard(const Json &doctor);

class DoctorProfileController : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(qint64 doctorId READ doctorId WRITE setDoctorId NOTIFY profileChanged)
    Q_PROPERTY(JsonLoad *load READ load NOTIFY profileChanged)
    Q_PROPERTY(QVariantMap card READ card NOTIFY profileChanged)
    Q_PROPERTY(QString bookLocation READ bookLocation NOTIFY profileChanged)
public:
    using QObject::QObject;
    void classBegin() override {}
    void componentComplete() override;

    qint64 doctorId() const { return m_doctorId; }
    void setDoctorId(qint64 id);
    JsonLoad *load() const { return m_profile.get(); }
    QVariantMap card() const;
    QString bookLocation() const;

signals:
    void profileChanged();

private:
    void watch();

    bool m_complete = false;
    qint64 m_doctorId = 1;
    std::shared_ptr<JsonLoad> m_profile;
    QMetaObject::Connection m_watch;
};
