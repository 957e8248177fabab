/*
 * Runs the radiology AI sheet: it loads the analysis, streams the narrative and uploads scans, and
 * reports through changed and the narrative signals. Stream lines pass from handleNarrativeLine
 * through narrativeToken to appendNarrative, which gathers text until flushNarrative hands it to
 * the view. An invalidation shared through AppScope ties the parts together: the end of a stream
 * or an accepted upload announces the order, and each shown controller of that order loads its
 * analysis again. Coroutines check a QPointer after waiting, since the sheet may be gone by then.
 */
#include "radiology_ai_controller.h"

#include <QPointer>
#include <QVariantMap>

#include <simdjson.h>

#include "core/app_scope.h"
#include "net/api_client.h"
#include "net/error_messages.h"
#include "net/json_read.h"
#include "net/reply_envelope.h"
#include "net/session_token_holder.h"
#include "ui/file_picker.h"
#include "ui/snack_bar.h"

namespace {
// The `token` of one narrative event (`{"token": ...}`). A text token, the
// stream's usual case, is read with simdjson's validating parser, several
// times faster than building the JSON kit's tree; any other value goes
// through the kit's text rule. A line that is not one JSON object has none.
std::optional<QString> narrativeToken(const QByteArray &utf8)
{
    // Kept per thread so that its buffers are reused from token to token. Parsed values point into
    // the parser and last only until its next parse, so the text is copied into a QString before
    // returning.
    thread_local simdjson::dom::parser parser;
    simdjson::dom::object object;
    // get returns an error code, so a true condition here means failure, and the negated one
    // further down means the value is a string.
    if (parser.parse(utf8.constData(), std::size_t(utf8.size())).get(object))
        return std::nullopt;
    simdjson::dom::element value;
    if (object.at_key("token").get(value))
        return std::nullopt;
    std::string_view text;
    if (!value.get_string().get(text))
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    const Json decoded = readJson(utf8);
    return decoded.is_object() ? textOf(decoded, {"token"}) : std::nullopt;
}

RadiologyAnalysisInvalidation &invalidation()
{
    return AppScope::instance().get<RadiologyAnalysisInvalidation>();
}

// Rule of every write: a failure envelope fails the call even with a 2xx.
void refuseFailureEnvelope(const ApiResponse &reply)
{
    // Thrown inside uploadRadiologyScan, so a refused step skips the ones after it and lands in
    // the catch that shows the message.
    if (isFailureEnvelope(reply.body))
        throw ApiError(
            ApiError::Kind::badResponse,
            serverTextOf(reply.body, {"message"}).value_or(QStringLiteral("the service refused the request")), reply);
}
}

RadiologyAiController::RadiologyAiController(QObject *parent) : QObject(parent)
{
    m_narrativeBatch.setSingleShot(true);
    m_narrativeBatch.setInterval(narrativeBatchMs);
    connect(&m_narrativeBatch, &QTimer::timeout, this, &RadiologyAiController::flushNarrative);
    connect(&m_stream, &NarrativeStream::line, this, &RadiologyAiController::handleNarrativeLine);
    // The end of the stream ends the narrative, with or without its last line.
    connect(&m_stream, &NarrativeStream::ended, this, [this] {
        // The "[DONE]" line may already have ended the narrative and invalidated the order;
        // m_streaming is then false and neither happens twice.
        if (m_streaming) {
            endStreaming();
            invalidation().invalidate(m_orderId);
        }
    });
    connect(&m_stream, &NarrativeStream::failed, this, [this](const QString &message) {
        // Text received before the failure is handed over first, so it stays readable beside the
        // error.
        flushNarrative();
        m_streaming = false;
        if (!message.isEmpty())
            m_narrativeError = QStringLiteral("Error: ") + message;
        emit changed();
    });
    connect(&invalidation(), &RadiologyAnalysisInvalidation::invalidated, this, [this](int orderId) {
        // The signal reaches every living controller, whatever its order, so each one picks out
        // its own.
        if (orderId == m_orderId && m_shown)
            loadAnalysis();
    });
}

RadiologyAiController::~RadiologyAiController()
{
    // Aborting disconnects the reply, so the network cannot call into a controller that is being
    // destroyed.
    m_stream.abort();
}

void RadiologyAiController::componentComplete()
{
    // QML calls componentComplete after setting the initial properties; in the constructor the
    // order id would still be 0.
    loadAnalysis();
    streamRadiologyNarrative();
}

void RadiologyAiController::setShown(bool shown)
{
    if (m_shown == shown)
        return;
    m_shown = shown;
    // Closing the sheet ends its stream.
    if (!shown)
        m_stream.abort();
    emit changed();
}

QUrl RadiologyAiController::previewSource() const
{
    if (m_pickedFile)
        return QUrl::fromLocalFile(*m_pickedFile);
    // No order yet (the sheet's id arrives after its controller is made):
    // no picture, rather than a request for an order 0.
    if (m_orderId <= 0)
        return QUrl();
    return QUrl(apiClientProvider().baseUrl() + QStringLiteral("api/radiology/order/") + QString::number(m_orderId)
                + QStringLiteral("/preview.jpg"));
}

QList<MetricTile> RadiologyAiController::tiles() const
{
    return {boneLossTile(m_analysis), lesionTile(m_analysis), confidenceTile(m_analysis)};
}

QCoro::Task<void> RadiologyAiController::loadAnalysis()
{
    QPointer<RadiologyAiController> self(this);
    // Loads can overlap, and only the newest may write its result. If an invalidation starts load
    // 2 while load 1 waits, a late reply to load 1 finds 1 against 2 and is dropped, leaving the
    // loading flag to load 2.
    const quint64 generation = ++m_analysisGeneration;
    m_analysisLoading = true;
    emit changed();
    // A local, because the controller's members may no longer exist when the reply arrives.
    std::optional<RadiologyAiAnalysis> loaded;
    try {
        const ApiResponse reply = co_await apiClientProvider().get(radiologyAnalysisPath(m_orderId));
        loaded = readRadiologyAiAnalysis(reply.body);
    } catch (...) {
        // A failed load shows the tiles without findings.
    }
    if (!self || generation != self->m_analysisGeneration)
        co_return;
    self->m_analysis = loaded;
    self->m_analysisLoading = false;
    emit self->changed();
}

QCoro::Task<void> RadiologyAiController::streamRadiologyNarrative()
{
    m_streaming = true;
    // A batch still waiting from the previous stream must not deliver old text after
    // narrativeCleared.
    m_narrativeBatch.stop();
    m_narrative.clear();
    m_unshownNarrative.clear();
    m_narrativeCut = false;
    m_narrativeError.clear();
    emit narrativeCleared();
    emit narrativeChanged();
    emit changed();
    const QUrl url(apiClientProvider().baseUrl() + radiologyStreamPath(m_orderId));
    // This resumes when the reply has started or failed, not when the narrative is complete; the
    // text itself arrives through the line signal.
    co_await m_stream.open(url, AppScope::instance().get<SessionTokenHolder>().token(), m_isArabic);
}

void RadiologyAiController::handleNarrativeLine(const QString &line)
{
    // Blank separator lines and other event-stream fields carry no narrative. The 6 below is the
    // length of this prefix.
    if (!line.startsWith(QLatin1String("data: ")))
        return;
    const QStringView payload = QStringView(line).mid(6).trimmed();
    if (payload == QLatin1String("[DONE]")) {
        if (m_shown && m_streaming)
            endStreaming();
        // Announced even when the sheet is hidden, so that another sheet showing the order can
        // reload.
        invalidation().invalidate(m_orderId);
        return;
    }
    const auto token = narrativeToken(payload.toUtf8());
    // After a cut, lines already split from the same network chunk still arrive; the flag drops
    // them.
    if (token && m_shown && !m_narrativeCut)
        appendNarrative(*token);
}

void RadiologyAiController::appendNarrative(const QString &token)
{
    // Counted in UTF-16 units. With 262140 units held and a token of 10, room is 4: four units are
    // kept and the notice follows, going past the limit itself. If the fourth were the first half
    // of a surrogate pair, only three would be kept, so no broken character is shown.
    qsizetype room = narrativeLimit - m_narrative.size();
    if (token.size() <= room) {
        m_narrative += token;
        m_unshownNarrative += token;
    } else {
        // Past the limit the stream is closed; the text says it was cut.
        if (room > 0 && token.at(room - 1).isHighSurrogate())
            --room;
        const QString end = token.left(room) + QStringLiteral("\n\n") + narrativeCutText(m_isArabic);
        m_narrative += end;
        m_unshownNarrative += end;
        m_narrativeCut = true;
        // Aborting disconnects the reply, so the end cannot be left to the ended signal and is
        // handled here.
        m_stream.abort();
        endStreaming();
        return;
    }
    // A running timer is not restarted, so a batch leaves about 16 ms after its first token even
    // when tokens keep coming.
    if (!m_narrativeBatch.isActive())
        m_narrativeBatch.start();
}

void RadiologyAiController::flushNarrative()
{
    m_narrativeBatch.stop();
    if (m_unshownNarrative.isEmpty())
        return;
    // The buffer is emptied before the slots run, so a flush triggered by one of them cannot send
    // the same text twice.
    emit narrativeAppended(std::exchange(m_unshownNarrative, QString()));
    emit narrativeChanged();
}

void RadiologyAiController::endStreaming()
{
    // Flushed first, so the view has the whole text by the time streaming turns false.
    flushNarrative();
    m_streaming = false;
    emit changed();
}

void RadiologyAiController::upload(QObject *context, const QString &title)
{
    if (!m_uploading)
        uploadRadiologyScan(context, title);
}

QCoro::Task<void> RadiologyAiController::uploadRadiologyScan(QObject *context, QString title)
{
    QPointer<RadiologyAiController> self(this);
    // Copied before the first wait: the upload goes on for this order and language even if the
    // properties change or the sheet is destroyed.
    const int orderId = m_orderId;
    const bool isArabic = m_isArabic;
    std::optional<QString> picked;
    try {
        QStringList extensions;
        extensions << QStringLiteral("jpg") << QStringLiteral("jpeg") << QStringLiteral("png") << QStringLiteral("webp")
                   << QStringLiteral("dcm") << QStringLiteral("pdf");
        picked = co_await filePickerProvider().pickFile(context, std::move(extensions), std::move(title));
    } catch (...) {
        picked.reset();
    }
    // A cancelled dialog and one that failed both end here without a message.
    if (!picked || !self)
        co_return;
    self->m_pickedFile = picked;
    self->m_uploading = true;
    emit self->changed();
    try {
        MultipartForm form;
        form.addField(QStringLiteral("inv_type"), QStringLiteral("radiology"));
        form.addField(QStringLiteral("custom_name"), QStringLiteral("Panoramic OPG / CBCT Periapical Scan"));
        form.addFile(QStringLiteral("report_file"), *picked);
        const ApiResponse uploaded =
            co_await apiClientProvider().post(QStringLiteral("api/patients/upload-external/"), std::move(form));
        refuseFailureEnvelope(uploaded);
        // Posted to the path loadAnalysis reads from, and only after the upload was accepted.
        const ApiResponse analysed = co_await apiClientProvider().post(radiologyAnalysisPath(orderId));
        refuseFailureEnvelope(analysed);
        invalidation().invalidate(orderId);
        if (self && self->m_shown)
            co_await self->streamRadiologyNarrative();
        if (!self || !self->m_shown)
            co_return;
        self->m_uploading = false;
        emit self->changed();
        AppScope::instance().get<SnackBar>().showSuccess(
            isArabic ? QStringLiteral("تم رفع الأشعة وتحليلها بالذكاء الاصطناعي بنجاح!")
                     : QStringLiteral("Scan uploaded & analyzed via Gemini AI!"));
    } catch (...) {
        // The current exception is only available inside the handler. The copied language is used
        // because the controller may be gone.
        const QString message = mapErrorToMessage(std::current_exception(), isArabic);
        if (!self)
            co_return;
        self->m_uploading = false;
        emit self->changed();
        if (self->m_shown)
            AppScope::instance().get<SnackBar>().showError(message);
    }
}
