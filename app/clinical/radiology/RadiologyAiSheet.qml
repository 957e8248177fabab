import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import app

// The AI reading of one radiology order, opened by
// ClinicalLaunchers.showRadiologyAiSheet(): the X-ray with contrast and
// brightness, the three findings and the narrative that streams in.
Pane {
    id: sheet
    property int orderId
    readonly property bool scrollControlled: true
    readonly property alias controller: controller

    LayoutMirroring.enabled: AppLocale.isArabic
    LayoutMirroring.childrenInherit: true
    // Opens at 90 % of the window; the handle drags it between 55 % and 96 %,
    // and the content scrolls inside.
    implicitHeight: handle.sheetHeight
    padding: 20
    topPadding: 0
    background: null

    RadiologyAiController {
        id: controller
        orderId: sheet.orderId
        isArabic: AppLocale.isArabic
    }
    OverlayPresence { onDismissed: controller.shown = false }

    SheetDragHandle {
        id: handle
        objectName: "radiologyHandle"
        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
        fraction: 0.9
        minFraction: 0.55
        maxFraction: 0.96
    }

    // Its scroll bar keeps a strip of its own at the end side, off the
    // pictures' and the cards' edges (left in Arabic).
    FormScroller {
        id: scroller
        objectName: "radiologyScroller"
        anchors.top: handle.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        ColumnLayout {
            id: column
            x: scroller.formX
            width: scroller.formWidth
            spacing: 14

            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                MaterialIcon { name: "auto_awesome"; size: 24; color: AppTheme.accentViolet }
                AppText {
                    Layout.fillWidth: true
                    text: AppLocale.isArabic ? "التحليل الإشعاعي الذكي (Gemini AI Vision & CBCT)" : "Gemini AI Vision & CBCT Suite"
                    textStyle: AppTheme.titleMedium
                    Accessible.role: Accessible.Heading
                }
                ToolButton {
                    objectName: "radiologyClose"
                    text: AppLocale.isArabic ? "إغلاق" : "Close"
                    display: AbstractButton.IconOnly
                    Accessible.name: text
                    ToolTip.visible: hovered || visualFocus
                    ToolTip.text: text
                    contentItem: MaterialIcon { name: "close"; size: 22 }
                    onClicked: Overlays.closeCurrentRoute()
                    FocusRing { controlRadius: 20 }
                }
            }
            Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: AppTheme.border }

            PrimaryButton {
                objectName: "uploadButton"
                implicitHeight: 46
                leftPadding: 12
                rightPadding: 12
                iconSlot: 20
                font.pointSize: AppTheme.pointSize(13)
                font.weight: Font.Bold
                Layout.fillWidth: true
                text: AppLocale.isArabic ? "رفع صورة أشعة / بانوراما جديدة وتحليلها" : "Upload & Analyze New X-Ray / CBCT"
                iconName: "upload_file"
                busy: controller.uploading
                enabled: !controller.uploading
                onClicked: controller.upload(this, text)
            }

            GridLayout {
                Layout.fillWidth: true
                columns: 3
                columnSpacing: 10
                rowSpacing: 4
                MaterialIcon { Layout.rowSpan: 2; name: "tune"; size: 22; color: AppTheme.mutedText }
                AppText { text: AppLocale.isArabic ? "التباين:" : "Contrast:" }
                Slider {
                    objectName: "contrastSlider"
                    Layout.fillWidth: true
                    from: 0.5
                    to: 2.0
                    value: controller.contrast
                    Accessible.name: AppLocale.isArabic ? "التباين" : "Contrast"
                    onMoved: controller.contrast = value
                }
                AppText { text: AppLocale.isArabic ? "السطوع:" : "Brightness:" }
                Slider {
                    objectName: "brightnessSlider"
                    Layout.fillWidth: true
                    from: -0.5
                    to: 0.5
                    value: controller.brightness
                    Accessible.name: AppLocale.isArabic ? "السطوع" : "Brightness"
                    onMoved: controller.brightness = value
                }
            }

            Item {
                visible: controller.analysisLoading
                Layout.fillWidth: true
                implicitHeight: 32 + 32 + 32
                BusyIndicator { anchors.centerIn: parent; running: parent.visible; implicitWidth: 32; implicitHeight: 32 }
            }
            ColumnLayout {
                objectName: "analysisPanel"
                visible: !controller.analysisLoading
                Layout.fillWidth: true
                spacing: 12
                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: width * 9 / 16
                    radius: 12
                    color: AppTheme.black
                    clip: true
                    RadiologyPreview {
                        id: preview
                        objectName: "preview"
                        anchors.fill: parent
                        source: controller.previewSource
                        contrast: controller.contrast
                        brightness: controller.brightness
                        Accessible.role: Accessible.Graphic
                        Accessible.name: AppLocale.isArabic ? "صورة الأشعة" : "X-ray preview"
                    }
                    MaterialIcon {
                        anchors.centerIn: parent
                        visible: preview.status === RadiologyPreview.Error
                        name: "broken_image"
                        size: 48
                        color: Qt.rgba(1, 1, 1, 0.3)
                    }
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 10
                    Repeater {
                        model: [
                            AppLocale.isArabic ? "الامتصاص العظمي" : "Bone Loss",
                            AppLocale.isArabic ? "قطر الآفة الذروية" : "Periapical Lesion",
                            AppLocale.isArabic ? "دقة فحص Gemini" : "AI Confidence"
                        ]
                        delegate: Rectangle {
                            required property string modelData
                            required property int index
                            readonly property metricTile tile: controller.tiles[index]
                            readonly property color tone: tile.colour
                            objectName: "tile" + index
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            implicitHeight: 84
                            radius: 12
                            color: Qt.rgba(tone.r, tone.g, tone.b, 0.1)
                            border.color: Qt.rgba(tone.r, tone.g, tone.b, 0.3)
                            Accessible.role: Accessible.StaticText
                            Accessible.name: modelData + ": " + tile.value
                            Text {
                                textFormat: Text.PlainText
                                x: 10; y: 10
                                width: parent.width - 20
                                text: modelData
                                color: AppTheme.textSecondary
                                font.pointSize: AppTheme.pointSize(11)
                                elide: Text.ElideRight
                                horizontalAlignment: Text.AlignHCenter
                            }
                            Text {
                                textFormat: Text.PlainText
                                objectName: "tileValue"
                                anchors.horizontalCenter: parent.horizontalCenter
                                y: 38
                                text: tile.value
                                color: tone
                                font.family: "monospace"
                                font.pointSize: AppTheme.pointSize(20)
                                font.weight: Font.Bold
                            }
                        }
                    }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                AppText {
                    text: AppLocale.isArabic ? "التقرير السريري المباشر (Gemini AI Vision):" : "Live Gemini AI Diagnostic Narrative:"
                    font.weight: Font.Bold
                }
                BusyIndicator {
                    objectName: "streamingRing"
                    visible: controller.streaming
                    running: visible
                    implicitWidth: 20
                    implicitHeight: 20
                    padding: 0
                }
                Item { Layout.fillWidth: true }
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: (narrativeText.visible ? narrativeText.implicitHeight : narrativeNote.implicitHeight) + 28
                radius: 12
                color: AppTheme.pageBackground
                // The narrative takes the keyboard focus for selecting and copying.
                border.color: narrativeText.activeFocus ? AppTheme.primary : AppTheme.border
                border.width: narrativeText.activeFocus ? 2 : 1
                // Before the first token, and after a failure: the wait or the error.
                AppText {
                    id: narrativeNote
                    objectName: "narrativeNote"
                    x: 14
                    y: 14
                    width: parent.width - 28
                    visible: !narrativeText.visible
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: controller.narrativeError !== "" ? AppTheme.danger : AppTheme.textColor
                    font.pointSize: AppTheme.pointSize(13)
                    lineHeight: 1.6
                    text: controller.narrativeError !== "" ? controller.narrativeError
                        : (AppLocale.isArabic ? "جاري فحص التراكيب العظمية وتجاويف التسوس عبر Gemini AI..."
                                              : "Synthesizing radiographic evaluation via Gemini AI...")
                }
                // The narrative grows by the controller's batches, appended at
                // the end: the text already laid out is not laid out again.
                TextEdit {
                    id: narrativeText
                    objectName: "narrativeText"
                    x: 14
                    y: 14
                    width: parent.width - 28
                    visible: controller.narrativeError === "" && controller.hasNarrative
                    readOnly: true
                    selectByMouse: true
                    selectByKeyboard: true
                    activeFocusOnTab: visible
                    textFormat: TextEdit.PlainText
                    wrapMode: TextEdit.Wrap
                    color: AppTheme.textColor
                    font.pointSize: AppTheme.pointSize(13)
                    Component.onCompleted: text = controller.narrative
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    Connections {
                        target: controller
                        function onNarrativeAppended(added) { narrativeText.insert(narrativeText.length, added) }
                        function onNarrativeCleared() { narrativeText.clear() }
                    }
                }
                TextLineHeight { target: narrativeText; factor: 1.6 }
            }
        }
    }
}
