import QtQuick
import QtQuick.Controls
import app

// A permanent arch of the chart: the row framed by the names of the tile
// sides next to it, the outer (buccal) one away from the other arch.
Column {
    id: section
    property string outerLabel
    property string innerLabel
    property bool isUpper
    property var leftTeeth: []
    property var rightTeeth: []
    property Item chart
    spacing: 4

    Label {
        textFormat: Text.PlainText
        anchors.horizontalCenter: parent.horizontalCenter
        text: section.isUpper ? section.outerLabel : section.innerLabel
        font.pointSize: section.chart.labelPointSize(9.5)
        font.weight: Font.Bold
        color: AppTheme.mutedText
    }
    ToothRow {
        anchors.horizontalCenter: parent.horizontalCenter
        leftTeeth: section.leftTeeth
        rightTeeth: section.rightTeeth
        isDeciduous: false
        chart: section.chart
    }
    Label {
        textFormat: Text.PlainText
        anchors.horizontalCenter: parent.horizontalCenter
        text: section.isUpper ? section.innerLabel : section.outerLabel
        font.pointSize: section.chart.labelPointSize(9.5)
        font.weight: Font.Bold
        color: AppTheme.mutedText
    }
}
