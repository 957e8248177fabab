import QtQuick
import app.ui

// The edition's logo (`logoAsset`, or assets/logos/logo.png when the edition
// names none) in a white circle; a logo that cannot be loaded shows the
// health-and-safety mark instead.
Rectangle {
    id: circle
    property real diameter: 96
    // Loaded on a thread by default; the splash loads it at once, so that
    // its first frame already shows it (the logo is small).
    property bool asynchronous: true
    width: diameter
    height: diameter
    radius: diameter / 2
    color: AppTheme.surface
    border.width: 1
    border.color: AppTheme.border

    Image {
        id: logo
        anchors.centerIn: parent
        width: circle.diameter * 0.68
        height: width
        source: Brand.assetUrl(Brand.logoAsset.length > 0 ? Brand.logoAsset : "assets/logos/logo.png")
        // Decoded at the size it is drawn, so smooth scaling needs no
        // mipmaps: their first generation costs a software renderer about
        // 180 ms, which the splash's first frame would wait for.
        sourceSize.width: width * Screen.devicePixelRatio
        sourceSize.height: height * Screen.devicePixelRatio
        fillMode: Image.PreserveAspectFit
        asynchronous: circle.asynchronous
        smooth: true
    }

    MaterialIcon {
        anchors.centerIn: parent
        visible: logo.status === Image.Error
        name: "health_and_safety"
        size: circle.diameter * 0.5
        color: AppTheme.primary
    }
}
