// Discovery across two machines: two network namespaces joined by a veth
// pair, a hub process in one and a desk process in the other. The desk finds
// the other hub by the real broadcast and reads its anonymised queue, never
// takes its own hub's answer, and gives up after the 3 s wait when the other
// hub is gone. Skipped where namespaces cannot be made.
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

#include "net/box_store.h"

namespace {

Json deskLine(const QByteArray &output, const QByteArray &label)
{
    for (const QByteArray &line : output.split('\n'))
        if (line.startsWith(label))
            return Json::parse(line.mid(label.size()).toStdString(), nullptr, false);
    return Json();
}

}  // namespace

class TestQueueHubNetns : public QObject
{
    Q_OBJECT
private slots:
    void discoversTheOtherDesksHub()
    {
        if (geteuid() != 0)
            QSKIP("making network namespaces needs root");
        const QString unshare = QStandardPaths::findExecutable("unshare");
        if (unshare.isEmpty() || QStandardPaths::findExecutable("ip").isEmpty()
            || QStandardPaths::findExecutable("timeout").isEmpty())
            QSKIP("unshare, ip or timeout is missing");
        if (QProcess::execute(unshare, {"-n", "true"}) != 0)
            QSKIP("network namespaces cannot be made here");

        QTemporaryDir work;
        QFile cache(work.filePath("live_queue_cache.json"));
        QVERIFY(cache.open(QIODevice::WriteOnly));
        cache.write(R"({"current": [{"appointment_id": 1, "status": "with_doctor",
                        "patient": {"full_name": "Ahmed Ali Saleh", "phone": "+967711000111",
                                    "national_id": "NID-1"}}],
                        "waiting": [{"appointment_id": 2, "status": "waiting", "patient": 7,
                                     "patient_name": "Mona Omar", "patient_phone": "+967733000222"},
                                    {"appointment_id": 3, "status": "scheduled"}]})");
        cache.close();

        QProcess lan;
        lan.start(unshare,
                  {"-n", "--", "sh", QUEUE_HUB_NETNS_SCRIPT, "desk", QUEUE_HUB_PEER, cache.fileName(), work.path()});
        QVERIFY(lan.waitForFinished(90000));
        const QByteArray output = lan.readAllStandardOutput();
        const QByteArray errors = lan.readAllStandardError();
        if (lan.exitCode() == 77)
            QSKIP(qPrintable("the two-desk LAN cannot be made here: " + QString::fromUtf8(errors)));
        QVERIFY2(lan.exitStatus() == QProcess::NormalExit && lan.exitCode() == 0, (output + errors).constData());

        const Json found = deskLine(output, "with other hub: ");
        QVERIFY2(found.is_object(), output.constData());
        QVERIFY2(found["hub"] == Json("10.211.0.2"), output.constData());
        QVERIFY(found["queue"]["from_hub"] == Json(true));
        QVERIFY(found["queue"]["total"] == Json(3));
        QVERIFY(found["queue"]["current"] == Json::parse(R"([["Ahmed S.", "MASKED"]])"));
        QVERIFY(found["queue"]["waiting"] == Json::parse(R"([["Mona O.", "MASKED"], ["مريض", ""]])"));

        const Json alone = deskLine(output, "without other hub: ");
        QVERIFY2(alone.is_object(), output.constData());
        QVERIFY2(alone["hub"].is_null(), output.constData());
        QVERIFY(alone["discovery_ms"].get<qint64>() >= 2950);
        // The desk's own hub did answer: only the own-address check kept it out.
        QVERIFY2(deskLine(output, "taking its own hub: ")["hub"] == Json("10.211.0.1"), output.constData());
    }
};

QTEST_GUILESS_MAIN(TestQueueHubNetns)
#include "tst_queue_hub_netns.moc"
