/*
 * Loads doctors and procedures, keeps the choices made in the sheet and posts them as one
 * appointment. Loading fills the lists and preselects the first doctor; choosing a doctor resets
 * the fee, which can then be retyped. Total, rows and canSubmit are worked out from the fields at
 * each read, so a change to those fields has to end in `changed` for QML to read them again. Both
 * coroutines guard `this` with a QPointer and look at shown() after their requests, because the
 * sheet can go away meanwhile.
 */
#include "pos_booking_controller.h"

#include <QPointer>
#include <algorithm>
#include <limits>

#include "core/app_scope.h"
#include "data/money.h"
#include "data/reply_lists.h"
#include "data/typed_number.h"
#include "net/api_client.h"
#include "net/error_messages.h"
#include "net/reply_envelope.h"
#include "reception/front_desk/front_desk_notifier.h"
#include "ui/locale_notifier.h"
#include "ui/snack_bar.h"

namespace {
// Takes the pointer firstPresent returns as it is: null, like a value that is no list, gives an
// empty list, so callers need no check of their own.
QList<Json> objectsOf(const Json *list)
{
    QList<Json> objects;
    if (!list || !list->is_array())
        return objects;
    for (const Json &element : *list)
        if (element.is_object())
            objects.append(element);
    return objects;
}

// A reply of a catalog load; one whose body reports a failure is refused.
QCoro::Task<Json> loadedBody(QString path)
{
    const ApiResponse reply = co_await apiClientProvider().get(std::move(path));
    // Thrown so that a refused body and a failed request end in the same catch of the caller.
    if (isFailureEnvelope(reply.body))
        throw ApiError(ApiError::Kind::badResponse, QStringLiteral("the catalog reply reports a failure"), reply);
    co_return reply.body;
}

QString doctorLabel(const Json &doctor)
{
    return QStringLiteral("د. ") + textOf(doctor, {"full_name", "name"}, QString()) + QStringLiteral(" (")
        + textOf(doctor, {"specialization_display"}, QStringLiteral("طب أسنان")) + QStringLiteral(")");
}

// The `id` as a decimal integer: 7 and "7" read 7; 7.0, "7.5" and "x" read none.
std::optional<int> readableId(const Json &object)
{
    const auto id = strictIntegerOf(object, {"id"});
    // Checked before narrowing: 3000000000 fits the wider integer but not an int, and would turn
    // into another id.
    if (!id || *id < std::numeric_limits<int>::min() || *id > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*id);
}
}

QList<Json> posDoctorsOfReply(const Json &body)
{
    if (!body.is_object())
        return {};
    const Json *data = firstPresent(body, {"data"});
    // The body's own `results` counts only when `data` is absent. Once `data` is there it decides
    // alone, and a shape other than object or list gives no doctors.
    if (!data)
        return objectsOf(firstPresent(body, {"results"}));
    if (data->is_object())
        return objectsOf(firstPresent(*data, {"results"}));
    return objectsOf(data);
}

QList<Json> posProceduresOfReply(const Json &body)
{
    if (body.is_array())
        return objectsOf(&body);
    return objectsOf(firstPresent(body, {"data"}));
}

void PosBookingController::setPatient(const QVariantMap &patient)
{
    // Kept in two forms: the map goes back to QML unchanged, the Json is where canSubmit and the
    // booking look for the patient's id. Both have to be set together.
    m_patientForQml = patient;
    m_patient = variantToJson(patient);
    emit patientChanged();
    // canSubmit depends on the patient but notifies through `changed`, so patientChanged alone
    // would leave the button stale.
    emit changed();
}

QList<ChoiceOption> PosBookingController::doctorOptions() const
{
    // A doctor without a readable id cannot be booked: no entry.
    QList<ChoiceOption> options;
    for (const Json &doctor : m_doctors)
        if (const auto id = readableId(doctor))
            options.append({*id, doctorLabel(doctor)});
    return options;
}

QVariant PosBookingController::chosenDoctorIdForQml() const
{
    return m_chosenDoctorId ? QVariant(*m_chosenDoctorId) : QVariant();
}

QList<PosProcedureRow> PosBookingController::procedureRows() const
{
    QList<PosProcedureRow> rows;
    for (qsizetype row = 0; row < m_procedures.size(); ++row) {
        const Procedure &procedure = m_procedures.at(row);
        // Ticks are looked up by id, not by row, so two rows with one id show the same tick.
        rows.append({procedure.title, moneyWhole(procedure.fee), procedure.id.has_value(),
                     procedure.id && m_selectedProcedureIds.contains(*procedure.id)});
    }
    return rows;
}

QList<ChoiceOption> PosBookingController::paymentOptions()
{
    return choiceOptions({{"cash", "نقداً (كاش)"}, {"card", "شبكة / بطاقة"}, {"transfer", "تحويل محفظة"}});
}

double PosBookingController::total() const
{
    // With a fee of 5000 and ticked procedures of 2000 and 1500 the sum is 8500. Each id counts
    // the first row that carries it, and an id not in the list adds nothing.
    double sum = m_consultationFee;
    for (const int id : m_selectedProcedureIds) {
        const auto procedure = std::find_if(m_procedures.cbegin(), m_procedures.cend(),
                                            [id](const Procedure &listed) { return listed.id == id; });
        if (procedure != m_procedures.cend())
            sum += procedure->fee;
    }
    return sum;
}

QString PosBookingController::totalText() const
{
    return moneyWhole(total());
}

QString PosBookingController::totalWords() const
{
    return amountToArabicWords(total());
}

bool PosBookingController::canSubmit() const
{
    // A fee error has to block here, because m_consultationFee still holds the last valid fee
    // while the text shows something else.
    return !m_loading && !busy() && m_chosenDoctorId && m_feeError.isEmpty()
        && firstPresent(m_patient, {"patient_id", "id"});
}

void PosBookingController::loadPosCatalogs()
{
    // A QCoro task starts at once and runs on after its handle is dropped, so nothing has to hold
    // it.
    [[maybe_unused]] auto running = loadPosCatalogsTask();
}

QCoro::Task<void> PosBookingController::loadPosCatalogsTask()
{
    const QPointer<PosBookingController> alive(this);
    QList<Json> doctors;
    QList<Json> procedures;
    bool loaded = false;
    try {
        // The second request starts after the first has answered. If either throws, `loaded` stays
        // false and neither list is replaced.
        const Json doctorsBody = co_await loadedBody(QStringLiteral("api/catalog/doctors/"));
        const Json proceduresBody = co_await loadedBody(QStringLiteral("api/dental/catalog/procedures/"));
        doctors = posDoctorsOfReply(doctorsBody);
        procedures = posProceduresOfReply(proceduresBody);
        loaded = true;
    } catch (const std::exception &) {
        // The sheet stays usable with empty lists and the preset fee.
    }
    // Members may be touched only after this check, since the controller can be destroyed during
    // the requests.
    if (!alive || !shown())
        co_return;
    if (loaded) {
        m_doctors = std::move(doctors);
        m_procedures.clear();
        for (const Json &procedure : procedures.mid(0, shownProcedures))
            m_procedures.append({readableId(procedure), doubleOf(procedure, {"standard_fee_yer", "standard_fee"}, 0),
                                 textOf(procedure, {"name_ar", "name"}, QString())});
        if (!m_doctors.isEmpty()) {
            // A first doctor without a readable id leaves the choice empty, and canSubmit stays
            // false until one is chosen.
            m_chosenDoctorId = readableId(m_doctors.first());
            applyDoctor(m_doctors.first());
        }
    }
    // Reached after a failed load too; otherwise canSubmit would stay false for good.
    m_loading = false;
    emit changed();
}

// Replaces a typed fee as well and clears its error, so number, text and error agree again. A
// doctor without `consultation_fee` costs 5000.
void PosBookingController::applyDoctor(const Json &doctor)
{
    m_consultationFee = doubleOf(doctor, {"consultation_fee"}, 5000);
    m_feeText = wholeAmountText(m_consultationFee);
    m_feeError.clear();
}

void PosBookingController::chooseDoctor(const QVariant &doctorId)
{
    if (!doctorId.isValid() || doctorId.isNull())
        return;
    bool ok = false;
    const int id = doctorId.toInt(&ok);
    if (!ok)
        return;
    m_chosenDoctorId = id;
    const auto chosen = std::find_if(m_doctors.cbegin(), m_doctors.cend(),
                                     [id](const Json &doctor) { return readableId(doctor) == id; });
    // An id that no listed doctor has is still kept as the choice; the empty object makes
    // applyDoctor fall back to 5000.
    applyDoctor(chosen == m_doctors.cend() ? Json::object() : *chosen);
    emit changed();
}

void PosBookingController::setFeeText(const QString &text)
{
    m_feeText = text;
    // Blank text means a fee of 0. "3000" sets 3000, while "abc" or "-5" sets an error and leaves
    // the previous fee in place; the text stays as typed in each case.
    const std::optional<double> fee = text.trimmed().isEmpty() ? std::optional(0.0) : parseTypedNumber(text);
    if (!fee)
        m_feeError = QStringLiteral("أدخل رقماً صحيحاً");
    else if (*fee < 0)
        m_feeError = QStringLiteral("لا تقبل الرسوم قيمة سالبة");
    else {
        m_feeError.clear();
        m_consultationFee = *fee;
    }
    emit changed();
}

void PosBookingController::setProcedureTicked(int row, bool ticked)
{
    // `row` counts in m_procedures, the order procedureRows returns.
    if (row < 0 || row >= m_procedures.size() || !m_procedures.at(row).id)
        return;
    const int id = *m_procedures.at(row).id;
    // Nothing to do when the id already has the wanted state. This also keeps each id in the list
    // once when a second row repeats it.
    if (m_selectedProcedureIds.contains(id) == ticked)
        return;
    if (ticked)
        m_selectedProcedureIds.append(id);
    else
        m_selectedProcedureIds.removeOne(id);
    emit changed();
}

void PosBookingController::choosePaymentMethod(const QString &code)
{
    m_paymentMethod = code;
    emit changed();
}

QCoro::Task<bool> PosBookingController::submitPosBookingTask(QString complaint)
{
    if (!canSubmit())
        co_return false;
    // Set before the first await: canSubmit now reads false, so a second press during the request
    // ends at the check above.
    setBusy(true);
    emit changed();
    const QPointer<PosBookingController> alive(this);
    // Taken before the request, so the closing message names the amount at submission even if the
    // fee or ticks change meanwhile.
    const double bookedTotal = total();
    Json procedureIds = Json::array();
    for (const int id : m_selectedProcedureIds)
        procedureIds.push_back(id);
    Json body = Json::object();
    // canSubmit found one of these two keys, which makes the dereference valid. The id is sent as
    // text, the doctor's as a number.
    body["patient_id"] = jsonText(*firstPresent(m_patient, {"patient_id", "id"})).toStdString();
    body["doctor_id"] = *m_chosenDoctorId;
    body["consultation_fee"] = m_consultationFee;
    body["procedure_service_ids"] = std::move(procedureIds);
    body["chief_complaint"] = complaint.trimmed().toStdString();
    body["payment_method"] = m_paymentMethod.toStdString();
    bool booked = false;
    // Held until after the try so that the busy state is cleared in one place for success and
    // failure alike.
    std::exception_ptr failure;
    try {
        const ApiResponse reply =
            co_await apiClientProvider().post(QStringLiteral("api/appointments/"), std::move(body));
        if (isFailureEnvelope(reply.body))
            throw ApiError(ApiError::Kind::badResponse, QStringLiteral("the booking reply reports a failure"), reply);
        // A null body never counts as booked. Otherwise a success envelope is enough, and without
        // one the status has to be 200 or 201.
        booked = !reply.body.is_null() && (isSuccessEnvelope(reply.body) || reply.status == 200 || reply.status == 201);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive)
        co_return booked;
    setBusy(false);
    emit changed();
    // A sheet no longer shown gets no message; the caller still learns the result.
    if (!shown())
        co_return booked;
    SnackBar &snackBar = AppScope::instance().get<SnackBar>();
    if (failure) {
        snackBar.showError(mapErrorToMessage(failure, localeProvider().isArabic()));
        co_return false;
    }
    if (!booked)
        co_return false;
    emit closeRequested();
    if (auto desk = AppScope::instance().leasedIfAlive<FrontDeskNotifier>()) [[maybe_unused]]
        auto reload = desk->refreshFrontDeskTask();
    snackBar.show(QStringLiteral("✅ تم استلام ") + wholeAmountText(bookedTotal)
                      + QStringLiteral(" ريال وحجز دور المريض بنجاح!"),
                  SnackBar::successColour(), SnackBar::defaultDurationMs, SnackBarEmphasis{.bold = true});
    co_return true;
}

QCoro::QmlTask PosBookingController::submitPosBooking(const QString &complaint)
{
    return submitPosBookingTask(complaint);
}
