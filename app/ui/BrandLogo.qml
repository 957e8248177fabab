import QtQuick
import app.ui

// The edition's icon at the item's size, fitted (contain by default); an
// icon that cannot be loaded shows the health-and-safety mark in #0284C7.
Item {
    id: logo
    property int fillMode: Image.PreserveAspectFit
    implicitWidth: 26
    implicitHeight: 26

    Image {
        id: image
        anchors.fill: parent
        source: Brand.assetUrl(Brand.iconAsset)
        sourceSize.width: logo.width
        sourceSize.height: logo.height
        fillMode: logo.fillMode
        asynchronous: true
        smooth: true
        mipmap: true
    }

    AppIcon {
        anchors.fill: parent
        visible: image.status === Image.Error
        name: "healthAndSafety"
        color: AppTheme.primary
    }
}
