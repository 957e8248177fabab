// The WebRTC engine on GStreamer's webrtcbin: one pipeline per peer
// connection, VP8 video and Opus audio, trickle ICE. Every GStreamer
// callback arrives on a streaming thread and is handed to the Qt thread of
// the connection before anything is touched.
#pragma once

#include <QStringList>
#include <functional>
#include <memory>

#include "webrtc.h"

typedef struct _GstElement GstElement;

// Where a call's media comes from and where video goes. The default opens
// the camera and microphone (a moving test picture and a tone instead of
// both when ORVANE_TEST_MEDIA=1 is set) and draws video through qml6glsink;
// tests feed test sources and count frames at their own sinks.
struct WebRtcMediaFactory {
    // Null when there is no such device: the call opens no media then.
    std::function<GstElement *()> videoSource;
    std::function<GstElement *()> audioSource;
    // remote: the other side's video, else the local preview.
    std::function<GstElement *(bool remote)> videoSink;
    std::function<GstElement *()> audioSink;
    // Which of "camera" and "microphone" this machine lacks.
    std::function<QStringList()> missingDevices;
    // Whether the sources are test media rather than devices.
    std::function<bool()> testMedia;
};

// videotestsrc / audiotestsrc (live), a muted audio sink and the given video
// sinks.
WebRtcMediaFactory testMediaFactory(std::function<GstElement *(bool remote)> videoSink);

// The pipeline behind a connection of this engine (null for any other).
GstElement *webRtcPipeline(WebRtcPeerConnection *connection);

class GstWebRtc : public WebRtc
{
    Q_OBJECT
public:
    explicit GstWebRtc(QObject *parent = nullptr);

    bool isAvailable() const override;
    std::unique_ptr<WebRtcPeerConnection> createPeerConnection(const QJsonArray &iceServers) override;

    void setMediaFactory(WebRtcMediaFactory factory) { m_factory = std::move(factory); }
    // Restricts ICE to these host addresses (tests keep calls on 127.0.0.1);
    // empty: every address of the machine.
    void setLocalAddresses(QStringList addresses) { m_localAddresses = std::move(addresses); }

    // The webrtcbin server URIs for an ICE server list in the standard's form.
    struct IceUris {
        QString stunServer;
        QStringList turnServers;
    };
    static IceUris iceUris(const QJsonArray &iceServers);

private:
    WebRtcMediaFactory m_factory;
    QStringList m_localAddresses;
};
