// The plan builder's state: the phase rows as a list model, the discount and
// insurance texts, the live sums, and the save that sends the plan as a
// draft. Typed amounts are read strictly: a text that is not a number shows
// a field error and blocks the save instead of counting as 0; an empty
// field counts as 0.
//
//   PlanBuilderController { id: builder; patientId: 7 }
//   builder.phases               // rows: name, costText, costError, position
//   builder.submitPlan()         // closeRequested() after a save
#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqml.h>
#include <optional>

#include <QCoro/QCoroTask>

#include "treatment_plan_actions.h"

double planSubtotal(const QList<double> &costs);
// subtotal × (1 − discount / 100) − insurance, never below 0; not rounded.
double planNetPatientCost(double subtotal, double discountPercent, double insuranceCoverage);
// A typed amount: the empty text (after trimming) is 0, a number is its
// value, anything else none.
std::optional<double> typedAmount(const QString &text);

class PlanPhaseRowsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
public:
    enum Role { NameRole = Qt::UserRole + 1, CostTextRole, CostErrorRole, PositionRole };

    struct Row {
        QString name;
        QString costText;
    };

    explicit PlanPhaseRowsModel(QObject *parent = nullptr);
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<Row> &rows() const { return m_rows; }
    void append(Row row);
    void remove(int row);
    void setName(int row, const QString &name);
    void setCostText(int row, const QString &text);
    void refreshCostErrors();

signals:
    void countChanged();

private:
    QList<Row> m_rows;
};

class PlanBuilderController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qint64 patientId MEMBER m_patientId NOTIFY patientIdChanged)
    Q_PROPERTY(PlanPhaseRowsModel *phases READ phases CONSTANT)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY formChanged)
    Q_PROPERTY(QString tier READ tier WRITE setTier NOTIFY formChanged)
    Q_PROPERTY(QString discountText READ discountText WRITE setDiscountText NOTIFY formChanged)
    Q_PROPERTY(QString insuranceText READ insuranceText WRITE setInsuranceText NOTIFY formChanged)
    // "مطلوب" once a save was tried with a blank title.
    Q_PROPERTY(QString titleError READ titleError NOTIFY formChanged)
    Q_PROPERTY(QString discountError READ discountError NOTIFY formChanged)
    Q_PROPERTY(QString insuranceError READ insuranceError NOTIFY formChanged)
    // False while any amount field holds a text that is not a number.
    Q_PROPERTY(bool amountsValid READ amountsValid NOTIFY formChanged)
    Q_PROPERTY(double subtotal READ subtotal NOTIFY formChanged)
    Q_PROPERTY(double netShare READ netShare NOTIFY formChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
public:
    explicit PlanBuilderController(QObject *parent = nullptr);

    PlanPhaseRowsModel *phases() { return &m_phases; }
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QString tier() const { return m_tier; }
    void setTier(const QString &tier);
    QString discountText() const { return m_discountText; }
    void setDiscountText(const QString &text);
    QString insuranceText() const { return m_insuranceText; }
    void setInsuranceText(const QString &text);
    QString titleError() const;
    QString discountError() const;
    QString insuranceError() const;
    bool amountsValid() const;
    double subtotal() const;
    // The typed discount and insurance; 0 while the text is not a number.
    double planDiscountPercent() const;
    double planInsuranceCoverage() const;
    double netShare() const;
    bool busy() const { return m_busy; }

    Q_INVOKABLE void addPlanPhase();
    // Only while more than one phase is left.
    Q_INVOKABLE void removePlanPhase(int row);
    Q_INVOKABLE void setPhaseName(int row, const QString &name);
    Q_INVOKABLE void setPhaseCost(int row, const QString &text);
    // Validates and sends; a success closes (closeRequested) with a green
    // snack bar, a failure leaves the entries and shows its text in red.
    Q_INVOKABLE void submitPlan();
    QCoro::Task<bool> save();

    // The message of a text that is not a number, in the current language.
    static QString notANumberText();

signals:
    void patientIdChanged();
    void formChanged();
    void busyChanged();
    void closeRequested();

private:
    void setBusy(bool busy);

    qint64 m_patientId = 1;
    PlanPhaseRowsModel m_phases;
    QString m_title = QStringLiteral("خطة تأهيل وزراعة شاملة");
    QString m_tier = QStringLiteral("ideal");
    QString m_discountText = QStringLiteral("10");
    QString m_insuranceText = QStringLiteral("0");
    bool m_triedSave = false;
    bool m_busy = false;
};
