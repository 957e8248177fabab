import QtQuick
import QtQuick.Controls
import app.ui

// A text in one style of the type scale (body medium unless told otherwise).
// It starts at the start side of the layout (the right in Arabic) whatever
// the script of its text. It is drawn as plain text: names and notes from the
// service or typed by a user are shown as written, never as markup.
Label {
    horizontalAlignment: Text.AlignLeft
    textFormat: Text.PlainText
    property TextStyle textStyle: AppTheme.bodyMedium
    font.pointSize: AppTheme.pointSize(textStyle.size)
    font.weight: textStyle.weight
    font.letterSpacing: textStyle.letterSpacing
    color: textStyle.color
    lineHeightMode: textStyle.lineHeight > 0 ? Text.FixedHeight : Text.ProportionalHeight
    lineHeight: textStyle.lineHeight > 0 ? Math.round(textStyle.size * textStyle.lineHeight) : 1
    wrapMode: Text.Wrap
}
