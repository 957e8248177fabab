import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// The prognosis of one tooth of a clinical record: the grade, the
// crown-to-root ratio and the reasoning notes, saved in one request. A
// refused or failed save keeps the dialog with its inputs and shows the
// reason in red. Arabic only. Opened by ClinicalLaunchers.showToothPrognosisSheet().
AppDialog {
    id: dialog
    property int workspaceId: 1
    property int tooth: 11
    property string prognosis: "good"
    readonly property bool saving: ToothPrognosis.isLoading

    function save() {
        if (saving)
            return
        ToothPrognosis.save(ratioField.text, notesField.text, prognosis, workspaceId, tooth).then(saved => {
            if (!presence.shown)
                return
            if (saved) {
                Overlays.closeCurrentRoute()
                SnackBar.showSuccess("تم حفظ التقييم التنبؤي للسن بنجاح")
            } else {
                SnackBar.showError(ToothPrognosis.errorText)
            }
        })
    }

    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true
    implicitWidth: 520
    title: "التنبؤ السريري ومستقبل السن " + UiHelpers.isolatedLtr("#" + tooth)
    Keys.onEscapePressed: Overlays.closeCurrentRoute()
    Component.onCompleted: Qt.callLater(() => gradeBox.forceActiveFocus())
    // Whether the dialog is still shown when a save ends.
    QtObject {
        id: presence
        property bool shown: true
    }
    OverlayPresence { onDismissed: presence.shown = false }

    ScrollView {
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(fields.implicitHeight, 360)
        contentWidth: availableWidth
        clip: true

        ColumnLayout {
            id: fields
            width: parent.width
            spacing: 14

            AppComboBox {
                id: gradeBox
                objectName: "gradeBox"
                Layout.fillWidth: true
                label: "درجة التنبؤ السريري *"
                accessibleName: "درجة التنبؤ السريري"
                model: ToothPrognosis.grades
                value: dialog.prognosis
                firstWhenUnmatched: true
                onChosen: value => dialog.prognosis = value
            }
            AppTextField {
                id: ratioField
                objectName: "ratioField"
                Layout.fillWidth: true
                label: "نسبة التاج إلى الجذر (Crown-to-Root Ratio)"
                text: ToothPrognosis.defaultRatio
                onAccepted: dialog.save()
            }
            AppText {
                Layout.fillWidth: true
                Layout.bottomMargin: -10
                text: "مبررات التقييم والملاحظات السريرية"
                textStyle: AppTheme.labelLarge
                color: AppTheme.mutedText
            }
            NotesArea {
                id: notesField
                objectName: "notesField"
                Layout.fillWidth: true
                lines: 3
                label: "مبررات التقييم والملاحظات السريرية"
                text: ToothPrognosis.defaultNotes
            }
        }
    }

    actions: [
        OutlineButton {
            objectName: "cancelButton"
            text: "إلغاء"
            onClicked: Overlays.closeCurrentRoute()
        },
        PrimaryButton {
            id: saveButton
            objectName: "saveButton"
            text: "حفظ التقييم"
            enabled: !dialog.saving
            busy: dialog.saving
            onClicked: dialog.save()
        }
    ]
}
