import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// Route /plans: one patient's phased treatment plans, the patient picker,
// the tier filter, the plan cards with their phase toggles, print, share and
// signature, and the builder for a new plan.
Rectangle {
    id: screen
    color: AppTheme.pageBackground
    property var patientId: 1
    property string patientName: "المريض السريري"
    readonly property bool isArabic: AppLocale.isArabic
    readonly property alias controller: plans

    function openPlanCreateDialog(patientId, patientName) {
        Overlays.openDialog(createDialog, { patientId: patientId, patientName: patientName }, false)
    }
    function openConsentSignaturePad(target, patientId) {
        Overlays.openDialog(signaturePad, { planTitle: target.title, planReference: target.reference,
                                            patientId: patientId }, false)
    }

    TreatmentPlansController {
        id: plans
        objectName: "plansController"
        patientId: screen.patientId
        patientName: screen.patientName
    }
    Component { id: createDialog; TreatmentPlanCreateDialog {} }
    Component { id: signaturePad; ConsentSignaturePad {} }

    AppBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        title: (screen.isArabic ? "الخطط العلاجية ومراحل التأهيل:" : "Phased Treatment Plans:") + " " + plans.shownName
        PlanIconButton {
            objectName: "refreshPlans"
            iconName: "refresh"
            iconColor: AppTheme.appBarForeground
            tip: screen.isArabic ? "تحديث" : "Refresh"
            onClicked: plans.refresh()
        }
    }

    Flickable {
        id: body
        objectName: "plansBody"
        KeepFocusInView { flickable: body }
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        // The page stops above the new plan button, which covers no card.
        anchors.bottomMargin: newPlan.clearance
        contentHeight: column.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.DragOverBounds
        ScrollBar.vertical: ScrollBar {}
        // Pulled down past the top and let go: the list reloads; the
        // gesture does not wait for it.
        onDragEnded: if (contentY < -64) plans.refresh()

        ColumnLayout {
            id: column
            width: Math.min(860, body.width - 32)
            x: (body.width - width) / 2
            y: 16
            spacing: 14

            AppCard {
                objectName: "patientCard"
                Layout.fillWidth: true
                visible: plans.patientOptions.length > 0
                RowLayout {
                    anchors.fill: parent
                    spacing: 10
                    MaterialIcon { name: "person_search"; color: AppTheme.primary }
                    AppText {
                        text: screen.isArabic ? "المريض المستهدف:" : "Target Patient:"
                        textStyle: AppTheme.labelLarge
                    }
                    AppComboBox {
                        objectName: "patientPicker"
                        Layout.fillWidth: true
                        model: plans.patientOptions
                        value: plans.shownId
                        accessibleName: screen.isArabic ? "المريض المستهدف" : "Target Patient"
                        onChosen: value => plans.pickPatient(value)
                    }
                }
            }

            ChipStrip {
                objectName: "tierChips"
                Layout.fillWidth: true
                spacing: 8
                Repeater {
                    model: [
                        { key: "all", ar: "كافة الاستراتيجيات", en: "All Tiers" },
                        { key: "ideal", ar: "الخطة المثالية الشاملة (Tier 1)", en: "Tier 1: Ideal" },
                        { key: "alternative", ar: "الخطة البديلة (Tier 2)", en: "Tier 2: Alternative" },
                        { key: "phased", ar: "خطة الطوارئ (Tier 3)", en: "Tier 3: Phased" }
                    ]
                    delegate: AppChip {
                        required property var modelData
                        objectName: "tierChip_" + modelData.key
                        text: screen.isArabic ? modelData.ar : modelData.en
                        checked: PlanTierFilter.tier === modelData.key
                        font.weight: checked ? Font.Black : Font.Bold
                        background: Rectangle {
                            radius: AppTheme.chipRadius
                            color: parent.checked ? AppTheme.chipSelected : AppTheme.chipBackground
                            border.width: parent.checked ? 2 : 1
                            border.color: parent.checked ? AppTheme.primary : AppTheme.chipBorder
                        }
                        onClicked: PlanTierFilter.tier = modelData.key
                    }
                }
            }

            Item {
                Layout.fillWidth: true
                implicitHeight: 40 + 40 + 40
                visible: !plans.load || plans.load.isLoading
                LoadingSpinner { anchors.centerIn: parent }
            }

            AppText {
                objectName: "plansError"
                Layout.fillWidth: true
                visible: plans.load && plans.load.failed
                text: "خطأ في استرجاع الخطط: " + (plans.load ? plans.load.errorText : "")
                color: AppTheme.error
                wrapMode: Text.Wrap
                Accessible.role: Accessible.AlertMessage
                Accessible.name: text
            }

            Repeater {
                model: plans.load && plans.load.loaded ? plans.cards : []
                delegate: PlanCard {
                    required property planCardRow modelData
                    required property int index
                    Layout.fillWidth: true
                    card: modelData
                    isArabic: screen.isArabic
                    objectName: "planCard_" + index
                    onToggleRequested: (phaseId, completed) => plans.togglePhase(phaseId, completed)
                    onPrintRequested: plans.printTreatmentPlan(index)
                    onShareRequested: plans.sharePlanOnWhatsApp(index)
                    onSignRequested: screen.openConsentSignaturePad(plans.signTarget(index), plans.shownId)
                }
            }

            AppCard {
                objectName: "emptyPlans"
                Layout.fillWidth: true
                visible: plans.load && plans.load.loaded && plans.cards.length === 0
                ColumnLayout {
                    anchors.fill: parent
                    spacing: 10
                    MaterialIcon {
                        Layout.alignment: Qt.AlignHCenter
                        name: "assignment_late"
                        size: 64
                        color: AppTheme.mutedText
                    }
                    AppText {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: screen.isArabic ? "لا توجد خطط علاجية مسجلة لهذا المريض" : "No treatment plans found"
                        textStyle: AppTheme.headlineSmall
                        wrapMode: Text.Wrap
                    }
                    AppText {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: screen.isArabic ? "اضغط على زر \"إنشاء خطة متعددة المراحل\" لتركيب مراحل الخطة والتسعير والتوقيع."
                                              : "Formulate comprehensive staged procedures."
                        color: AppTheme.mutedText
                        wrapMode: Text.Wrap
                    }
                    PrimaryButton {
                        objectName: "createFirstPlan"
                        Layout.alignment: Qt.AlignHCenter
                        text: screen.isArabic ? "إنشاء الخطة الأولى الآن" : "Create Plan Now"
                        onClicked: screen.openPlanCreateDialog(plans.shownId, plans.shownName)
                    }
                }
            }
        }
    }

    FloatingActionButton {
        id: newPlan
        objectName: "newPlanButton"
        iconName: "add_task"
        text: screen.isArabic ? "إنشاء خطة متعددة المراحل" : "New Phased Plan"
        onClicked: screen.openPlanCreateDialog(plans.shownId, plans.shownName)
    }
}
