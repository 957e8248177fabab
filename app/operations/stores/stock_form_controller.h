// The send of one open stock dialog: its fields are read strictly (refusals
// land in `errors`), the request runs with the confirm button disabled
// (`busy`), and `saved(report)` fires only after a success while the dialog
// still exists, with the green text to show. The adjustment, the
// requisition and the new store go through WmsActionsNotifier and show no
// failure; the intake and the write-off post themselves and report a
// failure in red (the intake in the dialog's language, the write-off in
// Arabic with the failure's own text).
//
//   StockFormController { id: sending; onSaved: report => { Overlays.closeCurrentRoute(true); SnackBar.showSuccess(report) } }
#pragma once

#include <QObject>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqml.h>

#include <QCoro/QCoroTask>

// The quick actions' supplies pack: POSTs the seed pack without a body and
// shows the service's `message` in green (a fixed text when there is none;
// nothing when it is not a text). A failure, a body reporting one included,
// shows nothing.
QCoro::Task<void> postSeedSuppliesPack();

class StockFormController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QVariantMap errors READ errors NOTIFY errorsChanged)
public:
    explicit StockFormController(QObject *parent = nullptr) : QObject(parent) {}
    bool busy() const { return m_busy; }
    QVariantMap errors() const { return m_errors; }

    Q_INVOKABLE void commitAdjustment(const QVariantMap &fields, int itemId, int storeId, bool isArabic);
    Q_INVOKABLE void issueRequisition(const QVariantMap &fields, int storeId, bool isArabic);
    Q_INVOKABLE void createStore(const QVariantMap &fields, bool isArabic);
    Q_INVOKABLE void submitStockIntake(const QVariantMap &fields, int storeId, bool isArabic);
    // `itemName` is named in the report.
    Q_INVOKABLE void submitStockWriteOff(const QVariantMap &fields, int itemId, const QString &itemName);

    // The balance an adjustment starts with, rounded to a whole number.
    Q_INVOKABLE QString wholeQuantity(double quantity) const;

signals:
    void busyChanged();
    void errorsChanged();
    void saved(const QString &report);

private:
    // What a send came to: saved, or a failure with the red text to show
    // (none for the dialogs that show no failure).
    struct Outcome {
        bool saved = false;
        QString failureText;
    };

    bool accept(const QVariantMap &errors);
    QCoro::Task<void> follow(QCoro::Task<Outcome> send, QString report);

    bool m_busy = false;
    QVariantMap m_errors;
};
