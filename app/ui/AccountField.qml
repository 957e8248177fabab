import QtQuick
import QtQuick.Controls
import app.ui

// An input field with an optional icon at its start and, for passwords, an
// eye button at its end that shows or hides the text (`hidden`).
AppTextField {
    id: field
    property string icon
    property bool password: false
    property bool hidden: true
    // The eye button (one of two password fields may share the other's).
    property bool showToggle: password
    signal toggleHidden()

    startPadding: icon.length > 0 ? 44 : 14
    endPadding: showToggle ? 44 : 14
    echoMode: password && hidden ? TextInput.Password : TextInput.Normal

    AccountIcon {
        visible: field.icon.length > 0
        name: field.icon
        color: AppTheme.mutedText
        anchors.left: parent.left
        anchors.leftMargin: 14
        y: field.topInset + (field.height - field.topInset - field.bottomInset - height) / 2
    }

    ToolButton {
        visible: field.showToggle
        objectName: "showPassword"
        anchors.right: parent.right
        anchors.rightMargin: 2
        y: field.topInset + (field.height - field.topInset - field.bottomInset - height) / 2
        width: 40
        height: 40
        text: field.hidden ? (AppLocale.isArabic ? "إظهار كلمة المرور" : "Show password")
                           : (AppLocale.isArabic ? "إخفاء كلمة المرور" : "Hide password")
        Accessible.name: text
        contentItem: Item {
            AccountIcon {
                anchors.centerIn: parent
                name: field.hidden ? "eye" : "eyeOff"
                color: AppTheme.mutedText
            }
        }
        FocusRing {}
        onClicked: field.toggleHidden()
    }
}
