import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import app

// `ToothQuickControlSheet`: puts the whole tooth into one state with one
// press, or opens its history or the full procedure sheet. Its texts are
// Arabic in both languages. Every button closes the sheet with what was
// chosen, { state: n }, "history" or "allProcedures"; the close button and a
// press outside close it with nothing.
Pane {
    id: sheet
    property int fdi

    padding: 16
    background: Rectangle { color: "#FFFFFF" }

    function choose(result) {
        Overlays.closeCurrentRoute(result)
    }

    contentItem: ColumnLayout {
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: "التحكم السريع بالسن #" + sheet.fdi
                font.pointSize: AppTheme.pointSize(15)
                font.weight: Font.Black
                color: "#0F172A"
                horizontalAlignment: Text.AlignLeft
            }
            ToolButton {
                objectName: "closeButton"
                contentItem: ChartIcon { name: "close"; color: "#64748B" }
                onClicked: Overlays.closeCurrentRoute()
            }
        }

        Flickable {
            Layout.fillWidth: true
            implicitHeight: states.implicitHeight
            contentWidth: states.implicitWidth
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Row {
                id: states
                spacing: 8
                Repeater {
                    model: [
                        { label: "تسوس", state: Odontogram.ToothSurfaceState.Caries, colour: "#EF4444" },
                        { label: "حشوة", state: Odontogram.ToothSurfaceState.Filled, colour: "#0284C7" },
                        { label: "تاج", state: Odontogram.ToothSurfaceState.Crown, colour: "#F59E0B" },
                        { label: "عصب", state: Odontogram.ToothSurfaceState.Rct, colour: "#8B5CF6" },
                        { label: "زرعة", state: Odontogram.ToothSurfaceState.Implant, colour: "#10B981" },
                        { label: "مفقود", state: Odontogram.ToothSurfaceState.Missing, colour: "#94A3B8" },
                        { label: "سليم", state: Odontogram.ToothSurfaceState.Sound, colour: "#607D8B" }
                    ]
                    Button {
                        objectName: "state" + modelData.state
                        text: modelData.label
                        font.weight: Font.Bold
                        Material.background: modelData.colour
                        Material.foreground: "#FFFFFF"
                        Material.elevation: 0
                        onClicked: sheet.choose({ state: modelData.state })
                    }
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: "#E2E8F0"
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            SheetActionButton {
                objectName: "historyButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: "الأرشيف التاريخي"
                iconName: "history"
                filled: false
                onClicked: sheet.choose("history")
            }
            SheetActionButton {
                objectName: "allProceduresButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: "كافة الإجراءات"
                iconName: "bolt"
                filled: true
                onClicked: sheet.choose("allProcedures")
            }
        }
    }
}
