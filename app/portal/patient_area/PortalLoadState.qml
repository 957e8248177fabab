import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// The first-load faces of a patient page: the loading indicator, then, when
// the load failed before anything was shown, the error with a retry.
// `arabicError` picks "خطأ: " (the own dossier and the emergency card)
// over "Error: ".
Item {
    id: face
    required property PortalLoad load
    property bool arabicError: false
    readonly property bool pageShown: load ? load.shown : false
    visible: load && !load.shown

    LoadingIndicator {
        anchors.fill: parent
        visible: face.load && face.load.isLoading && !face.load.shown
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(560, parent.width - 32)
        visible: face.load && face.load.failed && !face.load.shown
        spacing: 12
        Loader {
            Layout.fillWidth: true
            sourceComponent: face.arabicError ? arabicText : englishText
        }
        OutlineButton {
            objectName: "retryButton"
            Layout.alignment: Qt.AlignHCenter
            text: AppLocale.isArabic ? "إعادة المحاولة" : "Retry"
            onClicked: face.load.start()
        }
    }

    Component {
        id: arabicText
        CenteredErrorText { objectName: "loadError"; error: face.load ? face.load.errorText : "" }
    }
    Component {
        id: englishText
        ErrorText { objectName: "loadError"; error: face.load ? face.load.errorText : "" }
    }
}
