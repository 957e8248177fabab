import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtMultimedia
import Qt5Compat.GraphicalEffects
import app
import app.scan

// The implant label scanner for a tooth: the live camera view, 320 x 320
// with rounded corners; the first label read is booked out of the
// chair-side stock and handed to the opener; a stock that cannot be read
// is said in red and the label is taken again. A machine without a camera
// says so and takes the label typed instead. Arabic only. Opened by
// ClinicalLaunchers.showImplantUdiScanDialog().
AppDialog {
    id: dialog
    property int fdi: 11
    property UdiScanReceiver receiver: null
    readonly property alias controller: controller
    readonly property alias camera: camera

    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true
    implicitWidth: 368
    title: "مسح باركود الزرعة UDI - السن " + UiHelpers.isolatedLtr("#" + fdi)
    Keys.onEscapePressed: Overlays.closeCurrentRoute()
    Component.onCompleted: Qt.callLater(() => (camera.hasCamera ? cancelButton : labelField).forceActiveFocus())

    CameraBarcodeSource {
        id: camera
        videoSink: video.videoSink
    }
    ImplantUdiScanController {
        id: controller
        fdi: dialog.fdi
        source: camera
        receiver: dialog.receiver
        onCloseRequested: Overlays.closeCurrentRoute()
    }
    OverlayPresence { onDismissed: controller.shown = false }

    Item {
        id: viewport
        objectName: "cameraView"
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: 320
        Layout.preferredHeight: 320
        visible: camera.hasCamera
        Accessible.role: Accessible.Graphic
        Accessible.name: "عرض الكاميرا لمسح باركود الزرعة"

        VideoOutput {
            id: video
            anchors.fill: parent
            fillMode: VideoOutput.PreserveAspectCrop
            visible: false
        }
        Rectangle {
            id: corners
            anchors.fill: parent
            radius: 16
            visible: false
        }
        OpacityMask {
            anchors.fill: parent
            source: video
            maskSource: corners
        }
        SmallRing {
            anchors.centerIn: parent
            visible: controller.handled
        }
    }

    AppText {
        objectName: "stockError"
        Layout.fillWidth: true
        Layout.maximumWidth: 320
        Layout.alignment: Qt.AlignHCenter
        visible: text !== ""
        text: controller.stockError
        color: AppTheme.error
        wrapMode: Text.Wrap
    }

    ColumnLayout {
        objectName: "noCameraPanel"
        Layout.fillWidth: true
        visible: !camera.hasCamera
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            MaterialIcon { name: "no_photography"; size: 22; color: AppTheme.mutedText }
            AppText {
                objectName: "noCameraText"
                Layout.fillWidth: true
                text: "لا توجد كاميرا متصلة بهذا الجهاز. اكتب رمز ملصق الزرعة كما هو مطبوع على العبوة."
                wrapMode: Text.Wrap
                color: AppTheme.mutedText
            }
        }
        AppTextField {
            id: labelField
            objectName: "labelField"
            Layout.fillWidth: true
            label: "رمز ملصق الزرعة (UDI)"
            hint: "OSSTEM LOTAB12-3 D4.5 L11.5"
            enabled: !controller.handled
            inputMethodHints: Qt.ImhPreferUppercase | Qt.ImhNoPredictiveText
            onAccepted: if (text.trim().length > 0) controller.submitTypedLabel(text)
        }
        PrimaryButton {
            objectName: "submitLabelButton"
            Layout.fillWidth: true
            text: "اعتماد الرمز وخصم الزرعة"
            enabled: labelField.text.trim().length > 0 && !controller.handled
            busy: controller.handled
            onClicked: controller.submitTypedLabel(labelField.text)
        }
    }

    actions: [
        OutlineButton {
            id: cancelButton
            objectName: "cancelButton"
            text: "إلغاء"
            onClicked: Overlays.closeCurrentRoute()
        }
    ]
}
