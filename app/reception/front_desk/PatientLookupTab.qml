import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// The patient quick lookup: the field (every change searches, the clear
// button empties it and clears the results) and one card per result with
// "Book & POS", which opens the point-of-sale booking sheet with the result.
Item {
    id: tab
    required property FrontDeskNotifier desk
    // Opens the point-of-sale booking sheet.
    required property OperationsLaunchers pos
    readonly property bool arabic: AppLocale.isArabic

    objectName: "lookupTab"

    function subtitleOf(result: patientLookupRow): string {
        return result.phone + " • " + (result.hasNationalId ? result.nationalId : "No ID")
    }

    // The title and the field stand above the results, not in the list's
    // header: a list whose model is replaced (each answer is a new list of
    // results) builds its header again, which would take the field, its
    // text and its focus away while the user types.
    ColumnLayout {
        id: head
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.topMargin: 16
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 12
        AppText {
            Layout.fillWidth: true
            Layout.bottomMargin: 2
            textStyle: AppTheme.headlineMedium
            text: tab.arabic ? "البحث السريع عن ملف مريض:" : "Patient Quick Lookup:"
        }
        SearchField {
            id: lookupField
            objectName: "lookupField"
            Layout.fillWidth: true
            roomy: true
            clearButtonName: "clearButton"
            hint: tab.arabic ? "ابحث بالاسم، الهاتف، أو رقم الهوية..." : "Search by name, phone or ID..."
            onTextChanged: tab.desk.searchPatients(text)
        }
        // Said once the lookup of the typed text answered with no patient.
        AppText {
            objectName: "noMatchText"
            Layout.fillWidth: true
            Layout.topMargin: 12
            visible: tab.desk ? tab.desk.state.searchMatchedNone : false
            horizontalAlignment: Text.AlignHCenter
            color: AppTheme.mutedText
            textStyle: AppTheme.bodyLarge
            text: tab.arabic ? "لا يوجد مريض مطابق" : "No matching patient"
        }
    }

    ListView {
        id: results
        objectName: "lookupResults"
        anchors.top: head.bottom
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        topMargin: 12
        bottomMargin: 24
        leftMargin: 16
        rightMargin: 16
        spacing: 10
        clip: true
        model: tab.desk ? tab.desk.state.searchResults : []
        ScrollBar.vertical: ScrollBar {}

        delegate: AppCard {
            id: card
            required property patientLookupRow modelData
            required property int index
            objectName: "result" + index
            readonly property string title: modelData.fullName
            readonly property string subtitle: tab.subtitleOf(modelData)
            width: results.width - results.leftMargin - results.rightMargin
            padding: 12
            Accessible.role: Accessible.ListItem
            Accessible.name: title + ", " + subtitle

            RowLayout {
                anchors.fill: parent
                spacing: 12
                MaterialIcon { name: "person"; size: 28; color: AppTheme.primary }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: card.title
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignLeft
                        color: AppTheme.textColor
                        font.pointSize: AppTheme.pointSize(15)
                        font.weight: Font.Bold
                    }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "resultSubtitle"
                        Layout.fillWidth: true
                        text: card.subtitle
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignLeft
                        color: AppTheme.mutedText
                        font.pointSize: AppTheme.pointSize(13)
                    }
                }
                PrimaryButton {
                    objectName: "bookPosButton"
                    text: tab.arabic ? "حجز و POS" : "Book & POS"
                    Accessible.name: text + " " + card.title
                    leftPadding: mirrored ? 16 : 42
                    rightPadding: mirrored ? 42 : 16
                    onClicked: tab.pos.showPosBookingSheet(card.modelData.record)
                    MaterialIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        x: parent.mirrored ? parent.width - width - 14 : 14
                        name: "point_of_sale"
                        size: 20
                        color: AppTheme.onColor
                    }
                }
            }
        }
    }
}
