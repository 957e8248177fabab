// Stores and stock against the fake backend: the two readers, the list
// loads, the four actions of the stores screen on the shared action frame
// and the exact request forms.
#include <QSignalSpy>
#include <QTest>

#include "core/app_scope.h"
#include "fake_backend.h"
#include "fake_plugins.h"
#include "front_desk_environment.h"
#include "net/api_client.h"
#include "operations/launchers/operations_launchers.h"
#include "operations/stores/stock_form_controller.h"
#include "operations/stores/stock_forms.h"
#include "operations/stores/stock_list_model.h"
#include "operations/stores/stock_providers.h"
#include "task_outcome.h"
#include "ui/overlays.h"
#include "ui/snack_bar.h"

// Lets a ScriptedReply be stored in a test data column and fetched again with QFETCH, which works
// through QVariant.
Q_DECLARE_METATYPE(ScriptedReply)

namespace {
const QString storesPath = QStringLiteral("/api/dental/wms/stores/");
const QString stockOf3 = QStringLiteral("/api/dental/wms/stores/3/inventory/");
// A fixed "now" for the readers. Expiry depends on the time of reading, so the real clock would
// make these rows change their result one day.
const QDateTime noon(QDate(2026, 12, 16), QTime(12, 0));
}

class StoresTest : public QObject
{
    Q_OBJECT

private:
    // Held by pointer so that each test gets a new server and so that a test can destroy it to
    // leave an address where nobody answers.
    std::unique_ptr<FakeBackend> backend;
    FakePlugins fakes;

    // Installs a new shared client for the given address. Its time limits of one and two seconds
    // keep a request that gets no answer from holding up the run.
    void useClientOn(const QString &baseUrl)
    {
        ApiTimeouts limits{std::chrono::milliseconds(2000), std::chrono::milliseconds(1000)};
        AppScope::instance().install(std::make_shared<ApiClient>(ApiClientConfig{baseUrl, {}, limits}));
    }

    // Scripts the reply, starts the load and waits until it has ended, well or badly. The provider
    // is fetched by store id at every use, so the tests rely on getting the same one back for id
    // 3.
    void loadStockOf3(const QByteArray &reply)
    {
        backend->on("GET", stockOf3, ScriptedReply::json(200, reply));
        storeStockProvider(3).start();
        QVERIFY(runUntil([] { return !storeStockProvider(3).isLoading(); }));
    }

private slots:
    // The scope is emptied first so that no provider or client of the previous test remains. The
    // backend has to be running before the client is installed, because the client needs its
    // address.
    void init()
    {
        AppScope::instance().clear();
        fakes = installFakePlugins();
        backend = std::make_unique<FakeBackend>();
        QVERIFY(backend->start());
        useClientOn(backend->baseUrl().toString());
    }

    void cleanup()
    {
        // The scope goes before the server, so the shared objects are released while the address
        // they use still exists.
        AppScope::instance().clear();
        backend.reset();
    }

    void stockItemReader_data()
    {
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("id");  // -1: none
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("unitCost");
        QTest::addColumn<bool>("expired");
        QTest::addColumn<bool>("low");
        // Shows all the defaults at once: quantity 0, minimum 5, cost 0. Because 0 is below 5, an
        // item with no data counts as low stock.
        QTest::newRow("empty object") << QByteArray("{}") << noon << -1 << "مادة سنية" << 0.0 << 5.0 << 0.0 << false
                                      << true;
        // A null under the first minimum key is treated as absent, and the next key supplies 12.5.
        // The quantity, given as text, is then equal to the minimum, and equal already counts as
        // low.
        QTest::newRow("12.5 as text, null first minimum key")
            << QByteArray(
                   R"({"id":"7","quantity_on_hand":"12.5","minimum_safety_stock":null,"safety_stock_level":12.5})")
            << noon << 7 << "مادة سنية" << 12.5 << 12.5 << 0.0 << false << true;
        // quantity_in_stock serves as a second key for the quantity. 9 lies above the minimum of
        // 3, so the item is not low.
        QTest::newRow("id 7") << QByteArray(R"({"id":7,"quantity_in_stock":9,"minimum_safety_stock":3})") << noon << 7
                              << "مادة سنية" << 9.0 << 3.0 << 0.0 << false << false;
        // An id has to be an integer. The real 7.0, here as a number and in the next row as text,
        // gives no id at all, while the rest of the item is still read.
        QTest::newRow("id 7.0") << QByteArray(R"({"id":7.0})") << noon << -1 << "مادة سنية" << 0.0 << 5.0 << 0.0
                                << false << true;
        QTest::newRow("id \"7.0\"") << QByteArray(R"({"id":"7.0"})") << noon << -1 << "مادة سنية" << 0.0 << 5.0 << 0.0
                                    << false << true;
        // For both name and cost the first key that has a value wins: the null is skipped,
        // item_name comes before name, and unit_cost_price with its text "1400" comes before cost.
        QTest::newRow("name chain and cost chain") << QByteArray(
            R"({"custom_item_name":null,"item_name":"Z350","name":"x","unit_cost_price":"1400","cost":9,"quantity_on_hand":20})")
                                                   << noon << -1 << "Z350" << 20.0 << 5.0 << 1400.0 << false << false;
        // A key that is present but unreadable ends the search. "n/a" gives the default 0 and the
        // 9 under the next key is not used, unlike a null, which is passed over.
        QTest::newRow("first cost key not a number gives the default")
            << QByteArray(R"({"unit_cost_price_yer":"n/a","unit_cost_price":9,"quantity_on_hand":20})") << noon << -1
            << "مادة سنية" << 20.0 << 5.0 << 0.0 << false << false;
        // A date without a time means the midnight at which that day begins, so one second past
        // midnight the item is already expired.
        QTest::newRow("expiry today, from midnight on")
            << QByteArray(R"({"expiry_date":"2026-12-16","quantity_on_hand":20})")
            << QDateTime(QDate(2026, 12, 16), QTime(0, 0, 1)) << -1 << "مادة سنية" << 20.0 << 5.0 << 0.0 << true
            << false;
        // The other side of the same limit: a second before midnight the item is still good.
        QTest::newRow("expiry today, the evening before")
            << QByteArray(R"({"expiry_date":"2026-12-16","quantity_on_hand":20})")
            << QDateTime(QDate(2026, 12, 15), QTime(23, 59, 59)) << -1 << "مادة سنية" << 20.0 << 5.0 << 0.0 << false
            << false;
        // With a time in the value the exact moment counts: 11:00 has passed at noon of the same
        // day.
        QTest::newRow("expiry as a date-time")
            << QByteArray(R"({"expiry_date":"2026-12-16T11:00:00","quantity_on_hand":20})") << noon << -1 << "مادة سنية"
            << 20.0 << 5.0 << 0.0 << true << false;
        // A date in this form is ignored, not guessed. The item does not count as expired,
        // although the year is long past.
        QTest::newRow("day/month/year is not read")
            << QByteArray(R"({"expiry_date":"01/01/2020","quantity_on_hand":20})") << noon << -1 << "مادة سنية" << 20.0
            << 5.0 << 0.0 << false << false;
        // The text "true" does not set a flag. With 20 on hand against a minimum of 5 and no
        // expiry date, nothing else sets one either.
        QTest::newRow("flags only as JSON true")
            << QByteArray(R"({"is_expired":"true","is_low_stock":"true","quantity_on_hand":20})") << noon << -1
            << "مادة سنية" << 20.0 << 5.0 << 0.0 << false << false;
        // A true flag from the service outweighs the item's own figures: 20 is above the minimum
        // and the expiry date is far off, yet both flags stay set.
        QTest::newRow("flags given by the service")
            << QByteArray(R"({"is_expired":true,"is_low_stock":true,"quantity_on_hand":20,"expiry_date":"2099-01-01"})")
            << noon << -1 << "مادة سنية" << 20.0 << 5.0 << 0.0 << true << true;
    }

    void stockItemReader()
    {
        QFETCH(QByteArray, item);
        QFETCH(QDateTime, now);
        const StockItem read = StockItem::fromJson(Json::parse(item.toStdString()), now);
        QFETCH(int, id);
        // The id is optional, and -1 stands for "none" in the table; the other fields have plain
        // values and are compared with their columns directly.
        QCOMPARE(read.id.value_or(-1), id);
        QTEST(read.name, "name");
        QTEST(read.quantity, "quantity");
        QTEST(read.minimumStock, "minimum");
        QTEST(read.unitCost, "unitCost");
        QTEST(read.isExpired, "expired");
        QTEST(read.isLowStock, "low");
    }

    void stockItemDefaults()
    {
        // A batch number sent as a number becomes text. This item also shows the defaults for
        // category and unit; the empty object further down shows the one for the batch number.
        const StockItem item = StockItem::fromJson(Json::parse(R"({"batch_number":7})"), noon);
        QCOMPARE(item.batchNumber, QStringLiteral("7"));
        QCOMPARE(item.category, QStringLiteral("مستهلكات عامة"));
        QCOMPARE(item.unitOfMeasure, QStringLiteral("Piece"));
        QVERIFY(!item.expiryDate && !item.lastUpdated);
        QCOMPARE(StockItem::fromJson(Json::object(), noon).batchNumber, QStringLiteral("DEFAULT"));
    }

    // The requisition's choices: items with an id only, the quantity on hand
    // rounded half up as a whole number. The name and the Arabic suffix each
    // keep their own direction, the figures in them read left to right.
    void requisitionChoices()
    {
        // Sealer has no id and must be left out, since a requisition names its items by id. Gauze
        // has its id and quantity as text, and Bur has no unit, so it gets the default one.
        QList<StockItem> items;
        for (const char *item :
             {R"({"id":1,"custom_item_name":"Lidocaine","quantity_on_hand":180,"unit_of_measure":"Carpule"})",
              R"({"custom_item_name":"Sealer","quantity_on_hand":8})",
              R"({"id":"2","custom_item_name":"Gauze","quantity_on_hand":"4.5","unit_of_measure":"Pack"})",
              R"({"id":3,"custom_item_name":"Bur","quantity_on_hand":-2.5})",
              R"({"id":4,"custom_item_name":"خيوط حرير 3-0","quantity_on_hand":12,"unit_of_measure":"علبة"})"})
            items.append(StockItem::fromJson(Json::parse(item), noon));
        // Builds the expected label. U+2068 opens a section whose direction follows its own first
        // strong letter and U+2069 closes it. The name, the bracketed part and the quantity each
        // get one, so a Latin name does not reorder the Arabic around it.
        const auto option = [](const QString &name, const QString &onHand) {
            return u"\u2068"_qs + name + u"\u2069 (\u2068المتوفر: \u2068"_qs + onHand + u"\u2069\u2069)"_qs;
        };
        // Half up means towards the larger number: 4.5 becomes 5, and -2.5 becomes -2, not -3. In
        // the last name the figures 3-0 sit in a section forced left to right by U+2066, or the
        // Arabic text around them could show them as 0-3.
        QCOMPARE(requisitionOptions(items),
                 (QList<ChoiceOption>{{1, option(u"Lidocaine"_qs, u"180 Carpule"_qs)},
                                      {2, option(u"Gauze"_qs, u"5 Pack"_qs)},
                                      {3, option(u"Bur"_qs, u"-2 Piece"_qs)},
                                      {4, option(u"خيوط حرير \u20663-0\u2069"_qs, u"12 علبة"_qs)}}));
        // In English the same entry starts a left-to-right line.
        QCOMPARE(requisitionOptions(items, false).first().label,
                 u"\u200E\u2068Lidocaine\u2069 (\u2068المتوفر: \u2068180 Carpule\u2069\u2069)"_qs);
    }

    void storeReader_data()
    {
        QTest::addColumn<QByteArray>("store");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("typeLabel");
        QTest::addColumn<QString>("doctor");  // "-": none
        QTest::addColumn<QString>("keeper");
        QTest::addColumn<int>("items");
        // The default type label is the one for a clinic chair store, and the count of items
        // starts at 0.
        QTest::newRow("empty object") << QByteArray("{}") << -1 << "مخزن كرسي عيادة"
                                      << "-"
                                      << "-" << 0;
        // A store type for which the reader has no label falls back to the same default; the raw
        // code is not shown.
        QTest::newRow("implant store without a label")
            << QByteArray(R"({"id":4,"store_type":"implant_surgical"})") << 4 << "مخزن كرسي عيادة"
            << "-"
            << "-" << 0;
        QTest::newRow("central and sterilization labels")
            << QByteArray(R"({"id":"1","store_type":"central","active_items_count":"120"})") << 1 << "المخزن الرئيسي"
            << "-"
            << "-" << 120;
        // The count is read as an integer, like an id: 3.0 is refused and gives 0, whereas the
        // text "120" in the row above is accepted.
        QTest::newRow("sterilization") << QByteArray(R"({"store_type":"sterilization","active_items_count":3.0})") << -1
                                       << "غرفة التعقيم"
                                       << "-"
                                       << "-" << 0;
        // A label sent by the service wins over the one derived from store_type. The null under
        // type_display is skipped, and store_type_display is taken.
        QTest::newRow("label chain") << QByteArray(
            R"({"type_display":null,"store_type_display":"Chair","store_type":"central"})")
                                     << -1 << "Chair"
                                     << "-"
                                     << "-" << 0;
        // Without the flat keys the names come from the nested objects: full_name for the doctor
        // and username for the keeper.
        QTest::newRow("names from the nested objects")
            << QByteArray(R"({"assigned_doctor":{"full_name":"د. سالم"},"keeper_staff":{"username":"huda"}})") << -1
            << "مخزن كرسي عيادة"
            << "د. سالم"
            << "huda" << 0;
        QTest::newRow("flat names win") << QByteArray(
            R"({"assigned_doctor_name":"A","assigned_doctor":{"full_name":"B"},"keeper_name":"K","keeper_staff":{"username":"U"}})")
                                        << -1 << "مخزن كرسي عيادة"
                                        << "A"
                                        << "K" << 0;
    }

    void storeReader()
    {
        QFETCH(QByteArray, store);
        const StoreLocation read = StoreLocation::fromJson(Json::parse(store.toStdString()));
        QFETCH(int, id);
        QCOMPARE(read.id.value_or(-1), id);
        QTEST(read.typeLabel, "typeLabel");
        // The optional names are replaced by "-" when absent, matching the mark used in the table.
        QTEST(read.assignedDoctorName.value_or("-"), "doctor");
        QTEST(read.keeperName.value_or("-"), "keeper");
        QTEST(read.activeItemsCount, "items");
    }

    void filterStatusText()
    {
        // The text contains the type name as well as the value, so renaming either one changes it.
        QCOMPARE(wmsFilterStatusText(WmsFilterStatus::lowStock), QStringLiteral("WmsFilterStatus.lowStock"));
        QCOMPARE(wmsFilterStatusText(WmsFilterStatus::all), QStringLiteral("WmsFilterStatus.all"));
    }

    void listRules_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<int>("items");
        QTest::newRow("two items") << QByteArray(R"({"status":"success","data":[{"id":1},{"id":2}]})") << true << 2;
        QTest::newRow("success with an empty list") << QByteArray(R"({"status":"success","data":[]})") << true << 0;
        // A success without "data" counts as an empty list, not as a failure.
        QTest::newRow("success without data") << QByteArray(R"({"status":"success"})") << true << 0;
        // Only the exact status "success" is accepted here; "ok" fails the load even though the
        // data is well formed.
        QTest::newRow("another status") << QByteArray(R"({"status":"ok","data":[{"id":1}]})") << false << 0;
        QTest::newRow("a list body") << QByteArray(R"([{"id":1}])") << false << 0;
        QTest::newRow("data not a list") << QByteArray(R"({"status":"success","data":{"results":[]}})") << false << 0;
        // One bad element makes the whole reply fail. The valid first item is not kept, so a list
        // is never shown with entries silently left out.
        QTest::newRow("an element not an object")
            << QByteArray(R"({"status":"success","data":[{"id":1},3]})") << false << 0;
    }

    void listRules()
    {
        QFETCH(QByteArray, reply);
        loadStockOf3(reply);
        QTEST(storeStockProvider(3).loaded(), "loaded");
        QTEST(int(storeStockProvider(3).items().size()), "items");
        // hasRecords means that a list has been received, not that it has entries: it is true
        // after a successful load of an empty list.
        QCOMPARE(storeStockProvider(3).hasRecords(), storeStockProvider(3).loaded());
        if (!storeStockProvider(3).loaded())
            QVERIFY(!storeStockProvider(3).errorText().isEmpty());
    }

    void unreachableServiceIsAnError()
    {
        // The address has to be read before the server is destroyed. The new client then talks to
        // a port where nothing listens any more.
        const QString closed = backend->baseUrl().toString();
        backend.reset();
        useClientOn(closed);
        storesProvider().start();
        QVERIFY(runUntil([] { return !storesProvider().isLoading(); }));
        QVERIFY(storesProvider().failed());
        QVERIFY(storesProvider().stores().isEmpty());
        QVERIFY(!storesProvider().errorText().isEmpty());
    }

    void reloadKeepsTheListUntilTheReplyAndChangeOfUserForgets()
    {
        loadStockOf3(R"({"status":"success","data":[{"id":1},{"id":2}]})");
        backend->on("GET", stockOf3, ScriptedReply::json(200, R"({"status":"success","data":[{"id":1}]})", 200));
        storeStockProvider(3).start();
        // With the second request still out, the provider reports loading and at the same time
        // goes on offering the two items of the first reply, so a screen need not go blank during
        // a reload.
        QVERIFY(storeStockProvider(3).isLoading());
        QVERIFY(storeStockProvider(3).hasRecords());
        QCOMPARE(storeStockProvider(3).items().size(), 2);
        QVERIFY(runUntil([] { return storeStockProvider(3).loaded(); }));
        QCOMPARE(storeStockProvider(3).items().size(), 1);
        // The pick is made just before the reset so that the last check can show it being
        // forgotten together with the list. Neither may pass to the next user.
        selectedStoreIdProvider().pick(3);
        AppScope::instance().resetUserData();
        QVERIFY(!storeStockProvider(3).hasRecords());
        QVERIFY(storeStockProvider(3).items().isEmpty());
        QVERIFY(!selectedStoreIdProvider().storeId());
    }

    void shownStore()
    {
        // The first store has no id and cannot be opened, so it is skipped: store 5 becomes the
        // shown one, and two of the three stores are offered as entries.
        backend->on("GET", storesPath,
                    ScriptedReply::json(200, R"({"status":"success","data":[{"name":"no id"},{"id":5},{"id":6}]})"));
        // The task's result is itself an optional id inside the optional that settle returns.
        // value_or flattens the two, so "not finished" and "no store" both compare as empty.
        QCOMPARE(settle(resolveShownStoreId()).value.value_or(std::nullopt), std::optional<int>(5));
        QCOMPARE(storesProvider().entries().size(), 2);
        // Store 5 was sent with nothing but its id, so the label is made entirely of defaults for
        // name, code and type.
        QCOMPARE(storesProvider().entries().constFirst().label, QStringLiteral("المخزن [WH-01] • مخزن كرسي عيادة"));
        // A store picked by the user wins over the first of the list, even when the list does not
        // contain it.
        selectedStoreIdProvider().pick(9);
        QCOMPARE(shownStoreId(), std::optional<int>(9));
        // One request for the whole test: the pick and the second question are answered without
        // loading the stores again.
        QCOMPARE(backend->requestsTo(storesPath).size(), 1);
    }

    void actions_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("errorText");  // empty: any
        // Pairs each action with the text it shows when it fails and the service gives no message.
        const QList<QPair<QString, QString>> actions{{"adjust", "فشل تعديل الرصيد"},
                                                     {"requisition", "فشل طلب تحويل المستلزمات"},
                                                     {"createStore", "فشل إنشاء موقع التخزين"},
                                                     {"seed", "فشل استيراد الباقة"}};
        for (const auto &[action, defaultText] : actions) {
            // The two stock movements need a JSON answer to count as done. Creating a store and
            // the seed pack accept a 200 with an empty body.
            const bool needsBody = action == u"adjust" || action == u"requisition";
            const auto row = [&](const char *name) -> QTestData & {
                return QTest::addRow("%s: %s", qPrintable(action), name);
            };
            row("200 success") << action << ScriptedReply::json(200, R"({"status":"success"})") << true << "";
            row("200 error") << action << ScriptedReply::json(200, R"({"status":"error","message":"الصنف مقفل"})")
                             << false << "الصنف مقفل";
            // Even with 201 the body is looked at: "failed" is a failure, and as it has no
            // message, the action's own text is shown. "queued" in the next row reports no failure
            // and passes.
            row("201 error") << action << ScriptedReply::json(201, R"({"status":"failed"})") << false << defaultText;
            row("201 another status") << action << ScriptedReply::json(201, R"({"status":"queued"})") << true << "";
            row("200 empty body") << action << ScriptedReply::json(200, "") << !needsBody
                                  << (needsBody ? defaultText : QString());
            row("4xx with a message") << action << ScriptedReply::json(400, R"({"message":"كمية غير صالحة"})") << false
                                      << "كمية غير صالحة";
        }
    }

    void actions()
    {
        QFETCH(QString, action);
        QFETCH(ScriptedReply, reply);
        QFETCH(bool, ok);
        QFETCH(QString, errorText);
        // Lists are answered with an empty success and every other method with the reply of the
        // row, so a bad reply reaches the write and not the loads around it.
        backend->handleOthers([reply](const RecordedRequest &request) {
            return request.method == "GET" ? ScriptedReply::json(200, R"({"status":"success","data":[]})") : reply;
        });
        // Both lists are loaded before the action and their requests counted, so that a reload
        // caused by the action can be told apart from these first ones.
        storesProvider().start();
        loadStockOf3(R"({"status":"success","data":[]})");
        QVERIFY(runUntil([] { return storesProvider().loaded(); }));
        const int stockGets = int(backend->requestsTo(stockOf3).size());
        const int storeGets = int(backend->requestsTo(storesPath).size());
        WmsActionsNotifier &actions = wmsActionsProvider();
        // The four branches each produce their task, and the optional holds it until the common
        // checks below.
        std::optional<QCoro::Task<bool>> running;
        if (action == u"adjust")
            running = actions.adjustStock(7, 13, QStringLiteral("SET"), QStringLiteral("PHYSICAL_AUDIT"), 3);
        else if (action == u"requisition")
            running = actions.issueRequisition(3, {{7, 5}}, QStringLiteral("صرف"));
        else if (action == u"createStore")
            running = actions.createStore(
                {QStringLiteral("مخزن"), QStringLiteral("WH-2"), QStringLiteral("central"), QString()});
        else
            running = actions.seedTurnkeySuppliesTask(3);
        // The task runs up to its first wait as soon as it is called, so the state must already be
        // loading here, before settle lets any reply in.
        QVERIFY(actions.state()->isLoading());
        QCOMPARE(settle(std::move(*running)).value, std::optional<bool>(ok));
        QVERIFY(!actions.state()->isLoading());
        QCOMPARE(actions.state()->hasError(), !ok);
        if (!errorText.isEmpty())
            QCOMPARE(actions.state()->errorText(), errorText);
        // A success reloads what the action changed, a failure nothing.
        const bool storesChange = action == u"createStore";
        // The reload starts on its own and is not part of the awaited task. The pause lets it
        // reach the server, and also gives a reload that should not happen the time to show up.
        QTest::qWait(100);
        // A successful adjust, requisition or seed adds one request for the stock of store 3 and
        // none for the store list; a new store does the reverse. After a failure both counts stay
        // the same.
        QCOMPARE(int(backend->requestsTo(stockOf3).size()), stockGets + (ok && !storesChange ? 1 : 0));
        QCOMPARE(int(backend->requestsTo(storesPath).size()), storeGets + (ok && storesChange ? 1 : 0));
    }

    // Each write of the stores screen, its dialogs and the seed pack: the
    // method, the path and the exact bytes of the body.
    void writeRequests_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        // Quantities are written as reals even when whole, so 1 goes out as 1.0. The notes key is
        // sent although this action has no notes to give.
        QTest::newRow("adjust")
            << "adjust" << QByteArray("POST") << "/dental_financial/stores/ajax/adjust-stock/"
            << QByteArray(
                   R"({"inventory_item_id":7,"quantity":1.0,"adjustment_type":"SUB","reason":"DAMAGED_SCRAP","notes":""})");
        // The target store is sent as an explicit null, and the item lines keep the order in which
        // they were passed.
        QTest::newRow("requisition")
            << "requisition" << QByteArray("POST") << "/api/dental/wms/requisition/"
            << QByteArray(
                   R"({"source_store_id":3,"target_store_id":null,"items":[{"inventory_item_id":7,"quantity":5.0},{"inventory_item_id":8,"quantity":2.5}],"purpose":"صرف عيادة"})");
        QTest::newRow("create store")
            << "createStore" << QByteArray("POST") << "/dental_financial/stores/ajax/create-store/"
            << QByteArray(
                   R"({"name":"مخزن 2","code":"WH-CHAIR-02","store_type":"chair_room","room_or_chair_number":"عيادة 2"})");
        // The seed pack is a POST without any body.
        QTest::newRow("seed pack") << "seed" << QByteArray("POST")
                                   << "/dental_financial/stores/ajax/seed-turnkey-supplies/" << QByteArray();
        // The form below passes no category; the controller adds this one itself, together with
        // the store id it is given.
        QTest::newRow("intake dialog")
            << "intake" << QByteArray("POST") << "/dental_financial/stores/ajax/add-stock-item/"
            << QByteArray(
                   R"({"store_id":3,"custom_item_name":"قفازات","batch_number":"B-1","quantity_on_hand":50.0,"unit_cost_price_yer":1200.0,"minimum_safety_stock":4.0,"unit_of_measure":"Box","category":"مستهلكات أسنان عامة"})");
        QTest::newRow("write-off dialog")
            << "writeOff" << QByteArray("POST") << "/dental_financial/stores/ajax/adjust-stock/"
            << QByteArray(
                   R"({"inventory_item_id":7,"quantity":2.0,"adjustment_type":"SUB","reason":"CONTAMINATION","notes":"كسر"})");
    }

    void writeRequests()
    {
        QFETCH(QString, action);
        backend->handleOthers(
            [](const RecordedRequest &) { return ScriptedReply::json(200, R"({"status":"success"})"); });
        WmsActionsNotifier &actions = wmsActionsProvider();
        // The form controller is needed for the intake and write-off rows; the other rows call the
        // shared actions directly.
        StockFormController form;
        QSignalSpy saved(&form, &StockFormController::saved);
        if (action == u"adjust")
            QVERIFY(settle(actions.adjustStock(7, 1, QStringLiteral("SUB"), QStringLiteral("DAMAGED_SCRAP"), 3))
                        .value.value_or(false));
        else if (action == u"requisition")
            QVERIFY(settle(actions.issueRequisition(3, {{7, 5}, {8, 2.5}}, QStringLiteral("صرف عيادة")))
                        .value.value_or(false));
        else if (action == u"createStore")
            QVERIFY(settle(actions.createStore({QStringLiteral("مخزن 2"), QStringLiteral("WH-CHAIR-02"),
                                                QStringLiteral("chair_room"), QStringLiteral("عيادة 2")}))
                        .value.value_or(false));
        else if (action == u"seed")
            QVERIFY(settle(actions.seedTurnkeySuppliesTask(3)).value.value_or(false));
        else if (action == u"intake")
            form.submitStockIntake({{"name", "قفازات"},
                                    {"batch", "B-1"},
                                    {"quantity", "50"},
                                    {"unitCost", "1200"},
                                    {"minimumStock", "4"},
                                    {"unit", "Box"}},
                                   3, true);
        else
            form.submitStockWriteOff({{"quantity", "2"}, {"reason", "CONTAMINATION"}, {"notes", " كسر "}}, 7,
                                     QStringLiteral("كربولة"));
        // The two form calls return before the reply has come, so the test waits for saved. The
        // action branches were already run to their end by settle.
        if (action == u"intake" || action == u"writeOff")
            QVERIFY(saved.wait(3000));
        // The reload after a success is a GET: only the write is compared.
        const QList<RecordedRequest> writes = backend->writes();
        // Exactly one write: a request sent twice would book the stock movement twice.
        QCOMPARE(writes.size(), 1);
        QTEST(writes.constFirst().method, "method");
        QTEST(writes.constFirst().path, "path");
        QTEST(writes.constFirst().body, "body");
    }

    void subtractionBody()
    {
        // Checks the subtraction on its own, without a server or a form: the helper fills in the
        // type SUB, and the quantity 2 is written as 2.0.
        QCOMPARE(
            compactJson(stockAdjustBody(stockSubtraction(12, 2, QStringLiteral("CONTAMINATION"), QStringLiteral("n")))),
            QByteArray(
                R"({"inventory_item_id":12,"quantity":2.0,"adjustment_type":"SUB","reason":"CONTAMINATION","notes":"n"})"));
    }

    void dialogBodies_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QVariantMap>("fields");
        QTest::addColumn<QByteArray>("body");  // empty: nothing is sent
        QTest::addColumn<QStringList>("errors");
        // Each group starts from one valid set of fields, and the variants are copies with a few
        // values replaced, so a row shows just what differs from the good case.
        const QVariantMap adjust{{"quantity", "13"}, {"adjustmentType", "SET"}, {"reason", "PHYSICAL_AUDIT"}};
        QTest::newRow("adjustment")
            << "adjust" << adjust
            << QByteArray(
                   R"({"inventory_item_id":7,"quantity":13.0,"adjustment_type":"SET","reason":"PHYSICAL_AUDIT","notes":""})")
            << QStringList();
        QVariantMap letters = adjust;
        letters.insert("quantity", "abc");
        QTest::newRow("adjustment with letters is refused")
            << "adjust" << letters << QByteArray() << QStringList{"quantity"};
        QVariantMap arabicDigits = adjust;
        // Arabic digits and the Arabic decimal mark are read as 12.5. Inserting a map overwrites
        // the keys that already exist, so both the quantity and the type change here.
        arabicDigits.insert({{"quantity", "١٢٫٥"}, {"adjustmentType", "SUB"}});
        QTest::newRow("adjustment in Arabic digits")
            << "adjust" << arabicDigits
            << QByteArray(
                   R"({"inventory_item_id":7,"quantity":12.5,"adjustment_type":"SUB","reason":"PHYSICAL_AUDIT","notes":""})")
            << QStringList();
        const QVariantMap requisition{{"itemId", "7"}, {"quantity", "5"}, {"purpose", "  صرف  "}};
        QTest::newRow("requisition")
            << "requisition" << requisition
            << QByteArray(
                   R"({"source_store_id":3,"target_store_id":null,"items":[{"inventory_item_id":7,"quantity":5.0}],"purpose":"صرف"})")
            << QStringList();
        // A quantity of blanks falls back to 1 and is not an error, and an empty purpose is
        // allowed too. Text that cannot be read, or a negative number, is refused instead of being
        // replaced, as the rows below show.
        QVariantMap emptied = requisition;
        emptied.insert({{"quantity", " "}, {"purpose", ""}});
        QTest::newRow("requisition quantity left empty sends 1")
            << "requisition" << emptied
            << QByteArray(
                   R"({"source_store_id":3,"target_store_id":null,"items":[{"inventory_item_id":7,"quantity":1.0}],"purpose":""})")
            << QStringList();
        for (const char *refused : {"-2", "x"}) {
            QVariantMap wrong = requisition;
            wrong.insert("quantity", refused);
            QTest::addRow("requisition of %s is refused", refused)
                << "requisition" << wrong << QByteArray() << QStringList{"quantity"};
        }
        const QVariantMap store{
            {"name", " مخزن 2 "}, {"code", "  wh-chair-02 "}, {"storeType", "central"}, {"room", " عيادة 2 "}};
        // The outer blanks go from name, code and room, but only the code is changed to capitals.
        QTest::newRow("store code upper-cased and trimmed")
            << "store" << store
            << QByteArray(
                   R"({"name":"مخزن 2","code":"WH-CHAIR-02","store_type":"central","room_or_chair_number":"عيادة 2"})")
            << QStringList();
        // A blank store name stops the sending without marking any field, unlike a blank name in
        // the intake form, which is reported.
        QVariantMap blank = store;
        blank.insert("name", "   ");
        QTest::newRow("a blank name sends nothing") << "store" << blank << QByteArray() << QStringList();
        const QVariantMap intake{{"name", " قفازات "}, {"batch", ""},        {"quantity", "50"},
                                 {"unitCost", ""},     {"minimumStock", ""}, {"unit", "Box"}};
        // Emptied fields take different values: the cost becomes 0 and the minimum 5, while the
        // batch number is sent as it is, empty.
        QTest::newRow("intake with optional fields emptied")
            << "intake" << intake
            << QByteArray(
                   R"({"store_id":3,"custom_item_name":"قفازات","batch_number":"","quantity_on_hand":50.0,"unit_cost_price_yer":0.0,"minimum_safety_stock":5.0,"unit_of_measure":"Box","category":"مستهلكات أسنان عامة"})")
            << QStringList();
        QVariantMap noQuantity = intake;
        noQuantity.insert("quantity", "");
        QTest::newRow("intake quantity left empty sends 1")
            << "intake" << noQuantity
            << QByteArray(
                   R"({"store_id":3,"custom_item_name":"قفازات","batch_number":"","quantity_on_hand":1.0,"unit_cost_price_yer":0.0,"minimum_safety_stock":5.0,"unit_of_measure":"Box","category":"مستهلكات أسنان عامة"})")
            << QStringList();
        QVariantMap negative = intake;
        negative.insert("quantity", "-3");
        QTest::newRow("negative intake is refused") << "intake" << negative << QByteArray() << QStringList{"quantity"};
        // All faulty fields are reported together, not just the first one. The names are listed in
        // sorted order because the test sorts what it finds.
        QVariantMap noName = intake;
        noName.insert({{"name", " "}, {"quantity", "x"}, {"unitCost", "1.2.3"}});
        QTest::newRow("intake without a name")
            << "intake" << noName << QByteArray() << QStringList{"name", "quantity", "unitCost"};
        const QVariantMap writeOff{{"quantity", "2"}, {"reason", "CONTAMINATION"}, {"notes", " كسر "}};
        QTest::newRow("write-off")
            << "writeOff" << writeOff
            << QByteArray(
                   R"({"inventory_item_id":7,"quantity":2.0,"adjustment_type":"SUB","reason":"CONTAMINATION","notes":"كسر"})")
            << QStringList();
        // Zero is refused here along with negative numbers and letters, since writing off nothing
        // would still leave a record of a stock movement.
        for (const char *refused : {"0", "-1", "abc"}) {
            QVariantMap wrong = writeOff;
            wrong.insert("quantity", refused);
            QTest::addRow("write-off of %s is refused", refused)
                << "writeOff" << wrong << QByteArray() << QStringList{"quantity"};
        }
    }

    void dialogBodies()
    {
        QFETCH(QString, form);
        QFETCH(QVariantMap, fields);
        QFETCH(QByteArray, body);
        QFETCH(QStringList, errors);
        backend->handleOthers(
            [](const RecordedRequest &) { return ScriptedReply::json(200, R"({"status":"success"})"); });
        // A controller of its own for each row, so errors and the busy mark start out clear.
        StockFormController sending;
        QSignalSpy saved(&sending, &StockFormController::saved);
        if (form == u"adjust")
            sending.commitAdjustment(fields, 7, 3, true);
        else if (form == u"requisition")
            sending.issueRequisition(fields, 3, true);
        else if (form == u"store")
            sending.createStore(fields, true);
        else if (form == u"intake")
            sending.submitStockIntake(fields, 3, true);
        else
            sending.submitStockWriteOff(fields, 7, QStringLiteral("كربولة"));
        // Checked right after the call, before any reply can arrive: a valid form is busy at once,
        // and a refused one never starts.
        QCOMPARE(sending.busy(), !body.isEmpty());
        // The keys are sorted so that the comparison does not depend on the order in which the
        // controller keeps its errors.
        QStringList refused = sending.errors().keys();
        refused.sort();
        QCOMPARE(refused, errors);
        if (body.isEmpty()) {
            // A request that was sent by mistake would need a moment to arrive, so the count of
            // zero is checked only after a short wait.
            QTest::qWait(50);
            QCOMPARE(backend->requests().size(), 0);
            return;
        }
        QVERIFY(saved.wait(3000));
        QVERIFY(!sending.busy());
        // The write is the first request of the row. A reload may follow it after the success, so
        // the later ones are left out of the comparison.
        QCOMPARE(backend->requests().constFirst().body, body);
        // The write-off passes its success text along with the saved signal. It contains the
        // quantity as 2.0 and the name of the material, which is not part of the request.
        if (form == u"writeOff")
            QCOMPARE(saved.constFirst().constFirst().toString(),
                     QStringLiteral("تم توثيق إتلاف/خصم 2.0 من صنف \"كربولة\" وضبط الرصيد."));
    }

    // The adjustment starts from a whole number: a balance of 12.6 is rounded to 13, not cut to
    // 12.
    void adjustmentStartsWithTheWholeBalance() { QCOMPARE(wholeQuantityText(12.6), QStringLiteral("13")); }

    void intakeAndWriteOffReplies_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<bool>("saved");
        // A "*" stands for a red message whose exact text is not checked.
        QTest::addColumn<QString>("red");  // empty: no red snack bar
        for (const char *form : {"intake", "writeOff"}) {
            const bool intake = QByteArray(form) == "intake";
            QTest::addRow("%s 200", form) << form << ScriptedReply::json(200, R"({"status":"success"})") << true << "";
            // An empty 201 and a 202 with another status both count as saved. These two forms
            // accept any of the three success codes unless the body reports an error.
            QTest::addRow("%s 201", form) << form << ScriptedReply::json(201, "") << true << "";
            QTest::addRow("%s 202", form) << form << ScriptedReply::json(202, R"({"status":"accepted"})") << true << "";
            // The same error is worded differently: the intake shows the service's message as it
            // is, the write-off puts the word for "error" in front.
            QTest::addRow("%s 200 error", form)
                << form << ScriptedReply::json(200, R"({"status":"error","message":"مرفوض"})") << false
                << (intake ? "مرفوض" : "خطأ: مرفوض");
            QTest::addRow("%s 500", form) << form << ScriptedReply::json(500, R"({"message":"خلل"})") << false << "*";
        }
    }

    void intakeAndWriteOffReplies()
    {
        QFETCH(QString, form);
        QFETCH(ScriptedReply, reply);
        QFETCH(bool, saved);
        QFETCH(QString, red);
        backend->handleOthers([reply](const RecordedRequest &) { return reply; });
        SnackBar &snack = AppScope::instance().get<SnackBar>();
        StockFormController sending;
        QSignalSpy done(&sending, &StockFormController::saved);
        // The fields left out of both maps must not stop the form: a name and a quantity are
        // enough for an intake, a quantity alone for a write-off.
        if (form == u"intake")
            sending.submitStockIntake({{"name", "قفازات"}, {"quantity", "5"}}, 3, true);
        else
            sending.submitStockWriteOff({{"quantity", "1"}}, 7, QStringLiteral("كربولة"));
        // Waits for the end of the busy state and not for saved, because a failed request does not
        // emit that signal.
        QVERIFY(runUntil([&] { return !sending.busy(); }));
        QCOMPARE(done.size(), saved ? 1 : 0);
        // A success shows no snack bar from the controller itself, so anything showing here has to
        // be an error.
        QCOMPARE(snack.showing(), !red.isEmpty());
        if (!red.isEmpty() && red != u"*")
            QCOMPARE(snack.text(), red);
        if (form == u"writeOff" && red == u"*")
            QVERIFY(snack.text().startsWith(QStringLiteral("خطأ: ")));
    }

    void seedPackReport_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<QString>("green");  // empty: nothing shown
        QTest::newRow("with a message") << ScriptedReply::json(200, R"({"status":"success","message":"تم"})") << "تم";
        // The report depends on the HTTP success, not on the status text: "done" still gives the
        // default message.
        QTest::newRow("without a message, another status")
            << ScriptedReply::json(200, R"({"status":"done"})") << "تم تفعيل المخازن والمستلزمات السنية بنجاح!";
        // A message that is a number is neither shown nor replaced by the default text; nothing
        // appears at all.
        QTest::newRow("a message that is not a text") << ScriptedReply::json(200, R"({"message":5})") << "";
        QTest::newRow("a failure is silent") << ScriptedReply::json(500, R"({"message":"x"})") << "";
    }

    void seedPackReport()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(QString, green);
        backend->on("POST", "/dental_financial/stores/ajax/seed-turnkey-supplies/", reply);
        // Waits for the whole call, so that the snack bar is looked at only after the reply has
        // been handled.
        settle(postSeedSuppliesPack());
        SnackBar &snack = AppScope::instance().get<SnackBar>();
        QCOMPARE(snack.showing(), !green.isEmpty());
        if (!green.isEmpty())
            QCOMPARE(snack.text(), green);
        QCOMPARE(backend->requests().constFirst().body, QByteArray());
    }

    void filterModel()
    {
        // Three items chosen so that each filter separates them: two share a category, Composite
        // alone is low and expired, and Sealer has no id.
        backend->on(
            "GET", stockOf3,
            ScriptedReply::json(
                200,
                R"({"status":"success","data":[)"
                R"({"id":1,"custom_item_name":"Lidocaine","category":"تخدير","batch_number":"LOT-LIDO","quantity_on_hand":180,"unit_cost_price_yer":500,"minimum_safety_stock":30},)"
                R"({"id":2,"custom_item_name":"Composite","category":"حشوات","batch_number":"LOT-Z350-A2","quantity_on_hand":4,"unit_cost_price_yer":14000,"minimum_safety_stock":5,"is_expired":true},)"
                R"({"custom_item_name":"Sealer","category":"تخدير","batch_number":"LOT-BIOC","quantity_on_hand":8,"unit_cost_price_yer":28000,"minimum_safety_stock":3}]})"));
        StockListModel model;
        model.setStoreId(3);
        // Setting the store id starts the load by itself; the count of three shows that the reply
        // has reached the model.
        QVERIFY(runUntil([&] { return model.totalCount() == 3; }));
        // The value is the sum of quantity times unit cost: 90000 + 56000 + 224000 = 370000. Items
        // that are expired or have no id are included.
        QCOMPARE(model.stockValue(), 180.0 * 500 + 4 * 14000 + 8 * 28000);
        // Composite has 4 against a minimum of 5. Lidocaine with 180 against 30 and Sealer with 8
        // against 3 are above theirs.
        QCOMPARE(model.lowStockCount(), 1);
        QCOMPARE(model.expiredCount(), 1);
        // "all" stands first, and the category that two items share is listed once.
        QCOMPARE(model.categories(), (QStringList{"all", "تخدير", "حشوات"}));
        // Sealer is missing from the requisition because it has no id, although it counts in the
        // totals above.
        QCOMPARE(model.requisitionItems().size(), 2);
        // The search ignores outer blanks and letter case and also looks at batch numbers, which
        // is how it finds LOT-Z350-A2.
        model.setSearchText(QStringLiteral(" lot-z350 "));
        QCOMPARE(model.rowCount(), 1);
        model.setSearchText(QStringLiteral("WH-01"));
        QCOMPARE(model.rowCount(), 0);
        // The search is cleared before the next filter, because the filters add up and the old
        // text would still hide all rows.
        model.setSearchText({});
        model.setCategory(QStringLiteral("تخدير"));
        QCOMPARE(model.rowCount(), 2);
        model.setStatus(WmsFilterStatus::lowStock);
        // Category and status must both match: the only low item belongs to the other category, so
        // nothing is left until the category goes back to "all".
        QCOMPARE(model.rowCount(), 0);
        model.setCategory(QStringLiteral("all"));
        QCOMPARE(model.rowCount(), 1);
        model.setStatus(WmsFilterStatus::expired);
        QCOMPARE(model.data(model.index(0), StockListModel::NameRole).toString(), QStringLiteral("Composite"));
    }

    void panelWritesWithoutTargetAreRefused()
    {
        // With an empty store list there is no store to take the goods in.
        backend->on("GET", storesPath, ScriptedReply::json(200, R"({"status":"success","data":[]})"));
        settle(showStockIntakeDialog());
        SnackBar &snack = AppScope::instance().get<SnackBar>();
        QCOMPARE(snack.text(), QStringLiteral("هذا الإجراء غير متاح هنا"));
        // The refusal comes before any dialog is opened, so the user does not fill in a form that
        // cannot be sent.
        QCOMPARE(AppScope::instance().get<Overlays>().openCount(), 0);
    }
};

// Controllers, providers and models run here without a window, so the core application is
// sufficient.
QTEST_GUILESS_MAIN(StoresTest)
#include "tst_stores.moc"
