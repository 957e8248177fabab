import QtQuick
import QtQuick.Controls
import app

// The legend: per charted state the number of surfaces in it over the whole
// record, whatever the filter shows; sound is not counted. The chips sit
// centred; when they do not fit one line they wrap.
Item {
    id: legend
    property var counts: []
    property bool isArabic: true

    readonly property var entries: [
        { state: Odontogram.ToothSurfaceState.Caries, ar: "نخور تسوس", en: "Caries", colour: AppTheme.toothCaries },
        { state: Odontogram.ToothSurfaceState.Filled, ar: "حشوات مرممة", en: "Restored", colour: AppTheme.toothFilled },
        { state: Odontogram.ToothSurfaceState.Rct, ar: "علاج عصب", en: "Endo / RCT", colour: AppTheme.toothRct },
        { state: Odontogram.ToothSurfaceState.Crown, ar: "تيجان وجسور", en: "Crowns", colour: AppTheme.toothCrown },
        { state: Odontogram.ToothSurfaceState.Implant, ar: "زرعات مثبتة", en: "Implants", colour: AppTheme.toothImplant },
        { state: Odontogram.ToothSurfaceState.Missing, ar: "أسنان مفقودة", en: "Missing", colour: AppTheme.toothMissing }
    ]

    implicitHeight: flow.implicitHeight

    Flow {
        id: flow
        spacing: 8
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(legend.width, oneLineWidth)
        readonly property real oneLineWidth: {
            let total = 0
            for (let i = 0; i < repeater.count; ++i)
                total += repeater.itemAt(i) ? repeater.itemAt(i).implicitWidth + spacing : 0
            return Math.max(0, total - spacing)
        }

        Repeater {
            id: repeater
            model: legend.entries
            Rectangle {
                objectName: "legend" + modelData.en.replace(/[^A-Za-z]/g, "")
                implicitWidth: entry.implicitWidth + 20
                implicitHeight: 28
                width: implicitWidth
                height: implicitHeight
                radius: 14
                color: Qt.alpha(modelData.colour, 0.08)
                border.width: 1
                border.color: Qt.alpha(modelData.colour, 0.35)
                Row {
                    id: entry
                    anchors.centerIn: parent
                    spacing: 6
                    Rectangle {
                        width: 8
                        height: 8
                        radius: 4
                        color: modelData.colour
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Label {
                        textFormat: Text.PlainText
                        text: (legend.isArabic ? modelData.ar : modelData.en) + ": "
                        font.pointSize: AppTheme.pointSize(11)
                        font.weight: Font.Bold
                        color: modelData.colour
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Label {
                        textFormat: Text.PlainText
                        objectName: "count"
                        text: legend.counts.length > modelData.state ? legend.counts[modelData.state] : 0
                        font.family: "monospace"
                        font.pointSize: AppTheme.pointSize(11)
                        font.weight: Font.Bold
                        color: modelData.colour
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }
        }
    }
}
