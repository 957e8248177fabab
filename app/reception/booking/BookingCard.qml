import QtQuick
import QtQuick.Layouts
import app

// One white card of the booking pages: its content stacked in a column.
AppCard {
    default property alias content: column.data
    property alias gap: column.spacing
    Layout.fillWidth: true
    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 12
    }
}
