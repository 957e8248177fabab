import QtQuick
import QtQuick.Controls
import app

// One tooth of the chart: its number and its five-surface square, with the
// marks laid over a missing, implanted, root-treated or crowned tooth. The
// whole tile takes the gestures: a tap (held back for the double-tap
// interval, so the two taps of a double tap are not taps) names the surface
// under it, a double tap, a long press and a right click report themselves.
Item {
    id: tile
    property int fdi
    property bool isSelected
    property bool isDeciduous
    property real size: 46
    // Its number's size: the chart keeps it readable when the arches shrink.
    property real labelPointSize: AppTheme.pointSize(isDeciduous ? 9 : 10.5)
    property OdontogramNotifier notifier

    signal surfaceTapped(string surface)
    signal doubleTapped()
    signal longPressed()

    implicitWidth: size + 6
    implicitHeight: box.implicitHeight

    ToothTileStates {
        id: states
        notifier: tile.notifier
        fdi: tile.fdi
    }

    Rectangle {
        id: box
        anchors.fill: parent
        implicitHeight: column.implicitHeight + 8
        radius: 8
        color: tile.isSelected ? AppTheme.primarySoft : AppTheme.surface
        border.width: tile.isSelected ? 2 : 1
        border.color: tile.isSelected ? AppTheme.primary : AppTheme.border

        Column {
            id: column
            anchors.centerIn: parent
            spacing: 2

            Label {
                textFormat: Text.PlainText
                anchors.horizontalCenter: parent.horizontalCenter
                text: "#" + tile.fdi
                font.family: "monospace"
                font.weight: Font.Black
                font.pointSize: tile.labelPointSize
                color: tile.isDeciduous ? AppTheme.successStrong : tile.isSelected ? AppTheme.primary : AppTheme.textColor
            }

            Item {
                id: square
                objectName: "square"
                width: tile.size
                height: tile.size
                clip: true

                ToothSurfacePainter {
                    objectName: "surfaces"
                    anchors.fill: parent
                    topSurface: states.top
                    leftSurface: states.left
                    rightSurface: states.right
                    bottomSurface: states.bottom
                    centreSurface: states.centre
                    isSelected: tile.isSelected
                }
                // The cross and the badge are made only for a tooth that
                // shows them: most teeth show neither, and the chart builds
                // sooner without a painter and an icon per tooth.
                Loader {
                    objectName: "missingCross"
                    anchors.fill: parent
                    active: states.showsMissingCross
                    sourceComponent: MissingToothCrossPainter {}
                }
                Loader {
                    objectName: "implantBadge"
                    active: states.showsImplantBadge
                    anchors.centerIn: parent
                    sourceComponent: Rectangle {
                        width: 18
                        height: 18
                        radius: 9
                        color: AppTheme.success
                        ChartIcon {
                            anchors.centerIn: parent
                            name: "implant"
                            color: AppTheme.onColor
                            width: 12
                            height: 12
                        }
                    }
                }
                Rectangle {
                    objectName: "rctBar"
                    visible: states.showsRctBar
                    anchors.centerIn: parent
                    width: 3.5
                    height: 0.65 * tile.size
                    radius: 2
                    color: AppTheme.accentVioletLight
                }
                Rectangle {
                    objectName: "crownFrame"
                    visible: states.showsCrownFrame
                    anchors.fill: parent
                    radius: 4
                    color: "transparent"
                    border.width: 2
                    border.color: AppTheme.warning
                }
            }
        }
    }

    MouseArea {
        id: gestures
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        property point tapPosition

        Timer {
            id: heldTap
            interval: Qt.styleHints.mouseDoubleClickInterval
            onTriggered: tile.surfaceTapped(DentalChartGeometry.surfaceAtPosition(
                tile.fdi, gestures.tapPosition.x, gestures.tapPosition.y, tile.size))
        }

        onClicked: (mouse) => {
            if (mouse.button === Qt.RightButton) {
                heldTap.stop()
                tile.longPressed()
                return
            }
            tapPosition = mapToItem(square, mouse.x, mouse.y)
            heldTap.restart()
        }
        onDoubleClicked: (mouse) => {
            if (mouse.button !== Qt.LeftButton)
                return
            heldTap.stop()
            tile.doubleTapped()
        }
        onPressAndHold: (mouse) => {
            if (mouse.button !== Qt.LeftButton)
                return
            heldTap.stop()
            tile.longPressed()
        }
    }
}
