/*
 * Runs one consultation for the QML page: starting creates a signalling client for the appointment
 * id, and the client's signals are turned into flags and a status text from which title, videos,
 * notice and spoken status are computed on demand. A getter is reread only when a change signal
 * goes out, so flags are set before emitting. Disposal is final: it hides the videos first, then
 * hangs up, and the room cannot start again.
 */
#include "video_consultation_room.h"

#include <QHash>

#include "call_signaling_client.h"

VideoConsultationRoom::VideoConsultationRoom(QObject *parent) : QObject(parent)
{
    // The spoken status is built from the status text, the remote stream flag and the device
    // notice, so a change to any of them must emit one of these three signals.
    for (auto change : {&VideoConsultationRoom::titleChanged, &VideoConsultationRoom::remoteStreamChanged,
                        &VideoConsultationRoom::localStreamChanged})
        connect(this, change, this, &VideoConsultationRoom::spokenStatusChanged);
}

VideoConsultationRoom::~VideoConsultationRoom()
{
    disposeConsultationRoom();
}

void VideoConsultationRoom::setAppointmentId(const QString &id)
{
    // The client takes its room id when the consultation starts; a later change alters the title
    // but not the room joined.
    if (m_appointmentId == id)
        return;
    m_appointmentId = id;
    emit appointmentIdChanged();
    emit titleChanged();
}

QString VideoConsultationRoom::title() const
{
    return QStringLiteral("Telemedicine Consultation #") + m_appointmentId + QStringLiteral(" (") + m_statusText
        + QLatin1Char(')');
}

QObject *VideoConsultationRoom::localVideo() const
{
    // The flag is checked as well as the connection, so the output can be withdrawn while the
    // connection still exists.
    return m_hasLocalStream && m_client && m_client->peerConnection() ? m_client->peerConnection()->localVideo()
                                                                      : nullptr;
}

QObject *VideoConsultationRoom::remoteVideo() const
{
    return m_hasRemoteStream && m_client && m_client->peerConnection() ? m_client->peerConnection()->remoteVideo()
                                                                       : nullptr;
}

QString VideoConsultationRoom::deviceNotice() const
{
    if (!m_client || !m_client->peerConnection())
        return {};
    if (m_hasLocalStream && m_client->peerConnection()->usesTestMedia())
        return QStringLiteral("Test picture and tone instead of camera and microphone (ORVANE_TEST_MEDIA=1).");
    if (!m_mediaFailed)
        return {};
    // With both devices missing the text reads "No camera or microphone found on this computer:
    // the call cannot start."
    const QStringList missing = m_client->missingDevices();
    if (missing.isEmpty())
        return QStringLiteral("The camera or microphone could not be opened: the call cannot start.");
    return QStringLiteral("No %1 found on this computer: the call cannot start.")
        .arg(missing.join(QStringLiteral(" or ")));
}

QString VideoConsultationRoom::spokenStatus() const
{
    static const QHash<QString, QString> words{
        {QStringLiteral("Connecting..."), QStringLiteral("Connecting")},
        {QStringLiteral("RTCPeerConnectionStateNew"), QStringLiteral("Connecting")},
        {QStringLiteral("RTCPeerConnectionStateConnecting"), QStringLiteral("Connecting")},
        {QStringLiteral("RTCPeerConnectionStateConnected"), QStringLiteral("Connected")},
        {QStringLiteral("RTCPeerConnectionStateDisconnected"), QStringLiteral("Disconnected")},
        {QStringLiteral("RTCPeerConnectionStateFailed"), QStringLiteral("Connection failed")},
        {QStringLiteral("RTCPeerConnectionStateClosed"), QStringLiteral("Call ended")},
    };
    // A status without an entry is spoken as it stands. While connected but alone: "Call status:
    // Connected, waiting for peer to join room".
    QStringList parts{QStringLiteral("Call status: ") + words.value(m_statusText, m_statusText)};
    if (!m_hasRemoteStream)
        parts << QStringLiteral("waiting for peer to join room");
    if (const QString notice = deviceNotice(); !notice.isEmpty())
        parts << notice;
    return parts.join(QStringLiteral(", "));
}

void VideoConsultationRoom::startConsultation()
{
    if (m_disposed || m_client)
        return;
    m_client = new CallSignalingClient(m_appointmentId, this);
    connect(m_client, &CallSignalingClient::statusReported, this, [this](const QString &status) {
        m_statusText = status;
        emit titleChanged();
    });
    connect(m_client, &CallSignalingClient::remoteStreamReceived, this, [this] {
        m_hasRemoteStream = true;
        emit remoteStreamChanged();
    });
    connect(m_client, &CallSignalingClient::localStreamReady, this, [this] {
        m_hasLocalStream = true;
        m_mediaFailed = false;
        emit localStreamChanged();
    });
    connect(m_client, &CallSignalingClient::localMediaFailed, this, [this] {
        // Announced as a local stream change so that the spoken status picks up the new device
        // notice.
        m_mediaFailed = true;
        emit localStreamChanged();
    });
    // A fresh connection answers a crossing offer: the old one's video
    // outputs are gone, the new one's come with its streams.
    connect(m_client, &CallSignalingClient::peerConnectionReplaced, this, [this] {
        // The client emits this before it releases the old connection, so the getters already
        // return null. The mute flags stay, because the client applies its switches to the fresh
        // connection.
        m_hasLocalStream = m_hasRemoteStream = m_mediaFailed = false;
        emit localStreamChanged();
        emit remoteStreamChanged();
    });
    emit clientChanged();
    m_client->connectSignaling();
}

void VideoConsultationRoom::toggleMicrophone()
{
    // The current muted flag is also the wanted enabled value: muted (true) asks for enabled
    // (true). If the client refuses, as before local media opens, the flag stays unchanged.
    if (!m_client || !m_client->setMicrophoneEnabled(m_micMuted))
        return;
    m_micMuted = !m_micMuted;
    emit micMutedChanged();
}

void VideoConsultationRoom::toggleCamera()
{
    if (!m_client || !m_client->setCameraEnabled(m_cameraOff))
        return;
    m_cameraOff = !m_cameraOff;
    emit cameraOffChanged();
}

void VideoConsultationRoom::disposeConsultationRoom()
{
    if (m_disposed)
        return;
    m_disposed = true;
    // The video items let go of their outputs before the call releases them.
    m_hasLocalStream = m_hasRemoteStream = false;
    emit localStreamChanged();
    emit remoteStreamChanged();
    if (m_client) {
        // Disconnected first, so nothing from the hang-up changes the room's state and the last
        // status text remains.
        m_client->disconnect(this);
        m_client->hangUpCall();
        m_client->deleteLater();
    }
}

void VideoConsultationRoom::receiveSignalingFrame(const QString &text)
{
    if (m_client)
        m_client->handleSignalingMessage(text);
}
