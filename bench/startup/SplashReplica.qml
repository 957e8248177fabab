import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// The floor the start-up benchmark compares the program with: a bare window
// that draws what the program's splash draws, in Arabic, at the program's
// window size: the same fonts (the application font and the icon font are
// loaded by splash_replica.cpp from the program's data folder), the logo,
// the texts, the progress bar and the animations (the logo's entrance, the
// breathing circle, the status steps and their cross-fade), with the theme's
// values written in, and nothing else of the program.
ApplicationWindow {
    id: window
    visible: true
    // Where the program places its window: in the middle of the screen.
    width: 1366
    height: 768
    x: (Screen.width - width) / 2
    y: (Screen.height - height) / 2
    Material.theme: Material.Light
    Material.accent: "#0284C7"
    Material.primary: "#0284C7"
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    required property string dataFolder
    required property string iconFamily

    readonly property bool wide: width >= 900

    property real logoT: 0
    NumberAnimation on logoT { from: 0; to: 1; duration: 1400; running: true }
    property real pulseT
    SequentialAnimation on pulseT {
        loops: Animation.Infinite
        NumberAnimation { from: 0; to: 1; duration: 2000; easing.type: Easing.InOutSine }
        NumberAnimation { from: 1; to: 0; duration: 2000; easing.type: Easing.InOutSine }
    }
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

    // The splash's steps, without the session behind them.
    property real progress: 0
    property string statusText: "جاري تهيئة بيئة العمل السريرية..."
    SequentialAnimation {
        running: true
        PauseAnimation { duration: 400 }
        ScriptAction { script: { window.progress = 0.30; window.statusText = "تحميل الكتالوجات السريرية ومخازن الكراسي..." } }
        PauseAnimation { duration: 450 }
        ScriptAction { script: { window.progress = 0.65; window.statusText = "التحقق من جلسة وصلاحيات الطبيب..." } }
        PauseAnimation { duration: 400 }
        ScriptAction { script: { window.progress = 1.0; window.statusText = "اكتملت التهيئة، جاري الانتقال..." } }
    }

    component SplashText: Label {
        property real size: 13
        property real lineFactor: 0
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignLeft
        font.pointSize: size * 0.75
        color: "#0F172A"
        lineHeightMode: lineFactor > 0 ? Text.FixedHeight : Text.ProportionalHeight
        lineHeight: lineFactor > 0 ? Math.round(size * lineFactor) : 1
        wrapMode: Text.Wrap
    }
    component Icon: Text {
        property real size: 24
        textFormat: Text.PlainText
        font.family: window.iconFamily
        font.pixelSize: Math.round(size)
        width: size
        height: size
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        renderType: Text.QtRendering
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: "#F0F9FF" }
            GradientStop { position: 0.55; color: "#F8FAFC" }
            GradientStop { position: 1; color: "#ECFDF5" }
        }
    }
    Rectangle {
        width: Math.min(window.width, window.height) * 0.9
        height: width
        radius: width / 2
        x: -width * 0.35
        y: -height * 0.4
        color: Qt.rgba(2 / 255, 132 / 255, 199 / 255, 0.05 + 0.04 * window.pulseT)
        scale: 1 + 0.06 * window.pulseT
    }
    Rectangle {
        width: Math.min(window.width, window.height) * 0.7
        height: width
        radius: width / 2
        x: window.width - width * 0.6
        y: window.height - height * 0.55
        color: Qt.rgba(16 / 255, 185 / 255, 129 / 255, 0.06)
    }

    ColumnLayout {
        width: Math.min(window.wide ? 620 : 420, window.width - 48)
        height: window.height - 48
        anchors.horizontalCenter: parent.horizontalCenter
        y: 24 + window.slide * height
        opacity: 0.3 + 0.7 * window.fade
        scale: window.scaleIn
        spacing: window.wide ? 18 : 14

        Item { Layout.fillHeight: true }

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: pillText.implicitWidth + 32
            implicitHeight: pillText.implicitHeight + 12
            radius: height / 2
            color: "#E0F2FE"
            border.width: 1
            border.color: "#BAE6FD"
            SplashText {
                id: pillText
                anchors.centerIn: parent
                text: "إدارة أذكى ... لابتسامة أكثر صحة"
                size: 13
                font.weight: 700
                color: "#0284C7"
                wrapMode: Text.NoWrap
            }
        }

        Rectangle {
            id: logoCircle
            Layout.alignment: Qt.AlignHCenter
            readonly property real diameter: window.wide ? 132 : 104
            width: diameter
            height: diameter
            radius: diameter / 2
            color: "#FFFFFF"
            border.width: 1
            border.color: "#E2E8F0"
            Image {
                anchors.centerIn: parent
                width: logoCircle.diameter * 0.68
                height: width
                source: "file://" + window.dataFolder + "/assets/logos/logo.png"
                sourceSize.width: width * Screen.devicePixelRatio
                sourceSize.height: height * Screen.devicePixelRatio
                fillMode: Image.PreserveAspectFit
                smooth: true
            }
        }

        Row {
            Layout.alignment: Qt.AlignHCenter
            spacing: 10
            SplashText {
                anchors.verticalCenter: parent.verticalCenter
                text: "Orvane 360"
                size: window.wide ? 34 : 28
                font.weight: window.wide ? 900 : 800
                font.letterSpacing: window.wide ? -0.5 : -0.3
                color: "#072347"
                wrapMode: Text.NoWrap
            }
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: badgeText.implicitWidth + 16
                implicitHeight: badgeText.implicitHeight + 6
                radius: 8
                color: "#10B981"
                SplashText {
                    id: badgeText
                    anchors.centerIn: parent
                    text: "PRO 360°"
                    size: 11
                    font.weight: 600
                    color: "#FFFFFF"
                    wrapMode: Text.NoWrap
                }
            }
        }

        SplashText {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: "منظومة طب وجراحة الأسنان السحابية المتكاملة \u2066360°\u2069"
            size: 14.5
            lineFactor: 1.55
            color: "#64748B"
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 8
            spacing: 0
            Repeater {
                model: [
                    { icon: "verified_user", label: "أمن وموثوق" },
                    { icon: "analytics", label: "التقارير المالية" },
                    { icon: "health_and_safety", label: "خطط العلاج" },
                    { icon: "folder_shared", label: "ملفات المرضى" },
                    { icon: "calendar_month", label: "إدارة المواعيد" }
                ]
                delegate: ColumnLayout {
                    required property var modelData
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.alignment: Qt.AlignTop
                    spacing: 6
                    Rectangle {
                        Layout.alignment: Qt.AlignHCenter
                        implicitWidth: 44
                        implicitHeight: 44
                        radius: 22
                        color: "#E0F2FE"
                        Icon {
                            anchors.centerIn: parent
                            text: modelData.icon
                            size: 22
                            color: "#0284C7"
                        }
                    }
                    SplashText {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: modelData.label
                        size: 11
                        font.weight: 600
                        color: "#64748B"
                    }
                }
            }
        }

        Item { Layout.fillHeight: true }

        ProgressBar {
            Layout.fillWidth: true
            from: 0
            to: 1
            value: window.progress
        }
        Item {
            Layout.fillWidth: true
            implicitHeight: statusLine.implicitHeight
            SplashText {
                id: statusLine
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: window.statusText
                size: 13
                lineFactor: 1.5
                color: "#64748B"
                Behavior on text {
                    SequentialAnimation {
                        NumberAnimation { target: statusLine; property: "opacity"; to: 0; duration: 125 }
                        PropertyAction {}
                        NumberAnimation { target: statusLine; property: "opacity"; to: 1; duration: 125 }
                    }
                }
            }
        }

        Item { Layout.fillHeight: true }

        SplashText {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: "منظومة Orvane Health Systems · Enterprise Edition 360° • الإصدار 1.0.0 Enterprise"
            size: 11.5
            lineFactor: 1.4
            color: "#64748B"
        }
    }
}
