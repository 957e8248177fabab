import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// The macros builder: creates an auto-text macro for one notes field and
// lists the macros the workspace of `workspaceId` loaded. Opened by
// WorkspaceLaunchers.showMacroTemplatesSheet().
BottomSheetFrame {
    id: sheet
    property int workspaceId: 1
    property bool isArabic: true
    property string fieldKey: "treatment_notes"
    readonly property alias controller: controller
    readonly property var workspace: lease.notifier ? lease.notifier.state : null

    function save() {
        controller.saveMacro(fieldKey, arabicField.text, englishField.text)
    }

    implicitHeight: (Window.height > 0 ? Window.height * 0.85 : 600) + bottomPadding - 20
    Component.onCompleted: Qt.callLater(() => fieldBox.forceActiveFocus())

    ClinicalWorkspaceLease { id: lease; appointmentId: sheet.workspaceId }
    MacroBuilderController {
        id: controller
        workspaceId: sheet.workspaceId
        isArabic: sheet.isArabic
        onSaved: {
            arabicField.text = ""
            englishField.text = ""
        }
    }
    OverlayPresence { onDismissed: controller.shown = false }

    ColumnLayout {
        anchors.fill: parent
        spacing: 12

        RowSheetHeader {
            Layout.fillWidth: true
            title: sheet.isArabic ? "إدارة قوالب الإدخال السريري السريعة" : "Clinical Auto-Text Macros Builder"
            closeName: sheet.isArabic ? "إغلاق" : "Close"
            onCloseClicked: Overlays.closeCurrentRoute()
        }

        ScrollView {
            id: scroller
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: availableWidth
            clip: true

        ColumnLayout {
            width: scroller.availableWidth
            spacing: 12

        AppComboBox {
            id: fieldBox
            objectName: "targetFieldBox"
            Layout.fillWidth: true
            label: sheet.isArabic ? "الحقل السريري المستهدف" : "Target EMR Field"
            model: ClinicalMacros.targetFields
            value: sheet.fieldKey
            firstWhenUnmatched: true
            onChosen: value => sheet.fieldKey = value
        }
        AppText {
            Layout.fillWidth: true
            text: arabicField.label
            textStyle: AppTheme.labelLarge
            color: AppTheme.mutedText
        }
        NotesArea {
            id: arabicField
            objectName: "arabicSnippet"
            Layout.fillWidth: true
            lines: 3
            label: sheet.isArabic ? "النص العربي للقالب *" : "Arabic Template Snippet *"
        }
        AppText {
            Layout.fillWidth: true
            text: englishField.label
            textStyle: AppTheme.labelLarge
            color: AppTheme.mutedText
        }
        NotesArea {
            id: englishField
            objectName: "englishSnippet"
            Layout.fillWidth: true
            lines: 3
            label: sheet.isArabic ? "النص الإنجليزي للقالب" : "English Template Snippet"
        }
        PrimaryButton {
            id: saveButton
            objectName: "saveMacroButton"
            implicitHeight: 50
            enabled: !busy
            Layout.fillWidth: true
            busy: controller.busy
            text: sheet.isArabic ? "حفظ وتثبيت القالب الجديد" : "SAVE CLINICAL MACRO"
            onClicked: sheet.save()
        }

        AppText {
            Layout.fillWidth: true
            Layout.topMargin: 8
            text: sheet.isArabic ? "القوالب المحفوظة حالياً بالنظام:" : "Active System Macros:"
            textStyle: AppTheme.headlineSmall
        }
        Repeater {
            id: savedList
            model: sheet.workspace ? sheet.workspace.savedMacros : []
            delegate: AppCard {
                id: savedCard
                required property clinicalMacro modelData
                readonly property string macroText: ClinicalMacros.listText(modelData)
                Layout.fillWidth: true
                padding: 12
                Accessible.role: Accessible.StaticText
                Accessible.name: macroText + ", Field: " + modelData.field
                RowLayout {
                    anchors.fill: parent
                    spacing: 10
                    MaterialIcon { name: "bolt"; size: 22; color: AppTheme.warningStrong }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        AppText { objectName: "savedMacroText"; Layout.fillWidth: true; text: savedCard.macroText }
                        AppText { Layout.fillWidth: true; text: "Field: " + savedCard.modelData.field; textStyle: AppTheme.bodySmall }
                    }
                }
            }
        }
        AppText {
            objectName: "noSavedMacros"
            Layout.fillWidth: true
            Layout.topMargin: 16
            horizontalAlignment: Text.AlignHCenter
            visible: savedList.count === 0
            text: "No custom macros created yet."
            color: AppTheme.mutedText
        }
        }
        }
    }
}
