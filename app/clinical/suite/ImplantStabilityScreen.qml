import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// The stability dialog of one implant: the newest recorded ISQ reading with
// its warranty certificate, and a new reading to record. Arabic only. Opened
// by ClinicalLaunchers.showImplantStabilityScreen(implantId).
AppDialog {
    id: dialog
    objectName: "implantStability"
    property int implantId: 1
    // Field messages appear once a submission was tried.
    property bool checked: false
    readonly property alias controller: controller
    readonly property string readingError: controller.fieldError(readingField.text)

    function submit() {
        if (controller.busy)
            return
        checked = true
        if (readingError) {
            readingField.forceActiveFocus()
            return
        }
        controller.submit(readingField.text)
    }

    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true
    implicitWidth: 520
    Keys.onEscapePressed: Overlays.closeCurrentRoute()
    Component.onCompleted: Qt.callLater(() => readingField.forceActiveFocus())

    ImplantStabilityController {
        id: controller
        implantId: dialog.implantId
        onCloseRequested: Overlays.closeCurrentRoute()
    }
    OverlayPresence { onDismissed: controller.shown = false }

    RowLayout {
        Layout.fillWidth: true
        spacing: 10
        MaterialIcon { name: "straighten"; size: 26; color: AppTheme.primary }
        AppText {
            Layout.fillWidth: true
            text: "قياس ثبات الزرعة (Osstell ISQ / RFA)"
            textStyle: AppTheme.headlineLarge
            Accessible.role: Accessible.Heading
        }
    }

    Flickable {
        id: content
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(contentHeight, 360)
        contentHeight: column.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            width: content.width
            spacing: 14

            AppTextField {
                id: readingField
                objectName: "readingField"
                Layout.fillWidth: true
                Layout.topMargin: 4
                label: "قراءة جهاز Osstell ISQ (1 - 100) *"
                text: "75"
                inputMethodHints: Qt.ImhFormattedNumbersOnly
                errorText: dialog.checked ? dialog.readingError : ""
                onAccepted: dialog.submit()
            }

            LoadingIndicator {
                objectName: "readingsLoading"
                Layout.fillWidth: true
                Layout.preferredHeight: 56
                visible: controller.isLoading && !controller.failed
            }

            ColumnLayout {
                objectName: "readingsError"
                Layout.fillWidth: true
                visible: controller.failed
                spacing: 6
                AppText {
                    objectName: "readingsErrorText"
                    Layout.fillWidth: true
                    text: "خطأ: " + controller.errorText
                    color: AppTheme.error
                }
                OutlineButton {
                    objectName: "readingsRetry"
                    text: "إعادة المحاولة"
                    onClicked: controller.retry()
                }
            }

            AppText {
                objectName: "noReadings"
                Layout.fillWidth: true
                visible: !controller.isLoading && !controller.failed && controller.latest.isqValue === undefined
                text: "لا توجد قراءات سابقة مسجلة."
                color: AppTheme.mutedText
            }

            Rectangle {
                objectName: "latestReading"
                Layout.fillWidth: true
                visible: !controller.isLoading && controller.latest.isqValue !== undefined
                implicitHeight: latestColumn.implicitHeight + 24
                radius: 12
                color: AppTheme.successBackground
                border.width: 1
                border.color: AppTheme.successBorder
                ColumnLayout {
                    id: latestColumn
                    anchors.fill: parent
                    anchors.margins: 12
                    spacing: 6
                    AppText {
                        objectName: "latestLine"
                        Layout.fillWidth: true
                        text: "أحدث قياس: " + controller.latest.isqValue + " ISQ (" + controller.latest.measurementStage + ")"
                        textStyle: AppTheme.labelLarge
                        color: AppTheme.successDeep
                    }
                    AppText {
                        objectName: "certificateLine"
                        Layout.fillWidth: true
                        visible: controller.latest.warrantyCertificateId !== undefined
                        // "#" stays before a number with letters in it.
                        text: "شهادة الضمان الرقمية: " + UiHelpers.isolatedLtr("#" + (controller.latest.warrantyCertificateId ?? ""))
                        color: AppTheme.successDarkest
                    }
                }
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
            objectName: "confirmButton"
            enabled: !busy
            implicitHeight: 44
            text: "توثيق وإصدار الضمان"
            busy: controller.busy
            onClicked: dialog.submit()
        }
    ]
}
