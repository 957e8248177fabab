import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// The narrower shell's bottom bar: the first five visible entries; the
// highlighted one is the selected index kept inside the bar (none while no
// entry is selected).
Rectangle {
    id: bar
    property list<navDestination> entries
    property int selectedIndex: -1
    readonly property list<navDestination> destinations: entries.slice(0, 5)
    readonly property int highlighted: selectedIndex < 0 ? -1 : Math.min(selectedIndex, destinations.length - 1)
    readonly property bool ar: AppLocale.isArabic

    implicitHeight: 68
    color: AppTheme.surface
    Rectangle { width: parent.width; height: 1; color: AppTheme.border }

    RowLayout {
        anchors.fill: parent
        anchors.topMargin: 1
        spacing: 0
        Repeater {
            model: bar.destinations
            delegate: AbstractButton {
                id: destination
                required property navDestination modelData
                required property int index
                readonly property bool selected: index === bar.highlighted
                objectName: "bottomItem_" + modelData.id
                checked: selected
                text: bar.ar ? modelData.labelAr : modelData.labelEn
                Accessible.name: text
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 1
                contentItem: ColumnLayout {
                    spacing: 2
                    Rectangle {
                        Layout.alignment: Qt.AlignHCenter
                        implicitWidth: 56
                        implicitHeight: 30
                        radius: 15
                        color: destination.selected ? AppTheme.primarySoft : "transparent"
                        MaterialIcon {
                            anchors.centerIn: parent
                            name: destination.selected ? destination.modelData.selectedIcon
                                                       : destination.modelData.icon
                            size: 22
                            color: destination.selected ? AppTheme.primary : AppTheme.mutedText
                        }
                    }
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: destination.text
                        color: destination.selected ? AppTheme.primary : AppTheme.mutedText
                        font.family: AppTheme.fontFamily
                        font.pointSize: AppTheme.pointSize(11)
                        font.weight: destination.selected ? Font.Bold : Font.Medium
                        horizontalAlignment: Text.AlignHCenter
                        elide: Text.ElideRight
                    }
                }
                FocusRing { controlRadius: 12; outset: -3 }
                onClicked: AppRouter.go(modelData.route)
            }
        }
    }
}
