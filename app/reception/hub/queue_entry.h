// The records of the live chair queue: one row (`LiveQueueEntry`) with its
// patient card (`PatientSummary`), read leniently from the backend's reply,
// from another front desk's hub or from the cached copy, all by the same
// rules; and the live-queue result that the front desk shows. The readers
// below take a decoded tree (the hub's reply, the cached copy); the backend's
// reply is read from its text (live_queue_reply.h).
#pragma once

#include "net/box_store.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>

struct PatientSummary {
    Q_GADGET
    QML_VALUE_TYPE(patientSummary)
    Q_PROPERTY(QString patientId MEMBER patientId)
    Q_PROPERTY(QString fullName MEMBER fullName)
    Q_PROPERTY(QString gender MEMBER gender)
    Q_PROPERTY(QString phone MEMBER phone)
    Q_PROPERTY(QVariant dateOfBirth READ dateOfBirthValue)
    Q_PROPERTY(QVariant age READ ageValue)
    Q_PROPERTY(QString allergies MEMBER allergies)
    Q_PROPERTY(QString chronicConditions MEMBER chronicConditions)
    Q_PROPERTY(QString specialNotes MEMBER specialNotes)
    Q_PROPERTY(QVariant nationalId READ nationalIdValue)
    Q_PROPERTY(QVariant address READ addressValue)
    Q_PROPERTY(QVariant governorate READ governorateValue)

public:
    QString patientId;
    QString fullName = QStringLiteral("مريض");
    QString gender = QStringLiteral("M");
    QString phone;
    std::optional<QString> dateOfBirth;
    std::optional<int> age;
    QString allergies;
    QString chronicConditions;
    QString specialNotes;
    std::optional<QString> nationalId;
    std::optional<QString> address;
    std::optional<QString> governorate;

    bool operator==(const PatientSummary &) const = default;

private:
    // QML sees a missing value as null.
    QVariant dateOfBirthValue() const { return dateOfBirth ? QVariant(*dateOfBirth) : QVariant(); }
    QVariant ageValue() const { return age ? QVariant(*age) : QVariant(); }
    QVariant nationalIdValue() const { return nationalId ? QVariant(*nationalId) : QVariant(); }
    QVariant addressValue() const { return address ? QVariant(*address) : QVariant(); }
    QVariant governorateValue() const { return governorate ? QVariant(*governorate) : QVariant(); }
};
// Neither a card nor a row (below) holds a pointer into itself, so a list of
// them moves its bytes when it grows or when rows are inserted or removed,
// instead of moving each row's dozen texts one by one.
Q_DECLARE_TYPEINFO(PatientSummary, Q_RELOCATABLE_TYPE);

struct LiveQueueEntry {
    Q_GADGET
    QML_VALUE_TYPE(liveQueueEntry)
    Q_PROPERTY(int queueNumber MEMBER queueNumber)
    Q_PROPERTY(PatientSummary patientCard MEMBER patientCard)
    Q_PROPERTY(QString doctorName MEMBER doctorName)
    Q_PROPERTY(QString timeSlot MEMBER timeSlot)
    Q_PROPERTY(int appointmentId MEMBER appointmentId)
    Q_PROPERTY(QString queueStatus MEMBER queueStatus)
    Q_PROPERTY(bool isVip MEMBER isVip)

public:
    // The id and the digest lead, side by side: a board comparing tens of
    // thousands of rows reads one cache line of each.
    int appointmentId = 0;
    // A digest of the values below, taken when the row was read (0: none
    // taken, as for a row built by hand). A keyed 64-bit hash: rows whose
    // digests are both taken are equal exactly when their digests are, so a
    // board finds its changes without reading the rows' texts. A row changed
    // after it was read must be read again.
    quint64 digest = 0;
    int queueNumber = 0;
    PatientSummary patientCard;
    QString doctorName = QStringLiteral("طبيب الأسنان");
    QString timeSlot = QStringLiteral("--:--");
    QString queueStatus = QStringLiteral("scheduled");
    bool isVip = false;

    // The values; the digest is not one of them.
    bool operator==(const LiveQueueEntry &other) const
    {
        return queueNumber == other.queueNumber && appointmentId == other.appointmentId && isVip == other.isVip
            && queueStatus == other.queueStatus && timeSlot == other.timeSlot && doctorName == other.doctorName
            && patientCard == other.patientCard;
    }
};
Q_DECLARE_TYPEINFO(LiveQueueEntry, Q_RELOCATABLE_TYPE);

// The digest of a row's values (never 0).
quint64 liveQueueDigestOf(const LiveQueueEntry &entry);
// Two rows' digests decide whether their values are equal when both were taken.
inline bool digestsDecide(quint64 a, quint64 b)
{
    return a != 0 && b != 0;
}
// Equal values: by their digests when both rows carry one, else value by value.
inline bool sameQueueRow(const LiveQueueEntry &a, const LiveQueueEntry &b)
{
    if (digestsDecide(a.digest, b.digest))
        return a.digest == b.digest;
    return a == b;
}

// A queue number or id written as text: an optional sign, then decimal
// digits or "0x" and hexadecimal digits, blanks around it allowed. "12.0",
// "abc" or "" is no integer, nor is a value beyond int.
std::optional<int> readQueueInteger(const QString &text);
// The patient card from a row's `patient` object.
PatientSummary readPatientSummary(const Json &patient);
// One row: the card from its `patient` object, or from the row's own keys
// when `patient` is not an object (a bare patient id, for instance).
LiveQueueEntry readLiveQueueEntry(const Json &row);
// A list gives one entry per element, in order; an element that is not an
// object throws std::invalid_argument, as does a list of more than
// maxLiveQueueRows. Any value that is not a list gives no entries.
QList<LiveQueueEntry> parseQueueEntries(const Json &value);

// The most rows a live queue holds, both lists together: twice the longest
// day the desk is built for. A reply or copy with more is refused like an
// unreadable one: a row is some 400 bytes in memory and an empty one (`{}`)
// three bytes of text, so a reply within its size limit could otherwise make
// the desk hold a hundred times that size.
constexpr qsizetype maxLiveQueueRows = 100000;
// Throws std::invalid_argument once `rows` is beyond maxLiveQueueRows.
void checkLiveQueueRows(qsizetype rows);

// Where a live queue was read from. Rows from a hub carry shortened names and
// masked phones: they are shown, never written back.
enum class LiveQueueSource { backend, hub, cache };

struct LiveQueueResult {
    QList<LiveQueueEntry> current;  // in a chair
    QList<LiveQueueEntry> waiting;
    Json total;  // the day's total as found; an integer is expected
    LiveQueueSource source = LiveQueueSource::backend;
    // A copy shown because the service answered with a reply that could not
    // be read (not JSON, too large, more rows than any day, a row that is no
    // object), not because it could not be reached.
    bool replyUnreadable = false;

    bool fromHub() const { return source == LiveQueueSource::hub; }
};

// Reads the `data` object of a live-queue reply or of the cached copy. A
// missing `total` is the sum of both lists for the backend's reply and 0 for
// the hub's and the cache's. Throws std::invalid_argument when `data` is not
// an object, a row is not one or the lists hold more than maxLiveQueueRows.
LiveQueueResult readLiveQueueResult(const Json &data, LiveQueueSource source);
