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
        { category: "rct", label: "علاج عصب (RCT)", icon: "bolt", accent: "#9C27B0" },
        { category: "implant", label: "زراعة (Implant)", icon: "straighten", accent: "#009688" },
        { category: "restorative", label: "حشوة تجميلية", icon: "format_paint", accent: "#0284C7" },
        { category: "ortho", label: "تقويم (Ortho)", icon: "alt_route", accent: "#F44336" },
        { category: "oral_surgery", label: "خلع وجراحة", icon: "medical_services", accent: "#607D8B" },
        { category: "prostho", label: "تركيبات وتيجان", icon: "shield_moon", accent: "#E65100" },
        { category: "perio", label: "سبر اللثة", icon: "candlestick_chart", accent: "#FF6F00" },
        { category: "pediatric", label: "أسنان أطفال", icon: "child_care", accent: "#00838F" },
        { category: "bleaching", label: "تبييض وليزر", icon: "wb_sunny", accent: "#FF4081" }
    ]

    contentItem: ColumnLayout {
        spacing: 10
        RowLayout {
            Layout.fillWidth: true
            AppText {
                objectName: "pathwaysTitle"
                Layout.fillWidth: true
                text: card.isArabic ? "المسارات العلاجية التخصصية التسعة (السن #" + card.tooth + ")"
                                    : "Specialty Clinical Pathways (#" + card.tooth + ")"
                textStyle: AppTheme.titleLarge
                wrapMode: Text.Wrap
            }
            AppText {
                text: card.isArabic ? "توثيق سريري وتوليد فوري" : "1-Tap Charting"
                color: AppTheme.mutedText
                textStyle: AppTheme.labelMedium
            }
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: "#E2E8F0" }
        Flow {
            id: flow
            Layout.fillWidth: true
            spacing: 10
            // Rows of buttons centred: the flow is as wide as its widest row.
            Repeater {
                model: card.pathways
                AbstractButton {
                    id: button
                    objectName: "pathway_" + modelData.category
                    text: modelData.label
                    Accessible.name: text
                    leftPadding: 12
                    rightPadding: 14
                    topPadding: 9
                    bottomPadding: 9
                    readonly property color accent: modelData.accent
                    contentItem: Row {
                        spacing: 6
                        MaterialIcon { name: modelData.icon; color: button.accent; size: 18; anchors.verticalCenter: parent.verticalCenter }
                        Text {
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
