import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// A time picker of two wheels, hours (0-23) and minutes, in that order in
// both languages. `picked(hour, minute)` reports a confirmed time;
// cancelling reports nothing. Up and down turn the wheel that has focus.
Popup {
    id: picker
    readonly property bool isArabic: AppLocale.isArabic
    signal picked(int hour, int minute)

    // A wheel laid out while hidden lands off its index: the time is set
    // once the picker is shown.
    property int openingHour
    property int openingMinute
    function show(hour, minute) {
        openingHour = hour
        openingMinute = minute
        open()
    }
    onOpened: {
        hours.currentIndex = openingHour
        minutes.currentIndex = openingMinute
        hours.positionViewAtIndex(openingHour, Tumbler.Center)
        minutes.positionViewAtIndex(openingMinute, Tumbler.Center)
        hours.forceActiveFocus()
    }
    function confirm() {
        picked(hours.currentIndex, minutes.currentIndex)
        close()
    }
    function pad(value) { return (value < 10 ? "0" : "") + value }

    modal: true
    focus: true
    anchors.centerIn: Overlay.overlay
    padding: 20
    font: AppFonts.baseFont
    background: Rectangle { radius: 24; color: AppTheme.surface }

    component Wheel: Tumbler {
        id: wheel
        implicitWidth: 72
        implicitHeight: 180
        visibleItemCount: 5
        Keys.onUpPressed: currentIndex = (currentIndex + count - 1) % count
        Keys.onDownPressed: currentIndex = (currentIndex + 1) % count
        Keys.onReturnPressed: picker.confirm()
        Keys.onEnterPressed: picker.confirm()
        background: Rectangle {
            radius: 12
            color: "transparent"
            border.width: wheel.activeFocus ? 2 : 0
            border.color: AppTheme.inputFocusedBorder
        }
        delegate: Component {
            AppText {
                required property int index
                required property var modelData
                text: picker.pad(modelData)
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                opacity: 1.0 - Math.abs(Tumbler.displacement) / (wheel.visibleItemCount / 2)
                font.pointSize: AppTheme.pointSize(18)
                font.weight: Math.abs(Tumbler.displacement) < 0.5 ? Font.Bold : Font.Normal
            }
        }
    }

    contentItem: ColumnLayout {
        spacing: 12
        LayoutMirroring.enabled: picker.isArabic
        LayoutMirroring.childrenInherit: true

        AppText {
            Layout.fillWidth: true
            text: picker.isArabic ? "الوقت الجديد" : "New Time"
            font.weight: Font.Bold
        }
        RowLayout {
            // Hours before minutes whatever the language.
            LayoutMirroring.enabled: false
            LayoutMirroring.childrenInherit: true
            Layout.alignment: Qt.AlignHCenter
            spacing: 8
            Wheel {
                id: hours
                objectName: "hourWheel"
                model: 24
                Accessible.name: picker.isArabic ? "الساعة" : "Hour"
            }
            AppText { text: ":"; font.pointSize: AppTheme.pointSize(20); font.weight: Font.Bold }
            Wheel {
                id: minutes
                objectName: "minuteWheel"
                model: 60
                Accessible.name: picker.isArabic ? "الدقيقة" : "Minute"
            }
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8
            OutlineButton {
                objectName: "cancelTime"
                text: picker.isArabic ? "إلغاء" : "Cancel"
                onClicked: picker.close()
            }
            PrimaryButton {
                objectName: "confirmTime"
                text: picker.isArabic ? "موافق" : "OK"
                onClicked: picker.confirm()
            }
        }
    }
}
