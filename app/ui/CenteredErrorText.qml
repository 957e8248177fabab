import QtQuick
import QtQuick.Controls
import app.ui

// "خطأ: " and the error's full text form, centred, in both languages.
Label {
    textFormat: Text.PlainText
    property var error
    text: "خطأ: " + String(error)
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    wrapMode: Text.Wrap
}
