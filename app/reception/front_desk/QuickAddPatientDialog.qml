import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// The walk-in registration: a short form that creates the patient and, unless
// the box is cleared, puts them in today's chair queue. Opened by
// ReceptionLaunchers.showQuickAddPatientDialog(); closes with true after a
// registration, so the opener can reload.
Pane {
    id: dialog
    readonly property bool isArabic: AppLocale.isArabic
    // Field messages appear once Register was pressed.
    property bool checked: false
    property string gender: "M"
    property bool enqueueToday: true
    readonly property alias controller: controller

    readonly property string nameError: nameField.text.trim().length > 0 ? ""
                                        : (isArabic ? "يرجى إدخال اسم المريض" : "Name is required")
    readonly property string phoneError: {
        const phone = phoneField.text.trim()
        if (phone.length === 0)
            return isArabic ? "رقم الهاتف مطلوب" : "Phone is required"
        if (phone.length < 9)
            return isArabic ? "رقم الهاتف غير مكتمل (9 أرقام على الأقل)" : "Invalid phone number"
        return ""
    }

    function submit() {
        if (controller.busy)
            return
        checked = true
        if (nameError || phoneError) {
            (nameError ? nameField : phoneField).forceActiveFocus()
            return
        }
        controller.registerQuickPatient({
            full_name: nameField.text, phone: phoneField.text, gender: dialog.gender, age: ageField.text,
            allergies: allergiesField.text, address: addressField.text, enqueue_today: dialog.enqueueToday
        })
    }

    implicitWidth: 560
    padding: 24
    background: Rectangle { radius: 28; color: AppTheme.surface }
    Keys.onEscapePressed: Overlays.closeCurrentRoute()
    // The popup takes the focus when it opens: the first field takes it after.
    Component.onCompleted: Qt.callLater(() => nameField.forceActiveFocus())

    QuickAddPatientController {
        id: controller
        router: Navigation
        onCloseRequested: Overlays.closeCurrentRoute(true)
    }
    OverlayPresence { onDismissed: controller.shown = false }

    ColumnLayout {
        anchors.fill: parent
        spacing: 16

        StaffDialogHeader {
            Layout.fillWidth: true
            icon: "personAdd"
            title: dialog.isArabic ? "إضافة مريض فوري" : "Quick Add Patient"
            subtitle: dialog.isArabic ? "فتح ملف سريري وإدراجه في طابور الكشفية فوراً" : "Open dossier and enqueue for today"
            onCloseClicked: Overlays.closeCurrentRoute()
        }

        FormScroller {
            id: scroller
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.maximumWidth: 480
            Layout.alignment: Qt.AlignHCenter
            implicitHeight: form.implicitHeight

            ColumnLayout {
                id: form
                x: scroller.formX
                width: scroller.formWidth
                spacing: 12

                Rectangle {
                    objectName: "errorBanner"
                    visible: controller.errorText.length > 0
                    Layout.fillWidth: true
                    implicitHeight: bannerRow.implicitHeight + 20
                    radius: 12
                    color: AppTheme.dangerBackground
                    border.color: AppTheme.dangerBorder
                    Accessible.role: Accessible.AlertMessage
                    Accessible.name: controller.errorText
                    RowLayout {
                        id: bannerRow
                        anchors.fill: parent
                        anchors.margins: 10
                        spacing: 8
                        MaterialIcon { name: "error_outline"; size: 20; color: AppTheme.error }
                        AppText {
                            objectName: "errorBannerText"
                            Layout.fillWidth: true
                            text: controller.errorText
                            color: AppTheme.dangerDeep
                            font.weight: Font.Bold
                            wrapMode: Text.Wrap
                        }
                    }
                }
                AppTextField {
                    id: nameField
                    objectName: "nameField"
                    Layout.fillWidth: true
                    Layout.topMargin: 4
                    label: dialog.isArabic ? "اسم المريض الثلاثي / الرباعي *" : "Full Patient Name *"
                    Accessible.name: label
                    errorText: dialog.checked ? dialog.nameError : ""
                    onAccepted: dialog.submit()
                }
                AppTextField {
                    id: phoneField
                    objectName: "phoneField"
                    Layout.fillWidth: true
                    label: dialog.isArabic ? "رقم الهاتف (77xxxxxxx / 73xxxxxxx / 71xxxxxxx) *" : "Phone Number (9 Digits) *"
                    Accessible.name: label
                    inputMethodHints: Qt.ImhDialableCharactersOnly
                    validator: RegularExpressionValidator { regularExpression: /[0-9]*/ }
                    errorText: dialog.checked ? dialog.phoneError : ""
                    onAccepted: dialog.submit()
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12
                    AppComboBox {
                        objectName: "genderBox"
                        firstWhenUnmatched: true
                        Layout.fillWidth: true
                        Layout.preferredWidth: 6
                        label: dialog.isArabic ? "الجنس *" : "Gender *"
                        icon: "person"
                        model: dialog.isArabic
                               ? [{ value: "M", label: "ذكر (Male)" }, { value: "F", label: "أنثى (Female)" }]
                               : [{ value: "M", label: "Male" }, { value: "F", label: "Female" }]
                        value: dialog.gender
                        onChosen: value => dialog.gender = value
                    }
                    AppTextField {
                        id: ageField
                        objectName: "ageField"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 4
                        Layout.alignment: Qt.AlignBottom
                        label: dialog.isArabic ? "العمر" : "Age"
                        Accessible.name: label
                        inputMethodHints: Qt.ImhDigitsOnly
                        validator: RegularExpressionValidator { regularExpression: /[0-9]*/ }
                        onAccepted: dialog.submit()
                    }
                }
                AppTextField {
                    id: allergiesField
                    objectName: "allergiesField"
                    Layout.fillWidth: true
                    label: dialog.isArabic ? "الحساسيات والتنبيهات الطبية (اختياري)" : "Allergies & Clinical Alerts"
                    Accessible.name: label
                    onAccepted: dialog.submit()
                }
                AppTextField {
                    id: addressField
                    objectName: "addressField"
                    Layout.fillWidth: true
                    label: dialog.isArabic ? "العنوان / المدينة (اختياري)" : "Address / City"
                    Accessible.name: label
                    onAccepted: dialog.submit()
                }
                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: enqueueBox.implicitHeight + 12
                    radius: 12
                    color: AppTheme.successBackground
                    border.color: AppTheme.successBorder
                    CheckBox {
                        id: enqueueBox
                        objectName: "enqueueBox"
                        anchors.fill: parent
                        anchors.margins: 6
                        checked: dialog.enqueueToday
                        text: dialog.isArabic ? "إدراج المريض فوراً في طابور كشفية اليوم" : "Automatically enqueue in today's chair queue"
                        font.pointSize: AppTheme.pointSize(13)
                        font.weight: Font.DemiBold
                        onToggled: dialog.enqueueToday = checked
                        Keys.onReturnPressed: dialog.submit()
                        Keys.onEnterPressed: dialog.submit()
                    }
                }
            }
        }

        // The buttons end where the fields end: the row stands where the
        // form stands, without its scroll bar's strip.
        Item {
            Layout.fillWidth: true
            implicitHeight: buttonRow.implicitHeight
            RowLayout {
                id: buttonRow
                objectName: "buttonRow"
                x: scroller.x + scroller.formX
                width: scroller.formWidth
                spacing: 8
                Item { Layout.fillWidth: true }
                OutlineButton {
                    objectName: "cancelButton"
                    enabled: !controller.busy
                    text: dialog.isArabic ? "إلغاء" : "Cancel"
                    onClicked: Overlays.closeCurrentRoute()
                }
                PrimaryButton {
                    id: registerButton
                    objectName: "registerButton"
                    enabled: !controller.busy
                    text: dialog.isArabic ? "اعتماد وفتح الملف" : "Register Patient"
                    Accessible.name: text
                    leftPadding: 48
                    rightPadding: 48
                    onClicked: dialog.submit()
                    MaterialIcon {
                        visible: !controller.busy
                        anchors.left: parent.left
                        anchors.leftMargin: 18
                        anchors.verticalCenter: parent.verticalCenter
                        name: "check"
                        size: 20
                        color: AppTheme.onColor
                    }
                    SmallRing {
                        visible: controller.busy
                        anchors.left: parent.left
                        anchors.leftMargin: 18
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }
        }
    }
}
