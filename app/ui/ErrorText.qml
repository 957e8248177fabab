import QtQuick
import QtQuick.Controls
import app.ui

// The error face of an asynchronous value: "Error: " and the error's full
// text form, centred, in both languages.
Label {
    textFormat: Text.PlainText
    property var error
    text: "Error: " + String(error)
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    wrapMode: Text.Wrap
}
