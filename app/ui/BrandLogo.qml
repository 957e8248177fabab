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
        // Decoded at the size it is drawn: no mipmaps needed (see
        // BrandLogoCircle).
        sourceSize.width: logo.width * Screen.devicePixelRatio
        sourceSize.height: logo.height * Screen.devicePixelRatio
        fillMode: logo.fillMode
        asynchronous: true
        smooth: true
    }

    AppIcon {
        anchors.fill: parent
        visible: image.status === Image.Error
        name: "healthAndSafety"
        color: AppTheme.primary
    }
}
