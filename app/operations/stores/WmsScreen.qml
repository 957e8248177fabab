import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// Route /wms: the chair-side stores. The user picks a store and sees its
// stock with four summary figures, searches and filters it, and from here
// adjusts or scraps a stock item, issues a requisition, receives a new batch,
// creates a store and loads the supplies pack. Every write addresses the
// store that is shown; a failed load shows the error with a retry.
Rectangle {
    id: screen
    color: AppTheme.pageBackground
    readonly property bool isArabic: AppLocale.isArabic
    // The picked store, else the first loaded one; null while there is none.
    readonly property var shownStoreId: SelectedStoreId.storeId !== null && SelectedStoreId.storeId !== undefined
                                        ? SelectedStoreId.storeId
                                        : (Stores.entries.length > 0 ? Stores.entries[0].value : null)
    readonly property bool hasStore: shownStoreId !== null
    property bool seeding: false
    // A low window (1024 by 640) draws the four figures as one row of
    // compact tiles, so that the list below them keeps room for its cards.
    readonly property bool low: height < 660
    property string searchText

    function refresh() {
        Stores.start()
        stock.reload()
    }
    function seedSupplies() {
        seeding = true
        WmsActions.seedTurnkeySupplies(shownStoreId).then(ok => {
            seeding = false
            if (ok)
                SnackBar.showSuccess(isArabic ? "تم تفعيل باقة المستلزمات وتوريدها للعيادة بنجاح!"
                                              : "Turnkey dental supplies seeded!")
        })
    }
    function showCreateStoreDialog() {
        Overlays.openDialog(Qt.resolvedUrl("CreateStoreDialog.qml"))
    }
    function showIntake() {
        const storeId = shownStoreId
        OperationsLaunchers.showStockIntakeDialog(storeId, () => stock.reload())
    }
    function showRequisition() {
        if (stock.requisitionItems.length === 0)
            return
        Overlays.openDialog(Qt.resolvedUrl("MaterialRequisitionDialog.qml"),
                            { items: stock.requisitionItems, storeId: shownStoreId })
    }
    function showAdjustment(card) {
        Overlays.openDialog(Qt.resolvedUrl("StockAdjustmentDialog.qml"), {
            itemId: card.itemId, itemName: card.name, quantity: card.quantity,
            unitOfMeasure: card.unitOfMeasure, storeId: shownStoreId
        })
    }
    function showScrap(card) {
        OperationsLaunchers.showScrapWriteOffDialog(card.itemId, 1, card.name, card.batchNumber)
    }

    Component.onCompleted: Stores.watch()

    StockListModel {
        id: stock
        storeId: screen.shownStoreId
        searchText: screen.searchText
    }

    AppBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        showBack: Navigation.canPop
        onBack: Navigation.pop()
        background: Rectangle { color: Brand.darkColor }
        titleItem: BrandedTitle {
            title: screen.isArabic ? "إدارة المستودعات ومخازن الكراسي (WMS)" : "Chair-side WMS & Materials Management"
        }
        AppBarButton {
            objectName: "seedButton"
            iconSize: 24
            iconName: "cloud_download"
            iconColor: AppTheme.accentAmber
            enabled: screen.hasStore && !screen.seeding
            tip: screen.isArabic ? "تفعيل باقة المستلزمات الجاهزة" : "Seed Turnkey Supplies Pack"
            onClicked: screen.seedSupplies()
        }
        AppBarButton {
            objectName: "newStoreButton"
            iconSize: 24
            iconName: "add_business"
            tip: screen.isArabic ? "إنشاء موقع تخزين جديد" : "New Store Location"
            onClicked: screen.showCreateStoreDialog()
        }
        AppBarButton {
            objectName: "refreshButton"
            iconSize: 24
            iconName: "refresh"
            tip: screen.isArabic ? "تحديث البيانات" : "Refresh"
            onClicked: screen.refresh()
        }
    }

    LoadingIndicator {
        objectName: "storesLoading"
        anchors.centerIn: parent
        visible: Stores.isLoading && !Stores.hasValue
    }
    ColumnLayout {
        objectName: "storesError"
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 520)
        visible: Stores.failed
        spacing: 10
        AppText {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: "Error loading stores: " + Stores.errorText
            color: AppTheme.error
        }
        OutlineButton {
            objectName: "retryStores"
            Layout.alignment: Qt.AlignHCenter
            text: screen.isArabic ? "إعادة المحاولة" : "Retry"
            onClicked: Stores.start()
        }
    }
    AppText {
        objectName: "noStores"
        anchors.centerIn: parent
        visible: Stores.hasValue && Stores.count === 0
        text: screen.isArabic ? "لا توجد مواقع تخزين مسجلة" : "No storage locations found"
    }

    ColumnLayout {
        objectName: "storesView"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: Stores.hasValue && Stores.count > 0
        spacing: 0

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: pickerRow.implicitHeight + 2 * pickerRow.anchors.margins
            color: AppTheme.surface
            RowLayout {
                id: pickerRow
                anchors.fill: parent
                anchors.margins: screen.low ? 4 : 8
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                spacing: 10
                MaterialIcon { name: "warehouse"; color: AppTheme.primary }
                AppText {
                    text: screen.isArabic ? "موقع التخزين النشط:" : "Active Location:"
                    font.weight: Font.Bold
                }
                AppComboBox {
                    objectName: "storePicker"
                    Layout.fillWidth: true
                    model: Stores.entries
                    value: screen.shownStoreId
                    accessibleName: screen.isArabic ? "موقع التخزين النشط" : "Active Location"
                    onChosen: value => SelectedStoreId.pick(value)
                }
            }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: AppTheme.border
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            LoadingIndicator {
                objectName: "stockLoading"
                anchors.centerIn: parent
                visible: stock.showsLoading
            }
            ColumnLayout {
                objectName: "stockError"
                anchors.centerIn: parent
                width: Math.min(parent.width - 32, 520)
                visible: stock.failed
                spacing: 10
                CenteredErrorText {
                    Layout.fillWidth: true
                    error: stock.errorText
                    color: AppTheme.error
                }
                OutlineButton {
                    objectName: "retryStock"
                    Layout.alignment: Qt.AlignHCenter
                    text: screen.isArabic ? "إعادة المحاولة" : "Retry"
                    onClicked: stock.reload()
                }
            }

            // The figures and the filters head the list of the store's
            // cards. The list makes its cards as they scroll into view, so it
            // lays the keyboard's chain itself: the window's chain enters the
            // list at the two stops without a look either side of it, the
            // header's own stops follow one another, and Tab and Backtab go
            // through the cards (each card, then its menu button) in drawn
            // order, scrolling the one that takes the focus into view.
            Item {
                id: listStart
                objectName: "stockListStart"
                activeFocusOnTab: true
                onActiveFocusChanged: if (activeFocus && list.headerItem)
                                          list.headerItem.firstStop.forceActiveFocus(Qt.TabFocusReason)
            }
            ListView {
                id: list
                objectName: "stockList"
                // The card of row `index`, while the list has made it.
                function cardAt(index) {
                    const slot = itemAtIndex(index)
                    return slot ? slot.card : null
                }
                // Past the header's last stop: the first card, else out of the list.
                function leaveHeader() {
                    if (count > 0)
                        walk.focusRow(0, false)
                    else
                        walk.leave(true)
                }
                anchors.fill: parent
                // The list stops above the intake button, which covers no card.
                anchors.bottomMargin: intake.clearance
                visible: !stock.showsLoading && !stock.failed
                clip: true
                spacing: 10
                model: stock
                keyNavigationEnabled: false
                currentIndex: -1
                highlightFollowsCurrentItem: false
                boundsBehavior: Flickable.DragOverBounds
                Accessible.role: Accessible.List
                Accessible.name: screen.isArabic ? "الأصناف المتوفرة" : "Stock Balances"
                ScrollBar.vertical: ScrollBar {}
                KeepFocusInView { flickable: list }
                // Pulling the list down past its top reloads the store's stock in place.
                onDragEnded: if (contentY < originY - 64) stock.reload()
                header: ColumnLayout {
                    readonly property Item firstStop: searchField
                    readonly property Item lastStop: requisitionButton
                    width: list.width
                    spacing: screen.low ? 5 : 12
                    Item { implicitHeight: screen.low ? 0 : 4 }
                    GridLayout {
                        id: tiles
                        objectName: "summaryTiles"
                        readonly property bool wide: width >= 800
                        Layout.fillWidth: true
                        Layout.leftMargin: 16
                        Layout.rightMargin: 16
                        columns: wide || screen.low ? 4 : 2
                        rowSpacing: 8
                        columnSpacing: 8
                        SummaryTile {
                            objectName: "tileTotal"
                            title: screen.isArabic ? "إجمالي الأصناف" : "Total SKUs"
                            figure: String(stock.totalCount)
                            iconName: "inventory_2"
                            tone: AppTheme.primary
                        }
                        SummaryTile {
                            objectName: "tileValue"
                            title: screen.isArabic ? "التقييم المالي المخزني" : "Total Valuation"
                            figure: Money.grouped(stock.stockValue)
                            iconName: "account_balance_wallet"
                            tone: AppTheme.successStrong
                        }
                        SummaryTile {
                            objectName: "tileLow"
                            title: screen.isArabic ? "أصناف قاربت النفاد" : "Low Stock Alert"
                            figure: String(stock.lowStockCount)
                            iconName: "warning"
                            tone: AppTheme.accentDeepAmber
                        }
                        SummaryTile {
                            objectName: "tileExpired"
                            title: screen.isArabic ? "دفعات منتهية" : "Expired Lots"
                            figure: String(stock.expiredCount)
                            iconName: "event_busy"
                            tone: AppTheme.statusExpired
                        }
                    }
                    Rectangle {
                        Layout.fillWidth: true
                        Layout.leftMargin: 16
                        Layout.rightMargin: 16
                        implicitHeight: filters.implicitHeight + 20
                        radius: 14
                        color: AppTheme.surface
                        border.color: AppTheme.border
                        // On a low window the chips stand beside the search field.
                        GridLayout {
                            id: filters
                            anchors.fill: parent
                            anchors.margins: screen.low ? 6 : 10
                            columns: screen.low ? 2 : 1
                            rowSpacing: 8
                            columnSpacing: 8
                            SearchField {
                                id: searchField
                                objectName: "searchField"
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                hint: screen.isArabic ? "ابحث باسم المادة، الكود أو رقم التشغيلة (Lot)..."
                                                      : "Search by item name or lot..."
                                Accessible.name: hint
                                onTextChanged: screen.searchText = text
                                Keys.onPressed: event => {
                                    if (TabKeys.step(event) < 0) {
                                        walk.leave(false)
                                        event.accepted = true
                                    }
                                }
                            }
                            ChipStrip {
                                id: chipStrip
                                objectName: "chipStrip"
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                Layout.alignment: Qt.AlignVCenter
                                spacing: 6
                                Repeater {
                                    model: [
                                        { value: WmsFilterStatus.All, label: screen.isArabic ? "الكل" : "All" },
                                        { value: WmsFilterStatus.LowStock, label: screen.isArabic ? "مخزون منخفض" : "Low Stock" },
                                        { value: WmsFilterStatus.Expired, label: screen.isArabic ? "منتهي الصلاحية" : "Expired" }
                                    ]
                                    AppChip {
                                        required property var modelData
                                        objectName: "statusChip_" + modelData.value
                                        text: modelData.label
                                        checked: stock.status === modelData.value
                                        onClicked: { stock.status = modelData.value; checked = Qt.binding(() => stock.status === modelData.value) }
                                        FocusRing {}
                                    }
                                }
                                Rectangle { width: 1; height: 28; color: AppTheme.border; anchors.verticalCenter: parent.verticalCenter }
                                Repeater {
                                    model: stock.categories
                                    AppChip {
                                        required property string modelData
                                        objectName: "categoryChip_" + modelData
                                        text: modelData === "all" ? (screen.isArabic ? "كافة التصنيفات" : "All Categories") : modelData
                                        checked: stock.category === modelData
                                        onClicked: { stock.category = modelData; checked = Qt.binding(() => stock.category === modelData) }
                                        FocusRing {}
                                    }
                                }
                            }
                        }
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        Layout.leftMargin: 16
                        Layout.rightMargin: 16
                        AppText {
                            objectName: "balancesHeader"
                            Layout.fillWidth: true
                            text: (screen.isArabic ? "الأصناف المتوفرة (" : "Stock Balances (") + stock.count + "):"
                            font.weight: Font.Bold
                        }
                        PrimaryButton {
                            id: requisitionButton
                            objectName: "requisitionButton"
                            compact: true
                            tone: AppTheme.primary
                            iconName: "outbox"
                            text: screen.isArabic ? "طلب صرف / تحويل مواد" : "Issue / Transfer Order"
                            onClicked: screen.showRequisition()
                            Keys.onPressed: event => {
                                if (TabKeys.step(event) > 0) {
                                    list.leaveHeader()
                                    event.accepted = true
                                }
                            }
                        }
                    }
                    AppText {
                        objectName: "noMatches"
                        Layout.fillWidth: true
                        Layout.topMargin: 24
                        visible: stock.count === 0
                        horizontalAlignment: Text.AlignHCenter
                        text: screen.isArabic ? "لا توجد أصناف مطابقة للبحث" : "No items match current filters"
                        color: AppTheme.mutedText
                    }
                    // The gap above the first card.
                    Item { implicitHeight: 0 }
                }
                // The gap below the last card.
                footer: Item { width: list.width; height: 14 }
                delegate: Item {
                    id: slot
                    required property var model
                    required property int index
                    readonly property alias card: stockCard
                    readonly property alias stops: stockCard.stops
                    width: list.width
                    implicitHeight: stockCard.implicitHeight
                    StockCard {
                        id: stockCard
                        x: 16
                        width: slot.width - 32
                        itemId: slot.model.itemId
                        hasId: slot.model.hasId
                        name: slot.model.name
                        category: slot.model.category
                        batchNumber: slot.model.batchNumber
                        quantity: slot.model.quantity
                        unitOfMeasure: slot.model.unitOfMeasure
                        unitCost: slot.model.unitCost
                        minimumStock: slot.model.minimumStock
                        expiryDate: slot.model.expiryDate
                        isExpired: slot.model.isExpired
                        isLowStock: slot.model.isLowStock
                        onAdjustRequested: screen.showAdjustment(stockCard)
                        onScrapRequested: screen.showScrap(stockCard)
                        onLeaveRequested: forward => walk.leaveRow(slot.index, forward)
                    }
                }
            }
            Item {
                id: listEnd
                objectName: "stockListEnd"
                activeFocusOnTab: true
                onActiveFocusChanged: {
                    if (!activeFocus)
                        return
                    if (list.count > 0)
                        walk.focusRow(list.count - 1, true)
                    else if (list.headerItem)
                        list.headerItem.lastStop.forceActiveFocus(Qt.BacktabFocusReason)
                }
            }
            RowTabWalk {
                id: walk
                list: list
                start: listStart
                end: listEnd
                onPassedFirstRow: list.headerItem.lastStop.forceActiveFocus(Qt.BacktabFocusReason)
            }
        }
    }

    // A reload keeps the picker, the figures and the rows (scrolled where they
    // were); this thin bar under the app bar says newer ones are coming.
    LinearProgressBar {
        objectName: "storesReloading"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        visible: (Stores.isLoading && Stores.hasValue) || stock.reloading
    }

    FloatingActionButton {
        id: intake
        objectName: "intakeButton"
        compact: true
        visible: Stores.hasValue && screen.hasStore
        tone: AppTheme.primary
        iconName: "shopping_cart"
        text: screen.isArabic ? "توريد دفعة مواد جديدة" : "Intake New Stock Batch"
        onClicked: screen.showIntake()
    }

    component SummaryTile: Rectangle {
        property string title
        property string figure
        property string iconName
        property color tone
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        implicitHeight: tileColumn.implicitHeight + (screen.low ? 12 : 24)
        radius: 12
        color: AppTheme.surface
        border.color: AppTheme.border
        ColumnLayout {
            id: tileColumn
            anchors.fill: parent
            anchors.margins: screen.low ? 6 : 12
            spacing: screen.low ? 0 : 6
            RowLayout {
                spacing: 6
                MaterialIcon { name: parent.parent.parent.iconName; size: screen.low ? 16 : 18; color: parent.parent.parent.tone }
                AppText {
                    Layout.fillWidth: true
                    text: parent.parent.parent.title
                    textStyle: screen.low ? AppTheme.labelMedium : AppTheme.bodyMedium
                    font.weight: Font.Bold
                    color: AppTheme.mutedText
                    elide: Text.ElideRight
                }
            }
            // The figure shrinks to the tile's width rather than lose a digit.
            AppText {
                objectName: "figure"
                Layout.fillWidth: true
                text: parent.parent.figure
                font.family: "monospace"
                font.weight: Font.Black
                font.pointSize: AppTheme.pointSize(screen.low ? 11 : 18)
                fontSizeMode: Text.HorizontalFit
                minimumPointSize: 8
                color: parent.parent.tone
            }
        }
    }
}
