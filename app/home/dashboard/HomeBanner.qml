import QtQuick
import QtQuick.Layouts
import app

// The welcome banner: the edition's icon, the greeting with the badge, the
// tagline and today's date on a diagonal gradient from the edition's dark
// colour through sky blue to its accent. Wide screens also get the button
// that registers a walk-in patient.
Item {
    id: banner
    property bool wide: false
    property string fullName
    // Only dentists are greeted with the title.
    property bool dentist: true
    signal registerPatient()

    implicitHeight: content.implicitHeight + 48

    DiagonalGradientFill {
        anchors.fill: parent
        radius: 20
    }

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 24
        spacing: 18

        Rectangle {
            Layout.alignment: Qt.AlignTop
            implicitWidth: 64
            implicitHeight: 64
            radius: 32
            color: AppTheme.surface
            BrandLogo {
                anchors.centerIn: parent
                width: 40
                height: 40
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 6

            Row {
                id: greetingLine
                Layout.fillWidth: true
                spacing: 10
                AppText {
                    objectName: "greeting"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, greetingLine.width - (badge.visible ? badge.width + greetingLine.spacing : 0))
                    text: (banner.dentist ? (AppLocale.isArabic ? "مرحباً بك د." : "Welcome Dr.")
                                          : (AppLocale.isArabic ? "مرحباً بك" : "Welcome")) + " "
                          + (banner.fullName !== "" ? banner.fullName
                                                    : AppLocale.isArabic ? "طبيب وجراح الأسنان" : "Dental Surgeon")
                    textStyle: AppTheme.headlineLarge
                    color: AppTheme.onColor
                    font.weight: Font.Bold
                    wrapMode: Text.NoWrap
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Rectangle {
                    id: badge
                    anchors.verticalCenter: parent.verticalCenter
                    visible: Brand.badge !== ""
                    implicitWidth: badgeText.implicitWidth + 16
                    implicitHeight: badgeText.implicitHeight + 6
                    radius: 8
                    color: Qt.rgba(1, 1, 1, 0.2)
                    Text {
                        textFormat: Text.PlainText
                        id: badgeText
                        anchors.centerIn: parent
                        text: Brand.badge
                        color: AppTheme.onColor
                        font.family: AppTheme.fontFamily
                        font.pointSize: AppTheme.pointSize(10.5)
                        font.weight: Font.Bold
                    }
                }
            }

            AppText {
                Layout.fillWidth: true
                text: AppLocale.isArabic ? Brand.taglineAr : Brand.taglineEn
                color: Qt.rgba(1, 1, 1, 0.88)
                maximumLineCount: 2
                elide: Text.ElideRight
            }

            RowLayout {
                spacing: 6
                MaterialIcon {
                    name: "calendar_today"
                    color: AppTheme.onColor
                    size: 16
                }
                AppText {
                    objectName: "todayDate"
                    text: HomeLinks.todayText(AppLocale.isArabic)
                    color: AppTheme.onColor
                    textStyle: AppTheme.titleSmall
                }
            }
        }

        PrimaryButton {
            objectName: "registerPatientButton"
            id: registerButton
            visible: banner.wide
            Layout.alignment: Qt.AlignVCenter
            text: AppLocale.isArabic ? "تسجيل مريض جديد" : "Register Patient"
            background: Rectangle {
                radius: AppTheme.buttonRadius
                color: registerButton.down ? AppTheme.primarySoft : AppTheme.surface
            }
            contentItem: HomeIconLabel {
                iconName: "person_add"
                text: registerButton.text
                font: registerButton.font
                color: AppTheme.primary
            }
            onClicked: banner.registerPatient()
        }
    }
}
