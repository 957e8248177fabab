/*
 * Runs a push-to-talk sheet: holding the button records, releasing it sends the sound for
 * analysis, and the orders that come back wait for confirmation before they are committed. The
 * record number has to be set before componentComplete(), which makes the client and connects its
 * callbacks. The flags for recording, committing and committed decide which presses and messages
 * are accepted, and changed() announces new state to the view. Hiding the sheet or destroying the
 * controller disposes of the client.
 */
#include "voice_scribe_controller.h"

#include <QPointer>
#include <limits>

#include "clinical/chart/odontogram_provider.h"
#include "voice_scribe_sections.h"

namespace {
const QString idlePrompt = QStringLiteral("اضغط مع الاستمرار وتحدث بالأمر السريري...");
const QString noRecordPrompt = QStringLiteral("افتح الملف السريري للمريض أولاً");
const QString committedStatus = QStringLiteral("✅ تم توثيق وحفظ كافة الأوامر في الملف الطبي والفاتورة بنجاح!");
}

VoiceScribeController::VoiceScribeController(QObject *parent) : QObject(parent), m_statusText(noRecordPrompt) {}

VoiceScribeController::~VoiceScribeController()
{
    dispose();
}

void VoiceScribeController::setRecordId(const QVariant &value)
{
    // A client is tied to its record, so a new number is ignored while one exists.
    if (m_client)
        return;
    bool ok = false;
    const qint64 id = value.toString().trimmed().toLongLong(&ok, 10);
    // Numbers and text are both read as text: " 12 " gives 12, while "12a", 0 and -3 give no
    // record. Neither does 3000000000, which is above the int limit of 2147483647.
    if (value.isValid() && !value.isNull() && ok && id > 0 && id <= std::numeric_limits<int>::max())
        m_recordId = int(id);
    else
        m_recordId.reset();
    m_statusText = m_recordId ? idlePrompt : noRecordPrompt;
    emit changed();
}

void VoiceScribeController::componentComplete()
{
    if (!m_recordId)
        return;
    // The client can outlive this controller while a request runs, so the callbacks hold a guarded
    // pointer that turns null, not a bare this.
    QPointer<VoiceScribeController> self(this);
    VoiceAssistantCallbacks callbacks;
    callbacks.onTranscript = [self](QString text) {
        if (self && self->m_shown) {
            self->m_transcript = std::move(text);
            emit self->changed();
        }
    };
    callbacks.onProposals = [self](Json message) {
        if (self && self->m_shown)
            self->onProposals(message);
    };
    callbacks.onStatus = [self](QString text) {
        if (self && self->m_shown)
            self->onStatus(text);
    };
    callbacks.onConnectionChange = [](bool) {};
    m_client = createVoiceAssistantClient(*m_recordId, std::move(callbacks));
    m_client->connectVoiceChannel();
}

void VoiceScribeController::setShown(bool shown)
{
    if (m_shown == shown)
        return;
    m_shown = shown;
    if (!shown) {
        m_isRecording = false;
        dispose();
    }
    emit changed();
}

void VoiceScribeController::dispose()
{
    // The member is emptied first, so a second call, such as the destructor's after hiding, finds
    // nothing to do.
    if (const auto client = std::exchange(m_client, nullptr))
        client->disposeVoiceAssistant();
}

QList<ProposalSection> VoiceScribeController::sections() const
{
    return m_proposals ? buildProposalSections(*m_proposals, m_isArabic) : QList<ProposalSection>();
}

void VoiceScribeController::onStatus(const QString &text)
{
    m_statusText = text;
    // Whether work is under way is read from the text itself, so the client's wording and
    // isProcessingStatus() have to change together.
    m_isProcessing = isProcessingStatus(text);
    emit changed();
}

void VoiceScribeController::onProposals(const Json &message)
{
    // The cards being committed stay those that are sent.
    if (m_isCommitting) {
        // Only the latest message is held; commit() hands it back here once it is done.
        m_heldProposals = message;
        return;
    }
    std::optional<Json> proposals = proposalsOf(message);
    // After a commit only a message with orders in it changes what is shown.
    if (m_isCommitted && !proposals)
        return;
    m_isProcessing = false;
    // Orders the backend reports as executed are shown as done: nothing is
    // left to confirm. Any other orders start a new review.
    m_isCommitted = proposals && textOf(message, {"type"}) == QStringLiteral("execution_complete");
    // Moved only after the line above has tested it. A message without orders empties the cards.
    m_proposals = std::move(proposals);
    if (m_isCommitted) {
        m_statusText = committedStatus;
        odontogramProvider().forRecord(*m_recordId)->loadOdontogram();
    } else {
        m_statusText = QStringLiteral("تم تحليل وتجهيز الأوامر! راجع البطاقات أدناه ثم اضغط \"تأكيد وإرسال\"");
    }
    emit changed();
}

void VoiceScribeController::pressTalk()
{
    if (!m_client || m_isCommitted || m_isCommitting || m_isRecording)
        return;
    m_isRecording = true;
    emit changed();
    // The microphone opens once the press has been delivered: opened inside
    // the delivery, the button was left without the pointer's grab and its
    // release went nowhere, so the recording never stopped. A hold released
    // before then records nothing.
    const quint64 hold = ++m_hold;
    // After a press, a release and a second press in quick succession two calls are queued. The
    // first carries hold 1 while m_hold is 2, so only the second opens the microphone.
    QMetaObject::invokeMethod(
        this,
        [this, hold] {
            if (m_isRecording && hold == m_hold && m_client)
                m_client->startVoiceRecording();
        },
        Qt::QueuedConnection);
}

void VoiceScribeController::releaseTalk()
{
    // A release and a cancel for the same press stop the recording once.
    if (!m_isRecording)
        return;
    m_isRecording = false;
    emit changed();
    if (m_client)
        m_client->stopAndAnalyzeRecording();
}

void VoiceScribeController::cancelTalk()
{
    // A cancelled hold is not thrown away: what was said is sent for analysis as after a release.
    releaseTalk();
}

void VoiceScribeController::commitVoiceOrders()
{
    if (!m_proposals || m_isCommitting || m_isCommitted || !m_client)
        return;
    commit();
}

QCoro::Task<void> VoiceScribeController::commit()
{
    QPointer<VoiceScribeController> self(this);
    // Taken as locals because the controller may be gone after the wait, and hiding the sheet
    // empties m_client.
    const auto client = m_client;
    const int recordId = *m_recordId;
    m_isCommitting = true;
    emit changed();
    const bool accepted = co_await client->commitVoiceProposals(*m_proposals);
    // Done before the check below and with locals only, so the chart is reloaded even when the
    // sheet has closed meanwhile.
    if (accepted)
        odontogramProvider().forRecord(recordId)->loadOdontogram();
    if (!self || !self->m_shown)
        co_return;
    self->m_isCommitting = false;
    if (accepted) {
        self->m_isCommitted = true;
        self->m_statusText = committedStatus;
    } else {
        // The proposals are kept, so the same orders can be confirmed again.
        self->m_statusText =
            QStringLiteral("⚠️ حدثت مشكلة أثناء الحفظ، يرجى إعادة المحاولة.");
    }
    emit self->changed();
    // Must follow the clearing of m_isCommitting, or onProposals() would only hold the message
    // once more.
    if (auto held = std::exchange(self->m_heldProposals, std::nullopt))
        self->onProposals(*held);
}

void VoiceScribeController::resetVoiceScribe()
{
    if (m_isCommitting)
        return;
    m_proposals.reset();
    m_transcript.clear();
    m_isCommitted = false;
    m_statusText = m_recordId ? QStringLiteral("اضغط مع الاستمرار وتحدث بأمر سريري جديد...") : noRecordPrompt;
    emit changed();
}
