import QtQuick
import QtQuick.Controls
import app

// What RootApp shows once start-up has finished: the route table's stack
// with the overlays and snack bars above it, in the application font,
// mirrored for Arabic.
Control {
    font: AppFonts.baseFont
    LayoutMirroring.enabled: AppLocale.isArabic
    LayoutMirroring.childrenInherit: true
    contentItem: Item {
        RouterView {}
        OverlayHost {}
        SnackBarHost {}
    }
}
