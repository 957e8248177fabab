import QtQuick
import QtQuick.Layouts
import app

// The brand half of the wide sign-in screen: the edition's logo and English
// name, the product line, three feature rows and the compliance badge.
Rectangle {
    id: panel
    readonly property bool ar: AppLocale.isArabic

    gradient: Gradient {
        GradientStop { position: 0; color: Brand.darkColor }
        GradientStop { position: 1; color: Qt.darker(Brand.primaryColor, 1.35) }
    }

    Flickable {
        anchors.fill: parent
        contentHeight: Math.max(height, column.implicitHeight + 96)
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ColumnLayout {
            id: column
            width: Math.min(parent.width - 96, 480)
            anchors.centerIn: parent
            spacing: 22

            BrandLogoCircle {
                Layout.alignment: Qt.AlignLeft
                diameter: 92
            }
            AppText {
                Layout.fillWidth: true
                text: Brand.nameEn
                textStyle: AppTheme.displayLarge
                color: AppTheme.onColor
            }
            AppText {
                Layout.fillWidth: true
                text: panel.ar ? "المنظومة السريرية الذكية الرائدة لإدارة وتطوير مراكز طب الأسنان المتطورة"
                               : "The intelligent enterprise cockpit powering next-generation dental practices"
                textStyle: AppTheme.bodyLarge
                font.pointSize: AppTheme.pointSize(16)
                color: Qt.rgba(1, 1, 1, 0.82)
            }

            Repeater {
                model: [
                    { icon: "health_and_safety",
                      titleAr: "مخطط FDI ثلاثي الأبعاد تفاعلي", titleEn: "Interactive 3D FDI Odontogram",
                      lineAr: "توثيق سريري بضغطة زر وتوليد تلقائي لخطة العلاج",
                      lineEn: "1-Tap clinical chart & instant phased workflows" },
                    { icon: "auto_awesome",
                      titleAr: "تحليل الأشعة الرقمية والـ CBCT بالذكاء الاصطناعي",
                      titleEn: "AI-Powered CBCT & Radiography Diagnostics",
                      lineAr: "كشف الآفات والامتصاص العظمي بدقة تفوق " + UiHelpers.isolatedLtr("96%"),
                      lineEn: "Sub-millimeter lesion detection & bone loss scoring" },
                    { icon: "calculate",
                      titleAr: "حساب آلي للعمولات وربط مباشر بمعامل الأسنان",
                      titleEn: "Automated Commissions & Digital Lab Tracking",
                      lineAr: "تصفية مالية شفافة وحوكمة كاملة لمخازن الكراسي",
                      lineEn: "Chair-side WMS & transparent doctor payouts" }
                ]
                delegate: RowLayout {
                    required property var modelData
                    Layout.fillWidth: true
                    spacing: 14
                    Rectangle {
                        Layout.alignment: Qt.AlignTop
                        implicitWidth: 44
                        implicitHeight: 44
                        radius: 12
                        color: Qt.rgba(1, 1, 1, 0.12)
                        MaterialIcon {
                            anchors.centerIn: parent
                            name: modelData.icon
                            color: AppTheme.onColor
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        AppText {
                            Layout.fillWidth: true
                            text: panel.ar ? modelData.titleAr : modelData.titleEn
                            textStyle: AppTheme.titleLarge
                            color: AppTheme.onColor
                        }
                        AppText {
                            Layout.fillWidth: true
                            text: panel.ar ? modelData.lineAr : modelData.lineEn
                            textStyle: AppTheme.bodyMedium
                            color: Qt.rgba(1, 1, 1, 0.7)
                        }
                    }
                }
            }

            Rectangle {
                Layout.alignment: Qt.AlignLeft
                Layout.topMargin: 6
                Layout.maximumWidth: column.width
                implicitWidth: badgeRow.implicitWidth + 28
                implicitHeight: badgeRow.implicitHeight + 16
                radius: 22
                color: Qt.rgba(1, 1, 1, 0.1)
                border.width: 1
                border.color: Qt.rgba(1, 1, 1, 0.18)
                RowLayout {
                    id: badgeRow
                    anchors.centerIn: parent
                    width: Math.min(implicitWidth, column.width - 28)
                    spacing: 8
                    MaterialIcon {
                        name: "verified_user"
                        size: 18
                        color: AppTheme.secondary
                    }
                    AppText {
                        Layout.fillWidth: true
                        // Each Latin name isolated, so the "و" before the
                        // second stays with it and neither name moves.
                        text: panel.ar ? "منظومة آمنة متوافقة مع معايير " + UiHelpers.isolatedLtr("HIPAA") + " و"
                                         + UiHelpers.isolatedLtr("FHIR")
                                       : "HIPAA & FHIR Compliant Architecture"
                        textStyle: AppTheme.labelLarge
                        color: AppTheme.onColor
                    }
                }
            }
        }
    }
}
