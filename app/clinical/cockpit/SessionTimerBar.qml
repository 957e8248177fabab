import QtQuick
import QtQuick.Controls
import app

// The chair-side session timer of the cockpit's header, white on the dark
// band. At rest a timer button that opens the four presets; while counting
// a dark amber chip with the step's name and the time left, which a tap
// clears. Its texts are Arabic only; the button's name for screen readers
// follows the UI language, as its neighbours' names in the header do.
Item {
    id: bar
    objectName: "sessionTimerBar"
    readonly property alias timer: timer
    implicitWidth: timer.remainingSeconds > 0 ? chip.implicitWidth : menuButton.implicitWidth
    implicitHeight: Math.max(chip.implicitHeight, menuButton.implicitHeight)

    SessionTimer { id: timer }

    ToolButton {
        id: menuButton
        objectName: "timerMenuButton"
        anchors.centerIn: parent
        visible: timer.remainingSeconds === 0
        implicitWidth: 44
        implicitHeight: 44
        Accessible.name: AppLocale.isArabic ? "مؤقت الجلسة الكلينيكية" : "Clinical Session Timer"
        ToolTip.text: "مؤقت الجلسة الكلينيكية"
        ToolTip.visible: hovered
        FocusRing {}
        contentItem: Item {
            MaterialIcon { anchors.centerIn: parent; name: "timer"; color: AppTheme.onColor; size: 22 }
        }
        // The preset menu is built on its first opening: the cockpit shows
        // its data sooner than if a popup it may never open were built with it.
        property Menu presetMenu: null
        onClicked: {
            if (!presetMenu)
                presetMenu = presetMenuComponent.createObject(menuButton)
            presetMenu.open()
        }

        Component {
            id: presetMenuComponent
            Menu {
                objectName: "timerMenu"
                y: menuButton.height
                // The keyboard goes back to the button once the menu closes,
                // with its ring when a key closed it.
                property var back: null
                onAboutToShow: back = FocusReturn.mark(menuButton)
                onClosed: if (back) FocusReturn.giveBack(back, null, FocusReturn.keyboardDriven)
                Repeater {
                    model: timer.presets
                    MenuItem {
                        required property sessionTimerPreset modelData
                        objectName: "preset" + modelData.seconds
                        text: modelData.item
                        Accessible.name: text
                        onTriggered: timer.startSessionTimer(modelData.seconds, modelData.label)
                    }
                }
            }
        }
    }

    AbstractButton {
        id: chip
        objectName: "timerChip"
        anchors.centerIn: parent
        visible: timer.remainingSeconds > 0
        text: timer.chipText
        Accessible.name: text
        leftPadding: 10
        rightPadding: 12
        topPadding: 6
        bottomPadding: 6
        contentItem: Row {
            spacing: 6
            MaterialIcon { name: "alarm"; color: AppTheme.onColor; size: 18; anchors.verticalCenter: parent.verticalCenter }
            Text {
                textFormat: Text.PlainText
                objectName: "timerText"
                anchors.verticalCenter: parent.verticalCenter
                text: timer.chipText
                color: AppTheme.onColor
                font.family: "monospace"
                font.pointSize: AppTheme.pointSize(12)
                font.weight: Font.Bold
            }
        }
        background: Rectangle { radius: 16; color: AppTheme.warningDeep }
        FocusRing { controlRadius: 16 }
        onClicked: timer.clear()
    }
}
