import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// The patient strip under the app bar: the allergy and chronic-condition
// chips, the blood-pressure and pulse pills, and the call button.
Rectangle {
    id: strip
    property var patient: null
    property bool hasVitals: false
    property var vitals
    readonly property bool isArabic: AppLocale.isArabic

    function textOf(key) {
        return patient && patient[key] !== undefined && patient[key] !== null ? String(patient[key]) : ""
    }
    readonly property string allergies: textOf("allergies")
    readonly property string chronic: textOf("chronic_conditions")
    readonly property string phone: textOf("phone")
    readonly property bool showVitals: hasVitals && vitals.hasStripReading
    readonly property bool showBp: showVitals && vitals.bpText !== null && String(vitals.bpText).length > 0
    readonly property bool showPulse: showVitals && vitals.pulseRate !== null

    color: AppTheme.surfaceContainerLow
    implicitHeight: row.implicitHeight + 16

    component Pill: Rectangle {
        id: pill
        property string icon
        property color tint
        property string label
        property string spoken
        Accessible.role: Accessible.StaticText
        Accessible.name: spoken + " " + label
        radius: height / 2
        color: Qt.lighter(tint, 1.9)
        border.color: Qt.lighter(tint, 1.4)
        readonly property real iconRoom: icon.length > 0 ? 20 : 0
        implicitHeight: 30
        implicitWidth: Math.min(pillText.implicitWidth + iconRoom + 20, 320)
        Layout.minimumWidth: Math.min(implicitWidth, 90)
        Layout.fillWidth: false
        Row {
            anchors.centerIn: parent
            spacing: 4
            MaterialIcon {
                visible: pill.icon.length > 0
                name: pill.icon
                size: 16
                color: pill.tint
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                textFormat: Text.PlainText
                id: pillText
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, pill.width - 20 - pill.iconRoom)
                text: pill.label
                elide: Text.ElideRight
                color: Qt.darker(pill.tint, 1.4)
                font.pointSize: AppTheme.pointSize(12)
                font.weight: Font.Bold
            }
        }
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        spacing: 8

        Pill {
            objectName: "allergyChip"
            visible: strip.allergies.length > 0
            tint: AppTheme.dangerStrong
            label: "⚠️ " + (strip.isArabic ? "حساسية:" : "Allergy:") + " " + strip.allergies
            spoken: ""
        }
        Pill {
            objectName: "chronicChip"
            visible: strip.chronic.length > 0
            tint: AppTheme.warningStrong
            label: "🩺 " + strip.chronic
            spoken: ""
        }
        Pill {
            objectName: "bpPill"
            visible: strip.showBp
            icon: "speed"
            tint: AppTheme.primary
            label: strip.showBp ? String(strip.vitals.bpText) : ""
            spoken: strip.isArabic ? "ضغط الدم" : "Blood pressure"
        }
        Pill {
            objectName: "pulsePill"
            visible: strip.showPulse
            icon: "favorite"
            tint: AppTheme.accentRose
            label: strip.showPulse ? strip.vitals.pulseRate + " bpm" : ""
            spoken: strip.isArabic ? "النبض" : "Pulse"
        }
        Item { Layout.fillWidth: true }
        RoundButton {
            id: callButton
            objectName: "callButton"
            visible: /[0-9]/.test(strip.phone)
            implicitWidth: 40
            implicitHeight: 40
            padding: 0
            Accessible.name: (strip.isArabic ? "اتصال بالمريض" : "Call patient") + " " + strip.phone
            ToolTip.text: Accessible.name
            ToolTip.visible: hovered
            background: Rectangle { radius: 20; color: callButton.down ? AppTheme.successStrong : AppTheme.success }
            contentItem: Item {
                MaterialIcon { anchors.centerIn: parent; name: "phone"; size: 20; color: AppTheme.onColor }
            }
            FocusRing { controlRadius: 20 }
            onClicked: ReceptionLaunchers.callPatientPhone(strip.phone)
        }
    }
}
