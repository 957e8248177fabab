// Not a test: a picture of the stores screen or one of its dialogs in a
// window of the given size, in a language, against the fake backend serving
// the demo stand-in's stores.
//
//   store_shots <width> <height> <ar|en> <screen|adjust|requisition|store|intake|writeoff|error> <out.png>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickStyle>

#include "operations/stores/stock_list_model.h"
#include "root_app_shot.h"
#include "ui/overlays.h"

namespace {
// Puts a bare list from the fixture into the status and data envelope. The stock list reader
// requires both the object and the status "success"; a plain array would count as a failed load.
QByteArray listReply(const QJsonValue &list)
{
    return QJsonDocument(QJsonObject{{"status", "success"}, {"data", list}}).toJson(QJsonDocument::Compact);
}
}

// Returns 2 for a wrong number of arguments, 1 when the fixture, the sign-in, the window or the
// saving fails, and 0 once the picture is written.
int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    if (argc != 6)
        return 2;
    // The style has to be chosen before any QML that uses Qt Quick Controls is loaded, so it comes
    // ahead of opening the shot.
    QQuickStyle::setStyle(QStringLiteral("Material"));
    const QString which = QString::fromLatin1(argv[4]);
    QFile fixture(QStringLiteral(ORVANE_DEMO_FIXTURES "/stores.json"));
    if (!fixture.open(QIODevice::ReadOnly))
        return 1;
    const QJsonObject stores = QJsonDocument::fromJson(fixture.readAll()).object();
    FakeBackend backend;
    if (!RootAppShot::signIn(backend, "HOSPITAL_ADMIN"))
        return 1;
    // "error" changes only this reply: the store list fails with 503 and the screen is pictured in
    // its failed state.
    backend.on("GET", "/api/dental/wms/stores/",
               which == u"error" ? ScriptedReply::json(503, "{}")
                                 : ScriptedReply::json(200, listReply(stores.value("stores"))));
    // The inventory object is keyed by store id, and each key becomes part of a path: "1" is
    // served at /api/dental/wms/stores/1/inventory/.
    const QJsonObject inventory = stores.value("inventory").toObject();
    for (auto it = inventory.begin(); it != inventory.end(); ++it)
        backend.on("GET", "/api/dental/wms/stores/" + it.key() + "/inventory/",
                   ScriptedReply::json(200, listReply(it.value())));
    RootAppShot shot;
    if (!shot.open(QString::fromLatin1(argv[1]).toInt(), QString::fromLatin1(argv[2]).toInt()) || !shot.router())
        return 1;
    // Any word other than "ar" gives English. The language is set before the route is opened and
    // is used again for the requisition labels.
    const bool arabic = QString::fromLatin1(argv[3]) == u"ar";
    shot.setArabic(arabic);
    shot.router()->go(QStringLiteral("/wms"));
    QTest::qWait(1000);
    const QString dialogs = QStringLiteral("qrc:/app/operations/");
    Overlays &overlays = AppScope::instance().get<Overlays>();
    // Index 1 is the second item of store 1, in spite of the variable's name. The adjustment and
    // write-off dialogs take their item from it.
    const QJsonObject first = inventory.value("1").toArray().at(1).toObject();
    // Items pass through text because the fixture is held in Qt's JSON types while
    // StockItem::fromJson reads the other JSON type.
    QList<StockItem> items;
    for (const QJsonValue &item : inventory.value("1").toArray())
        items.append(StockItem::fromJson(readJson(QJsonDocument(item.toObject()).toJson(QJsonDocument::Compact))));
    QVariantMap properties;
    QString file;
    // The quantity is a fixed 12.6 and not the fixture's own figure, so the dialog is opened with
    // a balance that is not whole.
    if (which == u"adjust") {
        file = QStringLiteral("StockAdjustmentDialog.qml");
        properties = {{"itemId", first["id"].toInt()},
                      {"itemName", first["custom_item_name"].toString()},
                      {"quantity", 12.6},
                      {"unitOfMeasure", first["unit_of_measure"].toString()},
                      {"storeId", 1}};
    } else if (which == u"requisition") {
        file = QStringLiteral("MaterialRequisitionDialog.qml");
        properties = {{"items", QVariant::fromValue(requisitionOptions(items, arabic))}, {"storeId", 1}};
    } else if (which == u"store") {
        file = QStringLiteral("CreateStoreDialog.qml");
    } else if (which == u"intake") {
        file = QStringLiteral("StockIntakeDialog.qml");
        properties = {{"storeId", 1}};
    } else if (which == u"writeoff") {
        file = QStringLiteral("StockWriteOffDialog.qml");
        properties = {{"itemId", first["id"].toInt()},
                      {"materialName", first["custom_item_name"].toString()},
                      {"lot", first["batch_number"].toString()}};
    }
    // "screen", "error" and any unknown word leave the file name empty, and the picture then shows
    // the page with no dialog over it.
    if (!file.isEmpty()) [[maybe_unused]]
        auto shown = overlays.open(dialogs + file, properties, Overlays::Kind::Dialog, true);
    // Gives the dialog time to load and finish its opening animation before the picture is taken.
    QTest::qWait(1000);
    return shot.save(QString::fromLocal8Bit(argv[5])) ? 0 : 1;
}
