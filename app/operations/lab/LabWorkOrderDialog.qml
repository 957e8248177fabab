import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// Sends a new CAD/CAM work order for one patient to a partner laboratory:
// the lab and optionally a product of its catalog (which sets the cost), the
// teeth, the shades, the implant and rush flags, the delivery date, the lab
// cost and the technician's notes. A failed dispatch keeps the form as it is.
// Its texts are Arabic in both languages, so it is laid out right to left.
OpsActionDialog {
    id: dialog
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true
    property var patientId: 0
    property string patientName

    function pickDeliveryDate() {
        datePicker.show(form.deliveryDayKey)
    }
    function submitWorkOrder() {
        form.submit({ teeth: teethField.text, bodyShade: shadeField.text, stumpShade: stumpField.text,
                      notes: notesField.text, implantCase: implantBox.checked, rushOrder: rushBox.checked })
    }

    implicitWidth: 608
    badgeIcon: "add_shopping_cart"
    badgeTone: AppTheme.accentOrange
    headline: "إرسال طلب تصميم وتصنيع رقمي"
    subline: "المريض: " + patientName
    closable: true
    cancelWhileBusy: false
    cancelText: "إلغاء"
    confirmText: "إرسال أمر التصنيع الرقمي"
    confirmIcon: "send"
    confirmTone: AppTheme.accentOrange
    busy: form.busy
    confirmLabelWhileBusy: true
    onConfirmed: submitWorkOrder()

    LabWorkOrderForm {
        id: form
        objectName: "workOrderForm"
        patientId: dialog.patientId
        onSent: {
            Overlays.closeCurrentRoute()
            SnackBar.showSuccess("تم إرسال أمر التصنيع للمعمل وجدولة موعد الاستلام بنجاح.")
        }
    }
    FollowUpDatePicker {
        id: datePicker
        objectName: "datePicker"
        firstDay: form.firstDayKey
        lastDay: form.lastDayKey
        onPicked: (year, month, day) => form.pickDeliveryDay(year, month, day)
        onClosed: dateTile.forceActiveFocus()
    }

    LinearProgressBar {
        objectName: "partnersLoading"
        Layout.fillWidth: true
        visible: form.partnersLoading
    }
    AppText {
        objectName: "partnersError"
        Layout.fillWidth: true
        visible: form.partnersError.length > 0
        text: "خطأ: " + form.partnersError
        color: AppTheme.error
        wrapMode: Text.WordWrap
    }
    AppText {
        objectName: "noPartners"
        Layout.fillWidth: true
        visible: form.noPartners
        text: "لا يوجد شركاء معامل أسنان مضافين بالمركز."
        color: AppTheme.error
        wrapMode: Text.WordWrap
    }
    AppComboBox {
        objectName: "partnerBox"
        Layout.fillWidth: true
        visible: form.partnerOptions.length > 0
        label: "معمل الأسنان الشريك (Dental Lab) *"
        boldItems: true
        model: form.partnerOptions
        value: form.partnerValue
        onChosen: value => form.choosePartner(value)
    }
    AppComboBox {
        objectName: "catalogBox"
        Layout.fillWidth: true
        visible: form.partnerOptions.length > 0
        label: "التركيبة المطلوبة (Catalog SKU)"
        model: form.catalogOptions
        value: form.catalogValue
        onChosen: value => form.chooseCatalogItem(value)
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        AppTextField {
            id: teethField
            objectName: "teethField"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.alignment: Qt.AlignTop
            label: "أرقام الأسنان FDI *"
            text: "11, 21"
            errorText: form.teethError
            Component.onCompleted: Qt.callLater(() => forceActiveFocus())
        }
        AppTextField {
            id: shadeField
            objectName: "shadeField"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.alignment: Qt.AlignTop
            label: "اللون (VITA 3D) *"
            text: "2M2"
        }
        AppTextField {
            id: stumpField
            objectName: "stumpField"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.alignment: Qt.AlignTop
            label: "لون الدعامة (ND1-9)"
            text: "ND2"
        }
    }
    RowLayout {
        Layout.fillWidth: true
        CheckBox {
            id: implantBox
            objectName: "implantBox"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            text: "حالة زراعة أسنان (Implant)"
            Accessible.name: text
            font.pointSize: AppTheme.pointSize(12.5)
            FocusRing {}
        }
        CheckBox {
            id: rushBox
            objectName: "rushBox"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            text: "أمر مستعجل (Rush Order)"
            Accessible.name: text
            font.pointSize: AppTheme.pointSize(12.5)
            contentItem: Text {
                textFormat: Text.PlainText
                leftPadding: rushBox.mirrored ? 0 : rushBox.indicator.width + rushBox.spacing
                rightPadding: rushBox.mirrored ? rushBox.indicator.width + rushBox.spacing : 0
                verticalAlignment: Text.AlignVCenter
                horizontalAlignment: Text.AlignLeft
                text: rushBox.text
                font: rushBox.font
                color: AppTheme.dangerStrong
                elide: Text.ElideRight
            }
            FocusRing {}
        }
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 10
        Button {
            id: dateTile
            objectName: "deliveryDateTile"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.alignment: Qt.AlignTop
            implicitHeight: 56
            topInset: 6
            bottomInset: 0
            text: "تاريخ التسليم " + form.deliveryDateText
            Accessible.name: text
            onClicked: dialog.pickDeliveryDate()
            background: Rectangle {
                radius: AppTheme.inputRadius
                color: AppTheme.inputFill
                border.width: dateTile.activeFocus ? 2 : 1
                border.color: dateTile.activeFocus ? AppTheme.inputFocusedBorder : AppTheme.inputBorder
            }
            contentItem: RowLayout {
                spacing: 8
                MaterialIcon { name: "calendar_month"; color: AppTheme.primary }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    AppText { text: "تاريخ التسليم"; textStyle: AppTheme.bodySmall }
                    AppText {
                        objectName: "deliveryDateText"
                        text: form.deliveryDateText
                        font.weight: Font.Bold
                    }
                }
            }
        }
        AppTextField {
            id: costField
            objectName: "costField"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.alignment: Qt.AlignTop
            label: "تكلفة المعمل (YER)"
            startPadding: 40
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            text: form.costText
            errorText: form.costError
            onTextEdited: form.costText = text
            MaterialIcon {
                anchors.verticalCenter: parent.verticalCenter
                anchors.verticalCenterOffset: costField.hasError ? -6 : 3
                x: costField.mirroredLayout ? costField.width - width - 12 : 12
                name: "payments"
                size: 20
                color: AppTheme.mutedText
            }
        }
    }
    AppText {
        Layout.fillWidth: true
        text: notesField.label
        textStyle: AppTheme.labelLarge
        color: AppTheme.mutedText
    }
    NotesArea {
        id: notesField
        objectName: "notesField"
        Layout.fillWidth: true
        lines: 2
        label: "ملاحظات وتوجيهات سريرية لفني المعمل"
    }
}
