import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// The frame both cashier receipt dialogs share: a heading row (icon, title,
// close button), the fields (the default children) and one full-width
// button in the dialog's tone that shows a ring while its request runs.
Item {
    id: frame
    property string icon
    property color tone
    property string title
    property string buttonText
    property bool busy: false
    default property alias fields: fieldColumn.data
    signal submitted()

    readonly property bool scrollControlled: true
    implicitWidth: 560
    // Its texts are Arabic in either language, so it reads right to left.
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true
    implicitHeight: layout.implicitHeight + 40

    ColumnLayout {
        id: layout
        anchors.fill: parent
        anchors.margins: 20
        spacing: 14

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            MaterialIcon {
                name: frame.icon
                size: 28
                color: frame.tone
            }
            AppText {
                objectName: "receiptTitle"
                Layout.fillWidth: true
                text: frame.title
                textStyle: AppTheme.headlineSmall
            }
            ToolButton {
                Accessible.name: "إغلاق"
                ToolTip.text: "إغلاق"
                ToolTip.visible: hovered
                contentItem: MaterialIcon { name: "close" }
                onClicked: Overlays.closeCurrentRoute()
            }
        }
        ColumnLayout {
            id: fieldColumn
            Layout.fillWidth: true
            spacing: 12
        }
        PrimaryButton {
            objectName: "receiptButton"
            compact: true
            Layout.fillWidth: true
            tone: frame.tone
            text: frame.buttonText
            enabled: !frame.busy
            busy: frame.busy
            onClicked: frame.submitted()
        }
    }
}
