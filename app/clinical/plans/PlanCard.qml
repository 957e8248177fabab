import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// One treatment plan on the plans screen: title and status, progress, the
// phases with their toggles, the cost box and the actions.
Pane {
    id: planCard
    property planCardRow card
    property bool isArabic: true
    signal toggleRequested(var phaseId, bool completed)
    signal printRequested()
    signal shareRequested()
    signal signRequested()

    readonly property color green: AppTheme.success
    padding: 16
    background: Rectangle {
        radius: AppTheme.cardRadius
        color: AppTheme.cardColor
        border.width: planCard.card.isSigned ? 2 : 1
        border.color: planCard.card.isSigned ? planCard.green : AppTheme.border
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                AppText {
                    objectName: "planTitle"
                    Layout.fillWidth: true
                    text: planCard.card.title
                    textStyle: AppTheme.headlineSmall
                    wrapMode: Text.Wrap
                }
                AppText {
                    Layout.fillWidth: true
                    text: planCard.card.subtitle
                    color: AppTheme.mutedText
                    wrapMode: Text.Wrap
                }
            }
            Rectangle {
                objectName: "statusChip"
                implicitWidth: statusText.implicitWidth + 20
                implicitHeight: statusText.implicitHeight + 10
                radius: 10
                color: planCard.card.isSigned ? AppTheme.successTint : AppTheme.warningTint
                AppText {
                    id: statusText
                    anchors.centerIn: parent
                    text: planCard.card.statusLabel
                    textStyle: AppTheme.labelMedium
                    color: planCard.card.isSigned ? AppTheme.successDeep : AppTheme.warningDeep
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            ProgressBar {
                id: progressBar
                objectName: "planProgress"
                Layout.fillWidth: true
                from: 0
                to: 1
                value: planCard.card.progress
                Accessible.name: (planCard.isArabic ? "تقدم الخطة " : "Plan progress ") + planCard.card.progressText
                background: Rectangle { implicitHeight: 8; radius: 4; color: AppTheme.border }
                contentItem: Item {
                    implicitHeight: 8
                    Rectangle {
                        // Fills from the start side of the layout.
                        x: progressBar.mirrored ? parent.width - width : 0
                        width: progressBar.position * parent.width
                        height: parent.height
                        radius: 4
                        color: planCard.card.progress >= 1 ? planCard.green : AppTheme.primary
                    }
                }
            }
            AppText {
                objectName: "progressText"
                text: UiHelpers.isolatedLtr(planCard.card.progressText)
                textStyle: AppTheme.labelLarge
            }
        }

        AppText {
            visible: planCard.card.phases.length > 0
            text: planCard.isArabic ? "مراحل ومحطات التنفيذ السريري:" : "Clinical Phase Execution:"
            textStyle: AppTheme.labelLarge
        }
        Repeater {
            model: planCard.card.phases
            delegate: Rectangle {
                required property planCardPhase modelData
                Layout.fillWidth: true
                implicitHeight: phaseRow.implicitHeight + 12
                radius: 10
                color: modelData.completed ? AppTheme.successBackground : "transparent"
                border.width: modelData.completed ? 1 : 0
                border.color: planCard.green
                RowLayout {
                    id: phaseRow
                    anchors.fill: parent
                    anchors.leftMargin: 8
                    anchors.rightMargin: 4
                    spacing: 8
                    MaterialIcon {
                        name: modelData.completed ? "check_circle" : "radio_button_unchecked"
                        color: modelData.completed ? planCard.green : AppTheme.mutedText
                        size: 20
                    }
                    AppText {
                        Layout.fillWidth: true
                        text: modelData.text
                        font.strikeout: modelData.completed
                        color: modelData.completed ? AppTheme.textFaint : AppTheme.textColor
                        wrapMode: Text.Wrap
                    }
                    AppText {
                        text: modelData.costText
                        textStyle: AppTheme.labelLarge
                        color: modelData.completed ? AppTheme.textFaint : AppTheme.textColor
                    }
                    PlanIconButton {
                        objectName: "togglePhase_" + modelData.id
                        visible: modelData.canToggle || modelData.pending
                        enabled: modelData.canToggle
                        iconName: modelData.completed ? "undo" : "task_alt"
                        iconColor: modelData.completed ? AppTheme.mutedText : planCard.green
                        tip: modelData.completed ? (planCard.isArabic ? "إلغاء إنجاز المرحلة" : "Mark phase open")
                                                 : (planCard.isArabic ? "إنجاز المرحلة" : "Mark phase done")
                        onClicked: planCard.toggleRequested(modelData.id, !modelData.completed)
                    }
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: costColumn.implicitHeight + 20
            radius: 12
            color: AppTheme.pageBackground
            border.color: AppTheme.border
            ColumnLayout {
                id: costColumn
                anchors.fill: parent
                anchors.margins: 10
                spacing: 6
                RowLayout {
                    AppText { Layout.fillWidth: true; text: planCard.isArabic ? "الإجمالي" : "Gross" }
                    AppText { objectName: "grossText"; text: planCard.card.grossText; textStyle: AppTheme.labelLarge }
                }
                RowLayout {
                    objectName: "discountLine"
                    visible: planCard.card.showDiscount
                    AppText { Layout.fillWidth: true; text: planCard.isArabic ? "الخصم" : "Discount"; color: AppTheme.error }
                    AppText { objectName: "discountText"; text: UiHelpers.isolatedLtr(planCard.card.discountText); color: AppTheme.error; textStyle: AppTheme.labelLarge }
                }
                RowLayout {
                    AppText { Layout.fillWidth: true; text: planCard.isArabic ? "صافي مساهمة المريض" : "Patient Co-Pay" }
                    AppText { objectName: "netText"; text: planCard.card.netText; color: AppTheme.successDeep; textStyle: AppTheme.labelLarge }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 4
            PlanIconButton {
                objectName: "sharePlanOnWhatsApp"
                visible: planCard.card.canShare
                iconName: "chat"
                iconColor: planCard.green
                tip: planCard.isArabic ? "مشاركة عبر الواتساب" : "Share WhatsApp"
                onClicked: planCard.shareRequested()
            }
            PlanIconButton {
                objectName: "printTreatmentPlan"
                visible: planCard.card.canPrint
                iconName: "print"
                tip: planCard.isArabic ? "طباعة تقرير الخطة" : "Print PDF"
                onClicked: planCard.printRequested()
            }
            Item { Layout.fillWidth: true }
            RowLayout {
                objectName: "signedBadge"
                visible: planCard.card.isSigned
                spacing: 6
                MaterialIcon { name: "verified_user"; color: planCard.green; size: 20 }
                AppText { text: "خطة معتمدة وموقعة"; color: AppTheme.successDeep; textStyle: AppTheme.labelLarge }
            }
            PrimaryButton {
                objectName: "signPlan"
                visible: !planCard.card.isSigned && planCard.card.canSign
                iconName: "draw"
                text: planCard.isArabic ? "توقيع المريض الرقمي" : "Sign Pad"
                onClicked: planCard.signRequested()
            }
        }
    }
}
