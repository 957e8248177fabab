import QtQuick
import app

// One row of tiles, left to right: the left half, the midline bar (only when
// both halves have teeth), the right half.
Row {
    id: row
    property var leftTeeth: []
    property var rightTeeth: []
    property bool isDeciduous
    property Item chart

    readonly property real tileSize: (isDeciduous ? 38 : 46) * chart.zoom

    Component {
        id: tileDelegate
        Item {
            implicitWidth: tile.implicitWidth + 3
            implicitHeight: tile.implicitHeight
            ToothTile {
                id: tile
                objectName: "tooth" + modelData
                x: 1.5
                fdi: modelData
                size: row.tileSize
                isDeciduous: row.isDeciduous
                labelPointSize: row.chart.labelPointSize(row.isDeciduous ? 9 : 10.5)
                isSelected: SelectedToothProvider.fdi === modelData
                notifier: row.chart.notifier
                onSurfaceTapped: (surface) => row.chart.tapSurface(modelData, surface)
                onDoubleTapped: row.chart.sheets.showToothDossierSheet(row.chart.patientId, modelData, row.chart.recordId)
                onLongPressed: row.chart.openQuickControl(modelData)
            }
        }
    }

    Repeater {
        model: row.leftTeeth
        delegate: tileDelegate
    }
    Item {
        visible: row.leftTeeth.length > 0 && row.rightTeeth.length > 0
        implicitWidth: 13
        implicitHeight: midline.height
        anchors.verticalCenter: parent.verticalCenter
        Rectangle {
            id: midline
            x: 5
            width: 3
            height: (row.isDeciduous ? 44 : 54) * row.chart.zoom
            radius: 1.5
            color: AppTheme.primary
        }
    }
    Repeater {
        model: row.rightTeeth
        delegate: tileDelegate
    }
}
