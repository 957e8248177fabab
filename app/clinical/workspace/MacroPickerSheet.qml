import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// The macros of one notes field; a tap puts the chosen one into the field at
// its cursor (ClinicalMacros.insertMacroAtCursor) and closes the sheet.
Pane {
    id: sheet
    // The NotesArea to insert into.
    property NotesArea target
    property list<clinicalMacro> macros
    property bool isArabic: true
    readonly property bool scrollControlled: true

    function insertMacro(text) {
        const next = ClinicalMacros.insertMacroAtCursor(target.text, target.cursorStart, target.cursorEnd, text)
        target.replaceWith(next.text, next.cursor)
        Overlays.closeCurrentRoute()
    }

    implicitHeight: column.implicitHeight + topPadding + bottomPadding
    padding: 20
    background: null
    Component.onCompleted: Qt.callLater(() => {
        const first = list.itemAtIndex(0)
        if (first)
            first.forceActiveFocus()
    })

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 12

        RowSheetHeader {
            Layout.fillWidth: true
            title: sheet.isArabic ? "القوالب السريرية السريعة" : "Auto-Text Macros"
            closeName: sheet.isArabic ? "إغلاق" : "Close"
            onCloseClicked: Overlays.closeCurrentRoute()
        }
        Rectangle { Layout.fillWidth: true; height: 1; color: AppTheme.border }

        AppText {
            objectName: "noMacros"
            visible: sheet.macros.length === 0
            Layout.fillWidth: true
            Layout.topMargin: 24
            Layout.bottomMargin: 24
            horizontalAlignment: Text.AlignHCenter
            text: sheet.isArabic ? "لا توجد قوالب محفوظة لهذا الحقل" : "No templates found"
            color: AppTheme.mutedText
        }

        ListView {
            id: list
            Layout.fillWidth: true
            // Known when the sheet opens, which places the sheet by it.
            Layout.preferredHeight: Math.min(sheet.macros.length * 66, 440)
            visible: sheet.macros.length > 0
            clip: true
            spacing: 8
            model: sheet.macros
            delegate: ItemDelegate {
                id: card
                required property clinicalMacro modelData
                objectName: "macroCard"
                width: list.width
                text: ClinicalMacros.pickerText(modelData, sheet.isArabic)
                Accessible.name: text
                padding: 14
                background: Rectangle {
                    radius: 12
                    color: card.down ? AppTheme.primarySoft : card.hovered ? AppTheme.primaryFaint : AppTheme.surface
                    border.color: AppTheme.border
                }
                contentItem: RowLayout {
                    spacing: 10
                    AppText {
                        Layout.fillWidth: true
                        text: card.text
                    }
                    MaterialIcon { name: "add_circle_outline"; size: 22; color: AppTheme.primary }
                }
                FocusRing { controlRadius: 12 }
                onClicked: sheet.insertMacro(text)
            }
        }
    }
}
