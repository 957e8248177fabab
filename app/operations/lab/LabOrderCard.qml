import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// One lab work order: the order number and lab, the status chip, the teeth
// and shades, the delivery date with the rush badge, the lab cost, and the
// one action its status allows (the QA gate, the cementation, or the passed
// label). The buttons are disabled while any lab action runs.
Pane {
    id: card
    required property var order
    property bool actionsBusy: false
    signal qualityGateRequested()
    signal cementationRequested()

    readonly property bool received: order.tone === "received"
    readonly property color chipText: received ? AppTheme.positiveDeep : order.tone === "remake" ? AppTheme.dangerDeep : AppTheme.accentBlueDeep
    readonly property color chipFill: received ? AppTheme.positiveTint : order.tone === "remake" ? AppTheme.dangerTint : AppTheme.accentBlueTint

    padding: 16
    Accessible.role: Accessible.Grouping
    Accessible.name: "طلب #" + order.orderNumber
    background: Rectangle {
        radius: AppTheme.cardRadius
        color: AppTheme.cardColor
        border.width: card.received ? 1.5 : 1
        border.color: card.received ? Qt.rgba(0.086, 0.639, 0.290, 0.5) : AppTheme.border
    }

    contentItem: ColumnLayout {
        spacing: 10
        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Rectangle {
                Layout.preferredWidth: 40
                Layout.preferredHeight: 40
                radius: 20
                color: card.received ? AppTheme.positiveTint : AppTheme.accentOrangeTint
                MaterialIcon {
                    anchors.centerIn: parent
                    name: card.received ? "verified" : "precision_manufacturing"
                    color: card.received ? AppTheme.positive : AppTheme.accentOrangeDeep
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                AppText {
                    objectName: "orderNumber"
                    Layout.fillWidth: true
                    text: "طلب " + UiHelpers.isolatedLtr("#" + card.order.orderNumber)
                    font.weight: Font.Bold
                    elide: Text.ElideRight
                }
                AppText {
                    Layout.fillWidth: true
                    text: card.order.labName
                    textStyle: AppTheme.bodySmall
                    elide: Text.ElideRight
                }
            }
            Rectangle {
                objectName: "statusChip"
                Layout.preferredWidth: chipLabel.implicitWidth + 20
                Layout.preferredHeight: 28
                radius: 14
                color: card.chipFill
                AppText {
                    id: chipLabel
                    anchors.centerIn: parent
                    text: card.order.statusDisplay
                    color: card.chipText
                    font.weight: Font.Bold
                    font.pointSize: AppTheme.pointSize(11)
                }
            }
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: AppTheme.border
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: shades.implicitHeight + 20
            radius: 12
            color: AppTheme.surfaceContainerLow
            RowLayout {
                id: shades
                anchors.fill: parent
                anchors.margins: 10
                spacing: 8
                ShadeColumn {
                    share: 0.4
                    caption: "الأسنان والأضراس المستهدفة:"
                    value: card.order.teethFdi
                    valueColor: AppTheme.primary
                }
                ShadeColumn {
                    share: 0.3
                    caption: "شيد التركيبة (VITA)"
                    value: card.order.shadeBodyPrimary
                    valueColor: AppTheme.dangerStrong
                }
                ShadeColumn {
                    share: 0.3
                    caption: "لون الدعامة (Stump)"
                    value: card.order.stumpShade
                    valueColor: AppTheme.textColor
                    monospace: false
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 6
            MaterialIcon { name: "calendar_month"; size: 18; color: AppTheme.mutedText }
            AppText {
                objectName: "deliveryDate"
                // The date is isolated left to right, so "2026-12-20" reads as sent.
                text: "موعد التسليم المتوقع: " + UiHelpers.isolatedLtr(card.order.targetDeliveryDate)
                textStyle: AppTheme.bodyMedium
            }
            Rectangle {
                objectName: "rushBadge"
                visible: card.order.isRushOrder
                Layout.preferredWidth: rushLabel.implicitWidth + 12
                Layout.preferredHeight: 22
                radius: 6
                color: AppTheme.dangerTint
                AppText {
                    id: rushLabel
                    anchors.centerIn: parent
                    text: "طلب مستعجل Rush"
                    color: AppTheme.dangerStrong
                    font.weight: Font.Bold
                    font.pointSize: AppTheme.pointSize(10)
                }
            }
            Item { Layout.fillWidth: true }
            AppText {
                objectName: "orderCost"
                text: card.order.costText
                color: AppTheme.positive
                font.weight: Font.Bold
                font.family: "monospace"
            }
        }
        RowLayout {
            Layout.fillWidth: true
            visible: card.order.action !== "none"
            Item { Layout.fillWidth: true }
            PrimaryButton {
                objectName: "qualityGateButton"
                compact: true
                visible: card.order.action === "qualityGate"
                text: "استلام وتوثيق بوابة الفحص (QA Gate)"
                iconName: "document_scanner"
                busy: card.actionsBusy
                labelWhileBusy: true
                tone: AppTheme.positive
                enabled: !card.actionsBusy
                onClicked: card.qualityGateRequested()
            }
            PrimaryButton {
                objectName: "cementationButton"
                compact: true
                visible: card.order.action === "cementation"
                text: "اعتماد الإلصاق النهائي والتسليم (Cementation)"
                iconName: "check_circle"
                busy: card.actionsBusy
                labelWhileBusy: true
                tone: AppTheme.primary
                enabled: !card.actionsBusy
                onClicked: card.cementationRequested()
            }
            RowLayout {
                objectName: "passedLabel"
                visible: card.order.action === "passed"
                spacing: 6
                Accessible.role: Accessible.StaticText
                Accessible.name: "تمت المطابقة والجودة"
                MaterialIcon { name: "verified_user"; size: 18; color: AppTheme.positive }
                AppText {
                    text: "تمت المطابقة والجودة"
                    color: AppTheme.positive
                    font.weight: Font.Bold
                }
            }
        }
    }

    component ShadeColumn: ColumnLayout {
        property real share
        property string caption
        property string value
        property color valueColor
        property bool monospace: true
        // Columns of 4 : 3 : 3 of the box's width.
        Layout.preferredWidth: (shades.width - 2 * shades.spacing) * share
        spacing: 2
        AppText {
            Layout.fillWidth: true
            text: parent.caption
            textStyle: AppTheme.bodySmall
            wrapMode: Text.WordWrap
        }
        AppText {
            Layout.fillWidth: true
            text: parent.value
            color: parent.valueColor
            font.weight: Font.Bold
            font.pointSize: AppTheme.pointSize(16)
            font.family: parent.monospace ? "monospace" : AppFonts.family
            elide: Text.ElideRight
        }
    }
}
