import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// The plan builder: title, strategy tier, the phases with their costs,
// discount and insurance, the live summary, and the save that sends the plan
// as a draft. A tap outside does not close it; its close button always does.
Pane {
    id: dialog
    property var patientId: 1
    property string patientName
    readonly property bool isArabic: AppLocale.isArabic
    readonly property alias builder: builder

    implicitWidth: 620
    padding: 24
    background: Rectangle { radius: 28; color: AppTheme.surface }
    Component.onCompleted: Qt.callLater(() => titleField.forceActiveFocus())

    PlanBuilderController {
        id: builder
        objectName: "builder"
        patientId: dialog.patientId
        onCloseRequested: Overlays.closeCurrentRoute(true)
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 14

        PlanDialogHeader {
            Layout.fillWidth: true
            icon: "post_add"
            title: dialog.isArabic ? "إنشاء خطة علاجية متعددة المراحل" : "Create Phased Treatment Plan"
            subtitle: (dialog.isArabic ? "المريض:" : "Patient:") + " " + dialog.patientName
            showClose: true
            onCloseClicked: Overlays.closeCurrentRoute()
        }

        FormScroller {
            id: scroller
            Layout.fillWidth: true
            Layout.fillHeight: true
            implicitHeight: Math.min(form.implicitHeight, 460)

            ColumnLayout {
                id: form
                x: scroller.formX
                width: scroller.formWidth
                spacing: 12

                AppTextField {
                    id: titleField
                    objectName: "titleField"
                    Layout.fillWidth: true
                    Layout.topMargin: 6
                    label: dialog.isArabic ? "عنوان الخطة العلاجية *" : "Plan Title *"
                    text: builder.title
                    errorText: builder.titleError
                    onTextEdited: builder.title = text
                    onAccepted: builder.submitPlan()
                }

                AppComboBox {
                    objectName: "tierBox"
                    firstWhenUnmatched: true
                    Layout.fillWidth: true
                    label: dialog.isArabic ? "مستوى استراتيجية الخطة" : "Plan Strategy Tier"
                    model: dialog.isArabic
                           ? [{ value: "ideal", label: "الخطة المثالية الشاملة (Tier 1: Ideal)" },
                              { value: "alternative", label: "الخطة البديلة الاقتصادية (Tier 2: Alternative)" },
                              { value: "phased", label: "خطة الطوارئ والمراحل (Tier 3: Phased)" }]
                           : [{ value: "ideal", label: "Tier 1: Ideal Plan" },
                              { value: "alternative", label: "Tier 2: Alternative" },
                              { value: "phased", label: "Tier 3: Phased Urgent" }]
                    value: builder.tier
                    onChosen: value => builder.tier = value
                }

                RowLayout {
                    Layout.fillWidth: true
                    AppText {
                        Layout.fillWidth: true
                        text: dialog.isArabic ? "مراحل ومحطات التنفيذ السريري:" : "Treatment Milestones / Phases:"
                        textStyle: AppTheme.labelLarge
                    }
                    OutlineButton {
                        objectName: "addPhase"
                        text: dialog.isArabic ? "إضافة مرحلة" : "Add Phase"
                        onClicked: builder.addPlanPhase()
                        FocusRing {}
                    }
                }

                Repeater {
                    objectName: "phaseRows"
                    model: builder.phases
                    delegate: RowLayout {
                        id: phaseRow
                        required property int index
                        required property string name
                        required property string costText
                        required property string costError
                        required property int position
                        objectName: "phaseRow_" + index
                        Layout.fillWidth: true
                        spacing: 8
                        Rectangle {
                            objectName: "phaseBadge"
                            Layout.alignment: Qt.AlignTop
                            Layout.topMargin: 14
                            implicitWidth: 30
                            implicitHeight: 30
                            radius: 15
                            color: AppTheme.primarySoft
                            AppText {
                                objectName: "badgeText"
                                anchors.centerIn: parent
                                text: phaseRow.position
                                textStyle: AppTheme.labelLarge
                                color: AppTheme.primary
                            }
                        }
                        AppTextField {
                            objectName: "phaseName"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 300
                            label: (dialog.isArabic ? "المرحلة " : "Phase ") + phaseRow.position
                            text: phaseRow.name
                            onTextEdited: builder.setPhaseName(phaseRow.index, text)
                        }
                        AppTextField {
                            objectName: "phaseCost"
                            Layout.preferredWidth: 130
                            label: (dialog.isArabic ? "التكلفة" : "Cost") + " (YER)"
                            text: phaseRow.costText
                            inputMethodHints: Qt.ImhFormattedNumbersOnly
                            errorText: phaseRow.costError
                            onTextEdited: builder.setPhaseCost(phaseRow.index, text)
                        }
                        PlanIconButton {
                            objectName: "removePhase"
                            Layout.alignment: Qt.AlignTop
                            Layout.topMargin: 8
                            iconName: "remove_circle_outline"
                            iconColor: AppTheme.error
                            tip: (dialog.isArabic ? "حذف المرحلة " : "Remove phase ") + phaseRow.position
                            onClicked: builder.removePlanPhase(phaseRow.index)
                        }
                    }
                }

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12
                    AppTextField {
                        objectName: "discountField"
                        Layout.fillWidth: true
                        label: (dialog.isArabic ? "نسبة الخصم %" : "Discount %")
                        text: builder.discountText
                        inputMethodHints: Qt.ImhFormattedNumbersOnly
                        errorText: builder.discountError
                        onTextEdited: builder.discountText = text
                    }
                    AppTextField {
                        objectName: "insuranceField"
                        Layout.fillWidth: true
                        label: dialog.isArabic ? "تغطية التأمين (YER)" : "Insurance Coverage"
                        text: builder.insuranceText
                        inputMethodHints: Qt.ImhFormattedNumbersOnly
                        errorText: builder.insuranceError
                        onTextEdited: builder.insuranceText = text
                    }
                }

                Rectangle {
                    objectName: "summaryBox"
                    Layout.fillWidth: true
                    implicitHeight: summary.implicitHeight + 20
                    radius: 12
                    color: AppTheme.primaryFaint
                    border.color: AppTheme.primaryBorder
                    ColumnLayout {
                        id: summary
                        anchors.fill: parent
                        anchors.margins: 10
                        spacing: 6
                        RowLayout {
                            AppText { Layout.fillWidth: true; text: "الإجمالي التقديري:" }
                            AppText {
                                objectName: "subtotalText"
                                text: builder.amountsValid ? Money.grouped(builder.subtotal) : "—"
                                textStyle: AppTheme.labelLarge
                            }
                        }
                        RowLayout {
                            AppText { Layout.fillWidth: true; text: "صافي مساهمة المريض:" }
                            AppText {
                                objectName: "netText"
                                text: builder.amountsValid ? Money.grouped(builder.netShare) : "—"
                                textStyle: AppTheme.labelLarge
                                color: AppTheme.successDeep
                            }
                        }
                    }
                }
            }
        }

        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8
            OutlineButton {
                objectName: "cancelButton"
                enabled: !builder.busy
                text: dialog.isArabic ? "إلغاء" : "Cancel"
                onClicked: Overlays.closeCurrentRoute()
                FocusRing {}
            }
            PrimaryButton {
                objectName: "saveButton"
                enabled: !builder.busy
                busy: builder.busy
                iconName: "check"
                text: dialog.isArabic ? "اعتماد وحفظ الخطة" : "Save & Publish Plan"
                onClicked: builder.submitPlan()
            }
        }
    }
}
