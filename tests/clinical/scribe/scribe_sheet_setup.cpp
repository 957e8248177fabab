// The voice scribe sheet's Quick Test: the fake backend, and a fake voice
// client handed to QML as `scribeFake`, which counts the sheet's calls, holds
// a commit open until the test answers it and speaks for the backend through
// the client's callbacks.
#include <QCoro/QCoroTimer>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <chrono>

#include "clinical/scribe/voice_assistant_client.h"
#include "quick_backend_setup.h"

class ScribeFake : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int starts MEMBER starts NOTIFY changed)
    Q_PROPERTY(int stops MEMBER stops NOTIFY changed)
    Q_PROPERTY(int commits MEMBER commits NOTIFY changed)
    Q_PROPERTY(int disposals MEMBER disposals NOTIFY changed)
    Q_PROPERTY(int clients MEMBER clients NOTIFY changed)
    Q_PROPERTY(QString lastCommit MEMBER lastCommit NOTIFY changed)
public:
    int starts = 0, stops = 0, commits = 0, disposals = 0, clients = 0;
    QString lastCommit;
    VoiceAssistantCallbacks callbacks;

    Q_INVOKABLE void reset()
    {
        starts = stops = commits = disposals = clients = 0;
        lastCommit.clear();
        emit changed();
    }
    Q_INVOKABLE void status(const QString &text) { callbacks.onStatus(text); }
    Q_INVOKABLE void transcript(const QString &text) { callbacks.onTranscript(text); }
    // A message as the channel or the analysis hands it on.
    Q_INVOKABLE void proposals(const QString &json) { callbacks.onProposals(Json::parse(json.toStdString())); }
    Q_INVOKABLE void answerCommit(bool accepted) { answer = accepted; }
    // A Space press or release through the item's window, as a held key
    // sends it: the first press, then repeats (press and release pairs
    // marked auto-repeat), then the last release.
    Q_INVOKABLE void spaceKey(QQuickItem *item, bool press, bool autoRepeat)
    {
        QKeyEvent key(press ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "),
                      autoRepeat);
        QCoreApplication::sendEvent(item->window(), &key);
    }
    std::optional<bool> answer;

signals:
    void changed();
};

namespace {
class FakeVoiceClient : public VoiceAssistantClient
{
public:
    FakeVoiceClient(int recordId, VoiceAssistantCallbacks callbacks, ScribeFake &fake)
        : VoiceAssistantClient(recordId, QString(), callbacks), m_fake(fake)
    {
        fake.callbacks = callbacks;
        ++fake.clients;
        emit fake.changed();
    }
    void connectVoiceChannel() override {}
    QCoro::Task<void> startVoiceRecording() override
    {
        ++m_fake.starts;
        emit m_fake.changed();
        co_return;
    }
    QCoro::Task<void> stopAndAnalyzeRecording() override
    {
        ++m_fake.stops;
        emit m_fake.changed();
        co_return;
    }
    QCoro::Task<bool> commitVoiceProposals(Json proposals) override
    {
        ++m_fake.commits;
        m_fake.lastCommit = QString::fromUtf8(compactJson(proposals));
        emit m_fake.changed();
        while (!m_fake.answer)
            co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        co_return *std::exchange(m_fake.answer, std::nullopt);
    }
    QCoro::Task<void> disposeVoiceAssistant() override
    {
        ++m_fake.disposals;
        emit m_fake.changed();
        co_return;
    }

private:
    ScribeFake &m_fake;
};
}

class ScribeSheetSetup : public QuickBackendSetup
{
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        QuickBackendSetup::applicationAvailable();
        AppScope::instance().get<VoiceAssistantClients>().create = [this](int recordId,
                                                                          VoiceAssistantCallbacks callbacks) {
            return std::make_shared<FakeVoiceClient>(recordId, std::move(callbacks), m_fake);
        };
    }
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        QuickBackendSetup::qmlEngineAvailable(engine);
        engine->rootContext()->setContextProperty("scribeFake", &m_fake);
    }

private:
    ScribeFake m_fake;
};

ORVANE_QUICK_TEST_MAIN(tst_voice_scribe_sheet, ScribeSheetSetup)
#include "scribe_sheet_setup.moc"
