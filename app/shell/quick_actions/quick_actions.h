// The shortcuts of the shell's floating quick-actions panel: which ones a
// location offers, in which order, and what each opens. Every shortcut opens
// the launcher its own area provides for the rest of the program.
//
// Shortcuts that write into a clinical record or an appointment, or act on
// a patient, take that id from the location alone (the `record_pk` of
// /cockpit and /advanced-suite, the appointment of /workspace/:appointmentId,
// the `patient_pk` of /cockpit, /advanced-suite, /plans and /lab-orders, and
// for the care cards the patient's `name` beside it).
// Where the location carries none, the shortcut is listed but not offered:
// tapping it opens nothing and shows the red "Not available here". The
// implant stability reading and the stock write-off need an implant or a
// stock item that no location names, so the panel never offers them.
//
// A shortcut is listed only for the roles whose navigation shows the area it
// opens (nav_destinations.h: the clinical screens, the front desk and its
// till, the stores, the commissions, the plans, the lab), the staff dialogs
// and the code blue only for the centre's staff; the passport and the
// emergency number, which the top bar offers everyone, for every role. A
// patient or a lab thus gets only the shortcuts of their own screens.
#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QString>
#include <QVariant>
#include <QtQml/qqml.h>
#include <functional>
#include <optional>
#include <vector>

class AppScope;
class QVariantAnimation;

struct QuickAction {
    QString labelAr;
    QString labelEn;
    QString icon;  // a Material icon name
    QColor color;  // of the round icon
    bool offered = true;
    std::function<void()> onTap;
};

// The clinical record the voice scribe and the record's shortcuts act on.
std::optional<int> quickActionRecordId(const QString &location);
// The patient of the point-of-sale booking and the care cards.
std::optional<int> quickActionPatientId(const QString &location);
// That patient's name as the location gives it (`name`), trimmed; none
// without a patient or a name.
std::optional<QString> quickActionPatientName(const QString &location);

// The shortcuts of `location` (path and query) that `role` is offered, top
// to bottom: the list of the first prefix it starts with, else the default
// twelve, less those of areas the role does not see. `role` is the user's
// role as the navigation reads it (none: no user, read as DENTIST).
// `selectedTooth` is the FDI number the tooth shortcuts open for.
std::vector<QuickAction> quickActionsForLocation(const QString &location, int selectedTooth, bool isArabic,
                                                 const std::optional<QString> &role);

// The panel's open flag and its animation: a controller running from 0 to 1
// in 220 ms, seen through a curve that eases out with an overshoot while it
// opens and eases in while it closes.
class QuickActionsState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool open READ isOpen NOTIFY openChanged)
    Q_PROPERTY(double value READ value NOTIFY valueChanged)
    Q_PROPERTY(double curvedValue READ curvedValue NOTIFY valueChanged)
    Q_PROPERTY(bool opening READ opening NOTIFY valueChanged)
public:
    static constexpr int durationMs = 220;

    explicit QuickActionsState(QObject *parent = nullptr);

    // The toggle's tap: flips the open flag and runs the controller towards it.
    Q_INVOKABLE void toggleQuickActions();
    // Clears an open flag and runs the controller back to 0; nothing when closed.
    Q_INVOKABLE void collapseQuickActions();

    bool isOpen() const { return m_open; }
    double value() const { return m_value; }
    double curvedValue() const;
    // Whether the controller last ran (or runs) forward.
    bool opening() const { return m_forward; }

signals:
    void openChanged();
    void valueChanged();

private:
    void runController(bool forward);
    void setValue(double value);

    bool m_open = false;
    bool m_forward = true;
    double m_value = 0;
    QVariantAnimation *m_controller;
};

// The panel's rows for its location, rebuilt whenever the location, the
// selected tooth or the language changes. `trigger(row)` runs a row's action.
class QuickActionsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString location READ location WRITE setLocation NOTIFY inputsChanged)
    Q_PROPERTY(int selectedTooth READ selectedTooth WRITE setSelectedTooth NOTIFY inputsChanged)
    Q_PROPERTY(bool isArabic READ isArabic WRITE setArabic NOTIFY inputsChanged)
    // The signed-in user's role; null or undefined without a user.
    Q_PROPERTY(QVariant role READ role WRITE setRole NOTIFY inputsChanged)
    Q_PROPERTY(int count READ count NOTIFY inputsChanged)
public:
    enum Role { LabelRole = Qt::UserRole + 1, LabelEnRole, IconRole, ColorRole, OfferedRole };

    using QAbstractListModel::QAbstractListModel;

    QString location() const { return m_location; }
    void setLocation(const QString &location);
    int selectedTooth() const { return m_selectedTooth; }
    void setSelectedTooth(int fdi);
    bool isArabic() const { return m_isArabic; }
    void setArabic(bool isArabic);
    QVariant role() const { return m_role; }
    void setRole(const QVariant &role);
    int count() const { return int(m_actions.size()); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE void trigger(int row) const;

signals:
    void inputsChanged();

private:
    void rebuild();

    QString m_location;
    int m_selectedTooth = 11;
    bool m_isArabic = true;
    QVariant m_role;
    std::vector<QuickAction> m_actions;
};
