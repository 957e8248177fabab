import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// Books a paid visit for `patient` at the front desk: the treating doctor,
// the consultation fee, the catalog procedures to charge, the payment method
// and the complaint; the total in figures and in Arabic words. Its texts are
// Arabic; only a failure's message follows the application's language.
// Opened by OperationsLaunchers.showPosBookingSheet(patient).
Item {
    id: sheet
    property var patient: ({})
    // A bottom sheet of 90 % of the window.
    readonly property bool scrollControlled: true
    implicitHeight: Window.height * 0.9
    implicitWidth: 640
    // Its texts are Arabic in either language, so it reads right to left.
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    function submit() {
        if (pos.canSubmit)
            pos.submitPosBooking(complaintField.text)
    }

    PosBookingController {
        id: pos
        objectName: "posController"
        patient: sheet.patient
        onCloseRequested: Overlays.closeCurrentRoute()
        Component.onCompleted: loadPosCatalogs()
    }
    OverlayPresence { onDismissed: pos.shown = false }

    LoadingIndicator {
        objectName: "posLoading"
        anchors.centerIn: parent
        visible: pos.isLoading
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 20
        spacing: 12
        visible: !pos.isLoading
        onVisibleChanged: if (visible) doctorBox.box.forceActiveFocus()

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            MaterialIcon {
                name: "point_of_sale"
                size: 30
                color: AppTheme.secondary
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                AppText {
                    Layout.fillWidth: true
                    text: "الحجز والتحصيل السني المسبق (POS)"
                    textStyle: AppTheme.headlineMedium
                }
                AppText {
                    objectName: "posPatientLine"
                    Layout.fillWidth: true
                    text: "المريض: " + (sheet.patient && sheet.patient.full_name ? sheet.patient.full_name : "")
                    color: AppTheme.mutedText
                }
            }
            ToolButton {
                objectName: "posCloseButton"
                Accessible.name: "إغلاق"
                ToolTip.text: "إغلاق"
                ToolTip.visible: hovered
                contentItem: MaterialIcon { name: "close" }
                onClicked: Overlays.closeCurrentRoute()
            }
        }

        // The fields scroll, their bar shown while they overflow; the total
        // stays in the fixed footer above the button that charges it.
        FormScroller {
            id: scroller
            objectName: "posScroller"
            Layout.fillWidth: true
            Layout.fillHeight: true

            ColumnLayout {
                x: scroller.formX
                width: scroller.formWidth
                spacing: 14

                AppComboBox {
                    id: doctorBox
                    objectName: "doctorBox"
                    Layout.fillWidth: true
                    label: "طبيب الأسنان المعالج *"
                    model: pos.doctorOptions
                    value: pos.chosenDoctorId
                    boldItems: true
                    onChosen: value => pos.chooseDoctor(value)
                }

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12
                    AppTextField {
                        id: feeField
                        objectName: "feeField"
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignBottom
                        label: "رسوم المعاينة / الكشفية (YER)"
                        Accessible.name: label
                        text: pos.feeText
                        errorText: pos.feeError
                        inputMethodHints: Qt.ImhFormattedNumbersOnly
                        onTextEdited: pos.setFeeText(text)
                        onAccepted: sheet.submit()
                    }
                    AppComboBox {
                        objectName: "paymentBox"
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignBottom
                        label: "طريقة السداد"
                        model: pos.paymentOptions
                        value: pos.paymentMethod
                        onChosen: value => pos.choosePaymentMethod(value)
                    }
                }

                AppText {
                    Layout.fillWidth: true
                    text: "إجراءات وفحوصات مبدئية مسجلة بالكتالوج:"
                    textStyle: AppTheme.titleMedium
                    font.weight: Font.Bold
                }
                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: procedureColumn.implicitHeight + 8
                    radius: 12
                    color: AppTheme.surface
                    border.width: 1
                    border.color: AppTheme.border

                    ColumnLayout {
                        id: procedureColumn
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.top: parent.top
                        anchors.topMargin: 4
                        spacing: 0

                        AppText {
                            objectName: "noProcedures"
                            Layout.fillWidth: true
                            Layout.margins: 14
                            visible: pos.procedureRows.length === 0
                            text: "لا توجد إجراءات إضافية مسجلة بالكتالوج."
                            color: AppTheme.mutedText
                        }
                        Repeater {
                            objectName: "procedureRows"
                            model: pos.procedureRows
                            delegate: ColumnLayout {
                                id: procedureRow
                                required property posProcedureRow modelData
                                required property int index
                                Layout.fillWidth: true
                                spacing: 0
                                Rectangle {
                                    Layout.fillWidth: true
                                    Layout.leftMargin: 12
                                    Layout.rightMargin: 12
                                    implicitHeight: 1
                                    color: AppTheme.border
                                    visible: procedureRow.index > 0
                                }
                                CheckDelegate {
                                    id: tick
                                    objectName: "procedureTick"
                                    Layout.fillWidth: true
                                    enabled: procedureRow.modelData.chargeable
                                    checked: procedureRow.modelData.ticked
                                    text: procedureRow.modelData.title
                                    Accessible.name: text + "، الرسوم: " + procedureRow.modelData.feeText
                                    onToggled: pos.setProcedureTicked(procedureRow.index, checked)
                                    contentItem: ColumnLayout {
                                        spacing: 0
                                        AppText {
                                            Layout.fillWidth: true
                                            Layout.rightMargin: tick.mirrored ? 0 : tick.indicator.width + 8
                                            Layout.leftMargin: tick.mirrored ? tick.indicator.width + 8 : 0
                                            text: tick.text
                                            font.weight: Font.Bold
                                            opacity: tick.enabled ? 1 : 0.5
                                        }
                                        AppText {
                                            Layout.fillWidth: true
                                            Layout.rightMargin: tick.mirrored ? 0 : tick.indicator.width + 8
                                            Layout.leftMargin: tick.mirrored ? tick.indicator.width + 8 : 0
                                            // The mark keeps the fee and its currency in reading order.
                                            text: "الرسوم: \u200E" + procedureRow.modelData.feeText
                                            textStyle: AppTheme.bodySmall
                                        }
                                    }
                                }
                            }
                        }
                    }
                }

                NotesArea {
                    id: complaintField
                    objectName: "complaintField"
                    Layout.fillWidth: true
                    lines: 2
                    label: "شكوى المريض وملاحظات الاستقبال"
                    placeholderText: label
                }
            }
        }

        Rectangle {
            objectName: "posTotal"
            Layout.fillWidth: true
            implicitHeight: totalColumn.implicitHeight + 28
            radius: 14
            color: AppTheme.successBackground
            border.width: 1
            border.color: AppTheme.successBorder
            ColumnLayout {
                id: totalColumn
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                anchors.margins: 16
                spacing: 4
                RowLayout {
                    Layout.fillWidth: true
                    AppText {
                        Layout.fillWidth: true
                        text: "المبلغ الإجمالي المستحق:"
                        textStyle: AppTheme.titleMedium
                    }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "totalFigures"
                        text: pos.totalText
                        font.family: "monospace"
                        font.pointSize: AppTheme.pointSize(22)
                        font.weight: Font.Bold
                        color: AppTheme.successDeep
                    }
                }
                AppText {
                    objectName: "totalWords"
                    Layout.fillWidth: true
                    text: pos.totalWords
                    color: AppTheme.successDarkest
                }
            }
        }

        PrimaryButton {
            objectName: "collectBookingButton"
            compact: true
            Layout.fillWidth: true
            tone: AppTheme.secondary
            iconName: "check_circle"
            text: "تحصيل الرسوم وإدراج المريض بالطابور"
            enabled: pos.canSubmit
            busy: pos.busy
            onClicked: sheet.submit()
        }
    }
}
