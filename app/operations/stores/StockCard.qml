import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// One stock item of the shown store: its status badge and tag, lot,
// category and unit cost, expiry, balance and minimum, and a menu to adjust
// or scrap it. A stock item without an id has no menu: nothing can be
// written against it. The card itself takes the keyboard focus (Tab reaches
// every row, the menu button after it) and reads out its item, status and
// balance to a screen reader; only the keyboard can focus it, so its ring
// shows whenever it has the focus. Tab past the menu button (Backtab past
// the card) asks the list for the next stop: the list lays that chain.
Rectangle {
    id: card
    required property var itemId
    required property bool hasId
    required property string name
    required property string category
    required property string batchNumber
    required property real quantity
    required property string unitOfMeasure
    required property real unitCost
    required property real minimumStock
    required property string expiryDate
    required property bool isExpired
    required property bool isLowStock
    readonly property bool isArabic: AppLocale.isArabic
    readonly property color tone: isExpired ? AppTheme.danger : isLowStock ? AppTheme.statusLowStock : AppTheme.statusInStock
    readonly property string statusText: isExpired ? (isArabic ? "منتهي الصلاحية" : "Expired")
                                       : isLowStock ? (isArabic ? "مخزون منخفض" : "Low Stock")
                                       : (isArabic ? "متوفر" : "In Stock")
    readonly property string statusIcon: isExpired ? "event_busy" : isLowStock ? "warning" : "inventory"
    readonly property string balanceText: Money.wholeNumber(quantity) + " " + unitOfMeasure
    // The minimum's label is the same in both languages.
    readonly property string minimumText: "الحد: " + Money.wholeNumber(minimumStock)
    readonly property bool visualFocus: activeFocus
    // The card's stops in reading order.
    readonly property var stops: [card].concat(menuButton.visible ? [menuButton] : [])
    signal adjustRequested()
    signal scrapRequested()
    // Tab went past the card's last stop (`forward`) or Backtab past its first.
    signal leaveRequested(bool forward)

    function takeTab(event, from) {
        const past = TabKeys.withinRow(event, stops, from)
        if (past !== 0)
            card.leaveRequested(past > 0)
    }

    implicitHeight: row.implicitHeight + 24
    radius: 14
    color: AppTheme.surface
    border.width: 1
    border.color: isExpired || isLowStock ? Qt.rgba(tone.r, tone.g, tone.b, 0.5) : AppTheme.border
    activeFocusOnTab: true
    Accessible.role: Accessible.ListItem
    Accessible.name: name + ", " + statusText + ", " + balanceText + ", " + minimumText
    Accessible.focusable: true
    Accessible.focused: activeFocus
    Keys.onPressed: event => card.takeTab(event, card)

    FocusRing { controlRadius: card.radius; outset: 2 }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 12
        spacing: 12
        Rectangle {
            Layout.preferredWidth: 44
            Layout.preferredHeight: 44
            radius: 22
            color: Qt.rgba(card.tone.r, card.tone.g, card.tone.b, 0.1)
            MaterialIcon {
                anchors.centerIn: parent
                name: card.statusIcon
                color: card.tone
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                AppText {
                    objectName: "itemName"
                    Layout.fillWidth: true
                    text: UiHelpers.isolatedFigures(card.name)
                    font.weight: Font.Bold
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Rectangle {
                    implicitWidth: tag.implicitWidth + 12
                    implicitHeight: tag.implicitHeight + 4
                    radius: 6
                    color: Qt.rgba(card.tone.r, card.tone.g, card.tone.b, 0.1)
                    AppText {
                        id: tag
                        objectName: "statusTag"
                        anchors.centerIn: parent
                        text: card.statusText
                        color: card.tone
                        font.pointSize: AppTheme.pointSize(10)
                        font.weight: Font.Bold
                    }
                }
            }
            AppText {
                objectName: "lotLine"
                Layout.fillWidth: true
                // Each value isolated: an Arabic category beside English
                // labels (or the other way round) keeps its place.
                text: (card.isArabic ? "تشغيلة:" : "Lot:") + " " + UiHelpers.isolatedLtr(card.batchNumber) + " • "
                      + UiHelpers.isolated(card.category) + " • " + UiHelpers.isolatedLtr(Money.whole(card.unitCost))
                color: AppTheme.mutedText
                elide: Text.ElideRight
            }
            Row {
                visible: card.expiryDate.length > 0
                spacing: 4
                AppText {
                    objectName: "expiryLabel"
                    text: card.isArabic ? "انتهاء الصلاحية:" : "Expiry:"
                    color: card.isExpired ? AppTheme.statusExpired : AppTheme.mutedText
                }
                AppText {
                    objectName: "expiry"
                    text: card.expiryDate
                    font.family: "monospace"
                    color: card.isExpired ? AppTheme.statusExpired : AppTheme.mutedText
                }
            }
        }
        ColumnLayout {
            spacing: 2
            AppText {
                objectName: "balance"
                Layout.alignment: Qt.AlignRight
                text: card.balanceText
                font.family: "monospace"
                font.pointSize: AppTheme.pointSize(14)
                font.weight: Font.Black
                color: card.tone
            }
            AppText {
                objectName: "minimum"
                Layout.alignment: Qt.AlignRight
                text: card.minimumText
                color: AppTheme.mutedText
                font.pointSize: AppTheme.pointSize(10)
            }
        }
        ToolButton {
            id: menuButton
            objectName: "cardMenuButton"
            visible: card.hasId
            Layout.preferredWidth: 40
            Layout.preferredHeight: 40
            Accessible.name: (card.isArabic ? "إجراءات الصنف" : "Item actions") + ": " + card.name
            ToolTip.text: card.isArabic ? "إجراءات الصنف" : "Item actions"
            ToolTip.visible: hovered || visualFocus
            contentItem: MaterialIcon { name: "more_vert"; color: AppTheme.mutedText }
            onClicked: menu.open()
            Keys.onPressed: event => card.takeTab(event, menuButton)
            FocusRing {}
            Menu {
                id: menu
                objectName: "cardMenu"
                y: menuButton.height
                // As wide as its longest entry (a menu is 200 px by default,
                // which cut the scrap entry), off the window's edges.
                width: Math.max(implicitWidth, adjustEntry.implicitWidth, scrapEntry.implicitWidth)
                margins: 8
                // The keyboard goes back to the button once the menu closes,
                // with its ring when a key closed it, unless an entry opened
                // a dialog (which gives it back itself).
                property var back: null
                onAboutToShow: back = FocusReturn.mark(menuButton)
                onClosed: if (back && Overlays.openCount === 0) FocusReturn.giveBack(back, card, FocusReturn.keyboardDriven)
                MenuItem {
                    id: adjustEntry
                    objectName: "adjustEntry"
                    text: "⚙️ تسوية جردية (Adjust)"
                    onTriggered: card.adjustRequested()
                }
                MenuItem {
                    id: scrapEntry
                    objectName: "scrapEntry"
                    text: "🗑️ إتلاف / كسر بالكرسي (Scrap)"
                    onTriggered: card.scrapRequested()
                }
            }
        }
    }
}
