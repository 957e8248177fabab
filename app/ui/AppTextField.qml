import QtQuick
import QtQuick.Controls
import app.ui

// An input field: white, outlined with corners 12 (1 px #E2E8F0, 2 px
// #0284C7 while focused), a label that floats to the border once the field
// has focus or text, a hint shown while it is empty and focused, and an
// optional error text below. Follows the layout direction: `startPadding`
// and `endPadding` keep room for icons at the start and end sides, and the
// label, hint and error stand where the typed text starts. A field that
// opens with a value the user is expected to overtype (a preset reading)
// sets `selectOnFocus`: its text is selected whenever it takes the focus, by
// click, Tab or its sheet's opening, so typing replaces it.
TextField {
    id: control
    property string label
    property string hint
    property string errorText
    property real startPadding: 14
    property real endPadding: 14
    property bool selectOnFocus: false

    readonly property bool floated: activeFocus || text.length > 0
    readonly property bool hasError: errorText.length > 0
    readonly property bool mirroredLayout: LayoutMirroring.enabled

    leftPadding: mirroredLayout ? endPadding : startPadding
    rightPadding: mirroredLayout ? startPadding : endPadding
    topPadding: 18
    bottomPadding: hasError ? 30 : 12
    topInset: 6
    bottomInset: hasError ? 18 : 0
    implicitHeight: 56 + (hasError ? 18 : 0)
    font.pointSize: AppTheme.pointSize(14)
    color: AppTheme.textColor
    selectByMouse: true
    // Typed text starts at the layout's start side, digits included.
    horizontalAlignment: TextInput.AlignLeft
    // A text input lays its text out again when its alignment changes, not
    // when the layout direction flips under it: re-apply the alignment then,
    // or typed text would stay on the old side after a language switch.
    onMirroredLayoutChanged: {
        const alignment = horizontalAlignment
        horizontalAlignment = TextInput.AlignHCenter
        horizontalAlignment = alignment
    }

    // A field nobody is typing in shows the start of its text: a text set
    // from outside, or left behind on focus out, would otherwise stay
    // scrolled to its end, hiding the words that name it.
    function showStart() { cursorPosition = 0; ensureVisible(0) }
    Component.onCompleted: showStart()
    onTextChanged: if (!activeFocus) showStart()
    // The selection is made after the event that gave the focus: a click
    // places the caret once the field has the focus, which would undo it.
    onActiveFocusChanged: {
        if (!activeFocus)
            showStart()
        else if (selectOnFocus)
            Qt.callLater(control.selectPreset)
    }
    function selectPreset() {
        if (activeFocus)
            selectAll()
    }

    Accessible.name: label.length > 0 ? label : hint
    Accessible.description: errorText
    // Qt drops the name of a field whose attached flag says password edit,
    // and raises that flag itself when a screen reader starts: lower it again,
    // so the field keeps its label; it still reports itself as a password
    // edit from its echo mode.
    Accessible.onPasswordEditChanged: {
        if (Accessible.passwordEdit)
            Accessible.passwordEdit = false
    }

    background: Rectangle {
        color: AppTheme.inputFill
        radius: AppTheme.inputRadius
        border.width: control.activeFocus ? 2 : 1
        border.color: control.hasError ? AppTheme.error
                      : control.activeFocus ? AppTheme.inputFocusedBorder : AppTheme.inputBorder
    }

    // The hint, while the field is empty and its label has floated away.
    Text {
        textFormat: Text.PlainText
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: control.startPadding
        anchors.rightMargin: control.endPadding
        y: control.topPadding
        height: control.height - control.topPadding - control.bottomPadding
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: Text.AlignLeft
        visible: control.text.length === 0 && (control.floated || control.label.length === 0)
        text: control.hint
        color: AppTheme.inputHint.color
        font.pointSize: AppTheme.pointSize(AppTheme.inputHint.size)
        elide: Text.ElideRight
    }

    FloatingLabel {
        text: control.label
        floated: control.floated
        hasError: control.hasError
        startInset: control.startPadding
        frameTop: control.topInset
        frameBottom: control.bottomInset
    }

    Text {
        textFormat: Text.PlainText
        objectName: "fieldError"
        visible: control.hasError
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: control.startPadding
        anchors.rightMargin: control.endPadding
        anchors.bottom: parent.bottom
        horizontalAlignment: Text.AlignLeft
        text: control.errorText
        color: AppTheme.error
        font.pointSize: AppTheme.pointSize(11.5)
    }
}
