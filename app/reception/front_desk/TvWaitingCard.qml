import QtQuick
import QtQuick.Layouts
import app

// One waiting patient on the TV: the queue number in a circle, the name,
// the estimated wait (the next patient is told to get ready; each later one
// waits 15 minutes more than the one before) and the booked time. The next
// patient's card stands out in light blue. The name and the wait wrap
// rather than being cut; `typeScale` draws the card smaller on a small screen.
Rectangle {
    id: card
    required property int index
    required property int queueNumber
    required property string fullName
    required property string timeSlot
    property real typeScale: 1
    readonly property bool next: index === 0
    readonly property int waitMinutes: index * 15
    // "~" and the minutes isolated left to right, so that the tilde stands
    // before the number as it is read beside the Arabic words.
    readonly property string waitText: {
        if (next)
            return "تجهّز! دورك هو القادم فور خروج المريض الحالي."
        const counted = UiHelpers.arabicCount(waitMinutes, ["دقيقة واحدة", "دقيقتان", "دقائق", "دقيقة", "دقيقة"])
        const figure = String(waitMinutes)
        return "الوقت التقديري المتوقع: " + (counted.startsWith(figure)
            ? UiHelpers.isolatedLtr("~" + figure) + counted.slice(figure.length) : "~" + counted)
    }

    objectName: "tvWaiting" + index
    implicitHeight: Math.max(Math.round(104 * typeScale), content.implicitHeight + 28)
    radius: 18
    color: next ? Qt.rgba(56 / 255, 189 / 255, 248 / 255, 0.16) : Qt.rgba(1, 1, 1, 0.04)
    border.width: next ? 2 : 1
    border.color: next ? AppTheme.primaryBright : Qt.rgba(1, 1, 1, 0.08)
    Accessible.role: Accessible.ListItem
    Accessible.name: queueNumber + " " + fullName + " " + waitText + " " + timeSlot

    RowLayout {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        spacing: Math.round(20 * card.typeScale)

        Rectangle {
            implicitWidth: Math.round(68 * card.typeScale)
            implicitHeight: implicitWidth
            radius: implicitWidth / 2
            color: card.next ? AppTheme.primaryBright : Qt.rgba(1, 1, 1, 0.1)
            Text {
                textFormat: Text.PlainText
                anchors.centerIn: parent
                text: String(card.queueNumber)
                color: card.next ? AppTheme.tvBackground : AppTheme.onColor
                font.pixelSize: Math.round(30 * card.typeScale)
                font.weight: Font.Black
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Text {
                textFormat: Text.PlainText
                objectName: "nameText"
                Layout.fillWidth: true
                text: card.fullName
                color: AppTheme.onColor
                font.pixelSize: Math.round(32 * card.typeScale)
                font.weight: Font.Bold
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
            }
            Text {
                textFormat: Text.PlainText
                objectName: "waitText"
                Layout.fillWidth: true
                text: card.waitText
                color: card.next ? AppTheme.primaryBright : AppTheme.textFaint
                font.pixelSize: Math.round(22 * card.typeScale)
                font.weight: card.next ? Font.Bold : Font.Normal
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
            }
        }
        Text {
            textFormat: Text.PlainText
            objectName: "timeText"
            text: card.timeSlot
            color: AppTheme.border
            font.family: "monospace"
            font.pixelSize: Math.round(28 * card.typeScale)
            font.weight: Font.Bold
        }
    }
}
