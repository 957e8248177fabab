import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// The practice's favourite catalog procedures as one sideways row of chips;
// a chip documents its procedure on the selected tooth. Without favourites
// (also while the catalog loads or after it failed) an Arabic hint.
Item {
    id: favourites
    objectName: "favoritesRow"
    property ClinicalCockpitController controller
    property int tooth
    readonly property list<procedureCatalogItem> items: FavoriteProcedures.items
    implicitHeight: items.length === 0 ? hint.implicitHeight : strip.implicitHeight

    AppText {
        id: hint
        objectName: "favoritesHint"
        width: parent.width
        visible: favourites.items.length === 0
        text: "لا توجد خطط سريعة مفضلة. اضغط على زر التسعير للإضافة."
        color: AppTheme.mutedText
        wrapMode: Text.Wrap
    }

    ChipStrip {
        id: strip
        width: parent.width
        visible: favourites.items.length > 0
        spacing: 8
        Repeater {
            model: favourites.items
            AbstractButton {
                id: chip
                required property procedureCatalogItem modelData
                required property int index
                objectName: "favorite" + index
                text: favourites.controller ? favourites.controller.favoriteLabel(modelData, AppLocale.isArabic) : ""
                Accessible.name: text
                leftPadding: 12
                rightPadding: 14
                topPadding: 8
                bottomPadding: 8
                contentItem: Row {
                    spacing: 6
                    MaterialIcon { name: "bolt"; color: AppTheme.warning; size: 18; anchors.verticalCenter: parent.verticalCenter }
                    Text {
                        textFormat: Text.PlainText
                        anchors.verticalCenter: parent.verticalCenter
                        text: chip.text
                        color: AppTheme.textColor
                        font.pointSize: AppTheme.pointSize(12)
                        font.weight: Font.Bold
                    }
                }
                background: Rectangle {
                    radius: 18
                    color: chip.down ? AppTheme.warningTint : AppTheme.warningBackground
                    border.width: 1
                    border.color: AppTheme.warningBorder
                }
                FocusRing { controlRadius: 18 }
                onClicked: favourites.controller.applyFavoriteProcedure(modelData, favourites.tooth)
            }
        }
    }
}
