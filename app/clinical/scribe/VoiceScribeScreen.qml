import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// The voice scribe of one clinical record, opened by
// ClinicalLaunchers.showVoiceScribeSheet(): hold the talk button, speak an
// order, release; review the extracted orders and commit them to the record.
// Status lines are Arabic in both languages.
BottomSheetFrame {
    id: scribe
    property var recordId: null
    readonly property alias controller: controller
    readonly property bool rtl: LayoutMirroring.enabled

    LayoutMirroring.enabled: AppLocale.isArabic
    LayoutMirroring.childrenInherit: true
    implicitHeight: column.implicitHeight + topPadding + bottomPadding

    VoiceScribeController {
        id: controller
        recordId: scribe.recordId
        isArabic: AppLocale.isArabic
    }
    OverlayPresence { onDismissed: controller.shown = false }

    // A hold ends when the keyboard focus leaves the sheet: another window
    // comes to the front, a dialog opens over it, the sheet closes or hides.
    readonly property bool holdsFocus: Window.active && holds(Window.activeFocusItem)
    function holds(item) {
        for (; item; item = item.parent) {
            if (item === scribe)
                return true
        }
        return false
    }
    onHoldsFocusChanged: if (!holdsFocus) controller.cancelTalk()

    readonly property var statusStyle: controller.isCommitted
        ? { back: AppTheme.successBackground, fore: AppTheme.successStrong, border: AppTheme.successStrong, text: AppTheme.successStrong, icon: "check_circle" }
        : controller.isRecording
          ? { back: AppTheme.dangerBackground, fore: AppTheme.dangerStrong, border: AppTheme.dangerStrong, text: AppTheme.dangerStrong, icon: "record_voice_over" }
          : controller.isProcessing
            ? { back: AppTheme.accentVioletBackground, fore: AppTheme.accentViolet, border: AppTheme.accentViolet, text: AppTheme.accentViolet, icon: "hourglass_top" }
            : { back: AppTheme.surfaceContainerLow, fore: AppTheme.primary, border: AppTheme.borderStrong, text: AppTheme.textColor, icon: "info" }

    function sectionColour(kind) {
        return kind === "tooth" ? AppTheme.accentBlue : kind === "procedures" ? AppTheme.accentTeal
             : kind === "prescriptions" ? AppTheme.accentViolet : AppTheme.warningDeep
    }
    function sectionIcon(kind) {
        return kind === "tooth" ? "health_and_safety" : kind === "procedures" ? "receipt_long"
             : kind === "prescriptions" ? "medication" : "event_available"
    }

    // The sheet is as tall as its content up to the window's room; beyond,
    // the content scrolls (the cards of an analysis push the talk button down).
    FormScroller {
        id: scroller
        objectName: "scribeScroller"
        anchors.fill: parent

        ColumnLayout {
            id: column
            x: scroller.formX
            width: scroller.formWidth
            spacing: 14

            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                Rectangle {
                    implicitWidth: 36
                    implicitHeight: 36
                    radius: 10
                    color: AppTheme.primarySoft
                    BrandLogo { anchors.centerIn: parent; width: 22; height: 22 }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    AppText {
                        objectName: "scribeTitle"
                        Layout.fillWidth: true
                        // A right-to-left mark first: the line starts with the
                        // brand's Latin name, which would lay it out left to right.
                        text: AppLocale.isArabic ? "\u200F" + Brand.nameAr + " — المساعد الصوتي السريري الذكي"
                                                 : Brand.nameEn + " — AI Clinical Voice Scribe"
                        font.weight: Font.Bold
                        wrapMode: Text.Wrap
                        Accessible.role: Accessible.Heading
                    }
                    RowLayout {
                        spacing: 6
                        Rectangle { implicitWidth: 8; implicitHeight: 8; radius: 4; color: AppTheme.success }
                        AppText {
                            text: AppLocale.isArabic ? "متصل وجاهز للتوثيق" : "Connected & Ready"
                            color: AppTheme.successStrong
                            textStyle: AppTheme.bodySmall
                        }
                    }
                }
                ToolButton {
                    id: closeButton
                    objectName: "scribeClose"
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

            Rectangle {
                id: statusBox
                objectName: "statusBox"
                Layout.fillWidth: true
                implicitHeight: Math.max(statusIcon.height, statusLine.implicitHeight) + 24
                radius: 14
                color: scribe.statusStyle.back
                border.color: scribe.statusStyle.border
                Behavior on color { ColorAnimation { duration: 250 } }
                Behavior on border.color { ColorAnimation { duration: 250 } }
                Accessible.role: Accessible.StaticText
                Accessible.name: controller.statusText
                MaterialIcon {
                    id: statusIcon
                    x: scribe.rtl ? parent.width - 12 - width : 12
                    y: 12
                    name: scribe.statusStyle.icon
                    size: 22
                    color: scribe.statusStyle.fore
                }
                Text {
                    textFormat: Text.PlainText
                    id: statusLine
                    objectName: "statusText"
                    x: scribe.rtl ? 12 : 12 + statusIcon.width + 10
                    y: 12
                    width: parent.width - 24 - statusIcon.width - 10
                    text: controller.statusText
                    color: scribe.statusStyle.text
                    wrapMode: Text.Wrap
                    font.weight: Font.DemiBold
                    horizontalAlignment: Text.AlignRight
                    LayoutMirroring.enabled: false
                }
            }

            Rectangle {
                objectName: "transcriptCard"
                visible: controller.transcript !== ""
                Layout.fillWidth: true
                implicitHeight: transcriptColumn.implicitHeight + 24
                radius: 14
                color: AppTheme.surface
                border.color: AppTheme.border
                ColumnLayout {
                    id: transcriptColumn
                    anchors.fill: parent
                    anchors.margins: 12
                    spacing: 6
                    AppText {
                        text: AppLocale.isArabic ? "الأمر المنطوق الملتقط:" : "Captured Clinical Speech:"
                        color: AppTheme.mutedText
                        textStyle: AppTheme.bodySmall
                    }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "transcriptText"
                        Layout.fillWidth: true
                        text: "\"" + controller.transcript + "\""
                        wrapMode: Text.Wrap
                        color: AppTheme.textColor
                        font.pixelSize: 15
                        Accessible.name: text
                    }
                }
            }

            ColumnLayout {
                objectName: "proposalArea"
                visible: controller.hasProposals
                Layout.fillWidth: true
                spacing: 10
                AppText {
                    Layout.fillWidth: true
                    text: controller.isCommitted
                          ? (AppLocale.isArabic ? "الأوامر المنفذة في الملف السريري:" : "Orders Executed in the Record:")
                          : (AppLocale.isArabic ? "الأوامر المستخرجة والمقترحة للإرسال للملف السريري:"
                                                : "Parsed Clinical Orders Ready to Commit:")
                    font.weight: Font.Bold
                    wrapMode: Text.Wrap
                }
                Repeater {
                    model: controller.sections
                    delegate: Rectangle {
                        required property proposalSection modelData
                        readonly property color tone: scribe.sectionColour(modelData.kind)
                        objectName: "section_" + modelData.kind
                        Layout.fillWidth: true
                        implicitHeight: sectionColumn.implicitHeight + 24
                        radius: 12
                        color: Qt.rgba(tone.r, tone.g, tone.b, 0.07)
                        border.color: Qt.rgba(tone.r, tone.g, tone.b, 0.25)
                        Accessible.role: Accessible.Grouping
                        Accessible.name: modelData.title
                        Column {
                            id: sectionColumn
                            x: 12
                            y: 12
                            width: parent.width - 24
                            spacing: 4
                            Row {
                                spacing: 8
                                MaterialIcon { name: scribe.sectionIcon(modelData.kind); size: 20; color: tone }
                                AppText { text: modelData.title; color: tone; font.weight: Font.Bold }
                            }
                            Repeater {
                                model: modelData.lines
                                delegate: Text {
                                    textFormat: Text.PlainText
                                    required property string modelData
                                    width: sectionColumn.width
                                    text: "• " + modelData
                                    wrapMode: Text.Wrap
                                    color: AppTheme.textColor
                                    horizontalAlignment: Text.AlignRight
                                    LayoutMirroring.enabled: false
                                }
                            }
                        }
                    }
                }
                RowLayout {
                    visible: !controller.isCommitted
                    Layout.fillWidth: true
                    spacing: 10
                    OutlineButton {
                        objectName: "reRecordButton"
                        implicitHeight: 46
                        leftPadding: 12
                        rightPadding: 12
                        iconSlot: 20
                        borderColor: AppTheme.dangerStrong
                        pressedFill: Qt.rgba(tone.r, tone.g, tone.b, 0.12)
                        hoverFill: "transparent"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 40
                        text: AppLocale.isArabic ? "إلغاء وتسجيل جديد" : "Re-record"
                        iconName: "refresh"
                        tone: AppTheme.dangerStrong
                        enabled: !controller.isCommitting
                        onClicked: controller.resetVoiceScribe()
                    }
                    PrimaryButton {
                        objectName: "confirmButton"
                        implicitHeight: 46
                        leftPadding: 12
                        rightPadding: 12
                        iconSlot: 20
                        font.pointSize: AppTheme.pointSize(13)
                        font.weight: Font.Bold
                        Layout.fillWidth: true
                        Layout.preferredWidth: 60
                        text: AppLocale.isArabic ? "تأكيد وإرسال للملف السريري" : "Confirm & Commit All"
                        iconName: "check"
                        tone: AppTheme.successStrong
                        busy: controller.isCommitting
                        enabled: !controller.isCommitting
                        onClicked: controller.commitVoiceOrders()
                    }
                }
            }

            Item {
                visible: !controller.isCommitted
                Layout.fillWidth: true
                implicitHeight: 120
                Rectangle {
                    id: ripple
                    property real t
                    anchors.centerIn: talkButton
                    width: 80 + 30 * t
                    height: width
                    radius: width / 2
                    color: AppTheme.dangerStrong
                    opacity: controller.isRecording ? Math.min(0.4, 1 - t) : 0
                    NumberAnimation on t {
                        from: 0; to: 1; duration: 1200; loops: Animation.Infinite
                        running: controller.isRecording
                    }
                }
                Button {
                    id: talkButton
                    objectName: "talkButton"
                    anchors.centerIn: parent
                    width: 72
                    height: 72
                    enabled: controller.hasRecord && !controller.isCommitting
                    text: AppLocale.isArabic ? "اضغط مع الاستمرار للتحدث" : "Hold to talk"
                    Accessible.name: text
                    Accessible.description: controller.statusText
                    // On while it records (drawn red).
                    Accessible.checkable: true
                    Accessible.checked: controller.isRecording
                    property real pulse
                    scale: controller.isRecording ? pulse : 1
                    SequentialAnimation on pulse {
                        running: controller.isRecording
                        loops: Animation.Infinite
                        NumberAnimation { from: 0.95; to: 1.15; duration: 650 }
                        NumberAnimation { from: 1.15; to: 0.95; duration: 650 }
                    }
                    background: Rectangle {
                        radius: 36
                        readonly property color tone: controller.isRecording ? AppTheme.dangerStrong : AppTheme.primary
                        color: talkButton.enabled ? tone : AppTheme.textFaint
                        Rectangle {
                            z: -1
                            anchors.centerIn: parent
                            width: parent.width + 20
                            height: width
                            radius: width / 2
                            color: Qt.rgba(parent.tone.r, parent.tone.g, parent.tone.b, 0.2)
                            visible: talkButton.enabled
                        }
                    }
                    contentItem: MaterialIcon {
                        name: controller.isRecording ? "mic" : "mic_none"
                        size: 34
                        color: AppTheme.onColor
                    }
                    // Held from the press to the release; a press that stops
                    // being one (the pointer leaves, the grab is taken) ends too.
                    onPressed: controller.pressTalk()
                    onReleased: controller.releaseTalk()
                    onCanceled: controller.cancelTalk()
                    onPressedChanged: if (!pressed) controller.cancelTalk()
                    // Hidden (the sheet hides, say) it keeps the keyboard's
                    // focus: the hold ends here.
                    onVisibleChanged: if (!visible) controller.cancelTalk()
                    // Space held on the button: its first press starts, its last
                    // release stops; the key's repeats (release and press pairs)
                    // change nothing.
                    Keys.onPressed: (event) => {
                        if (event.key !== Qt.Key_Space)
                            return
                        event.accepted = true
                        if (!event.isAutoRepeat)
                            controller.pressTalk()
                    }
                    Keys.onReleased: (event) => {
                        if (event.key !== Qt.Key_Space)
                            return
                        event.accepted = true
                        if (!event.isAutoRepeat)
                            controller.releaseTalk()
                    }
                    FocusRing { controlRadius: 36 }
                }
            }
            AppText {
                visible: !controller.isCommitted
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: AppLocale.isArabic ? "اضغط واستمر بالضغط أثناء نطق الأمر السريري" : "Hold down while speaking your order"
                color: AppTheme.mutedText
                textStyle: AppTheme.bodySmall
            }
            PrimaryButton {
                objectName: "doneButton"
                visible: controller.isCommitted
                implicitHeight: 46
                leftPadding: 12
                rightPadding: 12
                iconSlot: 20
                font.pointSize: AppTheme.pointSize(13)
                font.weight: Font.Bold
                Layout.fillWidth: true
                text: AppLocale.isArabic ? "إغلاق والعودة لمخطط الأسنان" : "Done"
                iconName: "arrow_back"
                onClicked: Overlays.closeCurrentRoute()
            }
        }
    }
}
