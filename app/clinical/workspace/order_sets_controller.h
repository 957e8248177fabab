// The three built-in prescription packs and the sheet's controller that
// applies one to a visit: every drug of the pack becomes a prescription item
// through the visit's workspace, one request after the other. The green
// confirmation comes only when every drug was added; otherwise the red
// failure names the drugs that were not added and those that were. Drugs
// this sheet already added are not sent again when the pack is applied once
// more.
//
//   OrderSetsController { appointmentId: 42; isArabic: AppLocale.isArabic }   // QML
#pragma once

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtQml/qqml.h>

#include <QCoro/QCoroTask>

#include "data/dialog_controller.h"

struct OrderSetDrug {
    QString name;
    QString dose;
    QString frequency;
    QString duration;
};

struct OrderSet {
    QString key;
    QString titleAr;
    QString titleEn;
    QString summaryAr;
    QList<OrderSetDrug> medications;
};

const QList<OrderSet> &builtInOrderSets();

// One pack as the sheet shows it.
struct OrderSetCard {
    Q_GADGET
    QML_VALUE_TYPE(orderSetCard)
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(QString titleAr MEMBER titleAr)
    Q_PROPERTY(QString titleEn MEMBER titleEn)
    Q_PROPERTY(QString summaryAr MEMBER summaryAr)
    // "• name (dose - frequency)" per drug.
    Q_PROPERTY(QStringList lines MEMBER lines)
public:
    QString key;
    QString titleAr;
    QString titleEn;
    QString summaryAr;
    QStringList lines;

    bool operator==(const OrderSetCard &) const = default;
};

// What an application of a pack did.
struct OrderSetResult {
    QStringList added;
    QStringList failed;
    bool applied() const { return failed.isEmpty(); }
};

// The red text of a pack not wholly applied.
QString orderSetFailureText(const OrderSetResult &result, bool isArabic);

class OrderSetsController : public DialogController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int appointmentId MEMBER m_appointmentId NOTIFY appointmentIdChanged)
    Q_PROPERTY(bool isArabic MEMBER m_isArabic NOTIFY isArabicChanged)
    Q_PROPERTY(QList<OrderSetCard> orderSets READ orderSets CONSTANT)
public:
    using DialogController::DialogController;

    static QList<OrderSetCard> orderSets();

    QCoro::Task<OrderSetResult> applyOrderSetTask(QString key);
    // applyOrderSet: ignored while an application runs.
    Q_INVOKABLE void applyOrderSet(const QString &key);

signals:
    void appointmentIdChanged();
    void isArabicChanged();

private:
    int m_appointmentId = 1;
    bool m_isArabic = true;
    // "key/drug name" of the drugs this sheet has added.
    QSet<QString> m_added;
};
