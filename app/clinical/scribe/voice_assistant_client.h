// The voice scribe's link to the backend for one clinical record: records the
// dictation to a WAV file through the recorder plugin, sends it for analysis,
// commits the confirmed proposals and listens to the voice-assistant
// websocket. Its requests go through a plain HTTP client of its own (absolute
// URLs, an explicit bearer header, no signing, no refresh, no time-outs).
// Results arrive through the four callbacks, never as exceptions. Recordings
// are written into a temporary folder of the client's own, readable by the
// user alone, each file deleted once read and the folder when the client goes.
//
//   auto client = createVoiceAssistantClient(12, callbacks);
//   client->connectVoiceChannel();
//   client->startVoiceRecording();  ...  client->stopAndAnalyzeRecording();
#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>
#include <QWebSocket>
#include <functional>
#include <memory>
#include <optional>

#include <QCoro/QCoroTask>

#include "net/api_error.h"
#include "net/json_read.h"

struct VoiceAssistantCallbacks {
    std::function<void(QString)> onTranscript;
    std::function<void(Json)> onProposals;
    std::function<void(QString)> onStatus;
    std::function<void(bool)> onConnectionChange;
};

// A decoded value as a map with text keys: an object stays as it is (its keys
// are text already, nested values unchanged), anything else gives an empty
// object. Every map passed on by the client went through it.
Json toStringKeyedMap(const Json &value);

// The channel's address: the base URL without its final "/", "https://"
// becoming "wss://", "http://" becoming "ws://", anything else with "wss://"
// in front; then the record's path and "?token=" with the token unchanged
// (or nothing). It carries the token: never log it.
QUrl voiceChannelUrl(const QString &baseUrl, int recordId, const std::optional<QString> &token);

class VoiceAssistantClient : public QObject, public std::enable_shared_from_this<VoiceAssistantClient>
{
    Q_OBJECT
public:
    // `baseUrl` ends in "/".
    VoiceAssistantClient(int recordId, QString baseUrl, VoiceAssistantCallbacks callbacks);

    int recordId() const { return m_recordId; }

    // Opens the websocket once; never throws.
    virtual void connectVoiceChannel();
    // Nothing when a recording runs or starts already.
    virtual QCoro::Task<void> startVoiceRecording();
    // Nothing when the recorder is not recording; else stops it, reads and
    // deletes the file and sends the audio for analysis. Asked while the
    // recorder starts, it runs once the start is over.
    virtual QCoro::Task<void> stopAndAnalyzeRecording();
    QCoro::Task<void> analyzeVoiceRecording(QString base64Audio, QString format);
    // True when the backend accepted the commit (any 2xx without a failure envelope).
    virtual QCoro::Task<bool> commitVoiceProposals(Json proposals);
    // Stops a running recording (its file is deleted), closes the channel and
    // silences every callback from now on.
    virtual QCoro::Task<void> disposeVoiceAssistant();

    // One frame of the channel: decoded and dispatched by its `type`.
    void handleVoiceChannelMessage(const QString &text);

protected:
    VoiceAssistantCallbacks m_callbacks;
    bool m_disposed = false;

private:
    void status(const QString &text);
    // A new, empty file for one recording (mode 0600 in the client's own
    // folder, mode 0700); throws when neither can be made.
    QString newRecordingFile();
    HeaderList bearerHeader() const;
    QString endpoint(const char *action) const;

    int m_recordId;
    QString m_baseUrl;
    QNetworkAccessManager m_network;
    std::unique_ptr<QWebSocket> m_channel;
    std::unique_ptr<QTemporaryDir> m_recordings;
    // Only the reply to the latest recording is shown.
    quint64 m_recordingGeneration = 0;
    // A recorder is starting; a stop asked meanwhile waits for the start.
    bool m_starting = false;
    bool m_stopWhenStarted = false;
};

// The client as the sheet holds it: shared, so that a request still running
// after the sheet has closed keeps its client alive until it ends.
using VoiceAssistantClientFactory =
    std::function<std::shared_ptr<VoiceAssistantClient>(int recordId, VoiceAssistantCallbacks callbacks)>;

// The factory of the root scope: by default real clients on the shared
// client's base URL; tests install one that builds fakes.
struct VoiceAssistantClients {
    VoiceAssistantClientFactory create;
    VoiceAssistantClients();
};
std::shared_ptr<VoiceAssistantClient> createVoiceAssistantClient(int recordId, VoiceAssistantCallbacks callbacks);
