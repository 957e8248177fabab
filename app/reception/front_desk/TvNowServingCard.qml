import QtQuick
import QtQuick.Layouts
import app

// The TV's now-serving card for `entry` (a LiveQueueEntry): the queue
// number in very large green figures, the name and the doctor's tag; the
// idle card when `entry` is none.
Rectangle {
    id: card
    property var entry: null
    readonly property bool idle: !entry
    readonly property string numberText: entry ? "#" + entry.queueNumber : ""
    readonly property string nameText: entry ? entry.patientCard.fullName : ""
    readonly property string doctorText: entry ? "العيادة: د. " + entry.doctorName : ""

    radius: 28
    color: idle ? Qt.rgba(1, 1, 1, 0.04) : Qt.rgba(16 / 255, 185 / 255, 129 / 255, 0.1)
    border.width: 2
    border.color: idle ? Qt.rgba(1, 1, 1, 0.12) : AppTheme.success
    Accessible.role: Accessible.StaticText
    Accessible.name: idle ? "كرسي الأسنان جاهز" : numberText + " " + nameText + " " + doctorText

    // The figures are sized for a large screen; on a short one the whole
    // column shrinks to stay inside the card.
    ColumnLayout {
        anchors.centerIn: parent
        width: parent.width - 48
        visible: !card.idle
        spacing: 16
        scale: Math.min(1, (card.height - 32) / Math.max(1, implicitHeight))
        Text {
            textFormat: Text.PlainText
            objectName: "servingNumber"
            Layout.alignment: Qt.AlignHCenter
            text: card.numberText
            color: AppTheme.successBright
            font.pixelSize: 150
            font.weight: Font.Black
        }
        Text {
            textFormat: Text.PlainText
            objectName: "servingName"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: card.nameText
            color: AppTheme.onColor
            font.pixelSize: 52
            font.weight: Font.Bold
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: parent.width
            implicitWidth: doctorTag.implicitWidth + 36
            implicitHeight: doctorTag.implicitHeight + 16
            radius: 14
            color: Qt.rgba(1, 1, 1, 0.1)
            Text {
                textFormat: Text.PlainText
                id: doctorTag
                objectName: "servingDoctor"
                anchors.centerIn: parent
                width: Math.min(implicitWidth, parent.Layout.maximumWidth - 36)
                text: card.doctorText
                color: AppTheme.border
                font.pixelSize: 28
                font.weight: Font.DemiBold
                elide: Text.ElideRight
            }
        }
    }

    ColumnLayout {
        objectName: "idleCard"
        anchors.centerIn: parent
        width: parent.width - 48
        visible: card.idle
        spacing: 14
        scale: Math.min(1, (card.height - 32) / Math.max(1, implicitHeight))
        MaterialIcon {
            Layout.alignment: Qt.AlignHCenter
            name: "chair"
            size: 120
            color: AppTheme.mutedText
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: "كرسي الأسنان جاهز"
            color: AppTheme.onColor
            font.pixelSize: 44
            font.weight: Font.Bold
            wrapMode: Text.Wrap
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: "بانتظار نداء المريض التالي..."
            color: AppTheme.textFaint
            font.pixelSize: 28
            wrapMode: Text.Wrap
        }
    }
}
