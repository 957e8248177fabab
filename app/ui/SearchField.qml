import QtQuick
import QtQuick.Controls
import app.ui

// The search field: the text field with the search icon at its start and,
// while it holds text, a clear button at its end that empties it, named
// "مسح البحث" / "Clear search" for screen readers. Both follow the layout
// direction. `roomy` is the front desk's larger lookup (a 22 px icon and a
// 40 px clear button); the clear button is found as `clearButtonName`.
AppTextField {
    id: field
    property bool roomy: false
    property string clearButtonName: "clearSearch"
    readonly property alias clearButton: clearButton

    startPadding: roomy ? 46 : 44
    endPadding: text.length > 0 ? (roomy ? 46 : 44) : 14

    MaterialIcon {
        name: "search"
        size: field.roomy ? 22 : 20
        color: AppTheme.mutedText
        y: field.topInset + (field.height - field.topInset - height) / 2
        x: field.mirroredLayout ? field.width - width - 14 : 14
    }
    ToolButton {
        id: clearButton
        readonly property real inset: field.roomy ? 4 : 6
        objectName: field.clearButtonName
        visible: field.text.length > 0
        width: field.roomy ? 40 : 36
        height: width
        y: field.topInset + (field.height - field.topInset - height) / 2
        x: field.mirroredLayout ? inset : field.width - width - inset
        text: AppLocale.isArabic ? "مسح البحث" : "Clear search"
        Accessible.name: text
        contentItem: MaterialIcon {
            name: field.roomy ? "clear" : "close"
            size: field.roomy ? 20 : 18
            color: AppTheme.mutedText
        }
        FocusRing {}
        onClicked: field.clear()
    }
}
