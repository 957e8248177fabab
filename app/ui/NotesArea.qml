import QtQuick
import QtQuick.Controls
import app.ui

// A multi-line notes field of the workspace, outlined like the input fields,
// at least `lines` lines high and growing with its text. The selection stays
// when the field loses the focus, so a macro chosen from a sheet lands where
// the cursor was; until the user has put the cursor in the field (or after
// its text was set from a record) it has none and a macro goes at the end.
TextArea {
    id: area
    property int lines: 2
    property string label
    property bool hasCursor: false
    // -1 while the field has no cursor of the user's.
    readonly property int cursorStart: hasCursor ? selectionStart : -1
    readonly property int cursorEnd: hasCursor ? selectionEnd : -1
    readonly property bool mirroredLayout: LayoutMirroring.enabled

    // Sets the text as loaded, without a cursor.
    function fill(value) {
        text = value
        hasCursor = false
    }
    // Sets the text and puts a collapsed cursor at `position`.
    function replaceWith(value, position) {
        text = value
        cursorPosition = position
        hasCursor = true
    }

    Accessible.name: label
    persistentSelection: true
    wrapMode: TextEdit.Wrap
    selectByMouse: true
    font.pointSize: AppTheme.pointSize(14)
    color: AppTheme.textColor
    horizontalAlignment: TextEdit.AlignLeft
    onMirroredLayoutChanged: {
        const alignment = horizontalAlignment
        horizontalAlignment = TextEdit.AlignHCenter
        horizontalAlignment = alignment
    }
    leftPadding: 14
    rightPadding: 14
    topPadding: 12
    bottomPadding: 12
    topInset: 0
    bottomInset: 0
    implicitHeight: Math.max(contentHeight, lines * fontMetrics.height) + topPadding + bottomPadding
    onActiveFocusChanged: if (activeFocus) hasCursor = true
    // Tab and Backtab move the focus on, as in every other field.
    Keys.onTabPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
    Keys.onBacktabPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)

    FontMetrics { id: fontMetrics; font: area.font }

    background: Rectangle {
        color: AppTheme.inputFill
        radius: AppTheme.inputRadius
        border.width: area.activeFocus ? 2 : 1
        border.color: area.activeFocus ? AppTheme.inputFocusedBorder : AppTheme.inputBorder
    }
}
