import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import app.ui

// The small progress ring a busy button shows in place of its text or icon.
BusyIndicator {
    property color ringColor: AppTheme.onColor
    implicitWidth: 22
    implicitHeight: 22
    padding: 0
    running: visible
    Material.accent: ringColor
}
