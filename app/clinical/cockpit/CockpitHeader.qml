import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import app

// The cockpit's header band: the patient with the selected tooth's badge,
// the record line, the session timer and the Guide, Seed and Pricing buttons.
Rectangle {
    id: header
    objectName: "cockpitHeader"
    property string patientName
    property int recordId
    property int tooth
    property bool showGuide
    property bool isSeeding
    signal guideToggled()
    signal seedClicked()
    signal pricingClicked()
    readonly property bool isArabic: AppLocale.isArabic

    implicitHeight: row.implicitHeight + 32
    radius: 16
    color: "transparent"

    DiagonalGradientFill {
        anchors.fill: parent
        radius: header.radius
    }

    component HeaderButton: ToolButton {
        id: button
        property string iconName
        implicitWidth: 44
        implicitHeight: 44
        Accessible.name: ToolTip.text
        ToolTip.visible: hovered
        FocusRing {}
        contentItem: Item {
            MaterialIcon { anchors.centerIn: parent; name: button.iconName; color: AppTheme.onColor; size: 22 }
        }
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        Rectangle {
            implicitWidth: 48
            implicitHeight: 48
            radius: 24
            color: AppTheme.surface
            MaterialIcon { anchors.centerIn: parent; name: "person"; color: Brand.darkColor; size: 28 }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Text {
                    textFormat: Text.PlainText
                    objectName: "patientName"
                    Layout.fillWidth: implicitWidth > width
                    Layout.maximumWidth: implicitWidth
                    Layout.fillHeight: false
                    text: header.patientName
                    color: AppTheme.onColor
                    font.pointSize: AppTheme.pointSize(16)
                    font.weight: Font.Bold
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Rectangle {
                    objectName: "toothBadge"
                    implicitWidth: badgeText.implicitWidth + 14
                    implicitHeight: badgeText.implicitHeight + 4
                    radius: 8
                    color: Qt.rgba(1, 1, 1, 0.22)
                    Text {
                        textFormat: Text.PlainText
                        id: badgeText
                        anchors.centerIn: parent
                        text: "#" + header.tooth
                        color: AppTheme.onColor
                        font.pointSize: AppTheme.pointSize(11)
                        font.weight: Font.Bold
                    }
                }
                Item { Layout.fillWidth: true }
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                // "#" and the number isolated left to right: after Arabic "#"
                // would otherwise be drawn on the number's far side.
                text: (header.isArabic ? "الملف السريري" : "Dossier") + ": " + UiHelpers.isolatedLtr("#" + header.recordId)
                      + " • " + Brand.nameEn
                color: Qt.rgba(1, 1, 1, 0.85)
                font.pointSize: AppTheme.pointSize(11.5)
                elide: Text.ElideRight
            }
        }
        SessionTimerBar {}
        HeaderButton {
            objectName: "guideButton"
            iconName: header.showGuide ? "help" : "help_outline"
            ToolTip.text: header.isArabic ? "دليل الاستخدام السريع (SOP)" : "SOP Guide"
            onClicked: header.guideToggled()
        }
        HeaderButton {
            objectName: "seedButton"
            iconName: "cloud_download"
            enabled: !header.isSeeding
            ToolTip.text: header.isArabic ? "استيراد باقة الأكواد والمستلزمات" : "Seed CDT Bundle"
            contentItem: Item {
                MaterialIcon { anchors.centerIn: parent; visible: !header.isSeeding; name: "cloud_download"; color: AppTheme.onColor; size: 22 }
                BusyIndicator {
                    anchors.centerIn: parent
                    visible: header.isSeeding
                    running: visible
                    implicitWidth: 22
                    implicitHeight: 22
                    Material.accent: AppTheme.onColor
                }
            }
            onClicked: header.seedClicked()
        }
        HeaderButton {
            objectName: "pricingButton"
            iconName: "price_change"
            ToolTip.text: header.isArabic ? "دليل التسعير والإجراءات" : "Pricing & Procedures Catalog"
            onClicked: header.pricingClicked()
        }
    }
}
