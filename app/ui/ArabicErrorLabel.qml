import QtQuick
import QtQuick.Controls
import app.ui

// "خطأ: " and the error's full text form, plain and not centred.
Label {
    textFormat: Text.PlainText
    property var error
    text: "خطأ: " + String(error)
    wrapMode: Text.Wrap
}
