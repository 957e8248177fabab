import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// The splash's texts, logo and progress, in the splash's first frame; they
// fade in from a low opacity, never from nothing.
Item {
    required property SplashScreen splash
    readonly property SplashSequence sequence: splash.sequence

    ColumnLayout {
        objectName: "splashColumn"
        width: Math.min(splash.wide ? 620 : 420, splash.width - 48)
        height: splash.height - 48
        anchors.horizontalCenter: parent.horizontalCenter
        y: 24 + splash.slide * height
        opacity: 0.3 + 0.7 * splash.fade
        scale: splash.scaleIn
        spacing: splash.wide ? 18 : 14

        Item { Layout.fillHeight: true }

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: pillText.implicitWidth + 32
            implicitHeight: pillText.implicitHeight + 12
            radius: height / 2
            color: AppTheme.primarySoft
            border.width: 1
            border.color: AppTheme.primaryBorder
            AppText {
                id: pillText
                anchors.centerIn: parent
                text: splash.ar ? "إدارة أذكى ... لابتسامة أكثر صحة" : "Smarter Practice ... Healthier Smile"
                textStyle: AppTheme.labelLarge
                color: AppTheme.primary
                wrapMode: Text.NoWrap
            }
        }

        BrandLogoCircle {
            Layout.alignment: Qt.AlignHCenter
            diameter: splash.wide ? 132 : 104
            asynchronous: false
        }

        Row {
            Layout.alignment: Qt.AlignHCenter
            spacing: 10
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                text: splash.ar ? Brand.nameAr : Brand.nameEn
                textStyle: splash.wide ? AppTheme.displayLarge : AppTheme.displayMedium
                color: Brand.darkColor
                wrapMode: Text.NoWrap
            }
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: badgeText.implicitWidth + 16
                implicitHeight: badgeText.implicitHeight + 6
                radius: 8
                color: Brand.accentColor
                AppText {
                    id: badgeText
                    anchors.centerIn: parent
                    text: Brand.badge
                    textStyle: AppTheme.labelMedium
                    color: AppTheme.onColor
                    wrapMode: Text.NoWrap
                }
            }
        }

        AppText {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: splash.ar ? Brand.taglineAr : Brand.taglineEn
            textStyle: AppTheme.bodyLarge
            color: AppTheme.mutedText
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 8
            spacing: 0
            Repeater {
                model: [
                    { icon: "verified_user", ar: "أمن وموثوق", en: "Secure" },
                    { icon: "analytics", ar: "التقارير المالية", en: "Ledger" },
                    { icon: "health_and_safety", ar: "خطط العلاج", en: "Plans" },
                    { icon: "folder_shared", ar: "ملفات المرضى", en: "EMR" },
                    { icon: "calendar_month", ar: "إدارة المواعيد", en: "Queue" }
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
                        color: AppTheme.primarySoft
                        MaterialIcon {
                            anchors.centerIn: parent
                            name: modelData.icon
                            size: 22
                            color: AppTheme.primary
                        }
                    }
                    AppText {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: splash.ar ? modelData.ar : modelData.en
                        textStyle: AppTheme.labelMedium
                        color: AppTheme.mutedText
                    }
                }
            }
        }

        Item { Layout.fillHeight: true }

        ProgressBar {
            objectName: "progressBar"
            Layout.fillWidth: true
            from: 0
            to: 1
            value: sequence.progress
        }
        Item {
            Layout.fillWidth: true
            implicitHeight: statusText.implicitHeight
            AppText {
                id: statusText
                objectName: "statusText"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: sequence.statusText
                textStyle: AppTheme.bodyMedium
                color: AppTheme.mutedText
                LayoutMirroring.enabled: true
                Behavior on text {
                    SequentialAnimation {
                        NumberAnimation { target: statusText; property: "opacity"; to: 0; duration: 125 }
                        PropertyAction {}
                        NumberAnimation { target: statusText; property: "opacity"; to: 1; duration: 125 }
                    }
                }
            }
        }

        Item { Layout.fillHeight: true }

        AppText {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: splash.ar ? "منظومة " + Brand.makerLine + " • الإصدار 1.0.0 Enterprise"
                            : Brand.makerLine + " • v1.0.0 Enterprise"
            textStyle: AppTheme.bodySmall
        }
    }
}
