// The state and actions of the voice scribe sheet: hold to talk, the status
// line, the transcript, the proposal cards, commit and re-record. It owns the
// sheet's VoiceAssistantClient from completion until the sheet closes. Without
// a record the sheet opens idle: no channel, no recording, no commit. While a
// commit runs nothing is recorded and proposals that arrive are held until it
// ends; the committed state shows the cards that were sent (or that the
// backend reports executed), and a later proposal starts a new review.
//
//   VoiceScribeController { recordId: 12; isArabic: AppLocale.isArabic }
#pragma once

#include <QObject>
#include <QQmlParserStatus>
#include <QVariant>
#include <QtQml/qqml.h>
#include <memory>
#include <optional>

#include "voice_assistant_client.h"
#include "voice_scribe_sections.h"

class VoiceScribeController : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QVariant recordId READ recordIdValue WRITE setRecordId NOTIFY changed)
    Q_PROPERTY(bool isArabic MEMBER m_isArabic NOTIFY changed)
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY changed)
    Q_PROPERTY(bool hasRecord READ hasRecord NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(QString transcript READ transcript NOTIFY changed)
    Q_PROPERTY(bool hasProposals READ hasProposals NOTIFY changed)
    Q_PROPERTY(QList<ProposalSection> sections READ sections NOTIFY changed)
    Q_PROPERTY(bool isCommitting READ isCommitting NOTIFY changed)
    Q_PROPERTY(bool isCommitted READ isCommitted NOTIFY changed)
    Q_PROPERTY(bool isRecording READ isRecording NOTIFY changed)
    Q_PROPERTY(bool isProcessing READ isProcessing NOTIFY changed)
public:
    explicit VoiceScribeController(QObject *parent = nullptr);
    ~VoiceScribeController() override;

    void classBegin() override {}
    void componentComplete() override;

    QVariant recordIdValue() const { return m_recordId ? QVariant(*m_recordId) : QVariant(); }
    void setRecordId(const QVariant &value);
    bool shown() const { return m_shown; }
    void setShown(bool shown);
    bool hasRecord() const { return m_recordId.has_value(); }
    QString statusText() const { return m_statusText; }
    QString transcript() const { return m_transcript; }
    bool hasProposals() const { return m_proposals.has_value(); }
    QList<ProposalSection> sections() const;
    bool isCommitting() const { return m_isCommitting; }
    bool isCommitted() const { return m_isCommitted; }
    bool isRecording() const { return m_isRecording; }
    bool isProcessing() const { return m_isProcessing; }

    // The talk button: a press, its release, and a press taken away (or a
    // focus lost). One recording at a time: a press while one runs is none.
    Q_INVOKABLE void pressTalk();
    Q_INVOKABLE void releaseTalk();
    Q_INVOKABLE void cancelTalk();
    Q_INVOKABLE void commitVoiceOrders();
    Q_INVOKABLE void resetVoiceScribe();

signals:
    void changed();

private:
    QCoro::Task<void> commit();
    void onStatus(const QString &text);
    void onProposals(const Json &message);
    void dispose();

    std::optional<int> m_recordId;
    bool m_isArabic = true;
    bool m_shown = true;
    std::shared_ptr<VoiceAssistantClient> m_client;
    QString m_statusText;
    QString m_transcript;
    std::optional<Json> m_proposals;
    bool m_isCommitting = false;
    bool m_isCommitted = false;
    // The last proposals message that arrived while a commit ran.
    std::optional<Json> m_heldProposals;
    bool m_isRecording = false;
    // Counts the presses: a start queued by an earlier one is dropped.
    quint64 m_hold = 0;
    bool m_isProcessing = false;
};
