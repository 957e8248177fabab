import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// The health passport: a QR code of the signed-in user's passport page for a
// clinic to scan. Signed out (or with a profile without an id) it asks to
// sign in instead of drawing a code. Redraws when the session changes.
Pane {
    id: sheet
    readonly property bool isArabic: AppLocale.isArabic
    readonly property bool scrollControlled: true
    readonly property authState session: AuthNotifier.state
    readonly property string link: HealthPassport.link(session.isAuthenticated && session.hasUser, session.user.id,
                                                        Brand.nameEn, Brand.isEnterprise)
    readonly property string shownName: link && session.user.fullName ? session.user.fullName
                                                                       : (isArabic ? "المستخدم السريري" : "Clinical User")

    implicitHeight: column.implicitHeight + topPadding + bottomPadding
    padding: 24
    background: null
    Component.onCompleted: Qt.callLater(() => closeButton.forceActiveFocus())

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 14

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 80
            implicitHeight: 80
            radius: 40
            color: AppTheme.accentBlueBackground
            Image {
                id: icon
                anchors.centerIn: parent
                width: 48
                height: 48
                source: Brand.assetUrl("assets/logos/icon.png")
                fillMode: Image.PreserveAspectFit
                visible: status === Image.Ready
            }
            MaterialIcon {
                anchors.centerIn: parent
                visible: icon.status !== Image.Ready
                name: "qr_code_2"
                size: 48
                color: AppTheme.accentBlue
            }
        }
        AppText {
            objectName: "passportTitle"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: sheet.isArabic ? "جواز " + Brand.nameAr + " الذكي" : Brand.nameEn + " Smart Pass"
            textStyle: AppTheme.headlineMedium
            font.weight: Font.Bold
        }
        AppText {
            objectName: "passportName"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: sheet.shownName
            color: AppTheme.accentBlue
            font.weight: Font.Bold
        }
        AppText {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: AppTheme.mutedText
            text: sheet.link
                  ? (sheet.isArabic ? "امسح الرمز بواسطة العيادة للمزامنة السريعة للبيانات والملف السريري"
                                    : "Scan via clinic chair for instant dossier synchronization")
                  : (sheet.isArabic ? "سجّل الدخول لعرض جوازك الصحي" : "Sign in to show your health passport")
        }
        Rectangle {
            objectName: "qrBox"
            Layout.alignment: Qt.AlignHCenter
            visible: sheet.link.length > 0
            implicitWidth: 190
            implicitHeight: 190
            radius: 16
            color: AppTheme.surface
            border.color: AppTheme.border
            Rectangle { z: -1; anchors.fill: parent; anchors.topMargin: 3; anchors.bottomMargin: -3; radius: 16; color: Qt.rgba(0, 0, 0, 0.06) }
            QrCode {
                anchors.centerIn: parent
                width: 170
                height: 170
                text: sheet.link
            }
        }
        PrimaryButton {
            id: closeButton
            objectName: "closePassport"
            Layout.fillWidth: true
            text: sheet.isArabic ? "إغلاق الجواز" : "Close"
            onClicked: Overlays.closeCurrentRoute()
        }
    }
}
