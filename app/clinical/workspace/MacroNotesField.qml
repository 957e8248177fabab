import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// One macro-enabled notes field: its bold label, the amber Macros button at
// the label's end (only when the field has macros), and the field below.
ColumnLayout {
    id: field
    property string label
    property string fieldKey
    property list<clinicalMacro> macros
    property alias lines: area.lines
    property alias area: area
    property alias text: area.text
    signal macrosRequested()
    spacing: 6

    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        AppText {
            Layout.fillWidth: true
            text: field.label
            textStyle: AppTheme.labelLarge
            font.weight: Font.Bold
        }
        Button {
            id: macrosButton
            objectName: "macrosButton_" + field.fieldKey
            visible: field.macros.length > 0
            flat: true
            text: AppLocale.isArabic ? "قوالب سريعة" : "Macros"
            Accessible.name: text + " — " + field.label
            implicitHeight: 36
            topInset: 0
            bottomInset: 0
            leftPadding: 10
            rightPadding: 10
            font.pointSize: AppTheme.pointSize(12)
            font.weight: Font.Bold
            font.capitalization: Font.MixedCase
            contentItem: Row {
                spacing: 4
                MaterialIcon { name: "bolt"; size: 18; color: AppTheme.warningStrong; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    text: AppLocale.isArabic ? "قوالب سريعة" : "Macros"
                    font: macrosButton.font
                    color: AppTheme.warningDeep
                }
            }
            background: Rectangle { radius: 10; color: macrosButton.down ? AppTheme.warningSoft : macrosButton.hovered ? AppTheme.warningTint : "transparent" }
            FocusRing { controlRadius: 10 }
            onClicked: field.macrosRequested()
        }
    }
    NotesArea {
        id: area
        objectName: "notes_" + field.fieldKey
        Layout.fillWidth: true
        label: field.label
    }
}
