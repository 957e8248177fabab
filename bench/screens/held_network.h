// A network manager answering from memory: each request gets a reply held
// for its method, path and query, or else the one `answer` gives it there and
// then; the reply finishes on the event loop's next pass, with no socket.
#pragma once

#include <QHash>
#include <QNetworkAccessManager>
#include <functional>

#include "fake_backend.h"

class HeldNetwork : public QNetworkAccessManager
{
public:
    using Answer = std::function<ScriptedReply(const RecordedRequest &)>;

    explicit HeldNetwork(Answer answer) : m_answer(std::move(answer)) {}

    // Asks `answer` for `request` now and holds its reply for the request's
    // repetitions.
    void hold(const RecordedRequest &request);
    // How many requests found no held reply and were answered when sent.
    int unheld() const { return m_unheld; }

protected:
    QNetworkReply *createRequest(Operation operation, const QNetworkRequest &request, QIODevice *outgoingData) override;

private:
    Answer m_answer;
    QHash<QByteArray, ScriptedReply> m_held;
    int m_unheld = 0;
};
