// The other side of a test call: a websocket server on 127.0.0.1 standing in
// for the signalling service, and an answer-only peer connection of the
// engine behind it that sends test media. `configureOnConnect` sends the
// ICE configuration as soon as the client's socket is open.
#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QWebSocket>
#include <QWebSocketServer>
#include <functional>

#include <QCoro/QCoroTask>

#include "gst_test_media.h"

// Answers a client's call inside the test process. Frames from the websocket pass through
// receive() to the peer connection, and its answer and candidates go back through send(). The
// constructor finishes adding local media before the server listens, so an offer meets a peer that
// already has its tracks. `socket` holds the latest client to connect, and this side makes no
// offer of its own. Without `configureOnConnect` the test calls configure() itself once `socket`
// is set.
class AnsweringPeer : public QObject
{
public:
    QWebSocketServer server{"signalling", QWebSocketServer::NonSecureMode};
    GstWebRtc engine;
    // Declared after `engine`, so it is destroyed first and does not outlive the engine that made
    // it.
    std::unique_ptr<WebRtcPeerConnection> peer;
    QPointer<QWebSocket> socket;

    AnsweringPeer(WebRtcMediaFactory media, bool configureOnConnect)
    {
        engine.setMediaFactory(std::move(media));
        engine.setLocalAddresses({"127.0.0.1"});
        peer = engine.createPeerConnection({});
        QCoro::waitFor(peer->addLocalMedia(true, true));
        server.listen(QHostAddress::LocalHost);
        connect(
            peer.get(), &WebRtcPeerConnection::iceCandidate, this,
            [this](const QString &mid, int line, const QString &candidate) {
                send({{"type", "candidate"},
                      {"candidate", QJsonObject{{"candidate", candidate}, {"sdpMid", mid}, {"sdpMLineIndex", line}}}});
            });
        connect(&server, &QWebSocketServer::newConnection, this, [this, configureOnConnect] {
            socket = server.nextPendingConnection();
            connect(socket, &QWebSocket::textMessageReceived, this, &AnsweringPeer::receive);
            if (configureOnConnect)
                configure();
        });
    }
    // The backend address whose websocket this server is.
    QString baseUrl() const { return server.serverUrl().toString().replace("ws://", "http://") + "/"; }
    void configure() { send({{"type", "ice_servers_config"}, {"ice_servers", QJsonArray()}}); }

private:
    void send(const QJsonObject &message)
    {
        // Null before a client connects and once its socket is deleted; the message is then
        // dropped.
        if (socket)
            socket->sendTextMessage(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
    }
    void receive(const QString &text)
    {
        const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
        const QString type = message.value("type").toString();
        if (type == "candidate") {
            const QJsonObject c = message.value("candidate").toObject();
            // A missing or null line index becomes -1, so it is not mistaken for the first media
            // line, 0.
            peer->addIceCandidate(c.value("sdpMid").toString(), c.value("sdpMLineIndex").toInt(-1),
                                  c.value("candidate").toString());
        } else if (type == "offer") {
            answer(message.value("sdp").toString());
        }
    }
    // Takes the offer by value: receive() goes on at the first suspension, and a reference to its
    // temporary string would dangle when the coroutine resumes.
    QCoro::Task<void> answer(QString offer)
    {
        co_await peer->setRemoteDescription("offer", offer);
        const QString sdp = co_await peer->createAnswer();
        co_await peer->setLocalDescription("answer", sdp);
        send({{"type", "answer"}, {"sdp", sdp}});
    }
};
