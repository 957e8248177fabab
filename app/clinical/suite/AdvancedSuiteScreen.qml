import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// Route /advanced-suite: the advanced clinical tools of one patient and
// record: the patient's clear-aligner tracker and three tiles for the
// radiology AI sheet, the implant stability dialog and the tooth prognosis.
// Arabic only. The location names no implant, so the stability tile opens
// nothing and says the action is not available here.
Page {
    id: screen
    objectName: "advancedSuite"
    property int recordId: 1
    property int patientId: 1
    // What the tiles open; tests put a recorder in its place.
    property ClinicalLaunchers launchers: ClinicalLaunchers

    function runTile(action) {
        if (action === "radiology")
            launchers.showRadiologyAiSheet(recordId)
        else if (action === "prognosis")
            launchers.showToothPrognosisSheet(recordId)
        else if (action === "stability")
            SnackBar.showError(AppLocale.isArabic ? "هذا الإجراء غير متاح هنا" : "Not available here")
    }

    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true
    background: Rectangle { color: AppTheme.pageBackground }

    header: AppBar {
        titleItem: BrandedTitle { title: "المجموعة السريرية المتقدمة والذكاء الاصطناعي" }
    }

    Flickable {
        id: body
        objectName: "suiteBody"
        anchors.fill: parent
        contentHeight: column.implicitHeight + 48
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            width: Math.min(900, body.width - 32)
            x: (body.width - width) / 2
            y: 16
            spacing: 14

            AlignerTrackerPanel {
                objectName: "alignerPanel"
                Layout.fillWidth: true
                patientId: screen.patientId
            }

            AppText {
                Layout.fillWidth: true
                Layout.topMargin: 6
                text: "أدوات التشخيص ثلاثية الأبعاد والذكاء الاصطناعي (3D & AI Suite)"
                textStyle: AppTheme.headlineMedium
                Accessible.role: Accessible.Heading
            }

            Repeater {
                model: [
                    { action: "radiology", icon: "auto_awesome", tint: AppTheme.accentViolet,
                      title: "مفسر الأشعة الرقمية والـ CBCT بالذكاء الاصطناعي",
                      subtitle: "كشف النخر المجهري، قياس الامتصاص العظمي السنخي (mm)، والآفات الذروية بدقة " + UiHelpers.isolatedLtr("96%+") },
                    { action: "stability", icon: "straighten", tint: AppTheme.accentTeal,
                      title: "قياس ثبات واستقرار الزرعات (RFA / Osstell ISQ)",
                      subtitle: "مراقبة منحنى الاندماج العظمي وإصدار شهادة ضمان رقمية 10 سنوات للمريض" },
                    { action: "prognosis", icon: "health_and_safety", tint: AppTheme.danger,
                      title: "مصفوفة التنبؤ السريري وحفظ الأسنان (Tooth Prognosis)",
                      subtitle: "تقييم مستقبل السن (نسبة التاج للجذر، رخاوة ميلر، ومخاطر الخلع)" }
                ]
                AbstractButton {
                    id: tile
                    objectName: "tile_" + modelData.action
                    readonly property color tint: modelData.tint
                    Layout.fillWidth: true
                    text: modelData.title
                    Accessible.name: modelData.title
                    Accessible.description: modelData.subtitle
                    padding: 16
                    contentItem: RowLayout {
                        spacing: 14
                        Rectangle {
                            Layout.alignment: Qt.AlignVCenter
                            implicitWidth: 48
                            implicitHeight: 48
                            radius: 24
                            color: Qt.rgba(tile.tint.r, tile.tint.g, tile.tint.b, 0.12)
                            MaterialIcon { anchors.centerIn: parent; name: modelData.icon; color: tile.tint; size: 24 }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 4
                            AppText {
                                Layout.fillWidth: true
                                text: modelData.title
                                textStyle: AppTheme.titleLarge
                            }
                            AppText {
                                Layout.fillWidth: true
                                text: modelData.subtitle
                                textStyle: AppTheme.bodySmall
                            }
                        }
                        MaterialIcon {
                            Layout.alignment: Qt.AlignVCenter
                            name: "arrow_forward_ios"
                            size: 18
                            color: AppTheme.mutedText
                            // Forward is towards the end side of the layout.
                            mirror: tile.mirrored
                        }
                    }
                    background: Rectangle {
                        radius: AppTheme.cardRadius
                        color: tile.down ? AppTheme.surfaceContainerLow : tile.hovered ? AppTheme.pageBackground : AppTheme.cardColor
                        border.width: 1
                        border.color: AppTheme.cardBorder
                    }
                    FocusRing { controlRadius: AppTheme.cardRadius }
                    onClicked: screen.runTile(modelData.action)
                }
            }
        }
    }
}
