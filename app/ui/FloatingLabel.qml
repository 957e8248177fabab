import QtQuick
import app.ui

// The label of a text field or a drop-down: inside the box, where its text
// starts, while the box is empty and unfocused; on the border above (on the
// box's fill, smaller) once it has the focus or a value. Blue while the box
// has the focus, red while it shows an error. It stands at the start side
// of the layout direction, `startInset` from the box's start edge, and is
// cut with an ellipsis rather than run past the box's end. It slides when
// the user moves the focus or fills the box, not while the screen that
// creates the box gives it its focus or value: a screen opens with its
// labels in place. Place it as a direct child of the box.
//
//   TextField { id: field; FloatingLabel { text: "…"; floated: field.activeFocus || field.text !== "" } }
Rectangle {
    id: floating
    objectName: "fieldLabel"
    property string text
    property bool floated
    property bool focused: parent ? parent.activeFocus : false
    property bool hasError: false
    // From the box's start edge to where its typed or chosen text starts.
    property real startInset: 14
    // The box's frame within its item (`topInset` and `bottomInset` of a control).
    property real frameTop: 0
    property real frameBottom: 0

    // Not animated until the box's first frame is out.
    property bool slides: false
    function letSlide() { slides = true }
    Component.onCompleted: Qt.callLater(letSlide)

    visible: text.length > 0
    color: floated ? AppTheme.inputFill : "transparent"
    anchors.left: parent ? parent.left : undefined
    anchors.leftMargin: startInset - 4
    y: floated ? frameTop - height / 2
               : frameTop + ((parent ? parent.height : 0) - frameTop - frameBottom - height) / 2
    width: Math.max(0, Math.min(caption.implicitWidth + 8, (parent ? parent.width : 0) - anchors.leftMargin - 8))
    height: caption.implicitHeight
    Behavior on y {
        enabled: floating.slides
        NumberAnimation { duration: 120 }
    }

    Text {
        id: caption
        textFormat: Text.PlainText
        anchors.centerIn: parent
        width: parent.width - 8
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        text: floating.text
        color: floating.hasError ? AppTheme.error
               : floating.focused ? AppTheme.inputFocusedBorder : AppTheme.inputLabel.color
        font.pointSize: AppTheme.pointSize(floating.floated ? 11 : AppTheme.inputLabel.size)
    }
}
