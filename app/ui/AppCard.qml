import QtQuick
import QtQuick.Controls
import app.ui

// A card: white, corners 16, a 1 px #E2E8F0 border and a soft navy shadow.
Pane {
    padding: 16
    background: Item {
        Rectangle {
            anchors.fill: parent
            anchors.topMargin: 1.5
            anchors.bottomMargin: -1.5
            radius: AppTheme.cardRadius
            color: AppTheme.cardShadow
        }
        Rectangle {
            anchors.fill: parent
            radius: AppTheme.cardRadius
            color: AppTheme.cardColor
            border.width: 1
            border.color: AppTheme.cardBorder
        }
    }
}
