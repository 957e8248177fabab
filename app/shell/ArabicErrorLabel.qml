import QtQuick
import QtQuick.Controls

// "خطأ: " and the error's full text form, plain and not centred.
Label {
    property var error
    text: "خطأ: " + String(error)
    wrapMode: Text.Wrap
}
