import QtQuick
import QtQuick.Controls
import app

// A plain page in place of a tooth sheet that the clinical cockpit brings.
Pane {
    property string arabicText
    property string englishText
    padding: 24
    background: Rectangle { color: "#FFFFFF" }
    contentItem: AppText {
        text: AppLocale.isArabic ? parent.arabicText : parent.englishText
        horizontalAlignment: Text.AlignHCenter
    }
}
