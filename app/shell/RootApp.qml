import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import app

// The root of everything the application draws, filling the host's window.
// It is a gate: start-up opens the cache box and reads the stored token, and
// only then is the route table built, so the first frame is already in the
// saved language. A failed start-up shows which step failed instead.
// Below it the whole tree is light Material in the Cairo family, mirrored
// for Arabic. Start-up begins as soon as RootApp exists; what it then shows
// is compiled off the UI thread meanwhile, so reading secure storage and
// compiling the first screen's types overlap.
Item {
    id: root
    anchors.fill: parent

    // The title handed to the toolkit: the edition's English name.
    readonly property string title: Brand.nameEn
    readonly property bool started: StartupStorage.status === StartupStorage.Ready
    readonly property Component content: Qt.createComponent("RootContent.qml", Component.Asynchronous)

    Material.theme: Material.Light
    Material.primary: AppTheme.primary
    Material.accent: AppTheme.primary

    Component.onCompleted: StartupStorage.start()

    Connections {
        target: root.content
        function onStatusChanged() {
            if (root.content.status === Component.Error)
                console.warn(root.content.errorString())
        }
    }

    Rectangle {
        anchors.fill: parent
        color: AppTheme.pageBackground
    }

    Loader {
        id: application
        objectName: "application"
        anchors.fill: parent
        active: root.started && root.content.status === Component.Ready
        sourceComponent: root.content
    }

    // Compiled only when start-up has failed.
    Loader {
        objectName: "startupFailure"
        anchors.fill: parent
        active: StartupStorage.status === StartupStorage.Failed
        source: "StartupFailurePage.qml"
        onLoaded: {
            item.failedStep = Qt.binding(() => StartupStorage.failedStep)
            item.detail = Qt.binding(() => StartupStorage.failureDetail)
        }
    }
}
