import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import app

// The shell's dark top bar: the brand with the clinic name, the quick tools
// (quick patient, language, passport, voice scribe, emergency call) and the
// user's account at the end.
ToolBar {
    id: bar
    property bool wide: true
    // Below 650 px the quick-patient button shows its icon alone, so the
    // product name keeps its room.
    property bool compact: false
    property bool showClinicName: true
    property bool showMenuButton: false
    property bool signedIn: false
    // Offered only to the roles whose navigation shows their areas.
    property bool offersWalkIn: true
    property bool offersVoiceScribe: true
    property string fullName
    property string clinicName
    property string avatarUrl
    signal menuRequested()

    readonly property bool ar: AppLocale.isArabic
    readonly property color foreground: AppTheme.onColor

    implicitHeight: 64
    padding: 0
    background: Rectangle { color: Brand.darkColor }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: bar.showMenuButton ? 4 : 16
        anchors.rightMargin: 12
        spacing: 6

        AppBarButton {
            objectName: "menuButton"
            compact: true
            ringColor: AppTheme.onColor
            visible: bar.showMenuButton
            iconName: "menu"
            text: bar.ar ? "القائمة" : "Menu"
            onClicked: bar.menuRequested()
        }

        Rectangle {
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: 34
            implicitHeight: 34
            radius: 9
            color: AppTheme.surface
            BrandLogo {
                anchors.centerIn: parent
                width: 26
                height: 26
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            Layout.leftMargin: 4
            spacing: 0
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    Layout.maximumWidth: implicitWidth
                    text: bar.ar ? Brand.nameAr : Brand.nameEn
                    color: bar.foreground
                    font.family: AppTheme.fontFamily
                    font.pointSize: AppTheme.pointSize(17)
                    font.weight: Font.Black
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                }
                Rectangle {
                    implicitWidth: badge.implicitWidth + 12
                    implicitHeight: badge.implicitHeight + 4
                    radius: 6
                    color: Brand.accentColor
                    Text {
                        textFormat: Text.PlainText
                        id: badge
                        anchors.centerIn: parent
                        text: Brand.badge
                        color: AppTheme.onColor
                        font.family: AppTheme.fontFamily
                        font.pointSize: AppTheme.pointSize(10)
                        font.weight: Font.Black
                    }
                }
                Item { Layout.fillWidth: true }
            }
            Text {
                textFormat: Text.PlainText
                objectName: "clinicName"
                Layout.fillWidth: true
                visible: bar.showClinicName && bar.clinicName.length > 0
                text: bar.clinicName
                color: Qt.rgba(1, 1, 1, 0.72)
                font.family: AppTheme.fontFamily
                font.pointSize: AppTheme.pointSize(11)
                maximumLineCount: 2
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
            }
        }

        Button {
            objectName: "quickPatientButton"
            visible: bar.offersWalkIn
            Layout.alignment: Qt.AlignVCenter
            implicitHeight: 38
            leftPadding: bar.compact ? 9 : 12
            rightPadding: bar.compact ? 9 : 14
            topInset: 0
            bottomInset: 0
            text: bar.ar ? "مريض فوري" : "Quick Patient"
            Accessible.name: text
            background: Rectangle {
                radius: 10
                color: parent.down ? Qt.darker(Brand.accentColor, 1.15)
                                   : parent.hovered ? Qt.darker(Brand.accentColor, 1.06) : Brand.accentColor
            }
            contentItem: Row {
                spacing: 6
                MaterialIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "person_add"
                    size: 20
                    color: AppTheme.onColor
                }
                Text {
                    textFormat: Text.PlainText
                    visible: !bar.compact
                    anchors.verticalCenter: parent.verticalCenter
                    text: bar.ar ? "مريض فوري" : "Quick Patient"
                    color: AppTheme.onColor
                    font.family: AppTheme.fontFamily
                    font.pointSize: AppTheme.pointSize(13)
                    font.weight: Font.Bold
                }
            }
            ToolTip.visible: bar.compact && hovered
            ToolTip.delay: 500
            ToolTip.text: text
            FocusRing { controlRadius: 10; border.color: bar.foreground }
            onClicked: ReceptionLaunchers.showQuickAddPatientDialog()
        }

        ToolButton {
            id: languageButton
            objectName: "languageButton"
            Layout.alignment: Qt.AlignVCenter
            implicitHeight: 40
            leftPadding: 8
            rightPadding: 10
            text: bar.ar ? "EN" : "عربي"
            Accessible.name: text
            contentItem: Row {
                spacing: 4
                MaterialIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "language"
                    size: 20
                    color: bar.foreground
                }
                Text {
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    text: languageButton.text
                    color: bar.foreground
                    font.family: AppTheme.fontFamily
                    font.pointSize: AppTheme.pointSize(13)
                    font.weight: Font.Bold
                }
            }
            FocusRing { border.color: bar.foreground }
            onClicked: AppLocale.toggleLocale()
        }

        AppBarButton {
            objectName: "passportButton"
            compact: true
            ringColor: AppTheme.onColor
            iconName: "qr_code_2"
            tip: bar.ar ? "جواز Nuvela الذكي" : "Smart Passport"
            onClicked: PortalLaunchers.showHealthPassportSheet()
        }

        AppBarButton {
            objectName: "voiceScribeButton"
            compact: true
            ringColor: AppTheme.onColor
            visible: bar.offersVoiceScribe
            iconName: "mic"
            tip: bar.ar ? "المساعد الصوتي السريري" : "Clinical Voice Scribe"
            onClicked: ClinicalLaunchers.showVoiceScribeSheet(null)
        }

        AppBarButton {
            objectName: "emergencyButton"
            compact: true
            ringColor: AppTheme.onColor
            iconName: "phone_in_talk"
            iconColor: AppTheme.dangerSoft
            tip: bar.ar ? "طوارئ وإسعاف (195)" : "Emergency Call (195)"
            onClicked: EmergencyCall.dial()
        }

        Rectangle {
            Layout.alignment: Qt.AlignVCenter
            Layout.leftMargin: 4
            Layout.rightMargin: 4
            implicitWidth: 1
            implicitHeight: 28
            color: Qt.rgba(1, 1, 1, 0.24)
        }

        ToolButton {
            id: signInButton
            objectName: "signInButton"
            visible: !bar.signedIn
            Layout.alignment: Qt.AlignVCenter
            text: bar.ar ? "تسجيل الدخول" : "Sign In"
            Accessible.name: text
            contentItem: Text {
                textFormat: Text.PlainText
                text: signInButton.text
                color: bar.foreground
                font.family: AppTheme.fontFamily
                font.pointSize: AppTheme.pointSize(13)
                font.weight: Font.Bold
                verticalAlignment: Text.AlignVCenter
            }
            FocusRing { border.color: bar.foreground }
            onClicked: AppRouter.go("/login")
        }

        ItemDelegate {
            objectName: "accountButton"
            focusPolicy: Qt.StrongFocus
            visible: bar.signedIn
            Layout.alignment: Qt.AlignVCenter
            implicitHeight: 48
            leftPadding: 6
            rightPadding: 6
            // Named by the user, with where it leads.
            text: bar.fullName.length > 0 ? bar.fullName : (bar.ar ? "الملف الشخصي والعيادة" : "Practice Settings")
            Accessible.name: text
            Accessible.description: bar.ar ? "الملف الشخصي والعيادة" : "Practice Settings"
            background: Rectangle {
                radius: 10
                color: parent.hovered ? Qt.rgba(1, 1, 1, 0.08) : "transparent"
            }
            contentItem: RowLayout {
                spacing: 8
                ShellAvatar {
                    Layout.alignment: Qt.AlignVCenter
                    pictureUrl: bar.avatarUrl
                    fullName: bar.fullName
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "accountName"
                    visible: bar.wide
                    Layout.maximumWidth: 130
                    Layout.alignment: Qt.AlignVCenter
                    text: bar.fullName
                    color: bar.foreground
                    font.family: AppTheme.fontFamily
                    font.pointSize: AppTheme.pointSize(12.5)
                    font.weight: Font.Bold
                    maximumLineCount: 2
                    wrapMode: Text.Wrap
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                }
            }
            FocusRing { controlRadius: 10; border.color: bar.foreground }
            onClicked: AppRouter.go("/profile")
        }
    }
}
