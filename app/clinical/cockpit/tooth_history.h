// The tooth dossier's data: the past interventions recorded on one tooth of
// one patient, as the service reports them in four groups, the entries a
// filter chip shows, the look of a category, and the tooth's display name.
// `toothHistoryProvider(patient, fdi)` is shared while a dossier watches it
// and discarded after, so each opening loads again. A reply that is not a
// success, or that cannot be read, is a failed load: the dossier then shows
// its error with a retry, never a sound tooth.
//
//   ToothDossierController { patientId: 4; fdi: 36; filter: Odontogram.Rct }   // QML: .load, .entries
#pragma once

#include <QList>
#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QVariantList>
#include <QtQml/qqml.h>
#include <memory>
#include <optional>
#include <utility>

#include "clinical/chart/tooth_surface_state.h"
#include "net/json_read.h"

class JsonLoad;

struct ToothHistoryEntry {
    QString title;
    QString details;
    QString category;
    QString dentist;
    QString date;  // as sent; empty when absent
};

struct ToothHistory {
    QList<ToothHistoryEntry> rct;
    QList<ToothHistoryEntry> implant;
    QList<ToothHistoryEntry> filling;
    QList<ToothHistoryEntry> extraction;
};

// "api/dental/patient/<patient>/tooth/<fdi>/history/".
QString toothHistoryPath(int patientId, int fdi);
// The four groups of a success reply; none for any other reply and for one
// whose groups cannot be read (an element that is not an object, a title,
// details or dentist that is not a text).
std::optional<ToothHistory> readToothHistory(const Json &body);
// `all`: every group, newest date text first, undated entries last; any
// other filter: its group in the service's order.
QList<ToothHistoryEntry> entriesFor(const ToothHistory &history, ToothHistoryFilter filter);
// The part of the date before the first "T", "--" for none.
QString shownHistoryDate(const QString &date);
// A Material icon name and a colour by the category label's keywords.
QString historyCategoryIcon(const QString &category);
QString historyCategoryColor(const QString &category);
// "ثنية علوية يمنى (#11)" / "Maxillary Right Central Incisor (#11)"; any
// other number "السن رقم #55" / "Tooth #55" ("#55" isolated left to right in Arabic).
QString toothDisplayName(int fdi, bool isArabic);

std::shared_ptr<JsonLoad> toothHistoryProvider(int patientId, int fdi);

// One entry of the tooth dossier as the sheet draws it.
struct ToothHistoryRow {
    Q_GADGET
    QML_VALUE_TYPE(toothHistoryRow)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString details MEMBER details)
    Q_PROPERTY(QString category MEMBER category)
    Q_PROPERTY(QString dentist MEMBER dentist)
    // The date as the dossier shows it.
    Q_PROPERTY(QString date MEMBER date)
    // The category's icon name and colour ("#RRGGBB").
    Q_PROPERTY(QString icon MEMBER icon)
    Q_PROPERTY(QString color MEMBER color)
    // The badge's tint: the colour at 12 % ("#1FRRGGBB").
    Q_PROPERTY(QString tint MEMBER tint)
public:
    QString title;
    QString details;
    QString category;
    QString dentist;
    QString date;
    QString icon;
    QString color;
    QString tint;

    bool operator==(const ToothHistoryRow &) const = default;
};

class ToothDossierController : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(int patientId READ patientId WRITE setPatientId NOTIFY historyChanged)
    Q_PROPERTY(int fdi READ fdi WRITE setFdi NOTIFY historyChanged)
    Q_PROPERTY(Odontogram::ToothHistoryFilter filter MEMBER m_filter NOTIFY historyChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY historyChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY historyChanged)
    // The entries that pass the filter.
    Q_PROPERTY(QList<ToothHistoryRow> entries READ entries NOTIFY historyChanged)
public:
    using QObject::QObject;
    void classBegin() override {}
    void componentComplete() override;

    int patientId() const { return m_patientId; }
    void setPatientId(int id);
    int fdi() const { return m_fdi; }
    void setFdi(int fdi);
    bool isLoading() const;
    bool failed() const;
    QList<ToothHistoryRow> entries() const;

    // Loads the history again while the dossier stays open.
    Q_INVOKABLE void retry();
    Q_INVOKABLE QString displayName(int fdi, bool isArabic) const { return toothDisplayName(fdi, isArabic); }

signals:
    void historyChanged();

private:
    void watch();

    bool m_complete = false;
    int m_patientId = 1;
    int m_fdi = 11;
    ToothHistoryFilter m_filter = ToothHistoryFilter::All;
    std::shared_ptr<JsonLoad> m_history;
    QMetaObject::Connection m_watch;
};
