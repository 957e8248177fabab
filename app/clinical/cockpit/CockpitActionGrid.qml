import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// The four clinical actions as tiles, 4 columns wide or 2 narrow, each
// 2.5 times as wide as high.
GridLayout {
    id: grid
    objectName: "actionGrid"
    property bool wide: true
    signal actionChosen(string action)
    readonly property bool isArabic: AppLocale.isArabic

    columns: wide ? 4 : 2
    columnSpacing: 12
    rowSpacing: 12

    Repeater {
        model: [
            { action: "udi", ar: "مسح باركود الزرعة UDI", en: "Scan Implant UDI", icon: "qr_code_scanner", tint: AppTheme.accentGreenTeal },
            { action: "postOp", ar: "بطاقة العناية (واتساب)", en: "Post-Op WhatsApp", icon: "chat", tint: AppTheme.success },
            { action: "dossier", ar: "أرشيف السن التاريخي", en: "Tooth Dossier", icon: "history", tint: AppTheme.primary },
            { action: "radiology", ar: "تحليل الأشعة والـ CBCT", en: "AI Radiology & 3D", icon: "biotech", tint: AppTheme.accentViolet }
        ]
        AbstractButton {
            id: tile
            objectName: "action_" + modelData.action
            readonly property color tint: modelData.tint
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.preferredHeight: width / 2.5
            text: grid.isArabic ? modelData.ar : modelData.en
            Accessible.name: text
            padding: 12
            contentItem: RowLayout {
                spacing: 10
                Rectangle {
                    implicitWidth: 40
                    implicitHeight: 40
                    radius: 20
                    color: Qt.rgba(tile.tint.r, tile.tint.g, tile.tint.b, 0.12)
                    MaterialIcon { anchors.centerIn: parent; name: modelData.icon; color: tile.tint; size: 22 }
                }
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: tile.text
                    color: AppTheme.textColor
                    font.pointSize: AppTheme.pointSize(12.5)
                    font.weight: Font.Bold
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                }
            }
            background: Rectangle {
                radius: 14
                color: tile.down ? AppTheme.surfaceContainerLow : AppTheme.surface
                border.width: 1
                border.color: AppTheme.border
            }
            FocusRing { controlRadius: 14 }
            onClicked: grid.actionChosen(modelData.action)
        }
    }
}
