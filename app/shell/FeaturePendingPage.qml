import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// Stands in, inside a dialog or sheet, for a feature whose own screen is not
// part of the application yet: its name, a short line and a close button.
AppDialog {
    property string featureAr
    property string featureEn

    title: AppLocale.isArabic ? featureAr : featureEn
    AppText {
        Layout.fillWidth: true
        text: AppLocale.isArabic ? "تتوفر هذه الميزة مع شاشتها في إصدار قادم."
                                 : "This feature arrives with its screen in a coming version."
        textStyle: AppTheme.bodyLarge
        color: AppTheme.mutedText
    }
    actions: [
        PrimaryButton {
            text: AppLocale.isArabic ? "إغلاق" : "Close"
            onClicked: Overlays.closeCurrentRoute()
        }
    ]
}
