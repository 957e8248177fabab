import QtQuick
import QtQuick.Controls
import app

// One entry of a drop-down's list, its label drawn as plain text: the
// entries of many drop-downs are names from the service (patients, doctors,
// stores), which are shown as written, never as markup.
// Use: ComboBox { id: box; delegate: PlainComboItem { box: box } }
ItemDelegate {
    id: entry
    required property var model
    required property int index
    property ComboBox box
    width: ListView.view ? ListView.view.width : implicitWidth
    // A list of objects gives each entry as modelData, an item model as roles.
    text: {
        if (!box)
            return ""
        const data = entry.model.modelData
        const value = data !== undefined && data !== null && typeof data === "object" ? data[box.textRole]
                                                                                        : entry.model[box.textRole]
        return value === undefined || value === null ? "" : String(value)
    }
    font: box ? box.font : Qt.application.font
    highlighted: box !== null && box.highlightedIndex === index
    hoverEnabled: box !== null && box.hoverEnabled
    contentItem: Text {
        text: entry.text
        textFormat: Text.PlainText
        font: entry.font
        color: entry.highlighted ? AppTheme.primary : AppTheme.textColor
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignVCenter
    }
}
