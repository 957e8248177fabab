import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// The Clinical Chart tab: the order sets and macro builder buttons, the
// diagnosis with its ICD-10 code and the four macro-enabled notes fields. Validated only when
// the session is committed.
ScrollView {
    id: tab
    property var workspace
    readonly property bool isArabic: AppLocale.isArabic
    property string diagnosisError: ""
    property alias diagnosisField: diagnosisField
    property alias icdField: icdField
    property alias presentIllness: presentIllness
    property alias examination: examination
    property alias treatmentNotes: treatmentNotes
    property alias instructions: instructions
    signal orderSetsRequested()
    signal macroBuilderRequested()
    signal macrosRequested(var area, string fieldKey)

    function macrosOf(key) {
        return workspace ? workspace.macrosOf(key) : []
    }
    // The form's check before a commit: the diagnosis is required.
    function validate() {
        diagnosisError = diagnosisField.text.trim().length > 0 ? "" : (isArabic ? "مطلوب" : "Required")
        if (diagnosisError)
            diagnosisField.forceActiveFocus()
        return diagnosisError.length === 0
    }

    contentWidth: availableWidth
    clip: true

    ColumnLayout {
        width: tab.availableWidth
        spacing: 16

        Item { Layout.preferredHeight: 4 }
        // The notes tools: the order sets, and the builder of the macros
        // the notes fields offer.
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            spacing: 12
            OutlineButton {
                objectName: "orderSetsButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: tab.isArabic ? "باقات وبروتوكولات الفحوصات الجاهزة" : "Order Sets & Protocols"
                iconName: "checklist"
                onClicked: tab.orderSetsRequested()
            }
            OutlineButton {
                objectName: "macroBuilderButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: tab.isArabic ? "قوالب الإدخال السريع (Macros)" : "Clinical Auto-Text Macros"
                iconName: "bolt"
                tone: AppTheme.warningDeep
                onClicked: tab.macroBuilderRequested()
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            spacing: 12
            AppTextField {
                id: diagnosisField
                objectName: "diagnosisField"
                Layout.fillWidth: true
                Layout.preferredWidth: 7
                Layout.alignment: Qt.AlignTop
                label: tab.isArabic ? "التشخيص السريري المعتمد *" : "Primary Clinical Diagnosis *"
                startPadding: 44
                errorText: tab.diagnosisError
                MaterialIcon {
                    x: diagnosisField.mirroredLayout ? diagnosisField.width - width - 14 : 14
                    y: diagnosisField.topInset + (diagnosisField.height - diagnosisField.topInset - diagnosisField.bottomInset - height) / 2
                    name: "medical_services"
                    size: 20
                    color: AppTheme.mutedText
                }
            }
            AppTextField {
                id: icdField
                objectName: "icdField"
                Layout.fillWidth: true
                Layout.preferredWidth: 3
                Layout.alignment: Qt.AlignTop
                label: "ICD-10"
                startPadding: 44
                MaterialIcon {
                    x: icdField.mirroredLayout ? icdField.width - width - 14 : 14
                    y: icdField.topInset + (icdField.height - icdField.topInset - icdField.bottomInset - height) / 2
                    name: "code"
                    size: 20
                    color: AppTheme.mutedText
                }
            }
        }

        MacroNotesField {
            id: presentIllness
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            label: tab.isArabic ? "القصة المرضية الحالية والشكوى الرئيسية (HPI)" : "History of Present Illness (HPI)"
            fieldKey: "history_of_present_illness"
            lines: 2
            macros: tab.macrosOf(fieldKey)
            onMacrosRequested: tab.macrosRequested(area, fieldKey)
        }
        MacroNotesField {
            id: examination
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            label: tab.isArabic ? "المعاينة السريرية الفموية واللثوية" : "Dental & Intraoral Examination Findings"
            fieldKey: "general_examination"
            lines: 3
            macros: tab.macrosOf(fieldKey)
            onMacrosRequested: tab.macrosRequested(area, fieldKey)
        }
        MacroNotesField {
            id: treatmentNotes
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            label: tab.isArabic ? "الإجراءات المنفذة وخطة العلاج" : "Interventions & Treatment Plan Notes"
            fieldKey: "treatment_notes"
            lines: 3
            macros: tab.macrosOf(fieldKey)
            onMacrosRequested: tab.macrosRequested(area, fieldKey)
        }
        MacroNotesField {
            id: instructions
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            label: tab.isArabic ? "تعليمات وإرشادات المريض" : "Patient Post-Op & Hygiene Instructions"
            fieldKey: "educational_notes"
            lines: 2
            macros: tab.macrosOf(fieldKey)
            onMacrosRequested: tab.macrosRequested(area, fieldKey)
        }
        Item { Layout.preferredHeight: 12 }
    }
}
