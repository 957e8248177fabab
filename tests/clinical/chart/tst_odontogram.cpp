// The odontogram store and the chart's rules: how surfaces are read from the
// service and written back, the state cycle, where each surface sits on a
// tooth and which surface a tap hits, what each arch filter shows, the marks
// laid over a tooth, and the saves (coalesced per surface, rolled back with
// one message on failure) against the fake backend.
#include <QSignalSpy>
#include <QTest>

#include "clinical/chart/dental_chart_geometry.h"
#include "clinical/chart/odontogram_provider.h"
#include "clinical/chart/tooth_tile_states.h"
#include "core/app_scope.h"
#include "fake_backend.h"
#include "fake_plugins.h"
#include "net/api_client.h"
#include "net/json_read.h"
#include "ui/snack_bar.h"

using State = ToothSurfaceState;
// Lets the state travel in a QVariant, which the State column of statesReadFromTheWire_data and
// its QFETCH rely on. The macro has to stand at global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(ToothSurfaceState)

namespace {
// The 7 is the record id that the tests pass to forRecord and applyStateToTooth. GET and POST
// share this path, so the two ids must change together or the scripted replies no longer match the
// requests.
const QString kPath = QStringLiteral("/api/dental/workspace/7/odontogram/");

// The data is spliced in unquoted, so it must already be valid JSON: "[]" gives
// {"status":"success","data":[]}.
QByteArray envelope(const QByteArray &data)
{
    return R"({"status":"success","data":)" + data + "}";
}

// Parses a copy of the body and leaves the raw bytes in the request, which cycleSavesTheSurface
// compares exactly.
Json bodyOf(const RecordedRequest &request)
{
    return Json::parse(request.body.toStdString());
}

// A field of a sent body as text.
QString sent(const RecordedRequest &request, const char *key)
{
    return jsonText(bodyOf(request)[key]);
}
}

// A test scripts the replies, gets a notifier for record 7 that has finished loading, and taps
// surfaces on it. What the screen shows is compared straight after the tap, before the event loop
// runs; what was sent or rolled back is polled for with QTRY macros, because the replies need the
// event loop. Where the point is that nothing more happens, there is nothing to poll for, so the
// test waits a fixed time.
class TestOdontogram : public QObject
{
    Q_OBJECT

    FakeBackend *m_backend = nullptr;

    // The reply is queued before forRecord(7), because that call starts the load. It serves one
    // GET, so a test that loads again scripts its own. The request log is emptied at the end, so
    // later counts hold only what the test itself caused.
    OdontogramNotifier &loadedNotifier(const QByteArray &data = "[]")
    {
        m_backend->once("GET", kPath, ScriptedReply::json(200, envelope(data)));
        OdontogramNotifier *notifier = odontogramProvider().forRecord(7);
        // QTRY_VERIFY leaves its function with a plain return, which would not compile in a
        // function that returns a reference. The lambda gives it a void function to leave; on
        // failure the test is marked failed but still runs on from here.
        [&] { QTRY_VERIFY(!notifier->state().isLoading); }();
        m_backend->clearRequests();
        return *notifier;
    }

    // Drops the GETs that share the path. The list is built anew at each call, which is what lets
    // QTRY_COMPARE(posts().size(), n) see requests that arrive while it polls.
    QList<RecordedRequest> posts() const
    {
        QList<RecordedRequest> found;
        for (const auto &request : m_backend->requestsTo(kPath))
            if (request.method == "POST")
                found.append(request);
        return found;
    }

private slots:
    void initTestCase() { installFakePlugins(); }

    // Runs before each test and each data row. The scope is emptied first so that no state is
    // carried over, and the backend must be started before the client is built, because the client
    // is given its base URL.
    void init()
    {
        AppScope::instance().clear();
        m_backend = new FakeBackend(this);
        QVERIFY(m_backend->start());
        AppScope::instance().install(
            std::make_shared<ApiClient>(ApiClientConfig{m_backend->baseUrl().toString(), std::nullopt, {}}));
    }

    // The scope holds the client that points at the backend, so it is emptied before the backend
    // goes. Deleting the backend by hand also takes it off this object's children, so it does not
    // pile up from row to row or get deleted twice.
    void cleanup()
    {
        AppScope::instance().clear();
        delete m_backend;
    }

    // The expected key is the tooth number, an underscore and the surface letter in upper case.
    // Letter case and blanks around the state do not count: "o" with "CARIES " reads as 16_O and
    // caries.
    void statesReadFromTheWire_data()
    {
        QTest::addColumn<QByteArray>("element");
        QTest::addColumn<QString>("key");
        QTest::addColumn<State>("state");
        QTest::newRow("text number, lower letter, upper state with a blank")
            << QByteArray(R"({"tooth_number_fdi":"16","surface":"o","clinical_state":"CARIES "})") << "16_O"
            << State::Caries;
        QTest::newRow("fdi_tooth_number wins")
            << QByteArray(R"({"fdi_tooth_number":21,"tooth_number_fdi":22,"surface":"M","clinical_state":"filled"})")
            << "21_M" << State::Filled;
        // A null counts as absent here; read as a value it would end as tooth 0 instead of 36. In
        // the raw string \n stays two characters, which the JSON parser turns into a line break,
        // so the trimming has to cover more than spaces.
        QTest::newRow("null first number falls back") << QByteArray(
            R"({"fdi_tooth_number":null,"tooth_number_fdi":36,"surface":"d","clinical_state":" Implant\n"})")
                                                      << "36_D" << State::Implant;
        // An entry without a usable number is not refused: it is kept under tooth 0, and its
        // letter and state are still read.
        QTest::newRow("no number is tooth 0")
            << QByteArray(R"({"surface":"B","clinical_state":"crown"})") << "0_B" << State::Crown;
        QTest::newRow("unreadable number is tooth 0")
            << QByteArray(R"({"tooth_number_fdi":"x1","surface":"L","clinical_state":"rct"})") << "0_L" << State::Rct;
        QTest::newRow("no letter is O") << QByteArray(R"({"tooth_number_fdi":11,"clinical_state":"missing"})") << "11_O"
                                        << State::Missing;
        // A word outside the known states falls back to sound and does not fail the reading, the
        // same as empty or absent text in the rows below.
        QTest::newRow("unknown word is sound")
            << QByteArray(R"({"tooth_number_fdi":11,"surface":"O","clinical_state":"decayed"})") << "11_O"
            << State::Sound;
        QTest::newRow("empty text is sound")
            << QByteArray(R"({"tooth_number_fdi":11,"surface":"O","clinical_state":""})") << "11_O" << State::Sound;
        QTest::newRow("no state is sound")
            << QByteArray(R"({"tooth_number_fdi":11,"surface":"O"})") << "11_O" << State::Sound;
    }
    void statesReadFromTheWire()
    {
        QFETCH(QByteArray, element);
        QFETCH(QString, key);
        QFETCH(State, state);
        const auto record = ToothSurfaceRecord::fromJson(Json::parse(element.toStdString()));
        QCOMPARE(record.key(), key);
        QCOMPARE(record.state, state);
    }

    // The number is read as text and parsed as an integer, else tooth 0: a
    // value that a lenient reader would round or wrap to 16 is not tooth 16.
    void toothNumbersAreWholeIntegers_data()
    {
        QTest::addColumn<QByteArray>("number");
        QTest::addColumn<int>("fdi");
        QTest::newRow("integer") << QByteArray("16") << 16;
        QTest::newRow("text") << QByteArray(R"("16")") << 16;
        // A reader that guesses the base from the prefix would take "016" as octal and give 14.
        QTest::newRow("text with a leading zero is decimal") << QByteArray(R"("016")") << 16;
        // 4294967312 is 2^32 + 16, so cutting it to 32 bits would leave exactly 16. The
        // out-of-range value must end as 0 instead.
        QTest::newRow("wraps to 16 as 32 bits") << QByteArray("4294967312") << 0;
        QTest::newRow("same as text") << QByteArray(R"("4294967312")") << 0;
        QTest::newRow("real") << QByteArray("16.0") << 0;
        QTest::newRow("real as text") << QByteArray(R"("16.0")") << 0;
        QTest::newRow("exponent as text") << QByteArray(R"("1.6e1")") << 0;
        QTest::newRow("exponent") << QByteArray("1.6e1") << 0;
        // With a guessed base this would be 16 as well; read as decimal it is not a number.
        QTest::newRow("hexadecimal text") << QByteArray(R"("0x10")") << 0;
        QTest::newRow("boolean") << QByteArray("true") << 0;
        QTest::newRow("list") << QByteArray("[16]") << 0;
    }
    void toothNumbersAreWholeIntegers()
    {
        QFETCH(QByteArray, number);
        QFETCH(int, fdi);
        // The letter and state are fixed and valid, so only the number varies. It goes under
        // fdi_tooth_number, the key that is looked at first.
        Json element = {{"surface", "O"}, {"clinical_state", "caries"}};
        element["fdi_tooth_number"] = Json::parse(number.toStdString());
        QCOMPARE(ToothSurfaceRecord::fromJson(element).fdi, fdi);
    }

    void stateNamesAndTheCycle()
    {
        QCOMPARE(wireText(State::Rct), QString("rct"));
        QCOMPARE(printable(State::Missing), QString("ToothSurfaceState.missing"));
        QCOMPARE(surfaceKey(36, "d"), QString("36_D"));
        // The order a tap walks through, starting after sound. The last step leads from missing
        // back to sound, so a surface tapped once too often is reached again by going round.
        const QList<State> cycle{State::Caries,  State::Filled,  State::Crown, State::Rct,
                                 State::Implant, State::Missing, State::Sound};
        State state = State::Sound;
        for (State expected : cycle) {
            state = nextSurfaceState(state);
            QCOMPARE(state, expected);
        }
    }

    // The tens digit decides the layout. Quadrants 1, 4, 5 and 8 are drawn on the left half, so M,
    // which faces the midline, is on their right; for 2, 3, 6 and 7 it is on the left. Upper teeth
    // have B on top and lower teeth have L on top. So 16 reads B, D, M, L and 36 reads L, M, D, B.
    void surfacesOnEachSide_data()
    {
        QTest::addColumn<int>("fdi");
        QTest::addColumn<QString>("topLeftRightBottom");
        QTest::newRow("16 upper, patient right") << 16 << "BDML";
        QTest::newRow("26 upper, patient left") << 26 << "BMDL";
        QTest::newRow("36 lower, patient left") << 36 << "LMDB";
        QTest::newRow("46 lower, patient right") << 46 << "LDMB";
        QTest::newRow("55 deciduous upper right") << 55 << "BDML";
        QTest::newRow("65 deciduous upper left") << 65 << "BMDL";
        QTest::newRow("75 deciduous lower left") << 75 << "LMDB";
        QTest::newRow("85 deciduous lower right") << 85 << "LDMB";
    }
    void surfacesOnEachSide()
    {
        QFETCH(int, fdi);
        QFETCH(QString, topLeftRightBottom);
        using dentalchart::Side;
        // The four sides are joined into one word so that a failing row prints the whole layout
        // and not just the first wrong side.
        const QString drawn = dentalchart::surfaceOnSide(fdi, Side::Top) + dentalchart::surfaceOnSide(fdi, Side::Left)
            + dentalchart::surfaceOnSide(fdi, Side::Right) + dentalchart::surfaceOnSide(fdi, Side::Bottom);
        QCOMPARE(drawn, topLeftRightBottom);
        QCOMPARE(dentalchart::surfaceOnSide(fdi, Side::Centre), QString("O"));
    }

    // Positions are measured from the top left corner of a square with side 40, the same 40 that
    // tapBands passes on. The centre begins at a quarter of the side, 0.25 * 40 = 10, and that
    // edge belongs to it: y = 10 hits O, y = 9.99 hits the top band.
    void tapBands_data()
    {
        QTest::addColumn<int>("fdi");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<QString>("surface");
        const double s = 40;
        QTest::newRow("centre on its top edge") << 16 << 0.5 * s << 0.25 * s << "O";
        QTest::newRow("just above the centre") << 16 << 0.5 * s << 0.25 * s - 0.01 << "B";
        // The point (2, 2) lies in both the top and the left band. Top is decided first, so tooth
        // 16 gives B and not D.
        QTest::newRow("top corner is top") << 16 << 0.05 * s << 0.05 * s << "B";
        QTest::newRow("46 right band") << 46 << 0.9 * s << 0.5 * s << "M";
        QTest::newRow("46 top band") << 46 << 0.5 * s << 0.1 * s << "L";
        QTest::newRow("46 left band") << 46 << 0.1 * s << 0.5 * s << "D";
        QTest::newRow("46 bottom band") << 46 << 0.5 * s << 0.9 * s << "B";
        QTest::newRow("26 right band") << 26 << 0.9 * s << 0.5 * s << "D";
        QTest::newRow("26 top band") << 26 << 0.5 * s << 0.1 * s << "B";
        QTest::newRow("26 bottom band") << 26 << 0.5 * s << 0.9 * s << "L";
        // A tap outside the square is not refused. x = -3 counts as the left band, which is M on
        // tooth 26; in the next row y = 42 counts as the bottom band, which is L on tooth 55.
        QTest::newRow("beside the square falls in its band") << 26 << -3.0 << 0.5 * s << "M";
        QTest::newRow("below the square") << 55 << 0.5 * s << s + 2 << "L";
    }
    void tapBands()
    {
        QFETCH(int, fdi);
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(QString, surface);
        QCOMPARE(dentalchart::surfaceAtPosition(fdi, x, y, 40), surface);
    }

    void archFilters_data()
    {
        QTest::addColumn<ArchFilterQuadrant>("filter");
        QTest::addColumn<bool>("showDeciduous");
        // upper shown, its left half, its right half, deciduous box, lower shown, left, right
        QTest::addColumn<QString>("expected");
        using F = ArchFilterQuadrant;
        // L and R are halves of the drawing, not of the patient. Hence q1 keeps the upper L and q2
        // the upper R, while q3 keeps the lower R and q4 the lower L.
        QTest::newRow("all") << F::All << true << "U LR D L LR";
        QTest::newRow("all without deciduous") << F::All << false << "U LR - L LR";
        QTest::newRow("maxillary") << F::Maxillary << true << "U LR - - --";
        QTest::newRow("mandibular") << F::Mandibular << true << "- -- - L LR";
        QTest::newRow("q1") << F::Q1 << true << "U L- - - --";
        QTest::newRow("q2") << F::Q2 << true << "U -R - - --";
        QTest::newRow("q3") << F::Q3 << true << "- -- - L -R";
        QTest::newRow("q4") << F::Q4 << true << "- -- - L L-";
        // This filter hides both permanent rows, so when deciduous teeth are switched off as well
        // nothing at all is left to show.
        QTest::newRow("pediatric") << F::Pediatric << true << "- -- D - --";
        QTest::newRow("pediatric without deciduous") << F::Pediatric << false << "- -- - - --";
    }
    void archFilters()
    {
        QFETCH(ArchFilterQuadrant, filter);
        QFETCH(bool, showDeciduous);
        QFETCH(QString, expected);
        const auto rows = dentalchart::rowsFor(filter, showDeciduous);
        // An empty list is how rowsFor says that a half is hidden, even while its arch is shown.
        const auto half = [](const QList<int> &teeth, const char *mark) { return teeth.isEmpty() ? "-" : mark; };
        const QString shown = QString(rows.upperShown ? "U " : "- ") + half(rows.upperLeft, "L")
            + half(rows.upperRight, "R") + (rows.deciduousShown ? " D " : " - ") + (rows.lowerShown ? "L " : "- ")
            + half(rows.lowerLeft, "L") + half(rows.lowerRight, "R");
        QCOMPARE(shown, expected);
        // A hidden half has no order to compare, hence the conditions. Teeth are listed from left
        // to right as drawn: 18 at the outer end down to 11 at the midline, and 31 at the midline
        // out to 38.
        if (!rows.upperLeft.isEmpty())
            QCOMPARE(rows.upperLeft, QList<int>({18, 17, 16, 15, 14, 13, 12, 11}));
        if (!rows.lowerRight.isEmpty())
            QCOMPARE(rows.lowerRight, QList<int>({31, 32, 33, 34, 35, 36, 37, 38}));
        if (rows.deciduousShown) {
            QCOMPARE(rows.upperDeciduousLeft, QList<int>({55, 54, 53, 52, 51}));
            QCOMPARE(rows.lowerDeciduousRight, QList<int>({71, 72, 73, 74, 75}));
        }
    }

    void marksOverATooth_data()
    {
        // One character for each surface, in the order that toothSurfaceLetters() gives. A dash
        // means that no entry is sent for that surface.
        QTest::addColumn<QByteArray>("surfaces");  // O M D B L
        QTest::addColumn<QString>("marks");        // cross, implant badge, rct bar, crown frame
        QTest::newRow("sound") << QByteArray("sssss") << "----";
        // A mark appears when O has the state, or when B and L both have it. Here O alone brings
        // the implant badge. The next two rows show the other way: B and L crowned give the frame,
        // B alone does not.
        QTest::newRow("O implant, B caries") << QByteArray("i--c-") << "-I--";
        QTest::newRow("B and L crown") << QByteArray("s--kk") << "---K";
        QTest::newRow("B crown alone") << QByteArray("s--k-") << "----";
        // The cross hides the crown frame, but not the implant badge of the next row. The root
        // canal bar yields to both the cross and the badge.
        QTest::newRow("missing and crowned") << QByteArray("x--kk") << "X---";
        QTest::newRow("missing and implant") << QByteArray("x--ii") << "XI--";
        QTest::newRow("root canal") << QByteArray("r----") << "--R-";
        QTest::newRow("root canal gives way to the implant") << QByteArray("r--ii") << "-I--";
        QTest::newRow("root canal gives way to the cross") << QByteArray("r--xx") << "X---";
        // O brings the crown frame while B and L together bring the root canal bar, so these two
        // marks can stand side by side.
        QTest::newRow("crown and root canal") << QByteArray("k--rr") << "--RK";
    }
    void marksOverATooth()
    {
        QFETCH(QByteArray, surfaces);
        QFETCH(QString, marks);
        const QMap<char, const char *> names{{'s', "sound"}, {'c', "caries"},  {'k', "crown"},
                                             {'r', "rct"},   {'i', "implant"}, {'x', "missing"}};
        Json data = Json::array();
        // A dash is not in the map, so its surface is left out of the reply altogether. "i--c-"
        // sends just two entries, O implant and B caries.
        for (int i = 0; i < 5; ++i)
            if (names.contains(surfaces[i]))
                data.push_back({{"tooth_number_fdi", 16},
                                {"surface", toothSurfaceLetters()[i].toStdString()},
                                {"clinical_state", names[surfaces[i]]}});
        OdontogramNotifier &notifier = loadedNotifier(QByteArray::fromStdString(data.dump()));
        ToothTileStates tile;
        tile.setFdi(16);
        tile.setNotifier(&notifier);
        const QString shown = QString(tile.showsMissingCross() ? "X" : "-") + (tile.showsImplantBadge() ? "I" : "-")
            + (tile.showsRctBar() ? "R" : "-") + (tile.showsCrownFrame() ? "K" : "-");
        QCOMPARE(shown, marks);
    }

    void tileSignalsOnlyForItsOwnTooth()
    {
        OdontogramNotifier &notifier =
            loadedNotifier(R"([{"tooth_number_fdi":16,"surface":"B","clinical_state":"caries"}])");
        m_backend->on("POST", kPath, ScriptedReply::json(200, R"({"status":"success"})"));
        ToothTileStates tile16, tile26;
        tile16.setFdi(16);
        tile16.setNotifier(&notifier);
        tile26.setFdi(26);
        tile26.setNotifier(&notifier);
        QCOMPARE(tile16.top(), State::Caries);  // B is on top of an upper tooth
        // The spies are attached after the tiles are set up, so signals sent by setFdi and
        // setNotifier are not counted.
        QSignalSpy changed16(&tile16, &ToothTileStates::statesChanged);
        QSignalSpy changed26(&tile26, &ToothTileStates::statesChanged);
        // The counts are compared with no wait in between: the tile must signal within this call,
        // before the service has answered. The small "m" lands on surface M.
        notifier.cycleSurfaceState(26, "m");
        QCOMPARE(changed16.count(), 0);
        QCOMPARE(changed26.count(), 1);
        QCOMPARE(tile26.left(), State::Caries);  // M faces the midline: the left of a patient-left tooth
        QTRY_COMPARE(posts().size(), 1);
    }

    // Five elements arrive but four surfaces are kept, because 11_M comes twice. The second
    // forRecord call is made while the first load is still out, and the single recorded GET shows
    // that it did not start another.
    void loadReadsEverySurface()
    {
        m_backend->on("GET", kPath, ScriptedReply::json(200, envelope(R"([
            {"id":1,"tooth_number_fdi":"16","surface":"o","clinical_state":"CARIES ","periodontal_pocket_depth_mm":3},
            {"tooth_number_fdi":11,"surface":"M","clinical_state":"filled"},
            {"tooth_number_fdi":11,"surface":"M","clinical_state":"crown"},
            {"tooth_number_fdi":46,"surface":"B","clinical_state":"missing"},
            {"tooth_number_fdi":46,"surface":"L","clinical_state":"missing"}])")));
        OdontogramNotifier *notifier = odontogramProvider().forRecord(7);
        QCOMPARE(odontogramProvider().forRecord(7), notifier);  // one per record, one load
        QTRY_VERIFY(!notifier->state().isLoading);
        QCOMPARE(m_backend->requestsTo(kPath).size(), 1);
        QCOMPARE(m_backend->requestsTo(kPath).first().method, QByteArray("GET"));
        const OdontogramState &state = notifier->state();
        QCOMPARE(state.surfaces.size(), 4);
        QCOMPARE(state.stateAt("16_O"), State::Caries);
        QCOMPARE(state.stateAt("11_M"), State::Crown);  // the later element wins
        // A surface without an entry reads as sound, so callers need not look it up first.
        QCOMPARE(state.stateAt("21_O"), State::Sound);
        QVERIFY(!state.error);
        // Surfaces, not teeth, over the whole record; sound is not counted.
        const QList<int> counts = notifier->stateCounts();
        QCOMPARE(counts[int(State::Missing)], 2);
        QCOMPARE(counts[int(State::Caries)], 1);
        QCOMPARE(counts[int(State::Crown)], 1);
        QCOMPARE(counts[int(State::Sound)], 0);
    }

    // The first three rows end the load with a text to show. The last one, a 200 whose status is
    // not success, sets no error and does not end the load.
    void loadFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("stillLoading");
        QTest::addColumn<QString>("error");  // empty: none
        QTest::newRow("server error with a message")
            << 500 << QByteArray(R"({"message":"الخادم مشغول"})") << false << "الخادم مشغول";
        QTest::newRow("data not a list") << 200 << QByteArray(R"({"status":"success","data":{"a":1}})") << false
                                         << "the odontogram is not a list";
        QTest::newRow("element not an object") << 200 << QByteArray(R"({"status":"success","data":[3]})") << false
                                               << "an odontogram entry is not an object";
        QTest::newRow("status not success") << 200 << QByteArray(R"({"status":"error","data":[]})") << true << "";
    }
    void loadFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, stillLoading);
        QFETCH(QString, error);
        // The first load must succeed, so that there is a surface which the failing second load
        // could wrongly wipe out.
        OdontogramNotifier &notifier =
            loadedNotifier(R"([{"tooth_number_fdi":16,"surface":"O","clinical_state":"rct"}])");
        m_backend->once("GET", kPath, ScriptedReply::json(status, body));
        QSignalSpy changed(&notifier, &OdontogramNotifier::stateChanged);
        notifier.loadOdontogram();
        // The flag is set inside loadOdontogram, before any reply; otherwise the wait below could
        // pass on the old value.
        QVERIFY(notifier.state().isLoading);
        QTRY_COMPARE(m_backend->requestsTo(kPath).size(), 1);
        if (stillLoading)
            QTest::qWait(100);  // nothing more is going to change
        else
            QTRY_VERIFY(!notifier.state().isLoading);
        QCOMPARE(notifier.state().isLoading, stillLoading);
        QCOMPARE(notifier.state().errorText(), error);
        QCOMPARE(notifier.state().stateAt("16_O"), State::Rct);  // the surfaces stay
    }

    void cycleSavesTheSurface_data()
    {
        QTest::addColumn<QByteArray>("loaded");
        QTest::addColumn<QByteArray>("expectedBody");
        QTest::newRow("sound becomes caries")
            << QByteArray("[]") << QByteArray(R"({"tooth_number_fdi":36,"surface":"D","clinical_state":"caries"})");
        QTest::newRow("missing becomes sound")
            << QByteArray(R"([{"tooth_number_fdi":36,"surface":"D","clinical_state":"missing"}])")
            << QByteArray(R"({"tooth_number_fdi":36,"surface":"D","clinical_state":"sound"})");
    }
    // The state shown at once and the state sent must be the same word, so the first comparison
    // takes its expected value from the expected body.
    void cycleSavesTheSurface()
    {
        QFETCH(QByteArray, loaded);
        QFETCH(QByteArray, expectedBody);
        OdontogramNotifier &notifier = loadedNotifier(loaded);
        m_backend->on("POST", kPath, ScriptedReply::json(200, R"({"status":"success"})"));
        notifier.cycleSurfaceState(36, "d");
        const State shown = notifier.state().stateAt("36_D");
        QCOMPARE(wireText(shown), jsonText(Json::parse(expectedBody.toStdString())["clinical_state"]));
        QTRY_COMPARE(posts().size(), 1);
        // Bytes are compared, not parsed values, so a number sent as text, a space or another key
        // order fails. The "d" of the tap goes out as "D".
        QCOMPARE(posts().first().body, expectedBody);  // keys in this order, compact
        QCOMPARE(posts().first().header("Content-Type"), QByteArray("application/json"));
        QVERIFY(posts().first().hasHeader("X-Request-Signature"));
    }

    // Three quick taps: one save in flight, then one with the final target.
    void quickTapsCoalesce()
    {
        OdontogramNotifier &notifier = loadedNotifier();
        bool replying = false;
        bool overlapped = false;
        // The flag is up from the arrival of a save until about the time its reply leaves, 150 ms
        // later. A second save arriving in that time would set overlapped.
        m_backend->handle("POST", kPath, [&](const RecordedRequest &) {
            overlapped |= replying;
            replying = true;
            QTimer::singleShot(150, this, [&] { replying = false; });
            return ScriptedReply::json(200, R"({"status":"success"})", 150);
        });
        // The event loop does not run between the taps, so all three are made before the first
        // answer. The surface goes through caries, filled and crown: caries is sent, filled is
        // replaced while waiting, and crown follows.
        for (int i = 0; i < 3; ++i)
            notifier.cycleSurfaceState(16, "O");
        QCOMPARE(notifier.state().stateAt("16_O"), State::Crown);
        QTRY_COMPARE(posts().size(), 2);
        // Long enough for the second reply to arrive and for an unwanted third save to show. It
        // also lets the 150 ms timer fire while the local flag it writes to still exists.
        QTest::qWait(400);
        QCOMPARE(posts().size(), 2);
        QVERIFY(!overlapped);
        QCOMPARE(sent(posts()[0], "clinical_state"), QString("caries"));
        QCOMPARE(sent(posts()[1], "clinical_state"), QString("crown"));
        QCOMPARE(notifier.state().stateAt("16_O"), State::Crown);
    }

    // A failed save shows what the service holds, drops the taps waiting
    // behind it and reports once; other surfaces are not held up.
    void failedSaveRollsBack_data()
    {
        // HTTP status 200 is not enough for a save to count as done: the status in the body must
        // agree. Without a message in the reply, the application's general error text is shown.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("refused") << 400 << QByteArray(R"({"message":"السن غير موجود"})") << "السن غير موجود";
        QTest::newRow("200 whose body failed")
            << 200 << QByteArray(R"({"status":"failed","message":"مرفوض"})") << "مرفوض";
        QTest::newRow("200 whose body failed without a message")
            << 200 << QByteArray(R"({"status":"error"})") << "حدث خطأ أثناء معالجة الطلب.";
    }
    void failedSaveRollsBack()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, message);
        OdontogramNotifier &notifier =
            loadedNotifier(R"([{"tooth_number_fdi":16,"surface":"O","clinical_state":"filled"}])");
        // The reply for O is held back 100 ms so that the second tap on O finds the first save
        // still out. Comparing the letter is enough, because this test taps tooth 16 only.
        m_backend->handle("POST", kPath, [&](const RecordedRequest &request) {
            const bool occlusal16 = bodyOf(request)["surface"] == "O";
            return occlusal16 ? ScriptedReply::json(status, reply, 100)
                              : ScriptedReply::json(200, R"({"status":"success"})");
        });
        QSignalSpy failed(&notifier, &OdontogramNotifier::saveFailed);
        notifier.cycleSurfaceState(16, "O");  // crown, fails
        notifier.cycleSurfaceState(16, "O");  // rct, waits and is dropped
        notifier.cycleSurfaceState(16, "M");  // another surface goes out at once
        QCOMPARE(notifier.state().stateAt("16_O"), State::Rct);
        QTRY_COMPARE(failed.count(), 1);
        QCOMPARE(failed.first().first().toString(), message);
        // Back to filled, the state last known from the service, and not to crown, which was
        // refused, or rct, which was never sent.
        QCOMPARE(notifier.state().stateAt("16_O"), State::Filled);
        QCOMPARE(notifier.state().stateAt("16_M"), State::Caries);
        // Gives a dropped tap time to go out after all, or a second message time to appear. The
        // two posts are crown for O and caries for M.
        QTest::qWait(200);
        QCOMPARE(posts().size(), 2);
        QCOMPARE(failed.count(), 1);
        // The red snack bar of the application shows it.
        SnackBar &snackBar = AppScope::instance().get<SnackBar>();
        QCOMPARE(snackBar.text(), message);
        QCOMPARE(snackBar.colour(), SnackBar::errorColour());
    }

    // Each surface that differs gets a save of its own. O is already a crown, so four go out for
    // M, D, B and L, while the count of crowned surfaces rises to five.
    void wholeToothAction()
    {
        OdontogramNotifier &notifier = loadedNotifier(R"([
            {"tooth_number_fdi":16,"surface":"O","clinical_state":"crown"},
            {"tooth_number_fdi":16,"surface":"M","clinical_state":"caries"}])");
        m_backend->on("POST", kPath, ScriptedReply::json(200, R"({"status":"success"})"));
        odontogramProvider().applyStateToTooth(7, 16, State::Crown);
        for (const QString &letter : toothSurfaceLetters())
            QCOMPARE(notifier.state().stateAt(surfaceKey(16, letter)), State::Crown);
        QTRY_COMPARE(posts().size(), 4);
        QStringList surfaces;
        for (const auto &post : posts()) {
            QCOMPARE(sent(post, "clinical_state"), QString("crown"));
            surfaces << jsonText(bodyOf(post)["surface"]);
        }
        // The four saves are independent, so the test does not depend on the order in which they
        // arrive.
        surfaces.sort();
        QCOMPARE(surfaces, QStringList({"B", "D", "L", "M"}));
        QCOMPARE(notifier.stateCounts()[int(State::Crown)], 5);

        m_backend->clearRequests();
        odontogramProvider().applyStateToTooth(7, 16, State::Crown);  // already so
        // Surfaces without entries already read as sound, so setting them to sound changes nothing
        // and sends nothing.
        odontogramProvider().applyStateToTooth(7, 21, State::Sound);  // no entries
        QTest::qWait(100);
        QCOMPARE(posts().size(), 0);
    }

    // All five surfaces change and all five saves fail, yet the user gets one message for the
    // action and not five.
    void wholeToothFailureReportsOnce()
    {
        OdontogramNotifier &notifier =
            loadedNotifier(R"([{"tooth_number_fdi":26,"surface":"B","clinical_state":"filled"}])");
        m_backend->on("POST", kPath, ScriptedReply::json(503, R"({"message":"الخدمة متوقفة"})"));
        QSignalSpy failed(&notifier, &OdontogramNotifier::saveFailed);
        odontogramProvider().applyStateToTooth(7, 26, State::Missing);
        QCOMPARE(notifier.state().stateAt("26_O"), State::Missing);
        QTRY_COMPARE(posts().size(), 5);
        // Each save rolls back when its own reply comes, so the surfaces return one after another
        // and have to be polled for.
        QTRY_COMPARE(notifier.state().stateAt("26_O"), State::Sound);
        QTRY_COMPARE(notifier.state().stateAt("26_L"), State::Sound);
        QTest::qWait(100);
        QCOMPARE(failed.count(), 1);
        QCOMPARE(notifier.state().stateAt("26_B"), State::Filled);
        // A surface that had no entry before loses it again, rather than being left with an entry
        // that says sound.
        QVERIFY(!notifier.state().surfaces.contains("26_O"));
    }

    // A load that completes while a save is out keeps the save's target;
    // the surface then fails back to what that load brought.
    void loadDuringPendingSaves()
    {
        OdontogramNotifier &notifier = loadedNotifier();
        // Both saves are held for 300 ms so that the GET, which is answered without delay,
        // completes in between. Tooth 16 is then accepted and tooth 11 refused.
        m_backend->handle("POST", kPath, [](const RecordedRequest &request) {
            return bodyOf(request)["tooth_number_fdi"] == 16 ? ScriptedReply::json(200, R"({"status":"success"})", 300)
                                                             : ScriptedReply::json(500, R"({"message":"x"})", 300);
        });
        m_backend->on("GET", kPath, ScriptedReply::json(200, envelope(R"([
            {"tooth_number_fdi":16,"surface":"O","clinical_state":"filled"},
            {"tooth_number_fdi":11,"surface":"O","clinical_state":"rct"}])")));
        notifier.cycleSurfaceState(16, "O");  // caries, saved
        notifier.cycleSurfaceState(11, "O");  // caries, fails
        notifier.loadOdontogram();
        QTRY_VERIFY(!notifier.state().isLoading);
        QCOMPARE(notifier.state().stateAt("16_O"), State::Caries);
        QCOMPARE(notifier.state().stateAt("11_O"), State::Caries);
        // The tap started from sound, but the load has since brought rct, so the failure goes back
        // to rct and not to the state before the tap.
        QTRY_COMPARE(notifier.state().stateAt("11_O"), State::Rct);
        QTRY_COMPARE(posts().size(), 2);
        // Passes the time of the reply for tooth 16. Once accepted, caries must stay, although the
        // load had brought filled.
        QTest::qWait(350);
        QCOMPARE(notifier.state().stateAt("16_O"), State::Caries);
    }

    void changeOfUserForgetsTheChart()
    {
        OdontogramNotifier &notifier =
            loadedNotifier(R"([{"tooth_number_fdi":16,"surface":"O","clinical_state":"rct"}])");
        m_backend->on("POST", kPath, ScriptedReply::json(200, R"({"status":"success"})", 200));
        // Leaves a save in flight across the change of user; its reply comes 200 ms later.
        notifier.cycleSurfaceState(21, "O");
        AppScope::instance().resetUserData();
        QVERIFY(notifier.state().surfaces.isEmpty());
        QTest::qWait(300);  // the earlier user's reply arrives and is dropped
        QVERIFY(notifier.state().surfaces.isEmpty());

        m_backend->on("GET", kPath,
                      ScriptedReply::json(
                          200, envelope(R"([{"tooth_number_fdi":18,"surface":"O","clinical_state":"implant"}])")));
        m_backend->clearRequests();
        // The same object is handed out again, so references to it stay valid across the change of
        // user, and this call starts a fresh load. Without that load the 18_O awaited below would
        // not arrive.
        QCOMPARE(odontogramProvider().forRecord(7), &notifier);
        QTRY_COMPARE(notifier.state().stateAt("18_O"), State::Implant);
        QCOMPARE(notifier.state().stateAt("16_O"), State::Sound);
    }

    void selectedToothStartsAt11()
    {
        SelectedToothProvider &selected = selectedToothProvider();
        QCOMPARE(selected.fdi(), 11);
        QSignalSpy changed(&selected, &SelectedToothProvider::fdiChanged);
        selected.setFdi(36);
        // Setting the tooth that is already selected sends no signal, so two calls give a count of
        // one.
        selected.setFdi(36);
        QCOMPARE(changed.count(), 1);
    }
};

// Supplies main() with the application object whose event loop the network replies and QTRY waits
// need. The moc include after it is required because the Q_OBJECT class is defined in a source
// file and not in a header.
QTEST_MAIN(TestOdontogram)
#include "tst_odontogram.moc"
