import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import app

// The electronic medical record of one visit (route /workspace/:appointmentId):
// the patient strip, the three tabs (clinical chart, orders and the
// timeline), the commit button and the link to the visit's cockpit. The form
// is filled once from the first loaded record; later loads keep what the
// dentist typed. Until a record has loaded the screen offers a retry and no
// commit.
Page {
    id: screen
    property int appointmentId: 1
    readonly property bool isArabic: AppLocale.isArabic
    readonly property ClinicalWorkspaceNotifier notifier: lease.notifier
    readonly property var workspace: notifier ? notifier.state : null
    readonly property bool loading: !workspace || workspace.isLoading
    readonly property bool saving: workspace !== null && workspace.isSaving
    readonly property bool hasRecord: workspace !== null && workspace.hasRecord
    readonly property var patient: workspace ? workspace.patient : null
    readonly property var record: workspace ? workspace.record : null
    property bool formFilled: false
    property bool closed: false
    readonly property alias notes: notesTab

    function present(value) {
        return value !== undefined && value !== null
    }
    readonly property string patientName: patient && present(patient.full_name) ? String(patient.full_name)
                                                                               : (isArabic ? "المريض" : "Patient")
    readonly property var recordId: record && present(record.id) ? record.id : appointmentId
    readonly property var patientId: patient && present(patient.id) ? patient.id : 1

    // Fills the controllers from the first record drawn, once.
    function fillForm() {
        const state = notifier ? notifier.state : null
        if (formFilled || !state || state.isLoading || !state.hasRecord)
            return
        const loaded = state.record
        const text = key => present(loaded[key]) ? String(loaded[key]) : ""
        notesTab.diagnosisField.text = text("primary_diagnosis")
        notesTab.icdField.text = text("icd_10_code")
        notesTab.presentIllness.area.fill(text("history_of_present_illness"))
        notesTab.examination.area.fill(present(loaded.dental_exam) ? text("dental_exam") : text("general_examination"))
        notesTab.treatmentNotes.area.fill(text("treatment_notes"))
        notesTab.instructions.area.fill(text("educational_notes"))
        formFilled = true
        Qt.callLater(() => notesTab.diagnosisField.forceActiveFocus())
    }

    function openCockpit() {
        Navigation.push("/cockpit?record_pk=" + encodeURIComponent(String(recordId))
                       + "&patient_pk=" + encodeURIComponent(String(patientId))
                       + "&name=" + encodeURIComponent(patientName))
    }

    function commitClinicalSession() {
        if (saving || !hasRecord || !notesTab.validate())
            return
        notifier.saveNotes(notesTab.diagnosisField.text, notesTab.icdField.text, notesTab.presentIllness.text,
                           notesTab.examination.text, notesTab.treatmentNotes.text, notesTab.instructions.text)
            .then(saved => {
                if (screen.closed)
                    return
                if (saved)
                    SnackBar.showSuccess(screen.isArabic ? "تم حفظ السجل السريري بنجاح" : "Clinical record committed successfully")
                else if (notifier.state.errorMessage)
                    SnackBar.showError(notifier.state.errorMessage)
            })
    }

    // The add dialog, prefilled with `values` (the defaults, or the entry of
    // an add that failed); an add that fails gives its entry back.
    function showAddPrescriptionDialog(values) {
        Overlays.openDialog(addDialog, values ? { values: values } : {}).then(entry => {
            if (!entry || screen.closed)
                return
            notifier.addPrescriptionFromForm(entry.name, entry.dose, entry.frequency, entry.duration).then(outcome => {
                if (screen.closed || outcome.added)
                    return
                if (outcome.error)
                    SnackBar.showError(outcome.error)
                screen.showAddPrescriptionDialog(entry)
            })
        })
    }

    function openMacros(area, fieldKey) {
        Overlays.openSheet(macroPicker, { target: area, macros: workspace.macrosOf(fieldKey), isArabic: isArabic })
    }

    // A workspace another view keeps loaded is drawn at once.
    Component.onCompleted: fillForm()
    Component.onDestruction: closed = true

    ClinicalWorkspaceLease { id: lease; appointmentId: screen.appointmentId }
    Connections {
        target: screen.notifier
        function onStateChanged() { screen.fillForm() }
        // A reload that failed keeps the screen and says why.
        function onLoadFailed(message) {
            if (screen.hasRecord)
                SnackBar.showError(message)
        }
    }
    Component { id: addDialog; AddPrescriptionDialog {} }
    Component { id: macroPicker; MacroPickerSheet {} }

    background: Rectangle { color: AppTheme.pageBackground }

    header: ColumnLayout {
        spacing: 0
        AppBar {
            Layout.fillWidth: true
            showBack: Navigation.canPop
            onBack: Navigation.pop()
            background: Rectangle { color: Brand.darkColor }
            title: screen.isArabic ? "غرفة الكشفية السريرية" : "Clinical EMR Workspace"
            titleItem: screen.loading ? null : brandedTitle

            ToolButton {
                id: cockpitButton
                objectName: "cockpitButton"
                visible: !screen.loading
                text: screen.isArabic ? "مخطط الأسنان " + UiHelpers.isolatedLtr("360°") : "Odontogram"
                Accessible.name: text
                implicitHeight: 44
                contentItem: Row {
                    spacing: 6
                    AppIcon { name: "healthAndSafety"; width: 20; height: 20; anchors.verticalCenter: parent.verticalCenter }
                    Text {
                        textFormat: Text.PlainText
                        anchors.verticalCenter: parent.verticalCenter
                        text: cockpitButton.text
                        color: AppTheme.onColor
                        font.pointSize: AppTheme.pointSize(13)
                        font.weight: Font.Bold
                    }
                }
                FocusRing { controlRadius: 8; outset: -2; border.color: AppTheme.onColor }
                onClicked: screen.openCockpit()
            }
            ToolButton {
                id: refreshButton
                objectName: "refreshButton"
                visible: !screen.loading
                text: screen.isArabic ? "تحديث" : "Refresh"
                Accessible.name: text
                ToolTip.text: text
                ToolTip.visible: hovered
                implicitWidth: 44
                implicitHeight: 44
                contentItem: Item {
                    MaterialIcon { anchors.centerIn: parent; name: "refresh"; size: 22; color: AppTheme.onColor }
                }
                FocusRing { controlRadius: 8; outset: -2; border.color: AppTheme.onColor }
                onClicked: screen.notifier.reload()
            }
        }
        TabBar {
            id: tabs
            objectName: "workspaceTabs"
            Layout.fillWidth: true
            visible: !screen.loading && screen.hasRecord
            Material.accent: Brand.accentColor
            Material.foreground: AppTheme.onColor
            background: Rectangle { color: Brand.darkColor }
            // The model does not change with the language, only the texts:
            // a new model would rebuild the tabs and select the first one.
            Repeater {
                model: [{ ar: "المعاينة السريرية", en: "Clinical Chart" },
                        { ar: "الوصفات والطلبات", en: "Orders & Rx" },
                        { ar: "الأرشيف التاريخي", en: "Timeline" }]
                TabButton {
                    id: tabButton
                    required property var modelData
                    text: screen.isArabic ? modelData.ar : modelData.en
                    Accessible.name: text
                    font.capitalization: Font.MixedCase
                    font.weight: Font.Bold
                    // Plain text: "&" is a character here, not a mnemonic.
                    contentItem: Text {
                        textFormat: Text.PlainText
                        text: tabButton.text
                        font: tabButton.font
                        color: tabButton.checked ? Brand.accentColor : AppTheme.onColor
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        elide: Text.ElideRight
                    }
                    FocusRing { controlRadius: 4; outset: -3; border.color: AppTheme.onColor }
                }
            }
        }
    }

    Item {
        id: brandedHolder
        visible: false
        RowLayout {
            id: brandedTitle
            visible: !screen.loading
            spacing: 8
            BrandLogo {
                Layout.preferredWidth: 22
                Layout.preferredHeight: 22
                Layout.alignment: Qt.AlignVCenter
            }
            Text {
                textFormat: Text.PlainText
                objectName: "workspaceTitle"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignVCenter
                // The mark sets the line's direction to the screen's, whatever
                // the script of the name.
                text: (screen.isArabic ? "\u200F" : "\u200E") + screen.patientName + " • " + Brand.nameEn + " EMR"
                color: AppTheme.onColor
                font.pointSize: AppTheme.pointSize(16)
                font.weight: Font.Black
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
            }
        }
    }

    LoadingIndicator {
        anchors.centerIn: parent
        visible: screen.loading
    }

    // Nothing loaded yet and the load failed: the reason and a retry.
    ColumnLayout {
        objectName: "loadError"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 480)
        visible: !screen.loading && !screen.hasRecord && screen.workspace.errorMessage.length > 0
        spacing: 16
        CenteredErrorText {
            Layout.fillWidth: true
            error: screen.workspace ? screen.workspace.errorMessage : ""
            color: AppTheme.error
        }
        PrimaryButton {
            objectName: "retryButton"
            Layout.alignment: Qt.AlignHCenter
            text: screen.isArabic ? "إعادة المحاولة" : "Retry"
            onClicked: screen.notifier.reload()
        }
    }

    ColumnLayout {
        id: body
        anchors.fill: parent
        spacing: 0
        visible: !screen.loading && screen.hasRecord
        WorkspacePatientStrip {
            Layout.fillWidth: true
            patient: screen.patient
            hasVitals: screen.workspace ? screen.workspace.hasVitals : false
            vitals: screen.workspace ? screen.workspace.vitals : null
        }
        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: tabs.currentIndex
            WorkspaceNotesTab {
                id: notesTab
                workspace: screen.workspace
                onOrderSetsRequested: WorkspaceLaunchers.showOrderSetsSheet(screen.appointmentId, screen.isArabic)
                onMacroBuilderRequested: WorkspaceLaunchers.showMacroTemplatesSheet(screen.isArabic)
                onMacrosRequested: (area, fieldKey) => screen.openMacros(area, fieldKey)
            }
            WorkspaceOrdersTab {
                prescriptions: screen.workspace ? screen.workspace.prescriptions : []
                onAddRequested: screen.showAddPrescriptionDialog(null)
            }
            WorkspaceTimelineTab {
                pastRecords: screen.workspace ? screen.workspace.pastRecords : []
            }
        }
    }

    footer: Rectangle {
        visible: !screen.loading && screen.hasRecord
        implicitHeight: visible ? commitButton.implicitHeight + 24 : 0
        color: AppTheme.surface
        Rectangle { anchors.top: parent.top; width: parent.width; height: 1; color: AppTheme.border }
        PrimaryButton {
            id: commitButton
            objectName: "commitButton"
            implicitHeight: 50
            anchors.fill: parent
            anchors.margins: 12
            busy: screen.saving
            enabled: !screen.saving && screen.hasRecord
            text: screen.isArabic ? "حفظ السجل السريري واعتماد الجلسة" : "Commit Clinical Session"
            iconName: "check_circle"
            iconSize: 22
            onClicked: screen.commitClinicalSession()
        }
    }
}
