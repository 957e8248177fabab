import QtQuick
import app

// The TV's clock: the local time as HH:mm:ss (00 to 23, two digits each),
// set when shown and every second while shown, in green monospace figures
// of size 26, the heaviest weight, spaced 2 apart. `now` and `interval` are there for tests to drive.
Text {
    textFormat: Text.PlainText
    id: clock
    property var now: () => new Date()
    property int interval: 1000
    property string timeText: ""

    function update() {
        const time = now()
        const two = n => (n < 10 ? "0" : "") + n
        timeText = two(time.getHours()) + ":" + two(time.getMinutes()) + ":" + two(time.getSeconds())
    }

    objectName: "tvClock"
    text: timeText
    color: AppTheme.success
    font.family: "monospace"
    font.pixelSize: 26
    font.weight: Font.Black
    font.letterSpacing: 2
    Accessible.role: Accessible.Clock
    Accessible.name: timeText

    onVisibleChanged: if (visible) update()
    Component.onCompleted: if (visible) update()

    Timer {
        interval: clock.interval
        repeat: true
        running: clock.visible
        onTriggered: clock.update()
    }
}
