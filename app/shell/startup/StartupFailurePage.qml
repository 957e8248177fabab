import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// Shown instead of the application when start-up cannot finish: in both
// languages, which storage step failed and the system's reason.
Pane {
    id: page
    property int failedStep: StartupStorage.None
    property string detail

    readonly property var stepTexts: ({
        [StartupStorage.DocumentsFolder]: ["تعذر فتح مجلد المستندات.", "The Documents folder could not be opened."],
        [StartupStorage.CacheBox]: ["تعذر فتح صندوق البيانات المحلي (orvane_cache_box).", "The local cache box (orvane_cache_box) could not be opened."],
        [StartupStorage.SecureStorage]: ["تعذرت القراءة من التخزين الآمن.", "Secure storage could not be read."]
    })
    readonly property var texts: stepTexts[failedStep] || ["", ""]

    font: AppFonts.baseFont
    background: Rectangle { color: AppTheme.pageBackground }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 560)
        spacing: 10

        AppIcon {
            Layout.alignment: Qt.AlignHCenter
            width: 48
            height: 48
            name: "healthAndSafety"
            color: AppTheme.error
        }
        AppText {
            objectName: "failureArabic"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            textStyle: AppTheme.headlineMedium
            text: "تعذر تشغيل التطبيق: " + page.texts[0]
        }
        AppText {
            objectName: "failureEnglish"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            textStyle: AppTheme.headlineMedium
            text: "The application could not start: " + page.texts[1]
        }
        AppText {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            textStyle: AppTheme.bodyMedium
            text: "أغلق البرنامج ثم أعد تشغيله."
        }
        AppText {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            textStyle: AppTheme.bodyMedium
            text: "Close the program and start it again."
        }
        AppText {
            objectName: "failureDetail"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            textStyle: AppTheme.bodySmall
            visible: page.detail.length > 0
            text: page.detail
        }
    }
}
