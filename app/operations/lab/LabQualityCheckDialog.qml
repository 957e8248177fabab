import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// The receipt quality gate of a lab order that came back: the fit on the
// die and the shade, and either approval for delivery or a warranty remake
// with its defect class. The confirmation says what was sent. Its texts are
// Arabic in both languages, so it is laid out right to left.
OpsActionDialog {
    id: dialog
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true
    property var order: ({})
    property var patientId: 0

    function submitQualityAudit() {
        form.submit(notesField.text, AppLocale.isArabic)
    }

    badgeIcon: "document_scanner"
    badgeTone: AppTheme.positive
    headline: "فحص الجودة والمطابقة (QA Gate)"
    subline: "طلب " + UiHelpers.isolatedLtr("#" + (order.orderNumber || ""))
    cancelWhileBusy: false
    cancelText: "إلغاء"
    confirmText: form.remakeRequired ? "توليد أمر الإعادة للمعمل" : "استلام واعتماد المطابقة"
    confirmIcon: form.remakeRequired ? "warning" : "verified"
    confirmTone: form.remakeRequired ? AppTheme.dangerStrong : AppTheme.positive
    busy: form.busy
    onConfirmed: submitQualityAudit()

    LabQualityCheckForm {
        id: form
        objectName: "qualityForm"
        orderId: dialog.order.id || 0
        patientId: dialog.patientId
        onSent: (text, success) => {
            Overlays.closeCurrentRoute()
            if (success)
                SnackBar.showSuccess(text)
            else
                SnackBar.showError(text)
        }
    }

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: reference.implicitHeight + 20
        radius: 12
        color: AppTheme.surfaceContainerLow
        // The teeth and the shade are isolated left to right, so a list such
        // as "11, 21" keeps its order beside the Arabic captions.
        RowLayout {
            id: reference
            objectName: "orderReference"
            anchors.fill: parent
            anchors.margins: 10
            spacing: 0
            AppText {
                Layout.maximumWidth: reference.width - shadeText.implicitWidth
                text: "الأسنان: " + UiHelpers.isolatedLtr(dialog.order.teethFdi || "") + " | اللون المرجعي: "
            }
            AppText {
                id: shadeText
                Layout.fillWidth: true
                text: UiHelpers.isolatedLtr(dialog.order.shadeBodyPrimary || "")
                font.weight: Font.Bold
            }
        }
    }
    GateBox {
        objectName: "fitBox"
        text: "انطباق الهامش على الداي سليم (Fit acceptable)"
        checked: form.fitAcceptable
        tone: AppTheme.positive
        onToggled: form.fitAcceptable = checked
    }
    GateBox {
        objectName: "shadeBox"
        text: "تطابق اللون والشيد السريري (Shade match)"
        checked: form.shadeMatch
        tone: AppTheme.positive
        onToggled: form.shadeMatch = checked
    }
    Rectangle {
        Layout.fillWidth: true
        Layout.preferredHeight: 1
        color: AppTheme.border
    }
    GateBox {
        objectName: "remakeBox"
        text: "رفض العمل وطلب إعادة تصنيع مجانية (Warranty Remake)"
        checked: form.remakeRequired
        tone: AppTheme.dangerStrong
        bold: true
        onToggled: form.remakeRequired = checked
    }
    AppComboBox {
        objectName: "defectBox"
        Layout.fillWidth: true
        visible: form.remakeRequired
        label: "سبب الإعادة والرفض *"
        model: form.defectOptions
        value: form.defectClass
        onChosen: value => form.defectClass = value
    }
    AppText {
        Layout.fillWidth: true
        text: notesField.label
        textStyle: AppTheme.labelLarge
        color: AppTheme.mutedText
    }
    NotesArea {
        id: notesField
        objectName: "qaNotesField"
        Layout.fillWidth: true
        lines: 2
        label: "ملاحظات الفحص والتدقيق"
    }

    component GateBox: CheckBox {
        id: box
        property color tone
        property bool bold: false
        Layout.fillWidth: true
        Accessible.name: text
        font.pointSize: AppTheme.pointSize(13)
        font.weight: bold ? Font.Bold : Font.Normal
        contentItem: Text {
            textFormat: Text.PlainText
            leftPadding: box.mirrored ? 0 : box.indicator.width + box.spacing
            rightPadding: box.mirrored ? box.indicator.width + box.spacing : 0
            verticalAlignment: Text.AlignVCenter
            horizontalAlignment: Text.AlignLeft
            text: box.text
            font: box.font
            color: box.checked || box.bold ? box.tone : AppTheme.textColor
            wrapMode: Text.WordWrap
        }
        FocusRing {}
    }
}
