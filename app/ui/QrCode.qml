import QtQuick
import app.ui

// A QR code of `text`, drawn crisp at the item's size; nothing for an
// empty text. Shared by the booking ticket and the health passport.
Image {
    id: code
    property string text
    objectName: "qrCode"
    visible: text.length > 0
    source: qrSource.source
    sourceSize.width: Math.round(width * Screen.devicePixelRatio)
    sourceSize.height: Math.round(height * Screen.devicePixelRatio)
    fillMode: Image.PreserveAspectFit
    smooth: false
    cache: false
    Accessible.role: Accessible.Graphic
    Accessible.name: AppLocale.isArabic ? "رمز QR" : "QR code"
    Accessible.description: text

    QrCodeSource {
        id: qrSource
        text: code.text
    }
}
