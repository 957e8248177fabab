// The radiology narrative's event stream: its lines as they arrive, read from
// a plain GET (not the shared client: no signing, no refresh, no time-out).
//
//   NarrativeStream stream;
//   connect(&stream, &NarrativeStream::line, ..., handleNarrativeLine);
//   co_await stream.open(url, token);
#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

#include <QCoro/QCoroTask>

// Splits bytes into lines ending at LF, CR or CRLF, whatever the chunking
// (a CRLF or a UTF-8 character may be split between two chunks); each line is
// decoded as UTF-8 on its own. A line longer than the cap is dropped whole,
// so a peer that never ends a line cannot grow memory without bound.
class EventStreamLineSplitter
{
public:
    static constexpr qsizetype maxLineBytes = 1 << 20;

    QStringList feed(const QByteArray &chunk);
    // The last line when the stream ended without a line end.
    QStringList finish();

private:
    void take(QStringList &lines);

    QByteArray m_line;
    bool m_afterCr = false;
    bool m_overlong = false;
};

class NarrativeStream : public QObject
{
    Q_OBJECT
public:
    explicit NarrativeStream(QObject *parent = nullptr);

    // Sends the GET and returns once the reply has started (or sending
    // failed: false). A status outside 200-299 is a failure: its body is
    // read to its end and `failed` carries the service's message.
    QCoro::Task<bool> open(QUrl url, std::optional<QString> accessToken, bool isArabic);
    void abort();

signals:
    void line(const QString &text);
    // The service closed the stream (with or without its last data line).
    void ended();
    void failed(const QString &message);
    // The reply's status arrived, or the reply ended before it.
    void started();

private:
    void readAvailable();
    void finished();

    QNetworkAccessManager m_network;
    QPointer<QNetworkReply> m_reply;
    EventStreamLineSplitter m_splitter;
    bool m_isArabic = true;
    bool m_errorStatus = false;
    QByteArray m_errorBody;
};
