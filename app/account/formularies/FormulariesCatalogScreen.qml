import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import app

// Route /catalogs: the practice's reference formulary in three tabs, one
// search field filtering all three. Read-only.
Rectangle {
    id: screen
    color: AppTheme.pageBackground

    readonly property bool isArabic: AppLocale.isArabic
    property string query: ""

    readonly property var tabs: [
        { list: "medications", ar: "الأدوية السنية", en: "Medications", icon: "medication", colour: AppTheme.primary },
        { list: "diagnoses", ar: "التشخيصات ICD-10", en: "ICD-10 Diagnoses", icon: "healing", colour: AppTheme.accentPurple },
        { list: "procedures", ar: "الإجراءات CDT", en: "CDT Procedures", icon: "services", colour: AppTheme.successStrong }
    ]

    function title(item) {
        return isArabic ? item.arabicTitle : item.englishTitle
    }

    Rectangle {
        id: header
        anchors.left: parent.left
        anchors.right: parent.right
        implicitHeight: bar.implicitHeight + tabBar.implicitHeight
        color: AppTheme.appBarBackground

        AppBar {
            id: bar
            anchors.left: parent.left
            anchors.right: parent.right
            implicitHeight: 64
            titleItem: BrandedTitle {
                title: screen.isArabic ? "الأدلة السريرية والكتالوجات المعتمدة" : "Clinical Formularies & Master Catalogs"
            }
        }

        TabBar {
            id: tabBar
            objectName: "tabBar"
            anchors.top: bar.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            background: Rectangle { color: AppTheme.appBarBackground }
            // The Material tab bar draws its sliding indicator in the accent
            // colour: the edition's accent, not the theme's primary blue.
            Material.accent: Brand.accentColor
            Repeater {
                model: screen.tabs
                delegate: TabButton {
                    id: tab
                    required property var modelData
                    text: screen.isArabic ? modelData.ar : modelData.en
                    Accessible.name: text
                    font.capitalization: Font.MixedCase
                    font.weight: Font.Bold
                    contentItem: Text {
                        textFormat: Text.PlainText
                        text: tab.text
                        font: tab.font
                        color: Qt.rgba(1, 1, 1, tab.checked ? 1 : 0.7)
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        elide: Text.ElideRight
                    }
                }
            }
        }
    }

    Rectangle {
        id: searchBand
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        implicitHeight: searchField.implicitHeight + 24
        color: AppTheme.surface

        AccountField {
            id: searchField
            objectName: "searchField"
            anchors.fill: parent
            anchors.margins: 12
            icon: "search"
            endPadding: 44
            hint: screen.isArabic ? "ابحث في الدليل المعتمد..." : "Search master catalog..."
            onTextChanged: screen.query = text

            ToolButton {
                objectName: "clearButton"
                visible: searchField.text.length > 0
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 40
                height: 40
                text: screen.isArabic ? "مسح البحث" : "Clear search"
                Accessible.name: text
                contentItem: Item {
                    AccountIcon {
                        anchors.centerIn: parent
                        name: "clear"
                        color: AppTheme.mutedText
                    }
                }
                onClicked: searchField.clear()
            }
        }
    }
    Rectangle {
        id: divider
        anchors.top: searchBand.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        height: 1
        color: AppTheme.border
    }

    LoadingIndicator {
        anchors.top: divider.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: EssentialFormulary.isLoading
    }

    StackLayout {
        anchors.top: divider.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: !EssentialFormulary.isLoading
        currentIndex: tabBar.currentIndex

        Repeater {
            model: screen.tabs
            delegate: Item {
                id: page
                required property var modelData
                readonly property list<formularyItem> items: EssentialFormulary.isLoading ? [] : EssentialFormulary.filtered(modelData.list, screen.query)
                objectName: modelData.list + "Page"

                AppText {
                    objectName: "noResults"
                    anchors.centerIn: parent
                    visible: page.items.length === 0
                    text: screen.isArabic ? "لا توجد نتائج مطابقة" : "No matching items"
                    color: AppTheme.mutedText
                }

                ListView {
                    objectName: "list"
                    anchors.fill: parent
                    anchors.margins: 16
                    visible: page.items.length > 0
                    model: page.items
                    spacing: AppTheme.listGap
                    clip: true
                    delegate: AppCard {
                        id: row
                        required property formularyItem modelData
                        width: ListView.view.width
                        padding: 12
                        RowLayout {
                            anchors.fill: parent
                            spacing: 12
                            Rectangle {
                                implicitWidth: 40
                                implicitHeight: 40
                                radius: 20
                                color: Qt.rgba(Qt.color(page.modelData.colour).r, Qt.color(page.modelData.colour).g,
                                               Qt.color(page.modelData.colour).b, 0.12)
                                AccountIcon {
                                    anchors.centerIn: parent
                                    name: page.modelData.icon
                                    color: page.modelData.colour
                                }
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 2
                                Text {
                                    textFormat: Text.PlainText
                                    objectName: "rowTitle"
                                    Layout.fillWidth: true
                                    text: screen.title(row.modelData)
                                    font.pointSize: AppTheme.pointSize(13.5)
                                    font.weight: Font.Bold
                                    color: AppTheme.textColor
                                    horizontalAlignment: Text.AlignLeft
                                    wrapMode: Text.Wrap
                                }
                                Text {
                                    textFormat: Text.PlainText
                                    objectName: "rowSubtitle"
                                    Layout.fillWidth: true
                                    text: row.modelData.subtitle
                                    font.pointSize: AppTheme.pointSize(12)
                                    color: AppTheme.mutedText
                                    horizontalAlignment: Text.AlignLeft
                                    wrapMode: Text.Wrap
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
