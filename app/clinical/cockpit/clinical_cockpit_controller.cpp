/*
 * Applies a catalog procedure to a tooth, imports the procedure bundle and lists registered
 * patients for switching. The free functions do the shaping (category, payload, label, link, rows)
 * from their arguments, and the controller adds its current ids, the UI language and the snack
 * bars. Both network actions are coroutines that may outlast the controller, so each holds a
 * QPointer to it and tests that after the wait.
 */
#include "clinical_cockpit_controller.h"

#include <QUrl>
#include <stdexcept>

#include "core/app_scope.h"
#include "data/registered_patients_provider.h"
#include "net/api_client.h"
#include "net/error_messages.h"
#include "net/reply_envelope.h"
#include "operations/catalog/procedure_catalog.h"
#include "procedure_workflow_notifier.h"
#include "ui/locale_notifier.h"
#include "ui/snack_bar.h"
#include "ui/ui_helpers.h"

// The loop has no early exit, so the order of the table is the order of priority. "implant
// surgery" first matches "surgery" and becomes "oral_surgery", then matches "implant" and ends as
// "implant". "Endodontics" with a capital E matches nothing and stays "restorative".
QString favoriteWorkflowCategory(const QString &catalogCategory)
{
    // In test order; a later hit overrides an earlier one.
    static const std::pair<const char *, const char *> tests[] = {
        {"surgery", "oral_surgery"},
        {"extraction", "oral_surgery"},
        {"endo", "rct"},
        {"rct", "rct"},
        {"ortho", "ortho"},
        {"perio", "perio"},
        {"implant", "implant"},
        {"prostho", "prostho"},
    };
    QString category = QStringLiteral("restorative");
    for (const auto &[word, result] : tests)
        if (catalogCategory.contains(QLatin1String(word), Qt::CaseSensitive))
            category = QLatin1String(result);
    return category;
}

// The texts go through toStdString because the JSON library stores UTF-8 std::string values, not
// QString.
Json favoritePayload(const ProcedureCatalogItem &item, int tooth)
{
    Json payload = Json::object();
    payload["tooth_number_fdi"] = tooth;
    payload["fee_yer"] = item.standardFee;
    payload["cdt_code"] = item.cdtCode.toStdString();
    payload["surfaces_involved"] = "O";
    payload["treatment_done_today"] = item.nameAr.toStdString();
    return payload;
}

QString favoriteChipLabel(const ProcedureCatalogItem &item, bool isArabic)
{
    // Beside an Arabic name the fee is isolated left to right, so that its
    // figure stays before " YER" inside the brackets.
    const QString fee = QString::number(qRound64(item.standardFee)) + QStringLiteral(" YER");
    // 0x2066 opens a left-to-right isolate and 0x2069 closes it, so the two must stay together. A
    // fee of 14999.5 is shown as "15000 YER" in both languages.
    return (isArabic ? item.nameAr : item.name) + QStringLiteral(" (")
        + (isArabic ? QChar(0x2066) + fee + QChar(0x2069) : fee) + QLatin1Char(')');
}

// The id is encoded as well as the name, so that an "&" or "=" inside either cannot split the
// query. The encoded bytes are plain ASCII, which makes fromLatin1 lossless.
QString cockpitSwitchLocation(const QString &patientId, const QString &name)
{
    const QString id = QString::fromLatin1(QUrl::toPercentEncoding(patientId));
    return QStringLiteral("/cockpit?record_pk=") + id + QStringLiteral("&patient_pk=") + id + QStringLiteral("&name=")
        + QString::fromLatin1(QUrl::toPercentEncoding(name));
}

QList<CockpitPatientRow> cockpitPatientRows(const QList<Json> &patients, int currentPatientId, bool isArabic)
{
    QList<CockpitPatientRow> rows;
    for (qsizetype i = 0; i < patients.size() && i < 5; ++i) {
        const Json &patient = patients.at(i);
        const std::optional<QString> id = textOf(patient, {"id", "patient_id"});
        const std::optional<QString> name = textOf(patient, {"full_name", "name"});
        QString phone = textOf(patient, {"phone", "phone_number"}, QString());
        // Only a patient with an id gets the substitute: id "42" without a phone shows "MRN: #42".
        if (phone.isEmpty() && id)
            phone = QStringLiteral("MRN: #") + *id;
        // The id was read as text, so the current id is turned into text for the comparison: 7
        // matches "7" but not "07".
        const bool isCurrent = id && *id == QString::number(currentPatientId);
        CockpitPatientRow row;
        row.hasId = id.has_value();
        row.id = id.value_or(QString());
        row.name = name.value_or(QString());
        row.phone = phone;
        row.isCurrent = isCurrent;
        if (id && !isCurrent)
            row.location = cockpitSwitchLocation(
                *id, name.value_or(isArabic ? QStringLiteral("مريض مسجل") : QStringLiteral("Patient")));
        rows.append(row);
    }
    return rows;
}

ClinicalCockpitController::ClinicalCockpitController(QObject *parent) : QObject(parent)
{
    // Passing `this` as the receiver ends the connection when the controller is destroyed.
    connect(&registeredPatientsProvider(), &RegisteredPatientsProvider::changed, this,
            &ClinicalCockpitController::patientsChanged);
}

int ClinicalCockpitController::patientCount() const
{
    return int(registeredPatientsProvider().patients().size());
}

QList<CockpitPatientRow> ClinicalCockpitController::patientRows() const
{
    return cockpitPatientRows(registeredPatientsProvider().patients(), m_patientId,
                              AppScope::instance().get<LocaleNotifier>().isArabic());
}

void ClinicalCockpitController::setSeeding(bool seeding)
{
    m_isSeeding = seeding;
    emit isSeedingChanged();
}

// One import at a time. seed runs up to its first wait before control returns here, so the flag is
// already set when a second call arrives. The language is read now, and the report keeps it even
// if the user switches language during the import.
void ClinicalCockpitController::seedCdtBundle()
{
    if (m_isSeeding)
        return;
    seed(AppScope::instance().get<LocaleNotifier>().isArabic());
}

QCoro::Task<void> ClinicalCockpitController::seed(bool isArabic)
{
    QPointer<ClinicalCockpitController> self(this);
    // Copied before the wait: QML may bind another record meanwhile, and the chart to reload is
    // that of the record the import started from.
    const int recordId = m_recordId;
    setSeeding(true);
    QString message;
    bool succeeded = false;
    try {
        const ApiResponse reply =
            co_await apiClientProvider().post(QStringLiteral("dental/ajax/procedures/seed-bundle/"));
        // A reply that says it failed is a failure, whatever its HTTP status.
        if (isFailureEnvelope(reply.body))
            throw std::runtime_error(serverTextOf(reply.body, {"message"},
                                                  isArabic ? QStringLiteral("فشل استيراد الباقة")
                                                           : QStringLiteral("The bundle import failed"))
                                         .toStdString());
        message =
            serverTextOf(reply.body, {"message"},
                         isArabic ? QStringLiteral("تم بنجاح تفعيل واستيراد باقة الأكواد والمستلزمات السنية الشاملة!")
                                  : QStringLiteral("Turnkey dental CDT bundle & inventory seeded successfully!"));
        succeeded = true;
    } catch (...) {
        // The failure thrown above for a refused reply lands here too, so it and a network error
        // go through the same mapping.
        message = mapErrorToMessage(std::current_exception(), isArabic);
    }
    // Without the controller neither the flag nor the snack bar is touched; the import itself has
    // already ended.
    if (!self)
        co_return;
    setSeeding(false);
    SnackBar &snackBar = AppScope::instance().get<SnackBar>();
    if (succeeded) {
        reloadOdontogram(recordId);
        snackBar.show(message, SnackBar::successColour(), SnackBar::defaultDurationMs,
                      {QStringLiteral("check_circle"), true, {}});
    } else {
        snackBar.showError(message);
    }
}

// Everything the coroutine needs is passed as a parameter, not captured. Parameters are copied
// into the coroutine's frame, whereas captures live in the lambda object, which is gone once this
// function returns and would leave the resumed code reading dead memory. The record id is thereby
// also fixed at the moment of the call.
QCoro::QmlTask ClinicalCockpitController::applyFavoriteProcedure(const QVariant &item, int tooth)
{
    return [](QPointer<ClinicalCockpitController> self, ProcedureCatalogItem item, int recordId,
              int tooth) -> QCoro::Task<bool> {
        ProcedureWorkflowNotifier &workflow = procedureWorkflowProvider();
        const WorkflowSubmission done = co_await workflow.submitWorkflow(favoritePayload(item, tooth), recordId,
                                                                         favoriteWorkflowCategory(item.category));
        // The caller still gets the true result when the controller is gone; only the snack bar is
        // skipped.
        if (!self)
            co_return done.succeeded;
        SnackBar &snackBar = AppScope::instance().get<SnackBar>();
        if (done.succeeded)
            snackBar.showSuccess(QStringLiteral("تم تطبيق [") + item.nameAr + QStringLiteral("] بنجاح على السن ")
                                 + isolatedLtr(u'#' + QString::number(tooth)) + QStringLiteral(" وتسجيل الفاتورة."));
        else
            snackBar.showError(done.errorText);
        co_return done.succeeded;
    }(this, item.value<ProcedureCatalogItem>(), m_recordId, tooth);
}

// A QVariant holding some other type that cannot be converted gives a default-constructed item,
// not an error.
QString ClinicalCockpitController::favoriteLabel(const QVariant &item, bool isArabic) const
{
    return favoriteChipLabel(item.value<ProcedureCatalogItem>(), isArabic);
}

void ClinicalCockpitController::refreshChart() const
{
    reloadOdontogram(m_recordId);
}
