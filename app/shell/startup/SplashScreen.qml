import QtQuick
import app

// The first screen of every run (/splash): a short branded animation and a
// progress bar while the session is restored, then the first screen of the
// user's role. The status lines are Arabic in both languages.
Item {
    id: splash
    objectName: "splashScreen"

    readonly property bool ar: AppLocale.isArabic
    readonly property bool wide: width >= 900
    readonly property alias sequence: sequence

    SplashSequence {
        id: sequence
        shown: splash.visible
    }

    Component.onCompleted: {
        logoAnimation.start()
        sequence.start()
        // The logo and the texts are in the first frame that shows the splash.
        content.setSource("SplashContent.qml", { splash: splash })
        content.active = true
    }

    // The logo controller: 0 to 1 in 1400 ms, once.
    property real logoT: 0
    NumberAnimation {
        id: logoAnimation
        target: splash
        property: "logoT"
        from: 0
        to: 1
        duration: 1400
    }
    // The pulse controller: forward and back without end, 2000 ms each way.
    property real pulseT
    SequentialAnimation on pulseT {
        loops: Animation.Infinite
        NumberAnimation { from: 0; to: 1; duration: 2000; easing.type: Easing.InOutSine }
        NumberAnimation { from: 1; to: 0; duration: 2000; easing.type: Easing.InOutSine }
    }

    // The three curves of the logo animation, as cubic Bézier curves.
    function bezier(t, x1, y1, x2, y2) {
        let lo = 0, hi = 1, s = t
        for (let i = 0; i < 24; ++i) {
            s = (lo + hi) / 2
            const x = 3 * (1 - s) * (1 - s) * s * x1 + 3 * (1 - s) * s * s * x2 + s * s * s
            if (x < t) lo = s
            else hi = s
        }
        return 3 * (1 - s) * (1 - s) * s * y1 + 3 * (1 - s) * s * s * y2 + s * s * s
    }
    readonly property real fade: bezier(logoT, 0.55, 0.085, 0.68, 0.53)
    readonly property real scaleIn: 0.88 + 0.12 * bezier(logoT, 0.175, 0.885, 0.32, 1.275)
    readonly property real slide: 0.25 * (1 - bezier(logoT, 0.215, 0.61, 0.355, 1.0))

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: AppTheme.primaryFaint }
            GradientStop { position: 0.55; color: AppTheme.pageBackground }
            GradientStop { position: 1; color: AppTheme.successBackground }
        }
    }
    Rectangle {
        width: Math.min(splash.width, splash.height) * 0.9
        height: width
        radius: width / 2
        x: -width * 0.35
        y: -height * 0.4
        color: Qt.rgba(2 / 255, 132 / 255, 199 / 255, 0.05 + 0.04 * splash.pulseT)
        scale: 1 + 0.06 * splash.pulseT
    }
    Rectangle {
        width: Math.min(splash.width, splash.height) * 0.7
        height: width
        radius: width / 2
        x: splash.width - width * 0.6
        y: splash.height - height * 0.55
        color: Qt.rgba(16 / 255, 185 / 255, 129 / 255, 0.06)
    }

    // The texts, the logo and the progress. Their entrance starts from a
    // low opacity, so the first frame already shows them.
    Loader {
        id: content
        objectName: "splashContent"
        anchors.fill: parent
        active: false
    }
}
