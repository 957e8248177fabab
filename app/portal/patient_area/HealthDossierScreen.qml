import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// Route /dossier: the signed-in patient's own dossier. The emergency card
// link, the links to the patient's other screens (the family vault, the
// vitals tracker, the dose log, the immunization schedule), the
// prescriptions, the laboratory results and the radiology reports; report
// and image links go to the operating system (http and https only). Refresh
// reloads the record and keeps the page meanwhile; a refresh that fails keeps
// the page and shows its error with a retry above it.
Rectangle {
    id: screen
    color: AppTheme.pageBackground
    readonly property bool isArabic: AppLocale.isArabic
    readonly property var sections: MyHealthRecord.view || ({})

    AppBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        background: Rectangle { color: Brand.darkColor }
        titleItem: BrandedTitle { title: screen.isArabic ? "الملف الطبي الموحد" : "Unified Health Dossier" }
        ToolButton {
            objectName: "refreshButton"
            implicitWidth: 48
            implicitHeight: 48
            Accessible.name: screen.isArabic ? "تحديث" : "Refresh"
            ToolTip.text: Accessible.name
            ToolTip.visible: hovered || visualFocus
            enabled: !MyHealthRecord.isLoading
            FocusRing {}
            contentItem: Item { MaterialIcon { anchors.centerIn: parent; name: "refresh"; color: AppTheme.onColor } }
            onClicked: MyHealthRecord.start()
        }
    }

    PortalLoadState {
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        load: MyHealthRecord
        arabicError: true
    }

    ScrollView {
        id: page
        objectName: "dossierPage"
        KeepFocusInView { flickable: page.contentItem }
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: MyHealthRecord.shown
        contentWidth: availableWidth

        ColumnLayout {
            width: page.availableWidth - 32
            x: 16
            spacing: 10

            Item { implicitHeight: 6 }
            RowLayout {
                objectName: "refreshFailed"
                Layout.fillWidth: true
                visible: MyHealthRecord.failed
                spacing: 12
                CenteredErrorText {
                    objectName: "refreshError"
                    Layout.fillWidth: true
                    error: MyHealthRecord.errorText
                    color: AppTheme.error
                }
                OutlineButton {
                    objectName: "refreshRetryButton"
                    text: screen.isArabic ? "إعادة المحاولة" : "Retry"
                    onClicked: MyHealthRecord.start()
                }
            }
            PortalEntryCard {
                objectName: "emergencyCard"
                Layout.fillWidth: true
                tappable: true
                symbol: "emergency"
                tint: AppTheme.dangerStrong
                background: Rectangle {
                    radius: AppTheme.cardRadius
                    color: AppTheme.dangerBackground
                    border.color: AppTheme.dangerBorderLight
                    FocusRing { control: parent.parent; controlRadius: AppTheme.cardRadius; visible: parent.parent.visualFocus }
                }
                title: screen.isArabic ? "بطاقة الطوارئ وفصيلة الدم (ICE)" : "Emergency Medical ID"
                line: screen.isArabic ? "فصيلة الدم، الحساسيات وجهات الاتصال" : "Blood type, severe allergies and ICE contacts"
                onClicked: Navigation.push("/emergency-id")
            }

            // The patient's other screens, each pushed over the dossier.
            GridLayout {
                objectName: "patientScreens"
                Layout.fillWidth: true
                columns: page.availableWidth >= 640 ? 2 : 1
                columnSpacing: 10
                rowSpacing: 10
                Repeater {
                    model: [
                        { key: "familyVault", route: "/family-vault", symbol: "family_restroom",
                          tint: AppTheme.accentViolet,
                          ar: "خزينة العائلة الصحية الموحدة", en: "Family Medical Vault",
                          lineAr: "ملفات أفراد العائلة الطبية", lineEn: "Your family members' medical files" },
                        { key: "vitals", route: "/vitals-tracker", symbol: "monitor_heart", tint: AppTheme.primary,
                          ar: "مؤشرات العلامات الحيوية", en: "Vital Signs Tracker",
                          lineAr: "سجّل قراءاتك المنزلية واطّلع عليها", lineEn: "Log and review your home readings" },
                        { key: "doses", route: "/pill-reminder", symbol: "medication", tint: AppTheme.success,
                          ar: "منبه وجدول الأدوية السريرية", en: "Medication Schedule & Pill Tracker",
                          lineAr: "سجّل جرعاتك المأخوذة والمتخطاة", lineEn: "Record the doses you took or skipped" },
                        { key: "vaccinations", route: "/vaccinations", symbol: "vaccines", tint: AppTheme.warningDeep,
                          ar: "جدول التطعيمات واللقاحات الوطنية", en: "National Immunization Schedule",
                          lineAr: "اللقاحات ومواعيدها وما تم أخذه منها", lineEn: "Your vaccines, their due dates and those received" }
                    ]
                    PortalEntryCard {
                        required property var modelData
                        objectName: modelData.key + "Card"
                        // Equal shares of the row, whatever their texts' lengths.
                        Layout.preferredWidth: 1
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        tappable: true
                        symbol: modelData.symbol
                        tint: modelData.tint
                        title: screen.isArabic ? modelData.ar : modelData.en
                        line: screen.isArabic ? modelData.lineAr : modelData.lineEn
                        onClicked: Navigation.push(modelData.route)
                    }
                }
            }

            AppText {
                Layout.topMargin: 8
                text: screen.isArabic ? "الوصفات والروشتات الطبية المسجلة:" : "Prescriptions Archive:"
                font.weight: Font.Bold
                Accessible.role: Accessible.Heading
            }
            Repeater {
                model: screen.sections.prescriptions || []
                PortalEntryCard {
                    required property var modelData
                    objectName: "prescriptionCard"
                    Layout.fillWidth: true
                    symbol: "medication"
                    title: modelData.title
                    line: modelData.line
                }
            }
            AppText {
                objectName: "noPrescriptions"
                visible: (screen.sections.prescriptions || []).length === 0
                text: "لا توجد وصفات مسجلة"
                color: AppTheme.mutedText
            }

            AppText {
                Layout.topMargin: 8
                text: screen.isArabic ? "الفحوصات المخبرية والأشعة السنية:" : "Diagnostics & Imaging:"
                font.weight: Font.Bold
                Accessible.role: Accessible.Heading
            }
            Repeater {
                model: screen.sections.labResults || []
                PortalEntryCard {
                    required property var modelData
                    objectName: "labCard"
                    Layout.fillWidth: true
                    symbol: "science"
                    title: modelData.title
                    line: modelData.line
                    linkIcon: modelData.link ? "picture_as_pdf" : ""
                    linkName: screen.isArabic ? "فتح التقرير" : "Open report"
                    onLinkClicked: PortalLaunchers.openServiceLink(modelData.link)
                }
            }
            Repeater {
                model: screen.sections.radiologyReports || []
                PortalEntryCard {
                    required property var modelData
                    objectName: "radiologyCard"
                    Layout.fillWidth: true
                    symbol: "settings_overscan"
                    title: modelData.title
                    line: modelData.line
                    linkIcon: modelData.link ? "open_in_new" : ""
                    linkName: screen.isArabic ? "فتح الصورة" : "Open image"
                    onLinkClicked: PortalLaunchers.openServiceLink(modelData.link)
                }
            }
            AppText {
                objectName: "noDiagnostics"
                visible: (screen.sections.labResults || []).length === 0
                         && (screen.sections.radiologyReports || []).length === 0
                text: "لا توجد فحوصات أو أشعة مسجلة"
                color: AppTheme.mutedText
            }
            Item { implicitHeight: 16 }
        }
    }
}
