import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// The narrower shell's navigation drawer: the account header, the quick
// patient add (for the roles that register patients) and the visible entries.
Drawer {
    id: drawer
    property list<navDestination> entries
    property int selectedIndex: -1
    property bool signedInUser: false
    // Offered only to the roles whose navigation shows the clinic's day.
    property bool offersWalkIn: true
    property string fullName
    property string clinicName

    readonly property bool ar: AppLocale.isArabic

    edge: AppLocale.drawerEdge
    // A drawer is as high as its content unless told otherwise: it lives in
    // the window's overlay, so this is the window's height.
    width: Math.min(300, parent ? parent.width * 0.85 : 300)
    height: parent ? parent.height : 0
    padding: 0

    // Closes the drawer, then runs the action.
    function closeThen(action) {
        close()
        action()
    }

    contentItem: Item {
        LayoutMirroring.enabled: drawer.ar
        LayoutMirroring.childrenInherit: true

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: header.implicitHeight + 40
                color: Brand.darkColor
                ColumnLayout {
                    id: header
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.margins: 20
                    spacing: 6
                    ShellAvatar {
                        diameter: 52
                        fullName: drawer.signedInUser ? drawer.fullName : ""
                    }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "drawerName"
                        Layout.fillWidth: true
                        text: drawer.signedInUser ? drawer.fullName : (drawer.ar ? "المستخدم السريري" : "Clinical User")
                        color: AppTheme.onColor
                        font.pointSize: AppTheme.pointSize(16)
                        font.weight: Font.Bold
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignLeft
                    }
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: drawer.clinicName.length > 0 ? drawer.clinicName
                                                           : (drawer.ar ? Brand.taglineAr : Brand.taglineEn)
                        color: Qt.rgba(1, 1, 1, 0.72)
                        font.pointSize: AppTheme.pointSize(12)
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignLeft
                    }
                }
            }

            // Above the list, not in its header: a list whose entries overflow
            // it opened with its header scrolled out above its top.
            ItemDelegate {
                id: quickAdd
                objectName: "drawerQuickAdd"
                visible: drawer.offersWalkIn
                Layout.fillWidth: true
                text: drawer.ar ? "إضافة مريض جديد فوري" : "Quick Add Patient"
                Accessible.role: Accessible.Button
                Accessible.name: text
                contentItem: RowLayout {
                    spacing: 16
                    MaterialIcon { name: "person_add"; size: 22; color: Brand.accentColor }
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: quickAdd.text
                        color: AppTheme.textColor
                        font.pointSize: AppTheme.pointSize(14)
                        font.weight: Font.Bold
                        horizontalAlignment: Text.AlignLeft
                    }
                }
                onClicked: drawer.closeThen(() => ReceptionLaunchers.showQuickAddPatientDialog())
            }
            Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: AppTheme.border }

            ListView {
                id: list
                objectName: "drawerList"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: drawer.entries

                delegate: ItemDelegate {
                    id: item
                    required property navDestination modelData
                    required property int index
                    readonly property bool selected: index === drawer.selectedIndex
                    objectName: "drawerItem_" + modelData.id
                    width: list.width
                    highlighted: selected
                    text: drawer.ar ? modelData.labelAr : modelData.labelEn
                    Accessible.role: Accessible.ListItem
                    Accessible.name: text
                    Accessible.selected: selected
                    contentItem: RowLayout {
                        spacing: 16
                        MaterialIcon {
                            name: item.selected ? item.modelData.selectedIcon : item.modelData.icon
                            size: 22
                            color: item.selected ? AppTheme.primary : AppTheme.mutedText
                        }
                        Text {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            text: item.text
                            color: item.selected ? AppTheme.primary : AppTheme.textColor
                            font.pointSize: AppTheme.pointSize(14)
                            font.weight: item.selected ? Font.Bold : Font.Normal
                            elide: Text.ElideRight
                            horizontalAlignment: Text.AlignLeft
                        }
                    }
                    onClicked: drawer.closeThen(() => AppRouter.go(item.modelData.route))
                }
            }
        }
    }
}
