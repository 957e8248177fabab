import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// One procedure pathway sheet, drawn from its definition (PathwaySheets):
// the title row in the sheet's accent with a close button, a divider, the
// controls top to bottom (pairs side by side) and the save button. The
// working values start at the defaults at each opening; typed text stays
// when a save fails. Escape closes the sheet only while nothing was typed
// or chosen. Arabic only.
BottomSheetFrame {
    id: sheet
    objectName: "pathwaySheet"
    property string category
    property int recordId: 1
    property int tooth: 11

    readonly property var definition: PathwaySheets.definition(category, tooth)
    // Control key -> typed text or chosen index; set as the user changes them.
    property var values: ({})
    property var fieldErrors: ({})
    property bool edited: false
    property bool mounted: true
    Component.onDestruction: mounted = false

    function setValue(key, value) {
        const next = Object.assign({}, values)
        next[key] = value
        values = next
        edited = true
        if (fieldErrors[key]) {
            const errors = Object.assign({}, fieldErrors)
            delete errors[key]
            fieldErrors = errors
        }
    }

    // A saved sheet closes and a green snack bar confirms; a failed one stays
    // open with its values and the failure in a red snack bar.
    function save() {
        const errors = ProcedureWorkflow.pathwayErrors(category, tooth, values)
        fieldErrors = errors
        if (Object.keys(errors).length > 0)
            return
        const owner = sheet
        ProcedureWorkflow.savePathway(owner.category, owner.recordId, owner.tooth, owner.values).then(ok => {
            if (owner.mounted !== true)
                return
            if (ok) {
                Overlays.closeCurrentRoute()
                SnackBar.showSuccess("تم توثيق الإجراء وتوليد الفاتورة والعمولة بنجاح")
            } else {
                SnackBar.showError(ProcedureWorkflow.errorText)
            }
        })
    }

    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true
    implicitHeight: column.implicitHeight + topPadding + bottomPadding
    Component.onCompleted: Qt.callLater(() => { const first = sheet.firstControl(); if (first) first.forceActiveFocus() })

    // Escape with typed changes is kept from the sheet's frame, which would
    // otherwise close it and drop them.
    Keys.onShortcutOverride: event => event.accepted = event.key === Qt.Key_Escape && sheet.edited
    Keys.onEscapePressed: event => event.accepted = sheet.edited

    function firstControl() {
        return findControl(column)
    }
    function findControl(item) {
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i]
            if (child.objectName && child.objectName.startsWith("control_") && child.visible)
                return child.box ? child.box : child
            const found = findControl(child)
            if (found)
                return found
        }
        return null
    }

    Flickable {
        anchors.fill: parent
        contentHeight: column.implicitHeight
        contentWidth: width
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: column
            width: parent.width
            spacing: 14

            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                MaterialIcon {
                    name: sheet.definition.icon || ""
                    color: sheet.definition.accent || AppTheme.primary
                    size: 26
                }
                AppText {
                    objectName: "sheetTitle"
                    Layout.fillWidth: true
                    text: sheet.definition.title || ""
                    color: sheet.definition.accent || AppTheme.primary
                    textStyle: AppTheme.titleMedium
                    font.weight: Font.Bold
                    wrapMode: Text.Wrap
                }
                ToolButton {
                    objectName: "closeButton"
                    implicitWidth: 40
                    implicitHeight: 40
                    Accessible.name: "إغلاق"
                    ToolTip.text: "إغلاق"
                    ToolTip.visible: hovered
                    FocusRing {}
                    contentItem: Item {
                        MaterialIcon { anchors.centerIn: parent; name: "close"; size: 22; color: AppTheme.mutedText }
                    }
                    onClicked: Overlays.closeCurrentRoute()
                }
            }
            Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: AppTheme.border }

            Repeater {
                model: sheet.definition.rows || []
                RowLayout {
                    id: row
                    required property var modelData
                    Layout.fillWidth: true
                    spacing: 12
                    Repeater {
                        model: row.modelData
                        Loader {
                            id: cell
                            required property var modelData
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            Layout.alignment: Qt.AlignTop
                            sourceComponent: modelData.kind === "list" ? listControl : fieldControl
                        }
                    }
                }
            }

            // Disabled with a small white ring while any procedure submission
            // runs (the notifier is shared with the cockpit's favourites).
            PrimaryButton {
                objectName: "saveButton"
                implicitHeight: 50
                enabled: !busy
                Layout.fillWidth: true
                text: "حفظ واعتماد الإجراء السريري"
                busy: ProcedureWorkflow.isLoading
                onClicked: sheet.save()
            }
        }
    }

    Component {
        id: fieldControl
        AppTextField {
            readonly property var control: parent.modelData
            objectName: "control_" + control.key
            label: control.label
            text: control.defaultText
            inputMethodHints: control.kind === "number" ? Qt.ImhFormattedNumbersOnly : Qt.ImhNone
            errorText: sheet.fieldErrors[control.key] || ""
            onTextEdited: sheet.setValue(control.key, text)
        }
    }
    Component {
        id: listControl
        AppComboBox {
            readonly property var control: parent.modelData
            objectName: "control_" + control.key
            label: control.label
            model: control.options.map((label, index) => ({ value: index, label: label }))
            value: sheet.values[control.key] !== undefined ? sheet.values[control.key] : control.defaultIndex
            onChosen: value => sheet.setValue(control.key, value)
        }
    }
}
