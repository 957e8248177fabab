// The LAN queue hub on loopback with ephemeral ports: what it serves and
// leaves out, to whom (signed reads only), its routes and headers, how it
// stands bad datagrams and floods of them, malformed HTTP and many clients at
// once, discovery, and the desk's read of a hub.
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkDatagram>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>
#include <atomic>
#include <qcoro/qcorotask.h>
#include <thread>

#include "fake_backend.h"
#include "hub_read_signature.h"
#include "net/api_client.h"
#include "net/sync_queue_manager.h"
#include "reception/front_desk/front_desk_repository.h"
#include "reception/hub/lan_queue_hub.h"
#include "reception/hub/queue_hub_client.h"

namespace {

// Order-insensitive comparison of two JSON values.
bool sameJson(const Json &a, const Json &b)
{
    // Parsing both dumps again as plain nlohmann::json gives objects with sorted keys, so
    // {"a":1,"b":2} equals {"b":2,"a":1}. List elements keep their order, so two queues with the
    // same rows in another order still differ.
    return nlohmann::json::parse(a.dump()) == nlohmann::json::parse(b.dump());
}

// The peers in these tests connect or send to this address, so the traffic stays on the machine
// and no test depends on a network card.
const QHostAddress loopback(QHostAddress::LocalHost);
// The broadcast address of the loopback network. On Linux a socket bound to the plain loopback
// address is not given broadcasts, so the hub and responders that are to be discovered bind to any
// IPv4 address.
const QHostAddress loopbackBroadcast(QStringLiteral("127.255.255.255"));

// A cached live queue with rows of every shape: two in a chair, three
// waiting (one scheduled), one completed, a bare patient id, a null patient,
// and rows that are not objects.
Json oddCache()
{
    // The numbers the tests expect come from here: current holds two objects and three other
    // values, waiting four objects and a list. The hub is expected to serve 2 current and 3
    // waiting rows, the completed one left out, and a total of 2 + 4 = 6. The cached total of 99
    // differs on purpose, so a copied total would show.
    return Json::parse(R"({
        "current": [
            {"appointment_id": 11, "queue_number": 1, "status": "with_doctor", "doctor_name": "د. هدى",
             "patient": {"id": 501, "full_name": "Ahmed Ali Saleh", "phone": "+967711000111",
                         "national_id": "NID-01-998877", "address": "Hadda Street 12", "age": 41}},
            {"appointment_id": 12, "status": "with_doctor", "patient": 502, "patient_name": "Mona Hassan Omar",
             "patient_phone": "+967733000222", "mobile": "0777000333", "chief_complaint": "pain"},
            7, "row", null
        ],
        "waiting": [
            {"appointment_id": 13, "status": "waiting", "patient": null, "full_name": "Khalid Noor",
             "phone": "+967744000444"},
            {"appointment_id": 14, "status": "scheduled", "patient": {"full_name": null, "address": "Taiz Road 3"}},
            {"appointment_id": 15, "status": "waiting", "patient": {"phone_number": "+967755000555"}},
            {"appointment_id": 16, "status": "completed", "patient": {"full_name": "Done Patient"}},
            [1, 2]
        ],
        "total": 99, "kpi": {"served": 3}})");
}

// A reply cut into its parts by exchange(). A status of 0 means that no whole reply came in time,
// so a caller comparing the status fails there. statusesOf() fills in just the head, to look up
// the length.
struct HttpAnswer {
    int status = 0;
    QByteArray head;  // status line and headers
    QByteArray body;
    // Gives the value of the first header line with this name, upper or lower case alike, and an
    // empty array when there is none. Splitting at line feeds leaves the carriage return on each
    // line; the trimming takes it off. The status line has no colon and is passed over.
    QByteArray header(const QByteArray &name) const
    {
        for (const QByteArray &line : head.split('\n')) {
            const int colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
                return line.mid(colon + 1).trimmed();
        }
        return {};
    }
    // A body that is not JSON gives a discarded value here instead of an exception, because the
    // last argument turns exceptions off.
    Json json() const { return Json::parse(body.constData(), nullptr, false); }
};

// One request on its own connection, signed as a desk signs its reads unless
// other signature headers are given. The hub runs in this thread, so the
// exchange runs on the event loop; it ends when the whole reply is in.
HttpAnswer exchange(quint16 port, const QByteArray &method, const QByteArray &target,
                    const QByteArray &signatureHeaders = signedHubReadHeaders())
{
    // The socket, the raw bytes and the answer live in this one call, so the connection ends with
    // it and no state passes from one exchange to the next.
    QTcpSocket socket;
    QByteArray raw;
    HttpAnswer answer;
    // The request is written once the connection stands, and its length of 0 is given for every
    // method, so a POST or DELETE sent from here carries no body. Passing empty signature headers
    // sends the request unsigned.
    QObject::connect(&socket, &QTcpSocket::connected, &socket, [&] {
        socket.write(method + ' ' + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 0\r\n" + signatureHeaders
                     + "\r\n");
    });
    // Called again and again while waiting, this gathers what has come so far and cuts it anew
    // each time. A reply counts as whole when the body is as long as Content-Length says; without
    // that header the length reads as 0 and the head alone is enough.
    const auto complete = [&] {
        raw += socket.readAll();
        const qsizetype split = raw.indexOf("\r\n\r\n");
        if (split < 0)
            return false;
        answer.head = raw.left(split);
        answer.body = raw.mid(split + 4);
        // A reply to HEAD has no body.
        return method == "HEAD" || answer.body.size() >= answer.header("Content-Length").toLongLong();
    };
    socket.connectToHost(loopback, port);
    // The wait must run events, since the hub answers from this same thread: a blocking read here
    // would keep it from its turn. After 10 s without a whole reply the caller gets a default
    // answer.
    if (!QTest::qWaitFor(complete, 10000))
        return {};
    // The status code starts after the nine characters of "HTTP/1.1 ", so from "HTTP/1.1 404 Not
    // Found" this takes "404".
    answer.status = answer.head.mid(9, 3).toInt();
    return answer;
}

// What a peer gets back for `bytes` sent on one connection: everything the
// hub sent, and whether it closed the connection. The exchange ends when
// the hub closes or has been silent for `quietMs`.
struct Conversation {
    // Raw bytes, possibly of several replies one after the other; statusesOf() takes them apart.
    QByteArray received;
    bool closedByHub = false;
};

// Unlike exchange(), this makes no assumption about how many replies come or whether they are well
// formed, which suits pipelined and malformed requests. The price is time: when the hub keeps the
// connection open, the call lasts until quietMs have passed without a byte.
Conversation converse(quint16 port, const QByteArray &bytes, int quietMs = 300)
{
    // The handlers below write to locals declared after the socket, which end before it. That is a
    // second reason to take the handlers off before returning: the socket's own end must not run
    // them.
    QTcpSocket socket;
    Conversation conversation;
    QElapsedTimer quiet;
    QObject::connect(&socket, &QTcpSocket::connected, &socket, [&] { socket.write(bytes); });
    QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [&] {
        // Each arrival restarts the silence clock, so a reply coming in pieces is not cut off
        // between two of them as long as the gaps stay under quietMs. The 5 s limit on the whole
        // wait applies regardless.
        conversation.received += socket.readAll();
        quiet.restart();
    });
    QObject::connect(&socket, &QTcpSocket::disconnected, &socket, [&] { conversation.closedByHub = true; });
    // Started before the connection is made, so that a hub which sends nothing at all also ends
    // the wait after quietMs.
    quiet.start();
    socket.connectToHost(loopback, port);
    (void)QTest::qWaitFor([&] { return conversation.closedByHub || quiet.elapsed() > quietMs; }, 5000);
    // Takes bytes that are still in the socket's buffer when the wait ends, such as those that
    // arrived together with the close.
    conversation.received += socket.readAll();
    // Closing the socket on the way out is not the hub's doing.
    socket.disconnect();
    return conversation;
}

// The statuses of the replies in `raw`, in order, each framed by its
// Content-Length (replies to HEAD have no body).
QList<int> statusesOf(QByteArray raw, bool bodiless)
{
    // Walks from reply to reply: with a head of 120 bytes and Content-Length 30 it removes 120 + 4
    // + 30 bytes and expects the next status line right there. A body sent where none belongs
    // therefore shows as leftover bytes.
    QList<int> statuses;
    while (raw.startsWith("HTTP/1.1 ")) {
        const qsizetype headEnd = raw.indexOf("\r\n\r\n");
        if (headEnd < 0)
            break;
        // Borrows the header lookup of HttpAnswer for this one head. For replies to HEAD the
        // announced length is not skipped, because the bytes it speaks of are not sent.
        HttpAnswer answer;
        answer.head = raw.left(headEnd);
        statuses << raw.mid(9, 3).toInt();
        raw.remove(0, headEnd + 4 + (bodiless ? 0 : answer.header("Content-Length").toLongLong()));
    }
    // Bytes that do not start a reply, or a head without its blank line, add a -1. An expected
    // list such as {200, 200} thus also says that nothing else was received.
    if (!raw.isEmpty())
        statuses << -1;
    return statuses;
}

// A hub that answers a read with `head`, then sends `chunk` every
// `intervalMs` without end, keeping at most 1 MB unsent.
class StreamingHub : public QTcpServer
{
public:
    // Head and chunk are sent as given, with no check that they make a valid reply; the tests use
    // that to announce a length that is never reached or none at all.
    StreamingHub(QByteArray head, QByteArray chunk, int intervalMs)
        : m_head(std::move(head)), m_chunk(std::move(chunk)), m_intervalMs(intervalMs)
    {
        // The accepted socket is a child of this server and the pump below is a child of the
        // socket, so both end with the server and nothing has to be released by hand.
        connect(this, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *socket = nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                socket->readAll();
                // A request may arrive in several parts, each raising readyRead. The mark on the
                // socket keeps the head from being sent twice and a second pump from being
                // started.
                if (socket->property("answered").toBool())
                    return;
                socket->setProperty("answered", true);
                socket->write(m_head);
                auto *pump = new QTimer(socket);
                connect(pump, &QTimer::timeout, socket, [this, socket] {
                    // The server shares its process with the reader under test, whose memory is
                    // measured. Without this bound the unsent chunks would pile up here and be
                    // counted as the reader's. At most one chunk goes on top of the 1 MB.
                    if (socket->bytesToWrite() < 1024 * 1024)
                        socket->write(m_chunk);
                });
                // An interval of 0 sends a chunk on each turn of the event loop, as fast as the
                // reader takes them.
                pump->start(m_intervalMs);
            });
        });
    }

private:
    QByteArray m_head;
    QByteArray m_chunk;
    int m_intervalMs;
};

// The resident memory of the whole test process in kB, from the VmRSS line that Linux keeps for
// it. Where that cannot be read it gives -1; two such readings differ by 0, so the memory check
// then passes without having measured anything.
qint64 residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

}  // namespace

// Each test function, and each data row of it, gets a fresh hub from init() that serves m_cache; a
// test needing other limits or ports makes a hub of its own. Hub and client share one thread, so a
// test has to let events run for the hub to answer. The exceptions are the floods, sent from
// threads of their own.
class TestLanQueueHub : public QObject
{
    Q_OBJECT

    std::unique_ptr<LanQueueHub> m_hub;
    // What the hub's reader hands out. No value stands for a desk that has not loaded a queue yet.
    // Changing it in a test takes effect on the next request, unless the test has put in a reader
    // with a fixed revision.
    std::optional<Json> m_cache;
    // Counts up across the tests and is not reset with the hub. It serves just to make each
    // revision differ from the one before.
    quint64 m_cacheReads = 0;

    // A new revision on every read: each request is built from m_cache.
    LiveQueueCacheView viewOfTheCache()
    {
        // The hub gets a copy of m_cache, so a test may change the member while a view of it is
        // still held. The revision is raised first, so the first view has revision 1.
        return {++m_cacheReads, m_cache ? std::make_shared<const Json>(*m_cache) : nullptr};
    }

    // Binds to any IPv4 address so that broadcasts on the loopback network reach the discovery
    // socket, and asks for port 0 twice so that the system picks free ports. Tests must therefore
    // ask the hub for its ports. The reader is set before the start, so the first request already
    // finds it.
    LanQueueHub &startHub()
    {
        m_hub = std::make_unique<LanQueueHub>(QueueHubEndpoints{QHostAddress(QHostAddress::AnyIPv4), 0, 0});
        m_hub->setLiveQueueCacheReader([this] { return viewOfTheCache(); });
        m_hub->startQueueHub();
        return *m_hub;
    }

    // Datagrams the hub sends back to `client` within `ms`.
    static QList<QByteArray> answersWithin(QUdpSocket &client, int ms)
    {
        // Waits out the whole time even when an answer is already there. That is what lets a test
        // count answers: a second one arriving late is still seen. The waiting runs events, so the
        // hub can reply meanwhile.
        QList<QByteArray> answers;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) {
            QTest::qWait(20);
            while (client.hasPendingDatagrams())
                answers << client.receiveDatagram().data();
        }
        return answers;
    }

private slots:
    // The discovery port is checked on its own because a hub also runs without one, as
    // servesWithoutItsDiscoveryPort() shows.
    void init()
    {
        m_cache = oddCache();
        QVERIFY(startHub().isRunning());
        QVERIFY(m_hub->httpPort() != 0);
        QVERIFY(m_hub->discoveryPort() != 0);
    }

    // Several tests give the hub a reader that refers to their own local variables. The hub is
    // ended here, before any later test runs events, so such a reader is not called after its
    // variables are gone.
    void cleanup() { m_hub.reset(); }

    // Each row pairs a cached row with exactly what may leave the machine. The comparison is of
    // whole objects, so a key that slips through fails a row just as a missing one does.
    void anonymizesARow_data()
    {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QByteArray>("served");

        // Names shrink to the first word and the initial of the last: "Ahmed Ali Saleh" gives
        // "Ahmed S.". Every phone key keeps its place with a masked value, while payment,
        // complaint, birth date, age and the other keys not listed in the expected row are gone.
        QTest::newRow("patient object: kept keys, short name, masked phones")
            << QByteArray(R"({"appointment_id": 5, "status": "waiting", "is_paid": true, "chief_complaint": "pain",
                 "patient": {"id": 9, "full_name": "Ahmed Ali Saleh", "name": "Ahmed Saleh", "phone": "777",
                 "phone_number": "733", "mobile": "711", "gender": "M", "allergies": "None",
                 "national_id": "123", "address": "Sanaa", "date_of_birth": "1990-01-01", "age": 34,
                 "special_notes": "x", "governorate": "Amanat"}})")
            << QByteArray(R"({"appointment_id": 5, "status": "waiting",
                 "patient": {"id": 9, "full_name": "Ahmed S.", "name": "Ahmed S.", "phone": "MASKED",
                 "phone_number": "MASKED", "mobile": "MASKED", "gender": "M", "allergies": "None"}})");
        // A patient object leaves with a name and a phone even when it had neither, so a desk
        // reading it finds both keys. The rows without a patient object get no such additions.
        QTest::newRow("patient object without name or phone")
            << QByteArray(R"({"patient": {"patient_id": "P1"}})")
            << QByteArray(R"({"patient": {"patient_id": "P1", "full_name": "مريض", "phone": "MASKED"}})");
        // Inside a patient object null counts as missing: the name becomes the placeholder and the
        // phone the mask. A null directly in the row is treated otherwise, see the row "null
        // patient, null name".
        QTest::newRow("patient object with a null name")
            << QByteArray(R"({"patient": {"full_name": null, "phone": null}})")
            << QByteArray(R"({"patient": {"full_name": "مريض", "phone": "MASKED"}})");
        // The flat form carries the same data directly in the row, and the same shortening and
        // masking apply to patient_name, full_name, phone and patient_phone. The bare id 42 stays,
        // and the check-in time is left out.
        QTest::newRow("bare patient id and flat keys")
            << QByteArray(R"({"patient": 42, "patient_name": "Sara Mohammed Ali", "patient_phone": "777",
                 "phone": "733", "full_name": "Sara Ali", "national_id": "1", "address": "x", "queue_number": 3,
                 "doctor_name": "D", "dentist_name": "E", "time_slot": "9", "time": "10", "id": 8,
                 "patient_id": 42, "is_vip": true, "is_vip_queue": false, "gender": "F", "allergies": "a",
                 "chronic_conditions": "c", "check_in_time": "08:00"})")
            << QByteArray(R"({"patient": 42, "patient_name": "Sara A.", "patient_phone": "MASKED",
                 "phone": "MASKED", "full_name": "Sara A.", "queue_number": 3, "doctor_name": "D",
                 "dentist_name": "E", "time_slot": "9", "time": "10", "id": 8, "patient_id": 42, "is_vip": true,
                 "is_vip_queue": false, "gender": "F", "allergies": "a"})");
        QTest::newRow("allergies kept, chronic conditions left out")
            << QByteArray(R"({"chronic_conditions": "asthma", "allergies": "latex",
                 "patient": {"chronic_conditions": "diabetes", "allergies": "penicillin"}})")
            << QByteArray(R"({"allergies": "latex",
                 "patient": {"allergies": "penicillin", "full_name": "مريض", "phone": "MASKED"}})");
        // Text that reads as an integer, blanks around it included, is an id and is passed on
        // untouched. Any other text is treated as a name in the next row.
        QTest::newRow("patient id as text")
            << QByteArray(R"({"patient": " 42 "})") << QByteArray(R"({"patient": " 42 "})");
        QTest::newRow("patient text that is no integer: a name")
            << QByteArray(R"({"patient": "Ahmed Ali Saleh"})") << QByteArray(R"({"patient": "Ahmed S."})");
        // As a name of one word this has nothing to shorten, so an id with letters comes out as it
        // went in.
        QTest::newRow("patient text of one word")
            << QByteArray(R"({"patient": "P-42"})") << QByteArray(R"({"patient": "P-42"})");
        QTest::newRow("patient real number")
            << QByteArray(R"({"patient": 42.5})") << QByteArray(R"({"patient": 42.5})");
        // A boolean is neither an id nor a name, so the key is dropped altogether and an empty
        // object is left.
        QTest::newRow("patient boolean") << QByteArray(R"({"patient": true})") << QByteArray("{}");
        // A name that is a list or an object could hold the full name inside, so it is not turned
        // into text. At row level and under name the key goes; full_name of a patient object gets
        // the placeholder.
        QTest::newRow("names as a list and an object")
            << QByteArray(R"({"patient_name": ["Ahmed", "Ali Saleh"], "full_name": {"first": "Ahmed"},
                 "patient": {"full_name": ["Ahmed Ali Saleh"], "name": {"last": "Saleh"}}})")
            << QByteArray(R"({"patient": {"full_name": "مريض", "phone": "MASKED"}})");
        // A served key is no pass for whatever lies under it: lists and objects are dropped even
        // for id, status and allergies, because they could carry names or numbers past the
        // shortening and masking.
        QTest::newRow("lists and objects under served keys")
            << QByteArray(R"({"allergies": {"name": "Ahmed Ali", "phone": "777", "id": 5}, "id": [1, 2],
                 "status": {"text": "waiting"}, "doctor_name": "D",
                 "patient": {"id": {"national": "NID-1"}, "chronic_conditions": ["Ahmed: asthma"], "gender": "M"}})")
            << QByteArray(
                   R"({"doctor_name": "D", "patient": {"gender": "M", "full_name": "مريض", "phone": "MASKED"}})");
        // The mask depends on the key and not on the kind of value: a list, an object and a number
        // are each replaced by the same text.
        QTest::newRow("phones of any kind masked")
            << QByteArray(R"({"phone": ["777", "733"], "mobile": {"n": "711"}, "patient_phone": 967711})")
            << QByteArray(R"({"phone": "MASKED", "mobile": "MASKED", "patient_phone": "MASKED"})");
        // Directly in a row, null carries nothing to hide and stays null, so a reader can still
        // tell it from a missing key.
        QTest::newRow("null patient, null name") << QByteArray(R"({"patient": null, "patient_name": null})")
                                                 << QByteArray(R"({"patient": null, "patient_name": null})");
        QTest::newRow("patient neither object nor id")
            << QByteArray(R"({"patient": ["Ahmed", "777"], "status": "waiting"})")
            << QByteArray(R"({"status": "waiting"})");
        // A number is turned into text and then handled as a name of one word, so 12 becomes "12".
        QTest::newRow("name that is a number")
            << QByteArray(R"({"patient_name": 12})") << QByteArray(R"({"patient_name": "12"})");
    }

    void anonymizesARow()
    {
        QFETCH(QByteArray, row);
        QFETCH(QByteArray, served);
        const Json cached = Json::parse(row.constData());
        // Kept to compare with afterwards: the desk goes on using the cached row, so making the
        // served one must not change it.
        const Json before = cached;
        const Json actual = anonymizeQueueEntry(cached);
        QVERIFY2(sameJson(actual, Json::parse(served.constData())), actual.dump().c_str());
        QVERIFY(cached == before);
    }

    // The function accepts objects alone and throws for anything else. The odd cache holds 7,
    // "row", null and a list among its rows, yet the queue is served without them, so such rows
    // are sorted out before they would reach this call.
    void refusesARowThatIsNoObject() { QVERIFY_THROWS_EXCEPTION(std::invalid_argument, anonymizeQueueEntry(Json(7))); }

    // QVariant() stands for no name at all and QVariant("") for an empty one; both give the
    // placeholder. Blanks alone are a third case, giving an empty text.
    void shortensNames_data()
    {
        QTest::addColumn<QVariant>("name");
        QTest::addColumn<QString>("shortened");
        QTest::newRow("none") << QVariant() << "مريض";
        QTest::newRow("empty") << QVariant("") << "مريض";
        QTest::newRow("one word") << QVariant("Ahmed") << "Ahmed";
        QTest::newRow("one word, blanks around") << QVariant("  Ahmed \n") << "Ahmed";
        QTest::newRow("two words") << QVariant("Ahmed Saleh") << "Ahmed S.";
        QTest::newRow("three words") << QVariant("Ahmed Ali Saleh") << "Ahmed S.";
        QTest::newRow("two spaces between") << QVariant("Ahmed  Saleh") << "Ahmed S.";
        QTest::newRow("blanks only") << QVariant("   ") << "";
        // The initial comes from the last of the three words, so the middle word is left out just
        // as in the Latin example.
        QTest::newRow("Arabic") << QVariant("محمد عبد الله") << "محمد ا.";
        QTest::newRow("tab between") << QVariant("Ahmed\tSaleh") << "Ahmed S.";
        // A no-break space and a tab separate words like an ordinary blank. If they did not, the
        // full name would count as one word and go out unshortened.
        QTest::newRow("no-break space between") << QVariant(u"Ahmed\u00A0Saleh"_qs) << "Ahmed S.";
        // This letter takes two UTF-16 units. The initial must be the whole character; taking one
        // QChar would leave half a pair, which is not valid text.
        QTest::newRow("initial outside the BMP") << QVariant(u"Ali \U0001D49Cbc"_qs) << u"Ali \U0001D49C."_qs;
    }

    void shortensNames()
    {
        QFETCH(QVariant, name);
        QFETCH(QString, shortened);
        // Turns the invalid variant into nullopt. An empty text is not null here and is passed on
        // as a name that is present but empty.
        const auto given = name.isNull() ? std::nullopt : std::optional<QString>(name.toString());
        QCOMPARE(shortenPatientName(given), shortened);
    }

    void servesTheCachedQueueAnonymised()
    {
        const HttpAnswer answer = exchange(m_hub->httpPort(), "GET", "/api/queue/live");
        QCOMPARE(answer.status, 200);
        // Compares the raw start of the body, since this also fixes the order of the keys, which a
        // parsed comparison would not notice.
        QVERIFY2(answer.body.startsWith(
                     R"x({"status":"success","message":"Local LAN Queue State (Anonymized)","data":{"current":[)x"),
                 answer.body.constData());
        const Json data = answer.json()["data"];
        // Of the five values in current, the number, the text and the null are gone. Of the five
        // in waiting, the list and the completed row are gone, which leaves three.
        QCOMPARE(data["current"].size(), std::size_t(2));
        QCOMPARE(data["waiting"].size(), std::size_t(3));
        QVERIFY(data["total"] == Json(6));  // every object row, the completed one too
        QVERIFY(data["current"][0]["patient"]["full_name"] == Json("Ahmed S."));
        QVERIFY(data["current"][1]["patient"] == Json(502));
        QVERIFY(data["current"][1]["patient_name"] == Json("Mona O."));
        QVERIFY(data["waiting"][0]["patient"].is_null());
        // The name was null in the cache, so the placeholder shows; the address beside it is among
        // the values searched for below.
        QVERIFY(data["waiting"][1]["patient"]["full_name"] == Json("مريض"));
        QVERIFY(data["waiting"][2]["patient"]["phone_number"] == Json("MASKED"));

        // None of the cached identifying values leaves the machine.
        for (const char *secret :
             {"Ali Saleh", "Saleh", "+967711000111", "NID-01-998877", "Hadda", "Hassan Omar", "+967733000222",
              "0777000333", "Noor", "+967744000444", "Taiz", "+967755000555", "pain", "\"age\"", "kpi"})
            QVERIFY2(!answer.body.contains(secret), secret);
    }

    // Without a cached value the reader hands out a null pointer. The hub answers that with an
    // ordinary success and an empty queue, so a desk sees a hub with nobody waiting and not a
    // broken one.
    void servesAnEmptyQueueBeforeAnyLoad()
    {
        m_cache.reset();
        const HttpAnswer answer = exchange(m_hub->httpPort(), "GET", "/api/queue/live/");
        QCOMPARE(answer.status, 200);
        QVERIFY(answer.json()["data"] == Json::parse(R"({"current": [], "waiting": [], "total": 0})"));
    }

    void buildsTheBodyOncePerRevision()
    {
        // Replaces the fixture's reader, which raises the revision on each read and would hide
        // whether the body is kept. Here the revision changes just when the test says so, and the
        // reader sees that through the reference.
        quint64 revision = 1;
        m_hub->setLiveQueueCacheReader([&] {
            return LiveQueueCacheView{revision, std::make_shared<const Json>(*m_cache)};
        });
        const QByteArray first = exchange(m_hub->httpPort(), "GET", "/api/queue/live").body;
        QVERIFY(first.contains("Ahmed S."));
        // The same revision is served as it was built, whatever the value says.
        m_cache = Json::parse(R"({"waiting": [{"status": "waiting", "patient": {"full_name": "Sara Ali"}}]})");
        // The cache now holds another patient but the revision is still 1, so the reply must be
        // the same bytes as before. Whoever changes the queue must therefore raise the revision as
        // well, or the hub keeps serving the old rows.
        QCOMPARE(exchange(m_hub->httpPort(), "GET", "/api/queue/live").body, first);
        ++revision;
        const QByteArray second = exchange(m_hub->httpPort(), "GET", "/api/queue/live").body;
        QVERIFY(second.contains("Sara A."));
        QVERIFY(!second.contains("Ahmed"));
    }

    void keepsTheCachedQueueInMemoryBehindARevision()
    {
        QTemporaryDir folder;
        BoxStore boxes(folder.path());
        // The copy gets a function that looks up this pointer at each use, not the box itself.
        // Setting the pointer to null at the end of the test therefore plays the part of a box
        // that is not open.
        Box *box = &boxes.openBox(QStringLiteral("orvane_cache_box"));
        LiveQueueCacheCopy copy([&box] { return box; }, QStringLiteral("live_queue_cache"));
        const Json first = Json::parse(R"({"current": [], "waiting": [{"id": 1}]})");
        const Json second = Json::parse(R"({"current": [], "waiting": [{"id": 2}]})");

        // Taken before anything is stored, to have a revision to compare with: the first stored
        // value must come with a different one.
        const LiveQueueCacheView empty = copy.view();
        QVERIFY(!empty.value);
        box->put(QStringLiteral("live_queue_cache"), first);
        // The order matters: the value goes into the box first and stored() then tells the copy to
        // take it. Called the other way round, the copy would read the box before the new value is
        // there.
        copy.stored();
        const LiveQueueCacheView stored = copy.view();
        QVERIFY(stored.revision != empty.revision);
        QVERIFY(stored.value && *stored.value == first);

        // Read once per change: a value put behind its back is not read again.
        box->put(QStringLiteral("live_queue_cache"), second);
        // Without stored() the view keeps both its revision and its value, although the box
        // already holds the second queue.
        QCOMPARE(copy.view().revision, stored.revision);
        QVERIFY(*copy.view().value == first);
        copy.stored();
        QVERIFY(*copy.view().value == second);

        // The sign-out empties the box: nothing is served from memory after it.
        const quint64 beforeClear = copy.view().revision;
        // Clearing needs no stored() call: the next view alone must notice it, drop the value and
        // bring a new revision, so that a body built from the old rows is not served again.
        box->clear();
        const LiveQueueCacheView cleared = copy.view();
        QVERIFY(!cleared.value);
        QVERIFY(cleared.revision != beforeClear);
        box->put(QStringLiteral("live_queue_cache"), first);
        copy.stored();
        QVERIFY(copy.view().value);
        // With no box to look at, the view holds no value even though one was served a moment ago.
        box = nullptr;
        QVERIFY(!copy.view().value);
    }

    // The desk's own loads, through the repository and the real box, are what
    // the hub serves: each new load, and nothing once the box is emptied.
    void servesEachQueueTheDeskLoads()
    {
        QTemporaryDir folder;
        BoxStore boxes(folder.path());
        // The repository is given two boxes of a temporary folder, one for the cached queue and
        // one for its sync queue, so the test touches no data outside that folder.
        Box &cache = boxes.openBox(QStringLiteral("orvane_cache_box"));
        Box &queue = boxes.openBox(QStringLiteral("sync_queue_box"));
        FakeBackend backend;
        QVERIFY(backend.start());
        ApiClient client(ApiClientConfig{backend.baseUrl().toString(), {}, {}});
        SyncQueueManager syncQueue(client, [&queue]() -> QCoro::Task<Box *> { co_return &queue; });
        FrontDeskRepository repository(
            client, syncQueue,
            {[&cache] { return &cache; }, []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; }, 0});
        // The view comes from the repository under test and not from m_cache. The repository is a
        // local variable, and the hub is asked nothing after this function has returned.
        m_hub->setLiveQueueCacheReader([&] { return repository.liveQueueCacheView(); });
        // One full round: the backend is given a queue with one waiting patient, the desk loads
        // it, and the hub is then asked for what it serves. The row keeps id 1 each time, so just
        // the name tells one load from the next.
        const auto load = [&](const char *name) {
            const Json row = {{"id", 1}, {"status", "waiting"}, {"patient", {{"full_name", name}}}};
            const QByteArray reply = compactJson(
                {{"status", "success"}, {"data", {{"current", Json::array()}, {"waiting", Json::array({row})}}}});
            backend.on("GET", QStringLiteral("/api/queue/live/"), ScriptedReply::json(200, reply));
            QCoro::waitFor(repository.fetchLiveQueue(std::nullopt));
            // The load and its write to the cache are waited for separately. Asking the hub before
            // the write is done could still show the previous queue.
            repository.waitForCacheWrites();
            return exchange(m_hub->httpPort(), "GET", "/api/queue/live").json()["data"];
        };
        QVERIFY(load("Ahmed Ali Saleh")["waiting"][0]["patient"]["full_name"] == Json("Ahmed S."));
        QVERIFY(load("Sara Mohammed Ali")["waiting"][0]["patient"]["full_name"] == Json("Sara A."));
        // Empties the cache behind the repository's back. The hub must drop to a total of 0 at
        // once, though the repository has loaded two queues before.
        cache.clear();
        QVERIFY(exchange(m_hub->httpPort(), "GET", "/api/queue/live").json()["data"]["total"] == Json(0));
    }

    void answersAFailedReadWith500AndKeepsServing()
    {
        // The reader fails on the first request and works on the second, which shows that an
        // exception from it ends in one error reply and not in a stopped hub.
        bool fail = true;
        m_hub->setLiveQueueCacheReader([&]() -> LiveQueueCacheView {
            if (fail)
                throw std::runtime_error("cache box unreadable");
            // A view with no value, served as an empty queue with status 200.
            return {};
        });
        const HttpAnswer failed = exchange(m_hub->httpPort(), "GET", "/api/queue/live");
        QCOMPARE(failed.status, 500);
        // The message of the exception goes out as the message of the reply, so whatever a reader
        // throws is readable by the desk that asked.
        QCOMPARE(failed.body, QByteArray(R"({"status":"error","message":"cache box unreadable"})"));
        fail = false;
        QCOMPARE(exchange(m_hub->httpPort(), "GET", "/api/queue/live").status, 200);
    }

    // The exchange signs each of these requests, so the path and the method alone decide. The word
    // "queue" in the last column spares the rows the full body.
    void routesByPath_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");  // "queue": the live-queue body

        QTest::newRow("GET") << QByteArray("GET") << QByteArray("/api/queue/live") << 200 << QByteArray("queue");
        QTest::newRow("GET, final /") << QByteArray("GET") << QByteArray("/api/queue/live/") << 200
                                      << QByteArray("queue");
        QTest::newRow("POST, final /") << QByteArray("POST") << QByteArray("/api/queue/live/") << 200
                                       << QByteArray("queue");
        QTest::newRow("query ignored") << QByteArray("GET") << QByteArray("/api/queue/live?x=1") << 200
                                       << QByteArray("queue");
        // For the live path the method makes no difference apart from OPTIONS: POST and DELETE
        // read the queue like GET and change nothing.
        QTest::newRow("DELETE") << QByteArray("DELETE") << QByteArray("/api/queue/live") << 200 << QByteArray("queue");
        QTest::newRow("OPTIONS, live path")
            << QByteArray("OPTIONS") << QByteArray("/api/queue/live") << 200 << QByteArray();
        // OPTIONS gets an empty 200 on a path that does not exist too, where a GET would be
        // answered 404.
        QTest::newRow("OPTIONS, any path")
            << QByteArray("OPTIONS") << QByteArray("/some/deep/path") << 200 << QByteArray();
        const QByteArray notFound = R"({"status":"error","message":"Not found"})";
        QTest::newRow("tasks") << QByteArray("GET") << QByteArray("/api/queue/tasks") << 404 << notFound;
        QTest::newRow("root") << QByteArray("GET") << QByteArray("/") << 404 << notFound;
        // The path must match as a whole, with at most a final slash or a query after it: a longer
        // path and a shortened one are both not found.
        QTest::newRow("longer path") << QByteArray("GET") << QByteArray("/api/queue/live/x") << 404 << notFound;
        QTest::newRow("prefix only") << QByteArray("POST") << QByteArray("/api/queue/liv") << 404 << notFound;
    }

    void routesByPath()
    {
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, target);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        const HttpAnswer answer = exchange(m_hub->httpPort(), method, target);
        QCOMPARE(answer.status, status);
        if (body == "queue")
            QVERIFY(answer.json()["status"] == Json("success"));
        else
            QCOMPARE(answer.body, body);
        QCOMPARE(answer.header("Content-Type"), QByteArray("application/json; charset=utf-8"));
        // No web page may read the hub.
        QVERIFY(!answer.head.contains("Access-Control-"));
    }

    // Any machine of the network, or a page in a browser on it, may ask:
    // only a read signed with the build's key, made within 5 minutes of the
    // hub's clock, gets the rows.
    void servesSignedReadsOnly_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("signature");  // the signature header lines
        QTest::addColumn<int>("status");
        // The time is taken once, when the rows are made, and the requests go out a little later.
        // The rows lie at 4 and 6 minutes, one minute to either side of the limit, so the time the
        // test itself takes cannot tip one over.
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        const QByteArray key(buildsettings::signingKey);
        constexpr qint64 minute = 60 * 1000;
        const QByteArray stamp = "X-Timestamp: " + QByteArray::number(now) + "\r\n";
        const QByteArray valid = requestSignature(key, now, {});
        // Keeps the time stamp valid and changes the signature alone, so a 401 in these rows can
        // come from nothing but the signature.
        const auto withSignature = [&](const QByteArray &signature) {
            return stamp + "X-Request-Signature: " + signature + "\r\n";
        };
        QTest::newRow("signed") << QByteArray("GET") << signedHubReadHeaders(now) << 200;
        QTest::newRow("signed, HEAD") << QByteArray("HEAD") << signedHubReadHeaders(now) << 200;
        QTest::newRow("signed 4 minutes ago") << QByteArray("GET") << signedHubReadHeaders(now - 4 * minute) << 200;
        QTest::newRow("signed 4 minutes ahead") << QByteArray("GET") << signedHubReadHeaders(now + 4 * minute) << 200;
        QTest::newRow("unsigned") << QByteArray("GET") << QByteArray() << 401;
        QTest::newRow("unsigned POST") << QByteArray("POST") << QByteArray() << 401;
        QTest::newRow("unsigned HEAD") << QByteArray("HEAD") << QByteArray() << 401;
        QTest::newRow("timestamp only") << QByteArray("GET") << stamp << 401;
        QTest::newRow("signature only") << QByteArray("GET") << "X-Request-Signature: " + valid + "\r\n" << 401;
        QTest::newRow("another key") << QByteArray("GET") << signedHubReadHeaders(now, "another-signing-key-21") << 401;
        // The signature is genuine but made for one millisecond earlier than the stamp says. It
        // shows that the time is part of what is signed, so an old signature cannot be given a new
        // stamp.
        QTest::newRow("signature of another time")
            << QByteArray("GET") << withSignature(requestSignature(key, now - 1, {})) << 401;
        // A read is signed over an empty body; a signature made over "{}" with the right key and
        // time does not pass for it.
        QTest::newRow("signature over a body")
            << QByteArray("GET") << withSignature(requestSignature(key, now, "{}")) << 401;
        QTest::newRow("signature in upper case") << QByteArray("GET") << withSignature(valid.toUpper()) << 401;
        QTest::newRow("signature cut short") << QByteArray("GET") << withSignature(valid.chopped(1)) << 401;
        QTest::newRow("stale: 6 minutes ago") << QByteArray("GET") << signedHubReadHeaders(now - 6 * minute) << 401;
        QTest::newRow("stale: 6 minutes ahead") << QByteArray("GET") << signedHubReadHeaders(now + 6 * minute) << 401;
        // The signature is right for time 0, but that lies decades outside the window, so a
        // correct signature does not make up for the age.
        QTest::newRow("signed at the epoch") << QByteArray("GET") << signedHubReadHeaders(0) << 401;
        // Usual number parsing accepts a leading plus and would arrive at the signed time. The hub
        // wants digits alone, so this is refused although the signature fits the number.
        QTest::newRow("timestamp with a sign")
            << QByteArray("GET")
            << "X-Timestamp: +" + QByteArray::number(now) + "\r\nX-Request-Signature: " + valid + "\r\n"
            << 401;
        // The number does not fit 64 bits. It must be refused as unreadable, not wrapped round or
        // taken as 0.
        QTest::newRow("timestamp past 64 bits")
            << QByteArray("GET") << QByteArray("X-Timestamp: 99999999999999999999999\r\nX-Request-Signature: x\r\n")
            << 401;
    }

    void servesSignedReadsOnly()
    {
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, signature);
        QFETCH(int, status);
        const HttpAnswer answer = exchange(m_hub->httpPort(), method, "/api/queue/live", signature);
        QCOMPARE(answer.status, status);
        // A refused HEAD has a status but no body to compare. For the rows that are let through,
        // the total of 6 and the shortened name show that the real queue was served.
        if (status == 401 && method != "HEAD") {
            QCOMPARE(answer.body, QByteArray(R"({"status":"error","message":"Unauthorized"})"));
        } else if (method == "GET") {
            QVERIFY(answer.json()["data"]["total"] == Json(6));
            QVERIFY(answer.body.contains("Ahmed S."));
        }
    }

    void servesManyClientsAtOnce()
    {
        constexpr int clients = 200;
        // Fetched first as the pattern each client's reply must end with. The queue does not
        // change during the test, so the 200 replies have the same body.
        const QByteArray expectedBody = exchange(m_hub->httpPort(), "GET", "/api/queue/live").body;
        QVERIFY(!expectedBody.isEmpty());
        std::vector<std::unique_ptr<QTcpSocket>> sockets;
        // Made at full size up front, so that each handler can write to its own entry by index.
        std::vector<QByteArray> replies(clients);
        int answered = 0;
        for (int i = 0; i < clients; ++i) {
            auto socket = std::make_unique<QTcpSocket>();
            QTcpSocket *raw = socket.get();
            connect(raw, &QTcpSocket::connected, raw,
                    [raw] { raw->write(signEachRequest("GET /api/queue/live HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")); });
            connect(raw, &QTcpSocket::readyRead, raw, [&, raw, i] {
                replies[i] += raw->readAll();
                // A reply may come in several pieces; it is counted when the whole body is at its
                // end. Closing right after keeps a client from being counted twice.
                if (replies[i].endsWith(expectedBody)) {
                    ++answered;
                    raw->close();
                }
            });
            // No events run inside this loop, so the 200 connections are under way together before
            // the hub gets to handle the first. They are worked off in the wait below.
            raw->connectToHost(loopback, m_hub->httpPort());
            sockets.push_back(std::move(socket));
        }
        QTRY_COMPARE_WITH_TIMEOUT(answered, clients, 30000);
        for (const QByteArray &reply : replies)
            QVERIFY(reply.startsWith("HTTP/1.1 200"));
    }

    void standsMalformedAndSlowClients_data()
    {
        QTest::addColumn<QByteArray>("opening");
        // The bytes hold a zero in the middle, so the length is given by hand: sizeof minus 1
        // leaves out the closing zero and keeps the inner one. A plain conversion from the text
        // would stop at the first zero.
        static const char garbage[] = "\x16\x03\x01\x02\x00\x01\x00\xff garbage \r\n\r\n";
        QTest::newRow("garbage") << QByteArray(garbage, sizeof garbage - 1);
        QTest::newRow("request line only") << QByteArray("GET /api/queue/live HTTP/1.1\r\n");
        QTest::newRow("huge header") << QByteArray("GET /api/queue/live HTTP/1.1\r\nX-Big: ")
                + QByteArray(200 * 1024, 'a') + "\r\n\r\n";
        // An empty opening is the mark for the slow client, which the test then feeds byte by
        // byte.
        QTest::newRow("slow client") << QByteArray();
    }

    void speaksHttp11_data()
    {
        // The column closed stands for two things that must agree: that the hub ends the
        // connection and that its reply says so in a Connection: close header.
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QList<int>>("statuses");
        QTest::addColumn<bool>("closed");

        const QByteArray get = "GET /api/queue/live HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        // Both requests go out in one write. The second must not be lost with the first, and the
        // connection stays open after both.
        QTest::newRow("two pipelined, kept open") << get + get << QList<int>{200, 200} << false;
        QTest::newRow("404, then 200 on one connection")
            << "GET /x HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n" + get << QList<int>{404, 200} << false;
        // A second request follows the one that asks for the close. The single 200 in the list
        // shows that it is not answered.
        QTest::newRow("Connection: close")
            << QByteArray("GET /api/queue/live HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n") + get
            << QList<int>{200} << true;
        QTest::newRow("HTTP/1.0") << QByteArray("GET /api/queue/live HTTP/1.0\r\n\r\n") << QList<int>{200} << true;
        QTest::newRow("HTTP/1.0, keep-alive")
            << QByteArray("GET /api/queue/live HTTP/1.0\r\nConnection: Keep-Alive\r\n\r\n") << QList<int>{200} << false;
        // The body is not read, so the hub cannot tell where the next request would begin; "hello"
        // would be taken for its start. It therefore answers and closes, and the request after the
        // body goes unanswered.
        QTest::newRow("small body: answered, unread, closed")
            << "POST /api/queue/live/ HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 5\r\n\r\nhello" + get
            << QList<int>{200} << true;
        QTest::newRow("chunked body: answered, unread, closed")
            << QByteArray("POST /api/queue/live HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: "
                          "chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n")
            << QList<int>{200} << true;
        // 16385 is 16 * 1024 + 1. No body follows, so the refusal has to come from the announced
        // length alone.
        QTest::newRow("body past the limit")
            << QByteArray("POST /api/queue/live HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 16385\r\n\r\n")
            << QList<int>{413} << true;
        // Two statements about where the body ends contradict each other, and two readers of the
        // same bytes could cut them differently. The request is refused and not settled in favour
        // of one.
        QTest::newRow("length and chunked")
            << QByteArray("POST /api/queue/live HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 5\r\nTransfer-Encoding: "
                          "chunked\r\n\r\n")
            << QList<int>{400} << true;
        QTest::newRow("two lengths") << QByteArray(
            "POST /api/queue/live HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 5\r\nContent-Length: 6\r\n\r\n")
                                     << QList<int>{400} << true;
        QTest::newRow("length not a number")
            << QByteArray("POST /api/queue/live HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: -5\r\n\r\n")
            << QList<int>{400} << true;
        QTest::newRow("HTTP/2.0") << QByteArray("GET /api/queue/live HTTP/2.0\r\n\r\n") << QList<int>{400} << true;
        QTest::newRow("no version") << QByteArray("GET /api/queue/live\r\n\r\n") << QList<int>{400} << true;
        // The second line starts with blanks and continues the header before it, an old form of
        // HTTP that is refused here.
        QTest::newRow("folded header") << QByteArray(
            "GET /api/queue/live HTTP/1.1\r\nHost: 127.0.0.1\r\nX-A: 1\r\n  2\r\n\r\n")
                                       << QList<int>{400} << true;
        QTest::newRow("blank before the colon")
            << QByteArray("GET /api/queue/live HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length : 5\r\n\r\n")
            << QList<int>{400} << true;
        // The 65 lines come to 10 * 8 + 55 * 9 = 575 bytes, far below the 8 KB of the next row, so
        // it is their number that is refused and not their size.
        QByteArray manyLines = "GET /api/queue/live HTTP/1.1\r\n";
        for (int i = 0; i < 65; ++i)
            manyLines += "X-" + QByteArray::number(i) + ": 1\r\n";
        QTest::newRow("65 header lines") << manyLines + "\r\n" << QList<int>{431} << true;
        QTest::newRow("head past 8 KB") << "GET /api/queue/live HTTP/1.1\r\nX-Big: " + QByteArray(8 * 1024, 'a')
                + "\r\n\r\n" << QList<int>{431}
                                        << true;
        // The request names its host in the target and has no Host header, yet it is answered and
        // its query ignored. The next test looks at which hosts may stand there.
        QTest::newRow("absolute target") << QByteArray("GET http://127.0.0.1:4040/api/queue/live?x=1 HTTP/1.1\r\n\r\n")
                                         << QList<int>{200} << false;
        // %6C is the letter l, so the path is decoded before it is compared and this is the live
        // path.
        QTest::newRow("percent-encoded path")
            << QByteArray("GET /api/queue/%6Cive HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n") << QList<int>{200} << false;
        // Leniency in two points: an empty line before the request is skipped, and lines may end
        // in a line feed without a carriage return.
        QTest::newRow("a blank line before, bare line feeds")
            << QByteArray("\r\nGET /api/queue/live HTTP/1.1\nHost: 127.0.0.1\n\n") << QList<int>{200} << false;
        QTest::newRow("only blank lines") << QByteArray("\r\n\r\n\r\n") << QList<int>{400} << true;
        QTest::newRow("HEAD: no body") << QByteArray("HEAD /api/queue/live HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")
                                       << QList<int>{200} << false;
    }

    void speaksHttp11()
    {
        QFETCH(QByteArray, request);
        QFETCH(QList<int>, statuses);
        QFETCH(bool, closed);
        // One write carries the whole text. For rows that stay open this takes at least the quiet
        // time of 300 ms, in which a late close or an extra reply would still be seen.
        const Conversation conversation = converse(m_hub->httpPort(), signEachRequest(request));
        // Telling HEAD apart matters for the framing: its reply announces a length that must not
        // be skipped as if a body followed.
        QCOMPARE(statusesOf(conversation.received, request.startsWith("HEAD")), statuses);
        QCOMPARE(conversation.closedByHub, closed);
        QCOMPARE(conversation.received.contains("\r\nConnection: close\r\n"), closed);
        QVERIFY(!conversation.received.contains("Access-Control-"));
    }

    // Signed reads are answered only under an address or localhost and
    // without an Origin: a page under a name rebound to the desk's address
    // gets a refusal without a body, and so does a browser's request from
    // any page. A request that names no host is malformed in HTTP/1.1 and
    // answered in HTTP/1.0, which has no Host and no browser sends.
    void servesOnlyItsAddressesWithoutAnOrigin_data()
    {
        // The header lines are put between the request line and the signature, so each request is
        // correctly signed and the host or origin decides.
        QTest::addColumn<QByteArray>("head");  // after the request line
        QTest::addColumn<int>("status");
        const QByteArray none;
        QTest::newRow("IPv4 and port") << QByteArray("Host: 127.0.0.1:4040\r\n") << 200;
        QTest::newRow("IPv4") << QByteArray("Host: 192.168.1.20\r\n") << 200;
        QTest::newRow("IPv6 and port") << QByteArray("Host: [::1]:4040\r\n") << 200;
        QTest::newRow("IPv6") << QByteArray("Host: [fe80::1:2]\r\n") << 200;
        // The name is compared without regard to upper and lower case.
        QTest::newRow("localhost and port") << QByteArray("Host: LocalHost:4040\r\n") << 200;
        QTest::newRow("a rebound name") << QByteArray("Host: evil.example:4040\r\n") << 421;
        QTest::newRow("a name") << QByteArray("Host: desk-2\r\n") << 421;
        // Starts like an address but is a name: a check of the beginning alone would let it
        // through.
        QTest::newRow("a name after an address") << QByteArray("Host: 127.0.0.1.evil.example\r\n") << 421;
        QTest::newRow("five numbers") << QByteArray("Host: 127.0.0.1.1\r\n") << 421;
        QTest::newRow("a number past 255") << QByteArray("Host: 127.0.0.256\r\n") << 421;
        QTest::newRow("IPv6 without brackets") << QByteArray("Host: ::1\r\n") << 421;
        QTest::newRow("IPv6 with a zone") << QByteArray("Host: [fe80::1%25eth0]:4040\r\n") << 421;
        QTest::newRow("a port that is no number") << QByteArray("Host: 127.0.0.1:http\r\n") << 421;
        // One more than the highest port. The host before it is a valid address, so the port is
        // checked too and not just cut off.
        QTest::newRow("a port past 65535") << QByteArray("Host: 127.0.0.1:65536\r\n") << 421;
        QTest::newRow("an empty host") << QByteArray("Host:\r\n") << 421;
        QTest::newRow("an Origin") << QByteArray("Host: 127.0.0.1:4040\r\nOrigin: http://evil.example\r\n") << 403;
        // Even an origin that is the hub's own address is refused, and the header name is written
        // in lower case: what counts is that the header is there, not what it says.
        QTest::newRow("an Origin of the address")
            << QByteArray("Host: 127.0.0.1:4040\r\norigin: http://127.0.0.1:4040\r\n") << 403;
        QTest::newRow("a null Origin") << QByteArray("Host: [::1]:4040\r\nOrigin: null\r\n") << 403;
        // A good address first and a name second: the request is malformed as a whole, whichever
        // of the two would have been taken.
        QTest::newRow("two hosts") << QByteArray("Host: 127.0.0.1\r\nHost: evil.example\r\n") << 400;
        QTest::newRow("no host") << none << 400;
    }
    void servesOnlyItsAddressesWithoutAnOrigin()
    {
        QFETCH(QByteArray, head);
        QFETCH(int, status);
        const Conversation conversation =
            converse(m_hub->httpPort(), signEachRequest("GET /api/queue/live HTTP/1.1\r\n" + head + "\r\n"));
        // The list has exactly one status, so a refused request is answered once and nothing
        // follows it.
        QCOMPARE(statusesOf(conversation.received, false), QList<int>{status});
        // An answered read leaves the connection open and has a body, so the checks for refusals
        // below do not apply.
        if (status == 200)
            return;
        QVERIFY(conversation.closedByHub);
        const qsizetype headEnd = conversation.received.indexOf("\r\n\r\n");
        if (status != 400) {
            // The 421 and 403 replies end with the blank line of their head. The 400 replies are
            // left out of this check, which says nothing about their body.
            QCOMPARE(conversation.received.size(), headEnd + 4);
            QVERIFY(conversation.received.contains("\r\nContent-Length: 0\r\n"));
        }
    }

    // An absolute target names the host in place of Host; HTTP/1.0 may
    // name none.
    void hostOfAnAbsoluteTargetOrOfHttp10_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("status");
        QTest::newRow("an address, no Host")
            << QByteArray("GET http://[::1]:4040/api/queue/live HTTP/1.1\r\n\r\n") << 200;
        // The target outranks the Host header: the header holds a good address, but the name in
        // the target decides and the request is refused.
        QTest::newRow("a name, Host an address")
            << QByteArray("GET http://evil.example:4040/api/queue/live HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n") << 421;
        QTest::newRow("HTTP/1.0 without a host") << QByteArray("GET /api/queue/live HTTP/1.0\r\n\r\n") << 200;
        QTest::newRow("HTTP/1.0 under a name")
            << QByteArray("GET /api/queue/live HTTP/1.0\r\nHost: evil.example\r\n\r\n") << 421;
    }
    void hostOfAnAbsoluteTargetOrOfHttp10()
    {
        QFETCH(QByteArray, request);
        QFETCH(int, status);
        const Conversation conversation = converse(m_hub->httpPort(), signEachRequest(request));
        QCOMPARE(statusesOf(conversation.received, false), QList<int>{status});
    }

    // A reply larger than the network takes at once goes out in parts, in
    // order, each reply whole before the next one, to a peer that reads late.
    void sendsLargeRepliesWholeToAPeerThatReadsLate()
    {
        // A served row takes at least 145 bytes, 100 of them the doctor's name, so 20000 rows come
        // to about 2.9 MB. That is above the 2 MB checked below and far more than the peer's small
        // buffer takes.
        Json waiting = Json::array();
        for (int i = 0; i < 20000; ++i)
            waiting.push_back({{"id", i}, {"status", "waiting"}, {"doctor_name", std::string(100, 'd')}});
        m_cache = Json{{"current", Json::array()}, {"waiting", waiting}};
        const QByteArray body = exchange(m_hub->httpPort(), "GET", "/api/queue/live").body;
        QVERIFY(body.size() > 2 * 1024 * 1024);
        // With a fixed revision the large body need not be built anew for each of the requests
        // that follow.
        m_hub->setLiveQueueCacheReader([this] {
            return LiveQueueCacheView{1, std::make_shared<const Json>(*m_cache)};
        });

        QTcpSocket peer;
        // The socket takes no more than 64 KB from the system until it is read from. With nobody
        // reading, the buffers on the way fill up and the hub has to hold the rest and go on
        // later.
        peer.setReadBufferSize(64 * 1024);
        peer.connectToHost(loopback, m_hub->httpPort());
        // A blocking wait works here although the hub runs in this thread: the system completes
        // the connection for a listening port before the hub accepts it.
        QVERIFY(peer.waitForConnected(5000));
        const QByteArray get = "GET /api/queue/live HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        peer.write(signEachRequest(get + get + get));
        // Lets the hub work while the peer reads nothing, so it comes to the point where it can
        // send no more.
        QTest::qWait(300);
        // Three heads of the same length and three bodies.
        const qsizetype whole =
            3 * (exchange(m_hub->httpPort(), "GET", "/api/queue/live").head.size() + 4 + body.size());
        QByteArray received;
        QVERIFY(QTest::qWaitFor(
            [&] {
                // Each read frees room in the buffer, which lets the next part through. The loop
                // ends by the number of bytes expected.
                received += peer.readAll();
                return received.size() >= whole;
            },
            20000));
        QCOMPARE(statusesOf(received, false), (QList<int>{200, 200, 200}));
        // Compares each body byte for byte. Parts sent twice, left out or mixed with the next
        // reply would keep the right statuses in some cases but not the right bodies.
        for (int i = 0; i < 3; ++i) {
            const qsizetype headEnd = received.indexOf("\r\n\r\n");
            QCOMPARE(received.mid(headEnd + 4, body.size()), body);
            received.remove(0, headEnd + 4 + body.size());
        }
        // Nothing may be left after the third reply.
        QVERIFY(received.isEmpty());
    }

    void dropsConnectionsPastTheRequestTimeOut_data()
    {
        QTest::addColumn<QByteArray>("served");  // requests answered before the wait
        QTest::addColumn<int>("dripMs");         // 0: sends nothing more
        QTest::newRow("idle from the start") << QByteArray() << 0;
        QTest::newRow("idle after a reply")
            << QByteArray("GET /api/queue/live HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n") << 0;
        // The sender is never silent for long. If each byte began the time anew the hub would hold
        // this connection for ever, so the row shows that the limit covers the whole request.
        QTest::newRow("a head dripping a byte every 50 ms") << QByteArray() << 50;
    }

    void dropsConnectionsPastTheRequestTimeOut()
    {
        QFETCH(QByteArray, served);
        QFETCH(int, dripMs);
        HubServerLimits limits;
        // Short enough for a quick test and well above the 50 ms between dripped bytes.
        limits.requestTimeout = std::chrono::milliseconds(400);
        // This hub gets no cache reader, and the row that sends a request still expects a 200 from
        // it.
        LanQueueHub hub(QueueHubEndpoints{loopback, 0, 0}, limits);
        hub.startQueueHub();
        QTcpSocket peer;
        peer.connectToHost(loopback, hub.httpPort());
        QVERIFY(peer.waitForConnected(5000));
        peer.write(signEachRequest(served));
        QTimer drip;
        connect(&drip, &QTimer::timeout, &peer, [&] { peer.write("X"); });
        if (dripMs > 0) {
            // An unfinished head: the header line never ends, and the drip adds to its value.
            peer.write("GET /api/queue/live HTTP/1.1\r\nX-Slow: ");
            drip.start(dripMs);
        }
        QElapsedTimer clock;
        clock.start();
        QTRY_COMPARE_WITH_TIMEOUT(peer.state(), QAbstractSocket::UnconnectedState, 3000);
        // Checks that the hub did not hang up early. The clock starts after the connection and the
        // first bytes, and coarse timers may fire a little before their time, hence 350 and not
        // 400.
        QVERIFY(clock.elapsed() >= 350);
        // A connection that ran out of time is closed without a word: the list is empty where no
        // request was completed, and holds just the earlier 200 where one was.
        QCOMPARE(statusesOf(peer.readAll(), false), served.isEmpty() ? QList<int>{} : QList<int>{200});
    }

    void dropsTheOldestIdleConnectionFirst()
    {
        HubServerLimits limits;
        // Three places, so the fourth connection already forces the hub to choose.
        limits.maxConnections = 3;
        LanQueueHub hub(QueueHubEndpoints{loopback, 0, 0}, limits);
        hub.startQueueHub();
        const auto open = [&](const QByteArray &sent) {
            auto socket = std::make_unique<QTcpSocket>();
            socket->connectToHost(loopback, hub.httpPort());
            socket->waitForConnected(5000);
            socket->write(sent);
            // Lets the hub accept this connection and read what was sent before the next one
            // comes, so their ages and states are settled.
            QTest::qWait(50);
            return socket;
        };
        const auto isOpen = [](const std::unique_ptr<QTcpSocket> &socket) {
            return socket->state() == QAbstractSocket::ConnectedState;
        };
        // In order of age: idle, half sent, idle, idle. The fourth goes past the limit of three,
        // and the oldest idle one has to make room.
        auto oldestIdle = open({});
        auto halfSent = open("GET /api/queue/live HTTP/1.1\r\n");
        auto idle = open({});
        auto newer = open({});
        // The close reaches the client through the event loop, so it is waited for and not checked
        // at once.
        QTRY_VERIFY(!isOpen(oldestIdle));
        QVERIFY(isOpen(halfSent) && isOpen(idle) && isOpen(newer));
        // The next one drops the other idle one before the older half-sent one.
        auto newest = open({});
        QTRY_VERIFY(!isOpen(idle));
        // The half-sent connection is now the oldest of all, yet it stays: a peer in the middle of
        // a request goes before one that sends nothing, whatever their ages.
        QVERIFY(isOpen(halfSent) && isOpen(newer) && isOpen(newest));
        // One more connection on a full hub, and it gets its answer. The half-sent one survives
        // this round too.
        QCOMPARE(exchange(hub.httpPort(), "GET", "/api/queue/live").status, 200);
        QVERIFY(isOpen(halfSent));
    }

    void standsMalformedAndSlowClients()
    {
        QFETCH(QByteArray, opening);
        QTcpSocket bad;
        bad.connectToHost(loopback, m_hub->httpPort());
        QVERIFY(bad.waitForConnected(5000));
        // A slow client sends one byte at a time and never finishes its request.
        const QByteArray slowRequest = "GET /api/queue/live HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
        // Counts the bytes sent. The remainder picks the next one and starts over at the end of
        // the text; it has no empty line, so no request is ever completed.
        qsizetype sent = 0;
        QTimer drip;
        connect(&drip, &QTimer::timeout, &bad, [&] {
            if (bad.state() == QAbstractSocket::ConnectedState)
                bad.write(slowRequest.mid(sent++ % slowRequest.size(), 1));
        });
        if (opening.isEmpty())
            drip.start(100);
        else
            bad.write(opening);
        // Gives the hub time to take in the bad bytes before others ask. The peer's socket stays
        // alive during the three reads, each of which comes on a connection of its own.
        QTest::qWait(200);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(exchange(m_hub->httpPort(), "GET", "/api/queue/live").status, 200);
        drip.stop();
    }

    void answersOnlyTheDiscoveryText_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<bool>("answered");
        QTest::newRow("exact") << QByteArray("CALVERA_HUB_DISCOVER") << true;
        // Blanks, tabs and line ends around the text are taken off before it is compared, so a
        // sender that adds a line end is still answered.
        QTest::newRow("blanks around") << QByteArray(" \t CALVERA_HUB_DISCOVER\r\n ") << true;
        QTest::newRow("lower case") << QByteArray("calvera_hub_discover") << false;
        QTest::newRow("extra bytes") << QByteArray("CALVERA_HUB_DISCOVERX") << false;
        QTest::newRow("extra word") << QByteArray("CALVERA_HUB_DISCOVER now") << false;
        // The text has 20 letters and the length given is 21, so the zero byte is really sent. It
        // does not count as a blank and spoils the match.
        QTest::newRow("trailing NUL") << QByteArray("CALVERA_HUB_DISCOVER\0", 21) << false;
        // The bad byte stands after a blank. Leaving it out in decoding would turn this into the
        // plain text with a blank behind it, which would be answered.
        QTest::newRow("invalid UTF-8") << QByteArray("CALVERA_HUB_DISCOVER \xff") << false;
        QTest::newRow("cut-off UTF-8 sequence") << QByteArray("CALVERA_HUB_DISCOVER\xe2\x82") << false;
        // A hub does not reply to the answer of another one, so two hubs cannot keep each other
        // talking.
        QTest::newRow("the answer") << QByteArray("CALVERA_HUB_HERE") << false;
        QTest::newRow("empty") << QByteArray() << false;
        // The text, 60000 blanks and an x. Reading just the front part of such a datagram would
        // find the text followed by blanks and answer it.
        QTest::newRow("oversized") << QByteArray("CALVERA_HUB_DISCOVER") + QByteArray(60000, ' ') + "x" << false;
    }

    void answersOnlyTheDiscoveryText()
    {
        QFETCH(QByteArray, payload);
        QFETCH(bool, answered);
        QUdpSocket client;
        // Bound before sending, so the socket has an address and port to which the answer can
        // come.
        QVERIFY(client.bind(loopback, 0));
        client.writeDatagram(payload, loopback, m_hub->discoveryPort());
        // Where an answer is due, the full second is waited, so a second answer would be counted.
        // Each row has a hub of its own, so the limit of one answer a second does not reach from
        // one row into the next.
        const QList<QByteArray> answers = answersWithin(client, answered ? 1000 : 300);
        QCOMPARE(answers, answered ? QList<QByteArray>{"CALVERA_HUB_HERE"} : QList<QByteArray>{});
    }

    void keepsAnsweringThroughBursts()
    {
        // Ten bursts of 100 near-misses and one request each, each from an
        // address of its own: every burst is read to its end and gets
        // exactly one answer.
        for (int burst = 0; burst < 10; ++burst) {
            QUdpSocket client;
            // The addresses differ in their last number, 10 to 19, because a sender gets one
            // answer a second: from one address the later bursts would go unanswered for that
            // reason.
            QVERIFY(client.bind(QHostAddress(QStringLiteral("127.0.0.%1").arg(10 + burst)), 0));
            // Half of these are the text with one character too many, half are bytes that are not
            // valid UTF-8. The real request comes last, so it is reached after all of them.
            for (int i = 0; i < 100; ++i)
                client.writeDatagram(i % 2 ? QByteArray("CALVERA_HUB_DISCOVER!") : QByteArray("\xc3\x28"), loopback,
                                     m_hub->discoveryPort());
            client.writeDatagram(QByteArray("CALVERA_HUB_DISCOVER"), loopback, m_hub->discoveryPort());
            QList<QByteArray> answers;
            // The part before the comma collects answers at each try and the part after it
            // decides. The waiting inside is what gives the hub its turn.
            QTRY_VERIFY_WITH_TIMEOUT((answers += answersWithin(client, 20), !answers.isEmpty()), 5000);
            // Listens a little longer, so that an extra answer to one of the near-misses would be
            // counted.
            answers += answersWithin(client, 100);
            QCOMPARE(answers.size(), 1);
        }
    }

    // One answer a second per sender address, whatever its port: a flood
    // of requests draws no flood of answers.
    void answersOnceASecondPerSender()
    {
        QUdpSocket first;
        QUdpSocket samePlace;
        QUdpSocket elsewhere;
        // Two sockets share one address with different ports, the third has another address.
        // Together they show that the port does not count and the address does.
        QVERIFY(first.bind(QHostAddress(QStringLiteral("127.0.0.2")), 0));
        QVERIFY(samePlace.bind(QHostAddress(QStringLiteral("127.0.0.2")), 0));
        QVERIFY(elsewhere.bind(QHostAddress(QStringLiteral("127.0.0.3")), 0));
        const QByteArray request("CALVERA_HUB_DISCOVER");
        for (int i = 0; i < 5; ++i)
            first.writeDatagram(request, loopback, m_hub->discoveryPort());
        samePlace.writeDatagram(request, loopback, m_hub->discoveryPort());
        elsewhere.writeDatagram(request, loopback, m_hub->discoveryPort());
        // Six requests have come from this address, five from one port and one from the other, and
        // there is one answer for them together. Which of the two ports gets it is left open.
        QCOMPARE(answersWithin(first, 300).size() + answersWithin(samePlace, 20).size(), 1);
        QCOMPARE(answersWithin(elsewhere, 20).size(), 1);
        // With the 340 ms already spent listening, well over a second has passed since the answer,
        // so the address may be answered again.
        QTest::qWait(1000);
        samePlace.writeDatagram(request, loopback, m_hub->discoveryPort());
        QCOMPARE(answersWithin(samePlace, 300).size(), 1);
    }

    // Eight senders flood the discovery port from threads of their own while
    // a desk reads this machine's hub ten times: the hub takes the datagrams a
    // few at a time and each read still gets its turn.
    void answersAReadThroughADiscoveryFlood()
    {
        // A read without a flood first, so that a failure below is due to the flood. It stands
        // before the threads start, since a failed check returns at once.
        QVERIFY(QCoro::waitFor(readHubLiveQueue("127.0.0.1", m_hub->httpPort())).has_value());
        // Copied for the threads, which must not call into the hub: it belongs to this thread.
        const quint16 discoveryPort = m_hub->discoveryPort();
        std::atomic<bool> flooding = true;
        std::atomic<qint64> sent = 0;
        std::vector<std::thread> senders;
        for (int i = 0; i < 8; ++i) {
            senders.emplace_back([&, i] {
                // Each socket is made and used within its own thread, as Qt asks for. The threads
                // share nothing but the two atomics and the port.
                QUdpSocket sender;
                if (!sender.bind(QHostAddress(QStringLiteral("127.0.0.%1").arg(20 + i)), 0))
                    return;
                const QByteArray request("CALVERA_HUB_DISCOVER");
                while (flooding)
                    if (sender.writeDatagram(request, loopback, discoveryPort) > 0)
                        ++sent;
            });
        }
        // The flood holds the socket's queue full before the reads start.
        QTest::qWait(200);
        qint64 slowestMs = 0;
        int answered = 0;
        for (int i = 0; i < 10; ++i) {
            QElapsedTimer clock;
            clock.start();
            // Adds 1 for a read that gave a queue and 0 for one that did not; the check for 10
            // comes after the loop.
            answered += QCoro::waitFor(readHubLiveQueue("127.0.0.1", m_hub->httpPort())).has_value();
            slowestMs = std::max(slowestMs, clock.elapsed());
        }
        // The threads are stopped and joined before any check. A failing check leaves the
        // function, and a std::thread destroyed while still running ends the whole program.
        flooding = false;
        for (std::thread &sender : senders)
            sender.join();
        QCOMPARE(answered, 10);
        // Makes sure there was a flood: if the senders had failed to bind or send, the reads would
        // be fast for the wrong reason.
        QVERIFY2(sent > 10000, qPrintable(QStringLiteral("%1 datagrams sent").arg(sent.load())));
        QVERIFY2(slowestMs < 100, qPrintable(QStringLiteral("the slowest read took %1 ms").arg(slowestMs)));
    }

    void startsOnceAndStopsHarmlessly()
    {
        const quint16 port = m_hub->httpPort();
        // A second start on a running hub must change nothing; the unchanged port shows that it
        // did not begin to listen anew.
        m_hub->startQueueHub();
        QVERIFY(m_hub->isRunning());
        QCOMPARE(m_hub->httpPort(), port);

        // An open connection does not hold the stop back, and the port is
        // free again at once.
        QTcpSocket open;
        open.connectToHost(loopback, port);
        QVERIFY(open.waitForConnected(5000));
        // Half a request, so the hub has a connection it is still waiting on when it is stopped.
        open.write("GET /api/queue/live HTTP/1.1\r\n");
        QTest::qWait(50);
        m_hub->stopQueueHub();
        QVERIFY(!m_hub->isRunning());
        QCOMPARE(m_hub->httpPort(), quint16(0));
        // Stopping a stopped hub is allowed and leaves it stopped.
        m_hub->stopQueueHub();
        QVERIFY(!m_hub->isRunning());
        QTRY_COMPARE(open.state(), QAbstractSocket::UnconnectedState);

        // Takes the very port just given up, while the connection from before has only now ended.
        // It asks for an ephemeral discovery port, so just the HTTP port is put to the test.
        LanQueueHub again(QueueHubEndpoints{QHostAddress(QHostAddress::AnyIPv4), port, 0});
        again.startQueueHub();
        QVERIFY(again.isRunning());
        QCOMPARE(exchange(port, "GET", "/api/queue/live").status, 200);
    }

    void staysStoppedWithoutItsHttpPort()
    {
        QTcpServer taken;
        // Holds a port the system picked, which the hub is then told to use, so its start has to
        // fail.
        QVERIFY(taken.listen(QHostAddress::AnyIPv4, 0));
        LanQueueHub hub(QueueHubEndpoints{QHostAddress(QHostAddress::AnyIPv4), taken.serverPort(), 0});
        hub.startQueueHub();
        QVERIFY(!hub.isRunning());
        // Without the HTTP port the discovery port is not held either: a hub that answered there
        // would send desks to a service that is not listening.
        QCOMPARE(hub.discoveryPort(), quint16(0));
        taken.close();
        // The failed start leaves the hub usable: the same object starts once the port is free.
        hub.startQueueHub();
        QVERIFY(hub.isRunning());
    }

    void servesWithoutItsDiscoveryPort()
    {
        QUdpSocket taken;
        // DontShareAddress keeps the port to this socket alone, so the hub cannot bind to it as
        // well.
        QVERIFY(taken.bind(QHostAddress::AnyIPv4, 0, QUdpSocket::DontShareAddress));
        LanQueueHub hub(QueueHubEndpoints{QHostAddress(QHostAddress::AnyIPv4), 0, taken.localPort()});
        hub.startQueueHub();
        QVERIFY(hub.isRunning());
        // Discovery alone is given up here. The hub counts as running and serves a desk that knows
        // its address, the reverse of the case where the HTTP port is missing.
        QCOMPARE(hub.discoveryPort(), quint16(0));
        QCOMPARE(exchange(hub.httpPort(), "GET", "/api/queue/live").status, 200);
    }

    void discoversAHubOnLoopback()
    {
        // The last, empty value is the set of own addresses. The default set would make the search
        // pass over this hub, since it answers from this very machine.
        auto found = QCoro::waitFor(discoverQueueHub({loopbackBroadcast, m_hub->discoveryPort(), {}}));
        QCOMPARE(found, std::optional<QString>("127.0.0.1"));
    }

    void takesTheFirstRealAnswer()
    {
        // A responder that first says near-misses, then the answer.
        QUdpSocket responder;
        // The responder must be bound to any IPv4 address to receive the broadcast probe.
        QVERIFY(responder.bind(QHostAddress::AnyIPv4, 0));
        connect(&responder, &QUdpSocket::readyRead, &responder, [&] {
            while (responder.hasPendingDatagrams()) {
                const QNetworkDatagram request = responder.receiveDatagram();
                // Four texts for each probe: wrong case, a stray byte, an extra character, and at
                // last the answer with blanks around it. The first three must not end the search,
                // and the fourth counts although it is not the bare text.
                for (const QByteArray &said : {QByteArray("calvera_hub_here"), QByteArray("CALVERA_HUB_HERE\xff"),
                                               QByteArray("CALVERA_HUB_HERE!"), QByteArray("\n CALVERA_HUB_HERE ")})
                    responder.writeDatagram(said, request.senderAddress(), quint16(request.senderPort()));
            }
        });
        QElapsedTimer clock;
        clock.start();
        auto found = QCoro::waitFor(discoverQueueHub({loopbackBroadcast, responder.localPort(), {}}));
        QCOMPARE(found, std::optional<QString>("127.0.0.1"));
        QVERIFY(clock.elapsed() < 2500);
    }

    // A responder that, once asked, floods the asking socket with near-misses
    // from threads of its own for a second and then answers: the desk takes
    // them a few at a time, so its window keeps its turns, and it still
    // finds the hub.
    void discoversThroughAFloodOfNearMisses()
    {
        QUdpSocket responder;
        QVERIFY(responder.bind(QHostAddress::AnyIPv4, 0));
        // Is 0 until the first probe arrives, then the port the desk asks from. The flooding
        // threads wait for it and aim at it, and the tick handler uses it to know when to measure.
        std::atomic<quint16> probePort = 0;
        connect(&responder, &QUdpSocket::readyRead, &responder, [&] {
            while (responder.hasPendingDatagrams()) {
                const QNetworkDatagram request = responder.receiveDatagram();
                probePort = quint16(request.senderPort());
                // The answer comes once the flood is over.
                QTimer::singleShot(1100, &responder, [&responder, request] {
                    responder.writeDatagram("CALVERA_HUB_HERE", request.senderAddress(), quint16(request.senderPort()));
                });
            }
        });
        std::vector<std::thread> flooders;
        for (int i = 0; i < 4; ++i) {
            flooders.emplace_back([&probePort] {
                QUdpSocket sender;
                QElapsedTimer clock;
                clock.start();
                // Each flooder waits for the probe for at most 5 s, so the joins below come to an
                // end even if no probe is ever sent.
                while (probePort == 0 && clock.elapsed() < 5000)
                    std::this_thread::yield();
                clock.restart();
                while (clock.elapsed() < 1000)
                    sender.writeDatagram("CALVERA_HUB_HERE!", loopback, probePort);
            });
        }
        QElapsedTimer sinceTick;
        qint64 longestGapMs = 0;
        QTimer ticks;
        // The timer is due every 10 ms. Whenever the search keeps the thread busy it fires late,
        // and the time since the last tick shows by how much. Gaps before the probe arrives are
        // not counted.
        connect(&ticks, &QTimer::timeout, &ticks, [&] {
            if (probePort != 0)
                longestGapMs = std::max(longestGapMs, sinceTick.elapsed());
            sinceTick.restart();
        });
        sinceTick.start();
        ticks.start(10);
        // The wait runs the event loop, which the search, the responder and the ticks share. That
        // sharing is what the measured gap is about.
        const auto found = QCoro::waitFor(discoverQueueHub({loopbackBroadcast, responder.localPort(), {}}));
        ticks.stop();
        // Joined before the checks below, because a failing one would leave the function with
        // threads still running.
        for (std::thread &flooder : flooders)
            flooder.join();
        QCOMPARE(found, std::optional<QString>("127.0.0.1"));
        QVERIFY2(longestGapMs < 100,
                 qPrintable(QStringLiteral("the event loop stood still for %1 ms").arg(longestGapMs)));
    }

    void givesNoneAfterTheWait_data()
    {
        QTest::addColumn<bool>("hubRunning");
        QTest::newRow("only this machine's own hub") << true;
        QTest::newRow("no hub") << false;
    }

    void givesNoneAfterTheWait()
    {
        QFETCH(bool, hubRunning);
        // Read while the hub still runs, so that both rows send their probe to the same port, the
        // second after the hub has left it.
        const quint16 port = m_hub->discoveryPort();
        if (!hubRunning)
            m_hub->stopQueueHub();
        // The default own-address set holds 127.0.0.1, the loopback hub's.
        HubDiscoveryOptions options;
        // The own addresses are left at their default and just the target is changed. In the first
        // row the hub can hear the probe and answer, but the answer comes from an own address and
        // does not count.
        options.broadcastAddress = loopbackBroadcast;
        options.port = port;
        QElapsedTimer clock;
        clock.start();
        auto found = QCoro::waitFor(discoverQueueHub(options));
        QCOMPARE(found, std::nullopt);
        // An ignored answer must not end the search early, so both rows last the whole wait, less
        // 50 ms for timers that fire early.
        QVERIFY(clock.elapsed() >= hubDiscoveryWait.count() - 50);
    }

    void readsAHubsQueue()
    {
        // The whole way from the hub's cache to the desk's entries. The fields checked below show
        // what a desk has left to display once the rows are shortened and masked.
        auto result = QCoro::waitFor(readHubLiveQueue("127.0.0.1", m_hub->httpPort()));
        QVERIFY(result.has_value());
        QVERIFY(result->fromHub());
        QCOMPARE(result->current.size(), 2);
        QCOMPARE(result->waiting.size(), 3);
        QVERIFY(result->total == Json(6));
        QCOMPARE(result->current[0].patientCard.fullName, QString("Ahmed S."));
        QCOMPARE(result->current[0].patientCard.phone, QString("MASKED"));
        // The national id is in the cached row but is not served, so it is absent here and not an
        // empty text.
        QCOMPARE(result->current[0].patientCard.nationalId, std::nullopt);
        // For the row with the bare id 502 the card takes the id from there, as text, and the name
        // from the row's patient_name.
        QCOMPARE(result->current[1].patientCard.patientId, QString("502"));
        QCOMPARE(result->current[1].patientCard.fullName, QString("Mona O."));
    }

    void refusesAHubReplyItCannotUse_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<int>("total");  // -1: no result
        // A valid reply without a total. It is accepted with a total of 0 although one row is
        // waiting: the desk does not count the rows itself.
        const QByteArray ok = R"({"status": "success", "data": {"current": [], "waiting": [{"id": 1}]}})";
        QTest::newRow("no total: 0") << 200 << ok << 0 << 0;
        // The body is good and 201 is a success in HTTP, but just 200 is accepted from a hub.
        QTest::newRow("not 200") << 201 << ok << 0 << -1;
        QTest::newRow("server error") << 500 << QByteArray(R"({"status": "error"})") << 0 << -1;
        QTest::newRow("status not success") << 200 << QByteArray(R"({"status": "error", "data": {}})") << 0 << -1;
        QTest::newRow("data not an object") << 200 << QByteArray(R"({"status": "success", "data": []})") << 0 << -1;
        // One bad row makes the whole reply unusable; the desk does not show the part it could
        // read.
        QTest::newRow("row not an object")
            << 200 << QByteArray(R"({"status": "success", "data": {"waiting": [3]}})") << 0 << -1;
        QTest::newRow("not JSON") << 200 << QByteArray("<html>") << 0 << -1;
        // The body would be fine; the 3 s of silence before it are more than the read waits for.
        QTest::newRow("silent past the limit") << 200 << ok << 3000 << -1;
    }

    void refusesAHubReplyItCannotUse()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, delayMs);
        QFETCH(int, total);
        FakeBackend hub;
        QVERIFY(hub.start());
        hub.on("GET", "/api/queue/live", ScriptedReply::json(status, body, delayMs));
        auto result = QCoro::waitFor(readHubLiveQueue("127.0.0.1", hub.port()));
        QCOMPARE(result.has_value(), total >= 0);
        if (result)
            QVERIFY(result->total == Json(total));
        const QList<RecordedRequest> sent = hub.requestsTo("/api/queue/live");
        // One request for each read: after a bad reply or a silent hub the same hub is not asked
        // again.
        QCOMPARE(sent.size(), 1);
        // The user's session with the service is no business of another desk: the read is proved
        // by its signature, and no Authorization header goes along.
        QVERIFY(!sent[0].hasHeader("Authorization"));
        // Signed as the shared client signs a request without a body.
        bool isNumber = false;
        const qint64 at = sent[0].header("X-Timestamp").toLongLong(&isNumber);
        QVERIFY(isNumber);
        // The stamp is the current time in milliseconds. The 10 s leave room for the slow rows and
        // would still catch a stamp in seconds.
        QVERIFY(qAbs(QDateTime::currentMSecsSinceEpoch() - at) < 10000);
        // The signature is checked against the very stamp that was sent and an empty body, the
        // form the hub expects of a read.
        QVERIFY(requestSignatureHolds(QByteArray(buildsettings::signingKey), at, {},
                                      sent[0].header("X-Request-Signature")));
    }

    void givesUpOnAHubThatNeverAnswers()
    {
        QTcpServer mute;  // accepts, then says nothing
        QVERIFY(mute.listen(loopback, 0));
        QElapsedTimer clock;
        clock.start();
        // The system completes the connection for the listening server, so this is not a refused
        // connection: the desk is connected and has to give up by its own time limit.
        auto result = QCoro::waitFor(readHubLiveQueue("127.0.0.1", mute.serverPort()));
        QVERIFY(!result.has_value());
        // The transfer limit runs on a coarse timer, which may fire up to 5 % early.
        QVERIFY(clock.elapsed() >= hubReadLimit.count() * 95 / 100);
    }

    void cutsOffAHubPastItsLimits_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("chunk");
        QTest::addColumn<int>("intervalMs");
        QTest::addColumn<int>("atLeastMs");
        // A chunk of 64 KB of blanks. Blanks are allowed in JSON after the opening brace, so the
        // content gives no reason to stop early, and the limits have to.
        const QByteArray megabyte(64 * 1024, ' ');
        // Each byte comes well within the 2 s between bytes.
        QTest::newRow("dripping a byte every 200 ms")
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n{") << QByteArray(" ") << 200
            << int(hubReadWholeLimit.count() * 95 / 100);
        // 268435456 is 256 * 1024 * 1024. The time column is 0 because the read may give up as
        // soon as it sees the length.
        QTest::newRow("announcing 256 MB")
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 268435456\r\n\r\n") << megabyte << 0 << 0;
        // Without a length the reply ends when the connection closes, which this server does not
        // do. The size can therefore be noticed just by counting what arrives.
        QTest::newRow("sending without a length")
            << QByteArray("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n{") << megabyte << 0 << 0;
    }

    void cutsOffAHubPastItsLimits()
    {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, chunk);
        QFETCH(int, intervalMs);
        QFETCH(int, atLeastMs);
        StreamingHub hub(head, chunk, intervalMs);
        QVERIFY(hub.listen(loopback, 0));
        // Measured after the server is set up and before the read, so the difference is what the
        // read adds, together with the server's unsent bytes of little more than 1 MB.
        const qint64 startKb = residentKilobytes();
        QElapsedTimer clock;
        clock.start();
        auto result = QCoro::waitFor(readHubLiveQueue("127.0.0.1", hub.serverPort()));
        QVERIFY(!result.has_value());
        // The lower bound applies to the dripping row, which must be cut off by the limit on the
        // whole read; at 200 ms a byte its 100000 bytes would take more than five hours. The upper
        // bound holds for all three rows.
        QVERIFY2(clock.elapsed() >= atLeastMs && clock.elapsed() < hubReadWholeLimit.count() + 1000,
                 qPrintable(QString::number(clock.elapsed())));
#if defined(__SANITIZE_ADDRESS__)
        // AddressSanitizer keeps freed memory in quarantine: resident memory
        // then says nothing about what the code holds on to.
        return;
#endif
        // 10 MB is far below the 256 MB on offer, so a read that stored the body while it came
        // would fail here even if it returned no result in the end.
        QVERIFY2(residentKilobytes() - startKb < 10 * 1024,
                 qPrintable(QStringLiteral("%1 kB more").arg(residentKilobytes() - startKb)));
    }
};

// Runs the tests under a QCoreApplication: the sockets and timers need its event loop, but no
// display is needed.
QTEST_GUILESS_MAIN(TestLanQueueHub)
#include "tst_lan_queue_hub.moc"
