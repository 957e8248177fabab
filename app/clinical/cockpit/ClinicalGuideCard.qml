import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// The cockpit's quick guide to the chart's gestures; its close button hides it.
AppCard {
    id: card
    objectName: "guideCard"
    signal closeClicked()
    readonly property bool isArabic: AppLocale.isArabic

    contentItem: ColumnLayout {
        spacing: 8
        RowLayout {
            Layout.fillWidth: true
            MaterialIcon { name: "menu_book"; color: AppTheme.primary; size: 22 }
            AppText {
                Layout.fillWidth: true
                text: card.isArabic ? "دليل التشغيل السريري السريع (Orvane SOP)" : "Clinical Guidelines"
                textStyle: AppTheme.titleLarge
                wrapMode: Text.Wrap
            }
            ToolButton {
                objectName: "guideClose"
                implicitWidth: 40
                implicitHeight: 40
                Accessible.name: card.isArabic ? "إغلاق" : "Close"
                ToolTip.text: Accessible.name
                ToolTip.visible: hovered
                FocusRing {}
                contentItem: Item {
                    MaterialIcon { anchors.centerIn: parent; name: "close"; size: 20; color: AppTheme.mutedText }
                }
                onClicked: card.closeClicked()
            }
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: AppTheme.border }
        Repeater {
            model: card.isArabic
                   ? ["• نقر فردي: تبديل حالة السطح (MODBL)", "• نقر مزدوج: عرض الأرشيف التاريخي",
                      "• ضغط مطول: فتح عجلة الإجراءات السريعة"]
                   : ["• Single Tap: Toggle surface state", "• Double Tap: Open history dossier",
                      "• Long Press: Launch radial action menu"]
            AppText {
                Layout.fillWidth: true
                text: modelData
                wrapMode: Text.Wrap
            }
        }
    }
}
