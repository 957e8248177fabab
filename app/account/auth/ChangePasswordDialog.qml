import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// The change-password dialog of the profile screen, Arabic whatever the UI
// language. Its three fields start empty each time it opens.
AppDialog {
    id: dialog
    title: "تغيير كلمة المرور"
    implicitWidth: 420
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    PasswordChangeController {
        id: controller
        onCloseRequested: Overlays.closeCurrentRoute()
    }
    OverlayPresence { onDismissed: controller.shown = false }

    AccountField {
        id: currentField
        objectName: "currentField"
        Layout.fillWidth: true
        label: "كلمة المرور الحالية *"
        password: true
        onToggleHidden: hidden = !hidden
    }
    AccountField {
        id: newField
        objectName: "newField"
        Layout.fillWidth: true
        label: "كلمة المرور الجديدة *"
        password: true
        onToggleHidden: hidden = !hidden
    }
    AccountField {
        id: confirmationField
        objectName: "confirmationField"
        Layout.fillWidth: true
        label: "تأكيد كلمة المرور *"
        password: true
        onToggleHidden: hidden = !hidden
    }

    actions: [
        Button {
            flat: true
            text: "إلغاء"
            Accessible.name: text
            font.capitalization: Font.MixedCase
            FocusRing {}
            onClicked: Overlays.closeCurrentRoute()
        },
        PrimaryButton {
            objectName: "changeButton"
            enabled: !AuthNotifier.state.isSubmitting
            text: "تغيير"
            onClicked: controller.submit(currentField.text, newField.text, confirmationField.text)
        }
    ]
}
