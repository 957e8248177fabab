/*
 * Runs one video call on behalf of a QML screen. start() creates the signalling client and turns
 * its three signals into flags and status text, which the getters read back. The video getters
 * return an output when their flag is set and the client has a peer connection, so a binding sees
 * null before the stream and after dispose(). Disposal is final: m_disposed keeps start() from
 * opening another call.
 */
#include "video_consultation_room.h"

#include "call_signaling_client.h"

VideoConsultationRoom::VideoConsultationRoom(QObject *parent) : QObject(parent) {}

VideoConsultationRoom::~VideoConsultationRoom() { dispose(); }

void VideoConsultationRoom::setAppointmentId(const QString &id)
{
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
    // The client creates its peer connection on its own schedule, so the flag alone is not enough
    // to reach through it.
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
    if (!m_hasLocalStream || !m_client)
        return {};
    const QStringList missing = m_client->missingDevices();
    if (missing.isEmpty())
        return {};
    return QStringLiteral("No %1 found on this computer: the other side receives a test signal instead.")
        .arg(missing.join(QStringLiteral(" or ")));
}

void VideoConsultationRoom::start()
{
    // One client per room: a second start() while a call exists does nothing.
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
        emit localStreamChanged();
    });
    // Announce the client and have the handlers connected before signalling opens, so a report
    // made during connectSignaling() is not missed.
    emit clientChanged();
    m_client->connectSignaling();
}

void VideoConsultationRoom::toggleMicrophone()
{
    // The current flag is also the wanted enabled state: muted (true) asks for enabled = true. If
    // the client returns false, the flag stays as it was.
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

void VideoConsultationRoom::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    // The video items let go of their outputs before the call releases them.
    m_hasLocalStream = m_hasRemoteStream = false;
    emit localStreamChanged();
    emit remoteStreamChanged();
    if (m_client) {
        // Disconnect first, so nothing hangUpCall() reports can set the flags or status again.
        // deleteLater() allows disposal from inside one of the client's own signals.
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
