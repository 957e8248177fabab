// The state of one video consultation room: its call, the title's status,
// the microphone and camera switches and the two video outputs. QML:
// `VideoConsultationRoom`.
#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqml.h>

#include "call_signaling_client.h"

class VideoConsultationRoom : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString appointmentId READ appointmentId WRITE setAppointmentId NOTIFY appointmentIdChanged)
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY titleChanged)
    Q_PROPERTY(bool micMuted READ micMuted NOTIFY micMutedChanged)
    Q_PROPERTY(bool cameraOff READ cameraOff NOTIFY cameraOffChanged)
    Q_PROPERTY(bool hasRemoteStream READ hasRemoteStream NOTIFY remoteStreamChanged)
    Q_PROPERTY(QObject *localVideo READ localVideo NOTIFY localStreamChanged)
    Q_PROPERTY(QObject *remoteVideo READ remoteVideo NOTIFY remoteStreamChanged)
    Q_PROPERTY(QString deviceNotice READ deviceNotice NOTIFY localStreamChanged)
    // The call's state in words, for a screen reader: connecting,
    // connected, waiting for the other side, failed, and the device notice.
    Q_PROPERTY(QString spokenStatus READ spokenStatus NOTIFY spokenStatusChanged)
    Q_PROPERTY(bool hasClient READ hasClient NOTIFY clientChanged)
public:
    explicit VideoConsultationRoom(QObject *parent = nullptr);
    ~VideoConsultationRoom() override;

    QString appointmentId() const { return m_appointmentId; }
    void setAppointmentId(const QString &id);
    QString title() const;
    QString statusText() const { return m_statusText; }
    bool micMuted() const { return m_micMuted; }
    bool cameraOff() const { return m_cameraOff; }
    bool hasRemoteStream() const { return m_hasRemoteStream; }
    QObject *localVideo() const;
    QObject *remoteVideo() const;
    QString deviceNotice() const;
    QString spokenStatus() const;
    bool hasClient() const { return m_client; }
    CallSignalingClient *client() const { return m_client; }

    // Creates the call and opens its signalling; nothing once disposed.
    Q_INVOKABLE void startConsultation();
    Q_INVOKABLE void toggleMicrophone();
    Q_INVOKABLE void toggleCamera();
    // The room is leaving: the call is hung up, and nothing it reports later
    // changes the room.
    Q_INVOKABLE void disposeConsultationRoom();
    // A signalling frame as the server would send it (the room's tests).
    Q_INVOKABLE void receiveSignalingFrame(const QString &text);

signals:
    void appointmentIdChanged();
    void titleChanged();
    void micMutedChanged();
    void cameraOffChanged();
    void remoteStreamChanged();
    void localStreamChanged();
    void clientChanged();
    void spokenStatusChanged();

private:
    QString m_appointmentId = QStringLiteral("1");
    QString m_statusText = QStringLiteral("Connecting...");
    QPointer<CallSignalingClient> m_client;
    bool m_micMuted = false;
    bool m_cameraOff = false;
    bool m_hasRemoteStream = false;
    bool m_hasLocalStream = false;
    bool m_mediaFailed = false;
    bool m_disposed = false;
};
