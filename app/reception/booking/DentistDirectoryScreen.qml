import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// Route /directory: the centre's dentists, searched by name and filtered by
// specialty; each card books the doctor or opens their profile.
Rectangle {
    id: screen
    color: AppTheme.pageBackground
    readonly property bool isArabic: AppLocale.isArabic

    DentistDirectoryController {
        id: directory
        objectName: "directory"
        search: searchField.text
    }

    Component.onCompleted: searchField.forceActiveFocus()

    AppBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        implicitHeight: 64
        showBack: Navigation.canPop
        onBack: Navigation.pop()
        titleItem: BrandedTitle {
            title: screen.isArabic ? "دليل أطباء واستشاريي الأسنان" : "Dental Specialists Directory"
        }
    }

    Rectangle {
        id: panel
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        implicitHeight: panelColumn.implicitHeight + 24
        color: AppTheme.surface

        ColumnLayout {
            id: panelColumn
            anchors.fill: parent
            anchors.margins: 12
            spacing: 10

            AccountField {
                id: searchField
                objectName: "searchField"
                Layout.fillWidth: true
                icon: "search"
                endPadding: 44
                hint: screen.isArabic ? "ابحث باسم الطبيب أو التخصص..." : "Search dentist or specialty..."
                Accessible.name: hint

                ToolButton {
                    objectName: "clearSearch"
                    visible: searchField.text.length > 0
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 40
                    height: 40
                    text: screen.isArabic ? "مسح البحث" : "Clear search"
                    Accessible.name: text
                    contentItem: Item {
                        AccountIcon { anchors.centerIn: parent; name: "clear"; color: AppTheme.mutedText }
                    }
                    FocusRing {}
                    onClicked: searchField.clear()
                }
            }

            ChipStrip {
                objectName: "specialtyChips"
                Layout.fillWidth: true
                spacing: 8
                Repeater {
                    model: directory.specialties
                    AppChip {
                        required property choiceOption modelData
                        objectName: "chip_" + modelData.value
                        text: modelData.label
                        checked: directory.specialty === modelData.value
                        font.weight: checked ? Font.Bold : Font.Normal
                        contentItem: Text {
                            textFormat: Text.PlainText
                            text: parent.text
                            font: parent.font
                            color: parent.checked ? AppTheme.primary : AppTheme.textColor
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                        }
                        onClicked: {
                            directory.specialty = modelData.value
                            checked = Qt.binding(() => directory.specialty === modelData.value)
                        }
                    }
                }
            }
        }
    }
    Rectangle {
        id: divider
        anchors.top: panel.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        height: 1
        color: AppTheme.border
    }

    Item {
        id: listArea
        anchors.top: divider.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        LoadingIndicator {
            anchors.fill: parent
            visible: directory.load.isLoading
        }

        ColumnLayout {
            anchors.centerIn: parent
            width: Math.min(560, parent.width - 32)
            visible: directory.load.failed
            spacing: 12
            AppText {
                objectName: "directoryError"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: "خطأ في استرجاع الدليل: " + directory.load.errorText
                color: AppTheme.error
            }
            OutlineButton {
                objectName: "retryDirectory"
                Layout.alignment: Qt.AlignHCenter
                text: screen.isArabic ? "إعادة المحاولة" : "Retry"
                onClicked: directory.load.start()
            }
        }

        AppText {
            objectName: "noDoctors"
            anchors.centerIn: parent
            visible: !directory.load.isLoading && !directory.load.failed && directory.cards.length === 0
            text: screen.isArabic ? "لا يوجد أطباء مطابقون للبحث" : "No doctors matched your search"
            color: AppTheme.mutedText
        }

        ListView {
            id: doctorList
            objectName: "doctorList"
            anchors.fill: parent
            anchors.margins: 16
            visible: directory.cards.length > 0
            model: directory.cards
            clip: true
            spacing: AppTheme.listGapWide
            ScrollBar.vertical: ScrollBar {}
            delegate: AppCard {
                id: doctorCard
                required property doctorCardRow modelData
                objectName: "doctorCard"
                width: ListView.view.width
                RowLayout {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    spacing: 14
                    Rectangle {
                        Layout.alignment: Qt.AlignTop
                        implicitWidth: 52
                        implicitHeight: 52
                        radius: 26
                        color: AppTheme.primarySoft
                        MaterialIcon { anchors.centerIn: parent; name: "person"; size: 28; color: AppTheme.primary }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 3
                        AppText {
                            objectName: "doctorName"
                            Layout.fillWidth: true
                            text: doctorCard.modelData.name
                            textStyle: AppTheme.headlineSmall
                        }
                        AppText {
                            Layout.fillWidth: true
                            text: doctorCard.modelData.specialty
                            color: AppTheme.mutedText
                        }
                        RowLayout {
                            spacing: 6
                            MaterialIcon { name: "payments"; size: 18; color: AppTheme.successStrong }
                            AppText {
                                objectName: "feeLine"
                                // The amount is isolated left to right: beside Arabic its
                                // number and currency would swap places.
                                text: "رسوم الكشف: " + UiHelpers.isolatedLtr(doctorCard.modelData.feeText)
                                color: AppTheme.successStrong
                                font.weight: Font.Bold
                            }
                        }
                    }
                    ColumnLayout {
                        visible: doctorCard.modelData.bookLocation !== ""
                        Layout.fillWidth: false
                        Layout.preferredWidth: 150
                        spacing: 2
                        PrimaryButton {
                            objectName: "bookButton"
                            Layout.fillWidth: true
                            text: screen.isArabic ? "حجز موعد" : "Book"
                            Accessible.name: text + " " + doctorCard.modelData.name
                            onClicked: Navigation.push(doctorCard.modelData.bookLocation)
                        }
                        Button {
                            id: profileButton
                            objectName: "profileButton"
                            Layout.alignment: Qt.AlignHCenter
                            flat: true
                            text: screen.isArabic ? "الملف الشخصي" : "Profile"
                            Accessible.name: text + " " + doctorCard.modelData.name
                            font.pointSize: AppTheme.pointSize(11.5)
                            font.capitalization: Font.MixedCase
                            FocusRing {}
                            onClicked: Navigation.push(doctorCard.modelData.profileLocation)
                        }
                    }
                }
            }
        }
    }
}
