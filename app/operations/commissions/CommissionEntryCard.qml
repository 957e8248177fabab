import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import app

// One split of the ledger: who and what, the amounts, and for a pending entry
// its check box for a batch payout and its Settle Now button. An entry
// without a readable id offers no action.
Rectangle {
    id: card
    required property var entryId
    required property bool hasId
    required property string doctorName
    required property string patientName
    required property string procedureName
    required property string dateText
    required property string numberText
    required property double grossTariff
    required property double discountAmount
    required property double doctorPercentage
    required property double clinicPercentage
    required property double doctorShareAmount
    required property double clinicShareAmount
    required property bool isSettled
    required property bool showsReference
    required property string footerValue
    required property bool selected
    property bool actionsBusy: false
    readonly property bool isArabic: AppLocale.isArabic
    readonly property color purple: AppTheme.accentViolet
    signal selectionToggled(bool selected)
    signal settleRequested()
    signal voidRequested()

    function figure(amount) {
        return Money.grouped(amount).replace(/ YER$/, "")
    }

    implicitHeight: column.implicitHeight + 28
    radius: 14
    color: AppTheme.surface
    border.width: selected ? 2 : 1
    border.color: selected ? purple : isSettled ? AppTheme.textFaint : AppTheme.warningBorder

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 14
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            CheckBox {
                objectName: "selectBox"
                visible: !card.isSettled && card.hasId
                checked: card.selected
                Material.accent: card.purple
                Accessible.name: (card.isArabic ? "تحديد للصرف الجماعي: " : "Select for batch payout: ") + card.doctorName
                onToggled: card.selectionToggled(checked)
                FocusRing {}
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    AppText {
                        text: card.doctorName
                        font.weight: Font.Bold
                        elide: Text.ElideRight
                        Layout.maximumWidth: column.width * 0.5
                    }
                    Rectangle {
                        objectName: "statusChip"
                        implicitWidth: chipText.implicitWidth + 16
                        implicitHeight: chipText.implicitHeight + 4
                        radius: 8
                        color: card.isSettled ? AppTheme.positiveTint : AppTheme.warningTint
                        AppText {
                            id: chipText
                            anchors.centerIn: parent
                            text: card.isSettled ? (card.isArabic ? "تمت التصفية والصرف" : "Settled")
                                                 : (card.isArabic ? "معلق جاهز للصرف" : "Pending")
                            textStyle: AppTheme.labelMedium
                            color: card.isSettled ? AppTheme.positiveDeep : AppTheme.warningDeep
                        }
                    }
                    Item { Layout.fillWidth: true }
                }
                AppText {
                    objectName: "patientLine"
                    Layout.fillWidth: true
                    // The name is isolated so that a name in the other script
                    // does not carry the date to its side; the date is
                    // isolated left to right, so it reads year first.
                    text: (card.isArabic ? "المريض:" : "Patient:") + " " + UiHelpers.isolated(card.patientName) + " • "
                          + UiHelpers.isolatedLtr(card.dateText)
                    textStyle: AppTheme.bodySmall
                    elide: Text.ElideRight
                }
            }
            Text {
                textFormat: Text.PlainText
                objectName: "entryNumber"
                Layout.alignment: Qt.AlignTop
                text: card.numberText
                font.family: "monospace"
                font.pointSize: AppTheme.pointSize(10)
                color: AppTheme.mutedText
            }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: AppTheme.border
        }
        AppText {
            Layout.fillWidth: true
            text: card.procedureName
            font.weight: Font.Bold
            wrapMode: Text.WordWrap
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: amounts.implicitHeight + 20
            radius: 10
            color: AppTheme.surfaceContainerLow
            RowLayout {
                id: amounts
                anchors.fill: parent
                anchors.margins: 10
                spacing: 12
                AmountColumn {
                    label: card.isArabic ? "السعر الأصلي (YER)" : "Gross Fee"
                    value: card.figure(card.grossTariff)
                    tone: AppTheme.textColor
                }
                AmountColumn {
                    objectName: "discountColumn"
                    visible: card.discountAmount > 0
                    label: card.isArabic ? "الخصم الممنوح" : "Discount"
                    value: "-" + card.figure(card.discountAmount)
                    tone: AppTheme.error
                }
                AmountColumn {
                    label: card.isArabic ? "حصة الطبيب (" + UiHelpers.isolatedLtr(card.doctorPercentage.toFixed(0) + "%") + ")" : "Doctor Share"
                    value: Money.grouped(card.doctorShareAmount)
                    tone: card.purple
                }
                AmountColumn {
                    label: card.isArabic ? "حصة المركز (" + UiHelpers.isolatedLtr(card.clinicPercentage.toFixed(0) + "%") + ")" : "Clinic Share"
                    value: Money.grouped(card.clinicShareAmount)
                    tone: AppTheme.secondary
                    endAligned: true
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            // The application face rather than a monospace one: monospace
            // faces have no Arabic, and policy labels are Arabic texts.
            AppText {
                objectName: "footerText"
                Layout.fillWidth: true
                text: (card.showsReference ? (card.isArabic ? "سند الصرف:" : "Disbursement Ref:")
                                           : (card.isArabic ? "سياسة الخصم:" : "Policy:")) + " " + UiHelpers.isolated(card.footerValue)
                textStyle: AppTheme.bodySmall
                elide: Text.ElideRight
            }
            PrimaryButton {
                objectName: "settleButton"
                compact: true
                visible: !card.isSettled && card.hasId
                tone: card.purple
                iconName: "check"
                text: card.isArabic ? "صرف وتصفية فورية" : "Settle Now"
                enabled: !card.actionsBusy
                onClicked: card.settleRequested()
            }
            ToolButton {
                objectName: "voidButton"
                visible: card.hasId
                enabled: !card.actionsBusy
                Accessible.name: card.isArabic ? "إلغاء القيد المالي" : "Void Entry"
                ToolTip.text: Accessible.name
                ToolTip.visible: hovered || visualFocus
                contentItem: MaterialIcon {
                    name: "delete_outline"
                    color: AppTheme.error
                    opacity: parent.enabled ? 1 : 0.4
                }
                onClicked: card.voidRequested()
                FocusRing {}
            }
        }
    }

    component AmountColumn: ColumnLayout {
        property string label
        property string value
        property color tone
        property bool endAligned: false
        Layout.fillWidth: true
        spacing: 2
        Accessible.role: Accessible.StaticText
        Accessible.name: label + " " + value
        AppText {
            Layout.fillWidth: true
            text: parent.label
            textStyle: AppTheme.labelMedium
            color: parent.tone
            horizontalAlignment: parent.endAligned ? Text.AlignRight : Text.AlignLeft
            elide: Text.ElideRight
        }
        AppText {
            Layout.fillWidth: true
            text: parent.value
            font.weight: Font.Bold
            color: parent.tone
            horizontalAlignment: parent.endAligned ? Text.AlignRight : Text.AlignLeft
            elide: Text.ElideRight
        }
    }
}
