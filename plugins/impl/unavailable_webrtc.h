// The WebRTC entry registered while this build carries no media engine: it
// reports itself unavailable and opens no peer connection, so the video room
// can tell the user instead of failing later.
#pragma once

#include "webrtc.h"

class UnavailableWebRtc : public WebRtc
{
    Q_OBJECT
public:
    using WebRtc::WebRtc;
    bool isAvailable() const override { return false; }
    std::unique_ptr<WebRtcPeerConnection> createPeerConnection(const QJsonArray &) override { return nullptr; }
};
