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

    // The figures are sized for a large screen. On a short card every size
    // shrinks by `fit`: the share of the card's height that the column needs
    // at full size, a text that cannot stand on one line counted at two.
    readonly property real columnWidth: width - 48
    readonly property real servingHeight: numberLine.height + lines(nameWidth) * nameLine.height
                                          + lines(doctorWidth, 36) * doctorLine.height + 16 + 2 * 16
    readonly property real idleHeight: 120 + lines(idleTitleWidth) * idleTitleLine.height
                                       + lines(idleHintWidth) * idleHintLine.height + 2 * 14
    readonly property real fit: Math.min(1, (height - 32) / Math.max(1, idle ? idleHeight : servingHeight))

    function lines(metrics, padding) {
        return metrics.advanceWidth > columnWidth - (padding || 0) ? 2 : 1
    }
    function sized(full) {
        return Math.max(1, Math.floor(full * fit))
    }

    radius: 28
    color: idle ? Qt.rgba(1, 1, 1, 0.04) : Qt.rgba(16 / 255, 185 / 255, 129 / 255, 0.1)
    border.width: 2
    border.color: idle ? Qt.rgba(1, 1, 1, 0.12) : AppTheme.success
    Accessible.role: Accessible.StaticText
    Accessible.name: idle ? "كرسي الأسنان جاهز" : numberText + " " + nameText + " " + doctorText

    FontMetrics { id: numberLine; font.family: servingNumber.font.family; font.weight: Font.Black; font.pixelSize: 150 }
    FontMetrics { id: nameLine; font.family: servingName.font.family; font.weight: Font.Bold; font.pixelSize: 52 }
    FontMetrics { id: doctorLine; font.family: doctorTag.font.family; font.weight: Font.DemiBold; font.pixelSize: 28 }
    FontMetrics { id: idleTitleLine; font.family: idleTitle.font.family; font.weight: Font.Bold; font.pixelSize: 44 }
    FontMetrics { id: idleHintLine; font.family: idleHint.font.family; font.pixelSize: 28 }
    TextMetrics { id: nameWidth; font: nameLine.font; text: card.nameText }
    TextMetrics { id: doctorWidth; font: doctorLine.font; text: card.doctorText }
    TextMetrics { id: idleTitleWidth; font: idleTitleLine.font; text: idleTitle.text }
    TextMetrics { id: idleHintWidth; font: idleHintLine.font; text: idleHint.text }

    ColumnLayout {
        objectName: "servingColumn"
        anchors.centerIn: parent
        width: card.columnWidth
        visible: !card.idle
        spacing: card.sized(16)
        Text {
            id: servingNumber
            textFormat: Text.PlainText
            objectName: "servingNumber"
            Layout.alignment: Qt.AlignHCenter
            text: card.numberText
            color: AppTheme.successBright
            font.pixelSize: card.sized(150)
            font.weight: Font.Black
        }
        Text {
            id: servingName
            textFormat: Text.PlainText
            objectName: "servingName"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: card.nameText
            color: AppTheme.onColor
            font.pixelSize: card.sized(52)
            font.weight: Font.Bold
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        // The doctor's tag is as wide as its text, at most the card's width,
        // where a long name wraps.
        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: Math.min(doctorTag.contentWidth, card.columnWidth - 36) + 36
            implicitHeight: doctorTag.implicitHeight + card.sized(16)
            radius: 14
            color: Qt.rgba(1, 1, 1, 0.1)
            Text {
                id: doctorTag
                textFormat: Text.PlainText
                objectName: "servingDoctor"
                anchors.centerIn: parent
                width: card.columnWidth - 36
                text: card.doctorText
                color: AppTheme.border
                font.pixelSize: card.sized(28)
                font.weight: Font.DemiBold
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
            }
        }
    }

    ColumnLayout {
        objectName: "idleCard"
        anchors.centerIn: parent
        width: card.columnWidth
        visible: card.idle
        spacing: card.sized(14)
        MaterialIcon {
            Layout.alignment: Qt.AlignHCenter
            name: "chair"
            size: card.sized(120)
            color: AppTheme.mutedText
        }
        Text {
            id: idleTitle
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: "كرسي الأسنان جاهز"
            color: AppTheme.onColor
            font.pixelSize: card.sized(44)
            font.weight: Font.Bold
            wrapMode: Text.Wrap
        }
        Text {
            id: idleHint
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: "بانتظار نداء المريض التالي..."
            color: AppTheme.textFaint
            font.pixelSize: card.sized(28)
            wrapMode: Text.Wrap
        }
    }
}
