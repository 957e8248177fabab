/*
 * Turns the typed fields of a procedure form into a JSON body and sends it to the catalog as a
 * create or an update. The loaded item decides which: with one present its id picks the record,
 * without one a new record is made. The sheet's saving flag is tested before the request, raised
 * around it and lowered on success and failure alike. The dialog and the sheet can each go away
 * during the wait, so both are tested again before use.
 */
#include "procedure_edit.h"

#include "core/app_scope.h"
#include "data/typed_number.h"
#include "reception/front_desk/front_desk_state.h"
#include "ui/snack_bar.h"

std::optional<Json> procedureSaveBody(const std::optional<ProcedureCatalogItem> &edited, const ProcedureForm &form)
{
    const std::optional<double> fee = parseTypedNumber(form.feeText);
    const std::optional<double> share = parseTypedNumber(form.shareText);
    // This tests for a missing value, not for zero: a fee or share that parses to 0 is kept.
    if (!fee || !share)
        return std::nullopt;
    const std::string typedName = form.name.trimmed().toStdString();
    Json body = Json::object();
    body["name"] = edited ? edited->name.toStdString() : typedName;
    body["name_ar"] = typedName;
    body["cdt_code"] = form.code.trimmed().toStdString();
    body["standard_fee_yer"] = *fee;
    body["default_doctor_share_pct"] = *share;
    body["is_quick_favorite"] = form.favorite;
    return body;
}

void ProcedureCatalogSheetController::setSaving(bool saving)
{
    if (m_saving == saving)
        return;
    m_saving = saving;
    emit isSavingChanged();
}

void ProcedureEditController::setSheet(ProcedureCatalogSheetController *sheet)
{
    if (m_sheet == sheet)
        return;
    m_sheet = sheet;
    emit sheetChanged();
}

QVariant ProcedureEditController::itemForQml() const
{
    return m_item ? QVariant::fromValue(*m_item) : QVariant();
}

void ProcedureEditController::setItem(const QVariant &item)
{
    // Only a variant holding exactly this type counts as an item. An undefined value from QML, or
    // another type that merely converts, clears the item and so switches to adding.
    setItem(item.canConvert<ProcedureCatalogItem>() && item.metaType() == QMetaType::fromType<ProcedureCatalogItem>()
                ? std::optional(item.value<ProcedureCatalogItem>())
                : std::nullopt);
}

void ProcedureEditController::setItem(std::optional<ProcedureCatalogItem> item)
{
    m_item = std::move(item);
    emit itemChanged();
}

QCoro::Task<bool> ProcedureEditController::saveProcedureTask(ProcedureForm form)
{
    if (form.name.trimmed().isEmpty() || !m_sheet || m_sheet->isSaving())
        co_return false;
    const std::optional<Json> body = procedureSaveBody(m_item, form);
    if (!body)
        co_return false;
    SnackBar &snackBar = AppScope::instance().get<SnackBar>();
    const std::optional<int> editedId = m_item ? integerValue(m_item->id) : std::nullopt;
    // An item whose id gives no integer must stop here: without an id the branch below would
    // create a second procedure instead of updating this one.
    if (m_item && !editedId) {
        snackBar.showError(QStringLiteral("Exception: رقم الإجراء غير صالح، تعذر الحفظ."));
        co_return false;
    }
    const QPointer<ProcedureCatalogSheetController> sheet = m_sheet;
    const QPointer<ProcedureEditController> alive(this);
    sheet->setSaving(true);
    ProcedureCatalogNotifier &catalog = procedureCatalogProvider();
    std::optional<QString> failure;
    try {
        if (editedId)
            co_await catalog.updateProcedure(*editedId, *body);
        else
            co_await catalog.createProcedure(*body);
    } catch (const std::exception &error) {
        // The text is kept for later so that the saving flag is lowered first, on this path too.
        failure = QString::fromUtf8(error.what());
    }
    if (sheet)
        sheet->setSaving(false);
    // The order matters: shown() is a member call and may run only once the controller is known to
    // exist. A closed dialog gets no message, but the caller still learns the result.
    if (!alive || !shown())
        co_return !failure;
    if (failure) {
        snackBar.showError(QStringLiteral("Exception: ") + *failure);
        co_return false;
    }
    emit closeRequested();
    snackBar.showSuccess(QStringLiteral("تم تحديث دليل الأسعار والإجراءات السنية بنجاح."));
    co_return true;
}

QCoro::QmlTask ProcedureEditController::saveProcedure(const QString &name, const QString &code, const QString &feeText,
                                                      const QString &shareText, bool favorite)
{
    return saveProcedureTask({name, code, feeText, shareText, favorite});
}
