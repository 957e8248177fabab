import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// Route /doctor/:id: one doctor's profile (photo placeholder, specialty,
// centre, three figures, biography) and the way to book them.
Rectangle {
    id: screen
    color: AppTheme.pageBackground
    // The route's integer (1 when the path holds none).
    property var doctorId: 1
    readonly property bool isArabic: AppLocale.isArabic
    readonly property var card: profile.card

    DoctorProfileController {
        id: profile
        objectName: "profile"
        doctorId: screen.doctorId
    }

    AppBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        title: screen.isArabic ? "الملف التعريفي للطبيب" : "Practitioner Profile"
        showBack: Navigation.canPop
        onBack: Navigation.pop()
    }

    Item {
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        LoadingIndicator {
            anchors.fill: parent
            visible: profile.load.isLoading
        }

        ColumnLayout {
            anchors.centerIn: parent
            width: Math.min(560, parent.width - 32)
            visible: profile.load.failed
            spacing: 12
            CenteredErrorText {
                objectName: "profileError"
                Layout.fillWidth: true
                error: profile.load.errorText
            }
            OutlineButton {
                id: retryButton
                objectName: "retryProfile"
                Layout.alignment: Qt.AlignHCenter
                text: screen.isArabic ? "إعادة المحاولة" : "Retry"
                onClicked: profile.load.start()
            }
        }

        Flickable {
            id: scroller
            anchors.fill: parent
            visible: profile.load.loaded
            contentHeight: column.implicitHeight + 48
            clip: true
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: column
                width: Math.min(720, scroller.width - 32)
                x: (scroller.width - width) / 2
                y: 24
                spacing: 16

                BookingCard {
                    gap: 8
                    Rectangle {
                        Layout.alignment: Qt.AlignHCenter
                        implicitWidth: 96
                        implicitHeight: 96
                        radius: 48
                        color: AppTheme.primarySoft
                        MaterialIcon { anchors.centerIn: parent; name: "person"; size: 56; color: AppTheme.primary }
                    }
                    AppText {
                        objectName: "profileName"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: screen.card.name
                        textStyle: AppTheme.headlineLarge
                    }
                    AppText {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: screen.card.specialty
                        color: AppTheme.mutedText
                    }
                    AppText {
                        objectName: "profileCentre"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: screen.card.centre !== "" ? screen.card.centre : Brand.makerLine
                        color: Brand.accentColor
                        font.weight: Font.Bold
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        Layout.topMargin: 8
                        ProfileStat { value: "★ 4.9"; label: screen.isArabic ? "التقييم" : "Rating" }
                        // "12+" isolated left to right, so "+" stays after the number.
                        ProfileStat { value: UiHelpers.isolatedLtr("12+") + " سنة"; label: screen.isArabic ? "سنوات الخبرة" : "Experience" }
                        ProfileStat {
                            objectName: "feeStat"
                            value: screen.card.feeText
                            label: screen.isArabic ? "رسوم الكشف" : "Consult Fee"
                        }
                    }
                }

                BookingCard {
                    gap: 8
                    AppText {
                        Layout.fillWidth: true
                        text: screen.isArabic ? "نبذة مهنية وسريرية" : "Biography"
                        textStyle: AppTheme.titleLarge
                    }
                    AppText {
                        objectName: "profileBio"
                        Layout.fillWidth: true
                        text: screen.card.bio
                        lineHeightMode: Text.ProportionalHeight
                        lineHeight: 1.5
                    }
                }

                PrimaryButton {
                    id: bookButton
                    objectName: "bookButton"
                    Layout.fillWidth: true
                    text: screen.isArabic ? "حجز موعد كشفية مع الطبيب" : "Book Appointment With Doctor"
                    contentItem: RowLayout {
                        spacing: 8
                        Item { Layout.fillWidth: true }
                        MaterialIcon { name: "calendar_month"; size: 20; color: AppTheme.onColor }
                        Text {
                            textFormat: Text.PlainText
                            text: bookButton.text
                            font: bookButton.font
                            color: AppTheme.filledButtonText.color
                        }
                        Item { Layout.fillWidth: true }
                    }
                    onClicked: Navigation.push(profile.bookLocation)
                }
            }
        }
    }
}
