import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// Shows how a procedure's fee would divide between doctor and clinic under a
// discount policy, from the service's preview or, when it cannot be asked,
// from the local formula. Nothing is recorded.
AppDialog {
    id: dialog
    readonly property bool isArabic: AppLocale.isArabic
    readonly property color purple: AppTheme.accentViolet
    property string policy: "SHARED"
    property bool checked: false
    readonly property var fields: ({
        grossTariff: grossField.text, discountAmount: discountField.text, labCost: labField.text,
        doctorPercent: percentField.text, policy: dialog.policy
    })
    readonly property var errors: checked ? simulator.fieldErrors(fields, isArabic) : ({})
    implicitWidth: 560

    function simulate() {
        checked = true
        simulator.runSplitPreview(fields)
    }

    CommissionSimulator {
        id: simulator
        onChanged: if (hasResult && !busy)
                       revealResult.restart()
    }
    // A breakdown that came in is scrolled into view whole once the body has
    // laid it out: on a low window it lies below the dialog's fold.
    Timer {
        id: revealResult
        interval: 30
        onTriggered: dialog.reveal(resultBox)
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        Rectangle {
            Layout.preferredWidth: 44
            Layout.preferredHeight: 44
            radius: 22
            color: Qt.rgba(0.486, 0.227, 0.929, 0.12)
            MaterialIcon {
                anchors.centerIn: parent
                name: "calculate"
                color: dialog.purple
            }
        }
        AppText {
            objectName: "simulatorTitle"
            Layout.fillWidth: true
            text: dialog.isArabic ? "حاسبة محاكاة العمولات والخصومات" : "Commission Split Simulator"
            textStyle: AppTheme.headlineMedium
            font.weight: Font.Bold
            wrapMode: Text.WordWrap
            Accessible.role: Accessible.Heading
        }
    }
    AppTextField {
        id: grossField
        objectName: "grossField"
        Layout.fillWidth: true
        label: dialog.isArabic ? "السعر الأصلي للجلسة (YER) *" : "Gross Tariff (YER) *"
        Accessible.name: label
        text: "50000"
        startPadding: 44
        inputMethodHints: Qt.ImhFormattedNumbersOnly
        errorText: dialog.errors.grossTariff || ""
        onAccepted: dialog.simulate()
        Component.onCompleted: Qt.callLater(() => forceActiveFocus())
        MaterialIcon {
            name: "payments"
            size: 20
            color: AppTheme.mutedText
            y: grossField.topInset + 16
            x: grossField.mirroredLayout ? grossField.width - width - 14 : 14
        }
    }
    AppTextField {
        id: discountField
        objectName: "discountField"
        Layout.fillWidth: true
        label: dialog.isArabic ? "مبلغ الخصم للمريض (YER)" : "Discount Amount (YER)"
        Accessible.name: label
        text: "5000"
        startPadding: 44
        inputMethodHints: Qt.ImhFormattedNumbersOnly
        errorText: dialog.errors.discountAmount || ""
        onAccepted: dialog.simulate()
        MaterialIcon {
            name: "discount"
            size: 20
            color: AppTheme.error
            y: discountField.topInset + 16
            x: discountField.mirroredLayout ? discountField.width - width - 14 : 14
        }
    }
    AppComboBox {
        objectName: "policyBox"
        Layout.fillWidth: true
        label: dialog.isArabic ? "طريقة امتصاص الخصم" : "Discount Absorption Policy"
        model: [
            { value: "SHARED", label: dialog.isArabic ? "تحميل متناسب (" + UiHelpers.isolatedLtr("Shared 50/50 %") + ")" : "Shared Proportional" },
            { value: "CLINIC_ONLY", label: dialog.isArabic ? "المركز يتحمل الخصم كاملاً" : "Clinic Absorbs 100%" },
            { value: "DOCTOR_ONLY", label: dialog.isArabic ? "الطبيب يتحمل الخصم كاملاً" : "Doctor Absorbs 100%" }
        ]
        value: dialog.policy
        onChosen: value => dialog.policy = value
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        AppTextField {
            id: labField
            objectName: "labField"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.alignment: Qt.AlignTop
            label: dialog.isArabic ? "تكلفة المعمل (YER)" : "Lab Cost (YER)"
            Accessible.name: label
            text: "10000"
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            errorText: dialog.errors.labCost || ""
            onAccepted: dialog.simulate()
        }
        AppTextField {
            id: percentField
            objectName: "percentField"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.alignment: Qt.AlignTop
            label: dialog.isArabic ? "نسبة الطبيب %" : "Doctor %"
            Accessible.name: label
            text: "40"
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            errorText: dialog.errors.doctorPercent || ""
            onAccepted: dialog.simulate()
        }
    }
    PrimaryButton {
        objectName: "simulateButton"
        compact: true
        Layout.fillWidth: true
        tone: dialog.purple
        iconName: "refresh"
        text: dialog.isArabic ? "احتساب النتيجة ومحاكاة التوزيع" : "Simulate Breakdown"
        busy: simulator.busy
        enabled: !simulator.busy
        onClicked: dialog.simulate()
    }
    Rectangle {
        visible: simulator.hasResult
        Layout.fillWidth: true
        implicitHeight: 1
        color: AppTheme.border
    }
    Rectangle {
        id: resultBox
        objectName: "resultBox"
        visible: simulator.hasResult
        Layout.fillWidth: true
        implicitHeight: resultColumn.implicitHeight + 24
        radius: 12
        color: AppTheme.accentVioletFaint
        border.color: AppTheme.border
        ColumnLayout {
            id: resultColumn
            anchors.fill: parent
            anchors.margins: 12
            spacing: 8
            SimulatorResultLine {
                objectName: "netLine"
                label: dialog.isArabic ? "صافي المحصل من المريض:" : "Net Collected:"
                value: Money.grouped(simulator.netPatientBilled)
                bold: false
                tone: AppTheme.textColor
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 1
                color: AppTheme.border
            }
            SimulatorResultLine {
                objectName: "doctorLine"
                label: dialog.isArabic ? "حصة الطبيب المستحقة:" : "Doctor Share:"
                value: UiHelpers.isolatedLtr(Money.grouped(simulator.doctorShare)) + " ("
                       + UiHelpers.isolatedLtr(simulator.doctorPercent.toFixed(0) + "%") + ")"
                tone: dialog.purple
            }
            SimulatorResultLine {
                objectName: "clinicLine"
                label: dialog.isArabic ? "حصة المركز المتبقية:" : "Clinic Share:"
                value: UiHelpers.isolatedLtr(Money.grouped(simulator.clinicShare)) + " ("
                       + UiHelpers.isolatedLtr(simulator.clinicPercent.toFixed(0) + "%") + ")"
                tone: AppTheme.secondary
            }
        }
    }

    actions: [
        OutlineButton {
            objectName: "closeSimulator"
            text: dialog.isArabic ? "إغلاق" : "Close"
            onClicked: Overlays.closeCurrentRoute()
        }
    ]

    component SimulatorResultLine: RowLayout {
        property string label
        property string value
        property bool bold: true
        property color tone
        Layout.fillWidth: true
        Accessible.role: Accessible.StaticText
        Accessible.name: label + " " + value
        AppText {
            Layout.fillWidth: true
            text: parent.label
            font.weight: parent.bold ? Font.Bold : Font.Normal
            color: parent.tone
        }
        Text {
            textFormat: Text.PlainText
            text: parent.value
            font.family: "monospace"
            font.pointSize: AppTheme.pointSize(13)
            font.weight: parent.bold ? Font.Bold : Font.Normal
            color: parent.tone
        }
    }
}
