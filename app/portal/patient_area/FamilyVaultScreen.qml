import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// Route /family-vault: the patient's family dependants. A card opens that
// dependant's dossier (a record without an id opens nothing); the floating
// button adds a dependant.
Rectangle {
    id: screen
    color: AppTheme.pageBackground
    readonly property bool isArabic: AppLocale.isArabic
    readonly property var links: FamilyDependents.view || []

    // openDependentDossier: pushes the dependant's dossier over the vault.
    function openDependentDossier(link) {
        if (link.location)
            Navigation.push(link.location)
    }

    AppBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        showBack: Navigation.canPop
        onBack: Navigation.pop()
        titleItem: BrandedTitle { title: screen.isArabic ? "خزينة العائلة الصحية الموحدة" : "Family Medical Vault" }
    }

    Item {
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        PortalLoadState { anchors.fill: parent; load: FamilyDependents }

        ColumnLayout {
            objectName: "emptyVault"
            anchors.centerIn: parent
            width: Math.min(480, parent.width - 32)
            visible: FamilyDependents.shown && screen.links.length === 0
            spacing: 12
            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: 96
                implicitHeight: 96
                radius: 48
                color: Qt.rgba(Brand.primaryColor.r, Brand.primaryColor.g, Brand.primaryColor.b, 0.1)
                MaterialIcon { anchors.centerIn: parent; name: "family_restroom"; size: 48; color: Brand.primaryColor }
            }
            AppText {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: screen.isArabic ? "لم تتم إضافة أفراد عائلة بعد" : "No family dependents added yet"
                font.weight: Font.Bold
            }
            AppText {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                color: AppTheme.mutedText
                text: screen.isArabic ? "يمكنك ربط ومتابعة السجلات الطبية لأطفالك وأفراد عائلتك في ملف موحد"
                                      : "Manage your dependents medical dossiers in one unified vault"
            }
        }

        ListView {
            objectName: "dependentList"
            anchors.fill: parent
            anchors.margins: 16
            // The list stops above the button, which covers no entry.
            anchors.bottomMargin: fab.clearance
            visible: screen.links.length > 0
            model: screen.links
            clip: true
            spacing: 10
            ScrollBar.vertical: ScrollBar {}
            delegate: PortalEntryCard {
                required property var modelData
                objectName: "dependentCard"
                width: ListView.view.width
                symbol: "person"
                title: modelData.name
                line: (screen.isArabic ? "صلة القرابة:" : "Relation:") + " " + modelData.relation
                tappable: modelData.location.length > 0
                onClicked: screen.openDependentDossier(modelData)
            }
        }

        PortalFab {
            id: fab
            objectName: "addDependentButton"
            symbol: "person_add"
            text: screen.isArabic ? "إضافة فرد للعائلة" : "Add Dependent"
            onClicked: PortalLaunchers.showAddDependentDialog()
        }
    }
}
