import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// The nine specialty pathway buttons for the selected tooth, each opening
// its procedure sheet. Their labels are Arabic only.
AppCard {
    id: card
    objectName: "pathwaysCard"
    property int tooth
    signal pathwayChosen(string category)
    readonly property bool isArabic: AppLocale.isArabic

    readonly property var pathways: [
        { category: "rct", label: "علاج عصب (RCT)", icon: "bolt", accent: AppTheme.pathwayRct },
        { category: "implant", label: "زراعة (Implant)", icon: "straighten", accent: AppTheme.pathwayImplant },
        { category: "restorative", label: "حشوة تجميلية", icon: "format_paint", accent: AppTheme.pathwayRestorative },
        { category: "ortho", label: "تقويم (Ortho)", icon: "alt_route", accent: AppTheme.pathwayOrtho },
        { category: "oral_surgery", label: "خلع وجراحة", icon: "medical_services", accent: AppTheme.pathwayOralSurgery },
        { category: "prostho", label: "تركيبات وتيجان", icon: "shield_moon", accent: AppTheme.pathwayProstho },
        { category: "perio", label: "سبر اللثة", icon: "candlestick_chart", accent: AppTheme.pathwayPerio },
        { category: "pediatric", label: "أسنان أطفال", icon: "child_care", accent: AppTheme.pathwayPediatric },
        { category: "bleaching", label: "تبييض وليزر", icon: "wb_sunny", accent: AppTheme.pathwayBleaching }
    ]

    contentItem: ColumnLayout {
        spacing: 10
        RowLayout {
            Layout.fillWidth: true
            AppText {
                objectName: "pathwaysTitle"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: card.isArabic ? "المسارات العلاجية التخصصية التسعة (السن " + UiHelpers.isolatedLtr("#" + card.tooth) + ")"
                                    : "Specialty Clinical Pathways (#" + card.tooth + ")"
                textStyle: AppTheme.titleLarge
                wrapMode: Text.Wrap
            }
            AppText {
                objectName: "pathwaysCaption"
                Layout.minimumWidth: implicitWidth
                text: card.isArabic ? "توثيق سريري وتوليد فوري" : "1-Tap Charting"
                color: AppTheme.mutedText
                textStyle: AppTheme.labelMedium
            }
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: AppTheme.border }
        // The buttons wrap in rows, each row centred.
        Item {
            id: flow
            Layout.fillWidth: true
            readonly property real spacing: 10
            implicitHeight: 0
            onWidthChanged: layoutRows()
            Component.onCompleted: layoutRows()

            function layoutRows() {
                const buttons = []
                for (let i = 0; i < children.length; ++i)
                    if (children[i].objectName.startsWith("pathway_"))
                        buttons.push(children[i])
                let y = 0
                let row = []
                let rowWidth = 0
                const place = () => {
                    let x = (width - rowWidth) / 2
                    let height = 0
                    for (const button of row) {
                        button.x = LayoutMirroring.enabled ? width - x - button.width : x
                        button.y = y
                        x += button.width + spacing
                        height = Math.max(height, button.height)
                    }
                    y += height + spacing
                }
                for (const button of buttons) {
                    const needed = row.length === 0 ? button.width : rowWidth + spacing + button.width
                    if (row.length > 0 && needed > width) {
                        place()
                        row = []
                        rowWidth = 0
                    }
                    rowWidth = row.length === 0 ? button.width : rowWidth + spacing + button.width
                    row.push(button)
                }
                if (row.length > 0)
                    place()
                implicitHeight = Math.max(0, y - spacing)
            }

            Repeater {
                model: card.pathways
                AbstractButton {
                    id: button
                    objectName: "pathway_" + modelData.category
                    text: modelData.label
                    Accessible.name: text
                    onWidthChanged: Qt.callLater(flow.layoutRows)
                    leftPadding: 12
                    rightPadding: 14
                    topPadding: 9
                    bottomPadding: 9
                    readonly property color accent: modelData.accent
                    contentItem: Row {
                        spacing: 6
                        MaterialIcon { name: modelData.icon; color: button.accent; size: 18; anchors.verticalCenter: parent.verticalCenter }
                        Text {
                            textFormat: Text.PlainText
                            anchors.verticalCenter: parent.verticalCenter
                            text: button.text
                            color: button.accent
                            font.pointSize: AppTheme.pointSize(12)
                            font.weight: Font.Bold
                        }
                    }
                    background: Rectangle {
                        radius: 12
                        color: Qt.rgba(button.accent.r, button.accent.g, button.accent.b, button.down ? 0.18 : 0.08)
                        border.width: 1
                        border.color: Qt.rgba(button.accent.r, button.accent.g, button.accent.b, 0.45)
                    }
                    FocusRing {}
                    onClicked: card.pathwayChosen(modelData.category)
                }
            }
        }
    }
}
