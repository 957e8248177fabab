import QtQuick
import QtQuick.Controls
import QtTest
import app
import "../../../support/settle.js" as Settle
import "../../../support/covering.js" as Covering

// What the store keeper sees on the stores screen against the fake backend:
// the summary figures of a store, the tiles' layout either side of 800 px
// and on a low window, two whole cards at rest on a low window,
// the dialogs a stock card's menu opens, where an intake goes, the seed pack,
// a reload that keeps what is shown, the card's labels in either language,
// Tab through rows below the fold, a large store whose list makes only the
// cards in view, and the intake button over no card.
Item {
    id: root
    width: 1100
    height: 900

    readonly property string storesPath: "/api/dental/wms/stores/"
    readonly property string stores: '{"status":"success","data":[' +
        '{"id":1,"name":"المخزن الرئيسي","code":"WH-MAIN","store_type":"central"},' +
        '{"id":2,"name":"مخزن كرسي 1","code":"WH-CHAIR-01"}]}'
    readonly property string stock: '{"status":"success","data":[' +
        '{"id":11,"custom_item_name":"Lidocaine","category":"تخدير","batch_number":"LOT-LIDO","quantity_on_hand":180,"unit_of_measure":"Carpule","unit_cost_price_yer":500,"minimum_safety_stock":30},' +
        '{"id":12,"custom_item_name":"Composite","category":"حشوات","batch_number":"LOT-Z350-A2","quantity_on_hand":4,"unit_of_measure":"Syringe","unit_cost_price_yer":14000,"minimum_safety_stock":5},' +
        '{"id":13,"custom_item_name":"Sealer","category":"علاج عصب","batch_number":"LOT-BIOC","quantity_on_hand":8,"unit_of_measure":"Syringe","unit_cost_price_yer":28000,"minimum_safety_stock":3},' +
        '{"custom_item_name":"Silk","category":"جراحة","batch_number":"LOT-SILK","quantity_on_hand":25,"unit_of_measure":"Box","unit_cost_price_yer":4000,"minimum_safety_stock":5}]}'

    Component { id: screenComponent; WmsScreen { anchors.fill: parent } }
    // The page a window of 1024 by 640 leaves below the shell's top bar.
    Component { id: smallScreenComponent; WmsScreen { width: 1024; height: 584 } }
    // The page a window of 1024 by 640 leaves beside the navigation rail.
    Component { id: railScreenComponent; WmsScreen { width: 686; height: 576 } }
    // The page a window of 1366 by 768 leaves.
    Component { id: tallScreenComponent; WmsScreen { width: 1366; height: 712 } }
    Component {
        id: cardComponent
        StockCard {
            width: 700
            itemId: 12; hasId: true; name: "Composite"; category: "حشوات"; batchNumber: "LOT-Z350-A2"
            quantity: 4; unitOfMeasure: "Syringe"; unitCost: 14000; minimumStock: 5; expiryDate: "2027-01-31"
            isExpired: false; isLowStock: true
        }
    }
    SignalSpy { id: opened; target: Overlays; signalName: "openRequested" }

    TestCase {
        name: "WmsScreen"
        when: windowShown

        function initTestCase() {
            backend.reply("GET", storesPath, 200, stores)
            backend.reply("GET", storesPath + "1/inventory/", 200, stock)
            backend.reply("GET", storesPath + "2/inventory/", 200, '{"status":"success","data":[]}')
        }

        function init() {
            root.width = 1100
            opened.clear()
        }
        function cleanup() {
            if (!AppLocale.isArabic)
                AppLocale.toggleLocale()
        }

        function shownScreen() {
            const screen = createTemporaryObject(screenComponent, root)
            tryVerify(() => findChild(screen, "stockList").count === 4, 5000)
            return screen
        }

        function cardOf(screen, name) {
            const list = findChild(screen, "stockList")
            let found = null
            tryVerify(() => {
                for (let i = 0; i < list.count; ++i) {
                    const card = list.cardAt(i)
                    const title = card ? findChild(card, "itemName") : null
                    if (title && title.text === name)
                        found = card
                }
                return found !== null
            })
            return found
        }

        function stockOf(count) {
            const items = []
            for (let id = 1; id <= count; ++id)
                items.push({ id: 100 + id, custom_item_name: "Item " + id, batch_number: "LOT-" + id,
                             quantity_on_hand: 10, unit_of_measure: "Box", minimum_safety_stock: 2 })
            return JSON.stringify({ status: "success", data: items })
        }

        // A reload keeps the picker, the figures and the rows where they were
        // scrolled, with the thin bar while it runs.
        function test_aReloadKeepsThePickerAndTheScroll() {
            backend.reply("GET", storesPath + "1/inventory/", 200, stockOf(25))
            const screen = createTemporaryObject(screenComponent, root)
            const list = findChild(screen, "stockList")
            screen.refresh()
            tryVerify(() => list.count === 25, 5000)
            waitForRendering(screen)
            list.contentY = 900
            const scrolled = list.contentY
            backend.reply("GET", storesPath, 200, stores, 300)
            backend.reply("GET", storesPath + "1/inventory/", 200, stockOf(25), 300)
            screen.refresh()
            tryVerify(() => findChild(screen, "storesReloading").visible)
            verify(findChild(screen, "storesView").visible)
            verify(findChild(screen, "storePicker").visible)
            compare(list.contentY, scrolled)
            tryVerify(() => !findChild(screen, "storesReloading").visible, 3000)
            waitForRendering(screen)
            compare(list.count, 25)
            compare(list.contentY, scrolled)
            backend.reply("GET", storesPath, 200, stores)
            backend.reply("GET", storesPath + "1/inventory/", 200, stock)
            screen.refresh()
            tryVerify(() => list.count === 4, 5000)
        }

        // A card's labels are in the screen's language, but for the minimum
        // and the menu's entries, which read the same in both.
        function test_cardLabelsFollowTheLanguage_data() {
            return [
                { tag: "Arabic", arabic: true, status: "مخزون منخفض", expiry: "انتهاء الصلاحية:", lot: "تشغيلة:",
                  actions: "إجراءات الصنف: Composite" },
                { tag: "English", arabic: false, status: "Low Stock", expiry: "Expiry:", lot: "Lot:",
                  actions: "Item actions: Composite" }
            ]
        }
        function test_cardLabelsFollowTheLanguage(data) {
            if (AppLocale.isArabic !== data.arabic)
                AppLocale.toggleLocale()
            const card = createTemporaryObject(cardComponent, root)
            compare(findChild(card, "statusTag").text, data.status)
            compare(findChild(card, "minimum").text, "الحد: 5")
            compare(findChild(card, "expiryLabel").text, data.expiry)
            verify(findChild(card, "lotLine").text.startsWith(data.lot + " "))
            compare(findChild(card, "adjustEntry").text, "⚙️ تسوية جردية (Adjust)")
            compare(findChild(card, "scrapEntry").text, "🗑️ إتلاف / كسر بالكرسي (Scrap)")
            compare(findChild(card, "cardMenuButton").Accessible.name, data.actions)
            verify(card.Accessible.name.indexOf("الحد: 5") > 0)
            // The menu shows its entries whole.
            const menu = findChild(card, "cardMenu")
            for (const entry of [findChild(card, "adjustEntry"), findChild(card, "scrapEntry")])
                verify(entry.implicitWidth <= menu.width, entry.text)
        }

        // Tab walks every card and its menu button in drawn order, down to a
        // row far below the fold, and each one it lands on is scrolled into
        // view; Shift+Tab walks back the same way. The list makes its cards as
        // they scroll in, so each stop is told by its card's name.
        // The list stops above the intake button.
        function test_tabReachesARowBelowTheFold_data() {
            return [{ tag: "1024x640", page: smallScreenComponent }, { tag: "1366x768", page: tallScreenComponent }]
        }
        function test_tabReachesARowBelowTheFold(data) {
            backend.reply("GET", storesPath + "1/inventory/", 200, stockOf(25))
            const screen = createTemporaryObject(data.page, root)
            const list = findChild(screen, "stockList")
            screen.refresh()
            tryVerify(() => list.count === 25, 5000)
            waitForRendering(screen)
            const intake = findChild(screen, "intakeButton")
            const shown = item => {
                const top = item.mapToItem(list, 0, 0).y
                const clear = Math.min(list.height, intake.mapToItem(list, 0, 0).y)
                return top >= 0 && top + item.height <= clear
            }
            // "card Item 3", "menu Item 3", or the stop's object name.
            const stopName = item => {
                for (let up = item; up; up = up.parent)
                    if (up.stops !== undefined && up.name !== undefined)
                        return (up === item ? "card " : "menu ") + up.name
                return item.objectName
            }
            const expected = []
            for (let i = 1; i <= 25; ++i)
                expected.push("card Item " + i, "menu Item " + i)
            findChild(screen, "requisitionButton").forceActiveFocus(Qt.TabFocusReason)
            const order = []
            while (order.length < 60 && order[order.length - 1] !== "menu Item 25") {
                keyClick(Qt.Key_Tab)
                const focused = screen.Window.activeFocusItem
                verify(shown(focused), "focus at " + stopName(focused) + " is not in view")
                order.push(stopName(focused))
            }
            compare(order, expected)
            verify(list.contentY > list.originY)
            for (let i = 48; i >= 0; --i) {
                keyClick(Qt.Key_Tab, Qt.ShiftModifier)
                const focused = screen.Window.activeFocusItem
                compare(stopName(focused), order[i])
                verify(shown(focused), "focus at " + order[i] + " is not in view")
            }
            verify(findChild(list.cardAt(0), "focusRing").visible)
            keyClick(Qt.Key_Tab, Qt.ShiftModifier)
            compare(screen.Window.activeFocusItem, findChild(screen, "requisitionButton"))
            backend.reply("GET", storesPath + "1/inventory/", 200, stock)
            screen.refresh()
            tryVerify(() => list.count === 4, 5000)
        }

        // A store of hundreds of items makes only the cards in view (and a
        // few around them), scrolled far or not; Tab into the list from the
        // back reaches its last card all the same.
        function test_aLargeStoreMakesOnlyTheCardsInView() {
            backend.reply("GET", storesPath + "1/inventory/", 200, stockOf(300))
            const screen = createTemporaryObject(smallScreenComponent, root)
            const list = findChild(screen, "stockList")
            screen.refresh()
            tryVerify(() => list.count === 300, 5000)
            waitForRendering(screen)
            const made = () => {
                let cards = 0
                for (let i = 0; i < list.contentItem.children.length; ++i)
                    cards += list.contentItem.children[i].card !== undefined ? 1 : 0
                return cards
            }
            verify(made() > 0)
            verify(made() < 30, made() + " cards made of 300")
            findChild(screen, "stockListEnd").forceActiveFocus(Qt.BacktabFocusReason)
            const last = list.cardAt(299)
            verify(last)
            compare(screen.Window.activeFocusItem, findChild(last, "cardMenuButton"))
            waitForRendering(screen)
            verify(made() < 30, made() + " cards made of 300")
            backend.reply("GET", storesPath + "1/inventory/", 200, stock)
            screen.refresh()
            tryVerify(() => list.count === 4, 5000)
        }

        // The intake button lies over no card's control, figure or status
        // and no button of the list's head, at rest or scrolled to the end,
        // in either language and window size.
        function test_theButtonCoversNoCard_data() {
            return [{ tag: "1024x640 Arabic", page: smallScreenComponent, arabic: true },
                    { tag: "1024x640 English", page: smallScreenComponent, arabic: false },
                    { tag: "1366x768 Arabic", page: tallScreenComponent, arabic: true },
                    { tag: "1366x768 English", page: tallScreenComponent, arabic: false }]
        }
        function test_theButtonCoversNoCard(data) {
            if (AppLocale.isArabic !== data.arabic)
                AppLocale.toggleLocale()
            backend.reply("GET", storesPath + "1/inventory/", 200, stockOf(25))
            const screen = createTemporaryObject(data.page, root)
            const list = findChild(screen, "stockList")
            screen.refresh()
            tryVerify(() => list.count === 25, 5000)
            waitForRendering(screen)
            const intake = findChild(screen, "intakeButton")
            compare(Covering.coveredBy(intake, screen), [], "at rest")
            list.positionViewAtEnd()
            waitForRendering(screen)
            compare(Covering.coveredBy(intake, screen), [], "scrolled to the end")
            backend.reply("GET", storesPath + "1/inventory/", 200, stock)
            screen.refresh()
            tryVerify(() => list.count === 4, 5000)
        }

        // The seed button imports the pack once for the shown store and is
        // pressable again when the reply is in.
        function test_seedPackPostsOnceAndFreesTheButton() {
            const seedPath = "/dental_financial/stores/ajax/seed-turnkey-supplies/"
            backend.reply("POST", seedPath, 200, '{"status":"success","message":"ok"}')
            const screen = shownScreen()
            const seed = findChild(screen, "seedButton")
            mouseClick(seed)
            tryVerify(() => backend.count("POST", seedPath) === 1, 5000)
            tryVerify(() => seed.enabled, 5000)
            compare(backend.count("POST", seedPath), 1)
        }

        function test_summaryOfTheFirstStore() {
            const screen = shownScreen()
            compare(findChild(findChild(screen, "tileTotal"), "figure").text, "4")
            compare(findChild(findChild(screen, "tileValue"), "figure").text, "470,000 YER")
            compare(findChild(findChild(screen, "tileLow"), "figure").text, "1")
            compare(findChild(findChild(screen, "tileExpired"), "figure").text, "0")
            // Every card but the one without an id offers its menu.
            verify(findChild(cardOf(screen, "Composite"), "cardMenuButton").visible)
        }

        function test_tilesAt_data() {
            // The tiles have the list's width less 16 px on each side; a low
            // page draws them in one row whatever its width.
            return [{ tag: "799", width: 831, columns: 2 }, { tag: "800", width: 832, columns: 4 },
                    { tag: "1024x640", page: smallScreenComponent, columns: 4 },
                    { tag: "1024x640 beside the rail", page: railScreenComponent, columns: 4 },
                    { tag: "1366x768", page: tallScreenComponent, columns: 4 }]
        }

        function test_tilesAt(data) {
            let screen
            if (data.page) {
                screen = createTemporaryObject(data.page, root)
                screen.refresh()
                tryVerify(() => findChild(screen, "stockList").count === 4, 5000)
            } else {
                screen = shownScreen()
                root.width = data.width
            }
            const tiles = findChild(screen, "summaryTiles")
            tryCompare(tiles, "columns", data.columns)
            // Every figure is drawn whole: none wider than its tile.
            for (const name of ["tileTotal", "tileValue", "tileLow", "tileExpired"]) {
                const figure = findChild(findChild(screen, name), "figure")
                verify(figure.contentWidth <= figure.width + 0.5, name + " " + figure.text)
            }
        }

        // At rest a low window shows at least two whole cards below the
        // figures and the filters, in either language.
        function test_aLowWindowShowsTwoWholeCards_data() {
            return [{ tag: "1024x640 Arabic", page: smallScreenComponent, arabic: true },
                    { tag: "1024x640 English", page: smallScreenComponent, arabic: false },
                    { tag: "1024x640 beside the rail, Arabic", page: railScreenComponent, arabic: true },
                    { tag: "1024x640 beside the rail, English", page: railScreenComponent, arabic: false }]
        }
        function test_aLowWindowShowsTwoWholeCards(data) {
            if (AppLocale.isArabic !== data.arabic)
                AppLocale.toggleLocale()
            const screen = createTemporaryObject(data.page, root)
            const list = findChild(screen, "stockList")
            screen.refresh()
            tryVerify(() => list.count === 4, 5000)
            waitForRendering(screen)
            let whole = 0
            for (let i = 0; i < list.count; ++i) {
                const card = list.cardAt(i)
                if (!card)
                    continue
                const top = card.mapToItem(list, 0, 0).y
                whole += top >= 0 && top + card.height <= list.height ? 1 : 0
            }
            verify(whole >= 2, whole + " whole cards in " + list.height + " px, the first "
                   + (list.cardAt(0) ? list.cardAt(0).height + " px high at " + list.cardAt(0).mapToItem(list, 0, 0).y : "not made")
                   + ", the head " + list.headerItem.height)
        }

        function test_cardMenuOpensTheDialogsForThatItem() {
            const screen = shownScreen()
            const card = cardOf(screen, "Composite")
            mouseClick(findChild(card, "cardMenuButton"))
            const adjust = findChild(card, "adjustEntry")
            tryVerify(() => adjust.visible)
            adjust.triggered()
            compare(opened.count, 1)
            verify(String(opened.signalArguments[0][1]).endsWith("StockAdjustmentDialog.qml"))
            const adjustment = opened.signalArguments[0][2]
            compare(adjustment.itemId, 12)
            compare(adjustment.storeId, 1)
            compare(adjustment.quantity, 4)
            findChild(card, "scrapEntry").triggered()
            tryCompare(opened, "count", 2)
            verify(String(opened.signalArguments[1][1]).endsWith("StockWriteOffDialog.qml"))
            const writeOff = opened.signalArguments[1][2]
            compare(writeOff.itemId, 12)
            compare(writeOff.materialName, "Composite")
            compare(writeOff.lot, "LOT-Z350-A2")
        }

        function test_searchAndNoMatches() {
            const screen = shownScreen()
            findChild(screen, "searchField").text = "lot-z350"
            tryCompare(findChild(screen, "stockList"), "count", 1)
            findChild(screen, "searchField").text = "WH-MAIN"
            tryCompare(findChild(screen, "stockList"), "count", 0)
            verify(findChild(screen, "noMatches").visible)
        }

        function test_zIntakeGoesToTheShownStore() {
            const screen = shownScreen()
            mouseClick(findChild(screen, "intakeButton"))
            tryCompare(opened, "count", 1)
            verify(String(opened.signalArguments[0][1]).endsWith("StockIntakeDialog.qml"))
            compare(opened.signalArguments[0][2].storeId, 1)
            SelectedStoreId.pick(2)
            tryCompare(findChild(screen, "stockList"), "count", 0)
            mouseClick(Settle.settled(this, findChild(screen, "intakeButton")))
            tryCompare(opened, "count", 2)
            compare(opened.signalArguments[1][2].storeId, 2)
        }
    }
}
