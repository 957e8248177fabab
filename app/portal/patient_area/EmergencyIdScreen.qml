import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// Route /emergency-id: the patient's emergency card (ICE). The card's own
// texts are Arabic in every language; a value the record lacks shows "—",
// and a contact without a phone has no call button. A failed load shows the
// error with a retry, never a sample card.
Rectangle {
    id: screen
    color: AppTheme.pageBackground
    readonly property bool isArabic: AppLocale.isArabic
    readonly property var card: EmergencyId.view || ({})

    AppBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        background: Rectangle { color: AppTheme.danger }
        showBack: Navigation.canPop
        onBack: Navigation.pop()
        titleItem: BrandedTitle { title: screen.isArabic ? "بطاقة الطوارئ الطبية ICE" : "Emergency Medical ID (ICE)" }
        ToolButton {
            objectName: "call195Button"
            implicitWidth: 48
            implicitHeight: 48
            Accessible.name: screen.isArabic ? "طوارئ وإسعاف 195" : "Call 195"
            ToolTip.text: Accessible.name
            ToolTip.visible: hovered || visualFocus
            FocusRing {}
            contentItem: Item { MaterialIcon { anchors.centerIn: parent; name: "phone_in_talk"; color: AppTheme.onColor } }
            onClicked: EmergencyCall.dial()
        }
    }

    PortalLoadState {
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        load: EmergencyId
        arabicError: true
    }

    ScrollView {
        id: page
        objectName: "emergencyPage"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: EmergencyId.shown
        contentWidth: availableWidth
        // The card's texts are Arabic: laid out right to left in every language.
        LayoutMirroring.enabled: true
        LayoutMirroring.childrenInherit: true

        ColumnLayout {
            width: Math.min(page.availableWidth - 32, 720)
            x: (page.availableWidth - width) / 2
            spacing: 16

            Item { implicitHeight: 4 }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: blood.implicitHeight + 40
                radius: 20
                color: AppTheme.dangerDarkest
                Rectangle { z: -1; anchors.fill: parent; anchors.topMargin: 4; anchors.bottomMargin: -4; radius: 20; color: Qt.rgba(0.94, 0.27, 0.27, 0.25) }
                RowLayout {
                    id: blood
                    anchors.fill: parent
                    anchors.margins: 20
                    spacing: 16
                    MaterialIcon { name: "favorite"; color: AppTheme.onColor; size: 40 }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 4
                        AppText { text: "فصيلة الدم المعتمدة"; color: AppTheme.dangerBorderLight }
                        AppText {
                            objectName: "bloodGroup"
                            text: UiHelpers.isolatedLtr(screen.card.bloodGroup || "")
                            color: AppTheme.onColor
                            font.family: "DejaVu Sans Mono"
                            font.weight: Font.Bold
                            font.pointSize: AppTheme.pointSize(30)
                            Accessible.name: "فصيلة الدم المعتمدة: " + text
                        }
                    }
                }
            }

            AppCard {
                Layout.fillWidth: true
                ColumnLayout {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    spacing: 12
                    Repeater {
                        model: [
                            { icon: "warning", label: "الحساسيات المفرطة والدوائية", value: screen.card.allergies, name: "allergies" },
                            { icon: "medical_information", label: "الأمراض المزمنة المسجلة", value: screen.card.conditions, name: "conditions" }
                        ]
                        ColumnLayout {
                            required property var modelData
                            Layout.fillWidth: true
                            spacing: 12
                            RowLayout {
                                spacing: 12
                                MaterialIcon { Layout.alignment: Qt.AlignTop; name: modelData.icon; color: AppTheme.dangerStrong }
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    spacing: 2
                                    AppText { text: modelData.label; font.weight: Font.Bold }
                                    AppText {
                                        objectName: modelData.name
                                        Layout.fillWidth: true
                                        text: modelData.value || ""
                                        wrapMode: Text.Wrap
                                        color: AppTheme.mutedText
                                    }
                                }
                            }
                            Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: AppTheme.border }
                        }
                    }
                    RowLayout {
                        spacing: 12
                        MaterialIcon { Layout.alignment: Qt.AlignTop; name: "contact_phone"; color: AppTheme.dangerStrong }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            AppText { text: "جهة الاتصال في الطوارئ"; font.weight: Font.Bold }
                            AppText {
                                objectName: "contactLine"
                                Layout.fillWidth: true
                                text: screen.card.contactLine || ""
                                wrapMode: Text.Wrap
                                color: AppTheme.mutedText
                            }
                        }
                        ToolButton {
                            objectName: "callContactButton"
                            visible: (screen.card.contactPhone || "").length > 0
                            implicitWidth: 48
                            implicitHeight: 48
                            Accessible.name: "اتصال بجهة الطوارئ"
                            ToolTip.text: Accessible.name
                            ToolTip.visible: hovered || visualFocus
                            FocusRing {}
                            contentItem: Item { MaterialIcon { anchors.centerIn: parent; name: "call"; color: AppTheme.positive } }
                            onClicked: PortalLaunchers.callPhone(screen.card.contactPhone)
                        }
                    }
                }
            }
            Item { implicitHeight: 16 }
        }
    }
}
