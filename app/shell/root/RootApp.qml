import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import app

// The root of everything the application draws, filling the host's window.
// It is a gate: start-up opens the cache box and reads the stored token, and
// only then is the route table built, so the first frame is already in the
// saved language. A failed start-up shows which step failed instead.
// Below it the whole tree is light Material in the Cairo family, mirrored
// for Arabic.
Item {
    id: root
    anchors.fill: parent

    // The title handed to the toolkit: the edition's English name.
    readonly property string title: Brand.nameEn
    readonly property bool started: StartupStorage.status === StartupStorage.Ready

    Material.theme: Material.Light
    Material.primary: AppTheme.primary
    Material.accent: AppTheme.primary

    // The host starts it as soon as the module is loaded; this start is for
    // any other engine that creates RootApp (it does nothing when running).
    Component.onCompleted: StartupStorage.start()

    ButtonEnterKeys {}

    // The first screen of every run compiles on the loader thread while
    // start-up runs, so the route table finds it compiled when it opens it.
    readonly property Component firstScreen: Qt.createComponent("SplashScreen.qml", Component.Asynchronous)
    // Its logo and texts, in its first frame, compile beside it.
    readonly property Component firstScreenContent: Qt.createComponent("SplashContent.qml", Component.Asynchronous)

    Rectangle {
        anchors.fill: parent
        color: AppTheme.pageBackground
    }

    Loader {
        id: application
        objectName: "application"
        anchors.fill: parent
        active: root.started
        sourceComponent: Control {
            font: AppFonts.baseFont
            LayoutMirroring.enabled: AppLocale.isArabic
            LayoutMirroring.childrenInherit: true
            contentItem: Item {
                RouterView {}
                OverlayHost {}
                // Built once the first screen is on the screen (at once
                // outside a shown window): its popup brings modules the first
                // frame does not need. It shows the message the service holds
                // when it comes, so none is lost.
                Loader {
                    objectName: "snackBarHost"
                    active: firstFrames.reached || !root.Window.window || !root.Window.window.visible
                    source: "SnackBarHost.qml"
                }
                PresentedFrames {
                    id: firstFrames
                    window: root.Window.window
                    frames: 2
                }
                // The sign-in screen, where start-up leads whoever is signed
                // out, compiles on the loader thread while the splash plays,
                // so the route table finds it compiled, as it finds the splash.
                readonly property Component signInScreen: firstFrames.reached
                    ? Qt.createComponent(AppRouter.screenUrlOf("/login"), Component.Asynchronous) : null
            }
        }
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
