import QtQuick
import QtQuick.Layouts
import app

// The day's counts side by side on the navy card: the day's total (white),
// the waiting rows (amber) and the rows in a chair (green).
Rectangle {
    id: card
    property int totalToday: 0
    property int waitingCount: 0
    property int inChairCount: 0
    readonly property bool arabic: AppLocale.isArabic

    objectName: "countsCard"
    implicitHeight: counts.implicitHeight + 24
    radius: 16
    color: Brand.darkColor

    RowLayout {
        id: counts
        anchors.fill: parent
        anchors.margins: 12
        spacing: 8

        Repeater {
            model: [
                { name: "totalCount", value: card.totalToday, ar: "إجمالي اليوم", en: "Total Today", colour: AppTheme.onColor },
                { name: "waitingCount", value: card.waitingCount, ar: "في الانتظار", en: "Waiting", colour: AppTheme.warningBright },
                { name: "inChairCount", value: card.inChairCount, ar: "في الكرسي", en: "In Chair", colour: AppTheme.successBright }
            ]
            ColumnLayout {
                required property var modelData
                objectName: modelData.name
                readonly property string valueText: String(modelData.value)
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                spacing: 0
                Accessible.role: Accessible.StaticText
                Accessible.name: label.text + ": " + valueText
                Text {
                    textFormat: Text.PlainText
                    Layout.alignment: Qt.AlignHCenter
                    text: parent.valueText
                    color: modelData.colour
                    font.pointSize: AppTheme.pointSize(28)
                    font.weight: Font.Black
                }
                Text {
                    textFormat: Text.PlainText
                    id: label
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: card.arabic ? modelData.ar : modelData.en
                    color: Qt.rgba(1, 1, 1, 0.8)
                    font.pointSize: AppTheme.pointSize(13)
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                }
            }
        }
    }
}
