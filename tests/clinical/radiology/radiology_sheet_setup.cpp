// The radiology sheet's Quick Test against a stand-in service on loopback
// that answers every request with an event stream of `tokenCount` narrative
// tokens, written as fast as the socket takes them.
#include <QQmlContext>
#include <QQmlEngine>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtQuickTest>

#include "core/app_scope.h"
#include "fake_plugins.h"
#include "net/api_client.h"

namespace {
constexpr int tokenCount = 10000;

class StreamingStandIn : public QTcpServer
{
public:
    StreamingStandIn()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, socket, [socket] { answer(socket); });
        });
    }

private:
    static void answer(QTcpSocket *socket)
    {
        if (socket->property("answered").toBool())
            return;
        socket->setProperty("answered", true);
        socket->readAll();
        QByteArray stream = "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nConnection: close\r\n\r\n";
        // 10,000 tokens of 33 characters: past the narrative's limit.
        const QByteArray line = "data: {\"token\":\"الامتصاص العظمي حول السن 36 واضح \"}\r\n\r\n";
        for (int i = 0; i < tokenCount; ++i)
            stream += line;
        socket->write(stream);
        socket->disconnectFromHost();
    }
};
}

class RadiologySheetSetup : public QObject
{
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        installFakePlugins();
        QVERIFY(m_standIn.listen(QHostAddress::LocalHost));
        AppScope::instance().install(std::make_shared<ApiClient>(
            ApiClientConfig{QStringLiteral("http://127.0.0.1:%1/").arg(m_standIn.serverPort()), std::nullopt, {}}));
    }
    void qmlEngineAvailable(QQmlEngine *) {}
    void cleanupTestCase() { AppScope::instance().clear(); }

private:
    StreamingStandIn m_standIn;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_radiology_sheet, RadiologySheetSetup)
#include "radiology_sheet_setup.moc"
