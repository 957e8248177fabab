import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// The consent signature: the statement, the pad the patient signs on, Clear
// Pad, and the seal that sends the drawing. A tap outside does not close it.
Pane {
    id: dialog
    property var patientId: 1
    property string planTitle
    property string planReference
    readonly property bool isArabic: AppLocale.isArabic
    readonly property alias pad: pad
    readonly property alias controller: sealer

    implicitWidth: 460 + leftPadding + rightPadding
    padding: 24
    background: Rectangle { radius: 28; color: AppTheme.surface }

    ConsentSignatureController {
        id: sealer
        objectName: "sealer"
        patientId: dialog.patientId
        planReference: dialog.planReference
        pad: pad
        onCloseRequested: Overlays.closeCurrentRoute(true)
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 14

        PlanDialogHeader {
            Layout.fillWidth: true
            icon: "draw"
            title: dialog.isArabic ? "توقيع المريض الرقمي والموافقة المستنيرة" : "Digital Patient Signature Pad"
            subtitle: dialog.planTitle
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: statement.implicitHeight + 20
            radius: 12
            color: AppTheme.primaryFaint
            AppText {
                id: statement
                objectName: "statement"
                anchors.fill: parent
                anchors.margins: 10
                text: dialog.isArabic ? "أقر أنا المريض بموافقتي التامة على مراحل الخطة العلاجية والتكاليف الموضحة، وأفوض الفريق الطبي بالبدء."
                                      : "I hereby approve the proposed phased dental plan and agree to the financial terms."
                wrapMode: Text.Wrap
            }
        }

        SignaturePadItem {
            id: pad
            objectName: "signaturePad"
            borderColor: Brand.accentColor
            Layout.fillWidth: true
            Layout.maximumWidth: 460
            implicitWidth: 460
            implicitHeight: 180
            Layout.preferredHeight: 180
            Accessible.role: Accessible.Canvas
            Accessible.name: dialog.isArabic ? "مربع توقيع المريض" : "Patient signature pad"
        }

        RowLayout {
            Layout.fillWidth: true
            AppText {
                Layout.fillWidth: true
                text: dialog.isArabic ? "وقّع بإصبعك أو بالقلم الإلكتروني أعلاه" : "Sign using finger or stylus above"
                textStyle: AppTheme.bodySmall
                wrapMode: Text.Wrap
            }
            OutlineButton {
                objectName: "clearPad"
                enabled: !sealer.busy
                text: dialog.isArabic ? "مسح التوقيع" : "Clear Pad"
                onClicked: pad.clear()
                FocusRing {}
            }
        }

        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8
            OutlineButton {
                objectName: "cancelButton"
                enabled: !sealer.busy
                text: dialog.isArabic ? "إلغاء" : "Cancel"
                onClicked: Overlays.closeCurrentRoute()
                FocusRing {}
            }
            PrimaryButton {
                objectName: "sealButton"
                enabled: !sealer.busy
                busy: sealer.busy
                tone: AppTheme.success
                iconName: "verified"
                text: dialog.isArabic ? "اعتماد التوقيع إلكترونياً" : "Seal & Accept Plan"
                onClicked: sealer.seal()
            }
        }
    }
}
