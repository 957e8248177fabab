// Adding and editing catalog procedures from the pricing catalog sheet. The
// sheet holds one ProcedureCatalogSheetController (its `isSaving`, shared by
// every edit dialog it opens, so one save runs at a time) and each
// ProcedureEditDialog one ProcedureEditController.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqml.h>
#include <optional>

#include <QCoro/QCoroQmlTask>
#include <QCoro/QCoroTask>

#include "data/dialog_controller.h"
#include "procedure_catalog.h"

struct ProcedureForm {
    QString name;
    QString code;
    QString feeText;
    QString shareText;
    bool favorite = false;
};

// The save body, keys in the order sent. An edit keeps the item's `name` as
// loaded and puts the typed name in `name_ar`; a new procedure sends the
// typed name as both. None when the fee or the share is not a number.
std::optional<Json> procedureSaveBody(const std::optional<ProcedureCatalogItem> &edited, const ProcedureForm &form);

class ProcedureCatalogSheetController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY isSavingChanged)
public:
    using QObject::QObject;
    bool isSaving() const { return m_saving; }
    void setSaving(bool saving);

signals:
    void isSavingChanged();

private:
    bool m_saving = false;
};

class ProcedureEditController : public DialogController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ProcedureCatalogSheetController *sheet READ sheet WRITE setSheet NOTIFY sheetChanged)
    // The edited ProcedureCatalogItem, or undefined for a new procedure.
    Q_PROPERTY(QVariant item READ itemForQml WRITE setItem NOTIFY itemChanged)
    Q_PROPERTY(bool isEdit READ isEdit NOTIFY itemChanged)
public:
    using DialogController::DialogController;

    ProcedureCatalogSheetController *sheet() const { return m_sheet; }
    void setSheet(ProcedureCatalogSheetController *sheet);
    QVariant itemForQml() const;
    void setItem(const QVariant &item);
    void setItem(std::optional<ProcedureCatalogItem> item);
    bool isEdit() const { return m_item.has_value(); }

    // True when the service took the save and the catalog reloaded.
    QCoro::Task<bool> saveProcedureTask(ProcedureForm form);
    Q_INVOKABLE QCoro::QmlTask saveProcedure(const QString &name, const QString &code, const QString &feeText,
                                             const QString &shareText, bool favorite);

signals:
    void sheetChanged();
    void itemChanged();

private:
    QPointer<ProcedureCatalogSheetController> m_sheet;
    std::optional<ProcedureCatalogItem> m_item;
};
