import QtQuick
import QtQuick.Controls
import app.ui

// The frame of a bottom sheet's content: the sheet asks to be shown
// scroll-controlled (as tall as its content, up to the window), draws on the
// sheet's own surface (no background of its own) and keeps `padding` on every
// side but the bottom one, `bottomGap` (the padding unless given) grown by
// the on-screen keyboard's height so that the last field and the save button
// stay above the keyboard.
Pane {
    readonly property bool scrollControlled: true
    property real bottomGap: padding
    padding: 20
    bottomPadding: bottomGap + Qt.inputMethod.keyboardRectangle.height
    background: null
}
