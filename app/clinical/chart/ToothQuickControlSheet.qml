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

    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true
    padding: 16
    // Drawn on the sheet's own surface, whose top corners are rounded.
    background: null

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
                text: "التحكم السريع بالسن " + UiHelpers.isolatedLtr("#" + sheet.fdi)
                font.pointSize: AppTheme.pointSize(15)
                font.weight: Font.Black
                color: AppTheme.textColor
                horizontalAlignment: Text.AlignLeft
            }
            ToolButton {
                objectName: "closeButton"
                Accessible.name: "إغلاق"
                contentItem: ChartIcon { name: "close"; color: AppTheme.mutedText }
                onClicked: Overlays.closeCurrentRoute()
                FocusRing { controlRadius: 20 }
            }
        }

        ChipStrip {
            objectName: "stateStrip"
            Layout.fillWidth: true
            spacing: 8

            Repeater {
                model: [
                    { label: "تسوس", state: Odontogram.ToothSurfaceState.Caries, colour: AppTheme.toothCaries },
                    { label: "حشوة", state: Odontogram.ToothSurfaceState.Filled, colour: AppTheme.toothFilled },
                    { label: "تاج", state: Odontogram.ToothSurfaceState.Crown, colour: AppTheme.toothCrown },
                    { label: "عصب", state: Odontogram.ToothSurfaceState.Rct, colour: AppTheme.toothRct },
                    { label: "زرعة", state: Odontogram.ToothSurfaceState.Implant, colour: AppTheme.toothImplant },
                    { label: "مفقود", state: Odontogram.ToothSurfaceState.Missing, colour: AppTheme.toothMissing },
                    { label: "سليم", state: Odontogram.ToothSurfaceState.Sound, colour: AppTheme.toothSound }
                ]
                Button {
                    objectName: "state" + modelData.state
                    text: modelData.label
                    font.weight: Font.Bold
                    Material.background: modelData.colour
                    Material.foreground: AppTheme.onColor
                    Material.elevation: 0
                    onClicked: sheet.choose({ state: modelData.state })
                    FocusRing { controlRadius: 4 }
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: AppTheme.border
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            OutlineButton {
                objectName: "historyButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                leftPadding: 12
                rightPadding: 12
                spacing: 6
                borderColor: AppTheme.primary
                text: "الأرشيف التاريخي"
                iconSlot: 18
                iconComponent: Component { ChartIcon { name: "history"; color: AppTheme.primary } }
                onClicked: sheet.choose("history")
            }
            PrimaryButton {
                objectName: "allProceduresButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                leftPadding: 12
                rightPadding: 12
                spacing: 6
                font.pointSize: AppTheme.pointSize(13)
                font.weight: Font.Bold
                text: "كافة الإجراءات"
                iconSlot: 18
                iconComponent: Component { ChartIcon { name: "bolt"; color: AppTheme.onColor } }
                onClicked: sheet.choose("allProcedures")
            }
        }
    }
}
