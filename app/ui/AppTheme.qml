pragma Singleton
import QtQuick
import app

// The application theme (always light): colours, the type scale and the
// measures of cards, buttons, inputs and chips. Screens draw with the styled
// controls (AppText, AppCard, PrimaryButton, OutlineButton, AppTextField,
// AppChip, AppBar) or read these values directly:
//
//   AppText { textStyle: AppTheme.headlineSmall; text: ... }
//   color: AppTheme.primary
QtObject {
    // Colour scheme
    readonly property color seed: "#0284C7"
    readonly property color primary: "#0284C7"
    readonly property color primaryForeground: "#FFFFFF"
    readonly property color secondary: "#10B981"
    readonly property color error: "#EF4444"
    readonly property color surface: "#FFFFFF"
    readonly property color surfaceContainerLow: "#F1F5F9"
    readonly property color pageBackground: "#F8FAFC"
    readonly property color textColor: "#0F172A"
    readonly property color mutedText: "#64748B"
    readonly property color border: "#E2E8F0"
    readonly property color hintText: "#BDBDBD"

    // Font: Cairo, then the fallbacks, the colour emoji last. Every text
    // inherits the chain: it is the application font.
    readonly property string fontFamily: AppFonts.family
    readonly property var fontFallbacks: AppFonts.fallbacks

    // App bar
    readonly property color appBarBackground: "#072347"
    readonly property color appBarForeground: "#FFFFFF"
    readonly property TextStyle appBarTitle: TextStyle { size: 17; weight: 900; color: "#FFFFFF" }

    // Cards
    readonly property color cardColor: "#FFFFFF"
    readonly property real cardElevation: 1.5
    readonly property color cardShadow: Qt.rgba(7 / 255, 35 / 255, 71 / 255, 0.08)
    readonly property real cardRadius: 16
    readonly property color cardBorder: "#E2E8F0"

    // Filled (elevated) buttons
    readonly property color filledButtonBackground: "#0284C7"
    readonly property TextStyle filledButtonText: TextStyle { size: 13.5; weight: 800; color: "#FFFFFF" }
    // Outlined buttons
    readonly property TextStyle outlinedButtonText: TextStyle { size: 13; weight: 700; color: "#0284C7" }
    readonly property color outlinedButtonBorder: "#E2E8F0"
    readonly property real buttonRadius: 12
    readonly property real buttonMinHeight: 44

    // Input fields
    readonly property color inputFill: "#FFFFFF"
    readonly property real inputRadius: 12
    readonly property color inputBorder: "#E2E8F0"
    readonly property color inputFocusedBorder: "#0284C7"
    readonly property TextStyle inputLabel: TextStyle { size: 13; color: "#64748B" }
    readonly property TextStyle inputHint: TextStyle { size: 13; color: "#BDBDBD" }

    // Chips
    readonly property color chipBackground: "#FFFFFF"
    readonly property color chipSelected: "#E0F2FE"
    readonly property color chipBorder: "#E2E8F0"
    readonly property real chipRadius: 10
    readonly property TextStyle chipLabel: TextStyle { size: 11; weight: 700 }

    // Type scale
    readonly property TextStyle displayLarge: TextStyle { size: 34; weight: 900; letterSpacing: -0.5 }
    readonly property TextStyle displayMedium: TextStyle { size: 28; weight: 800; letterSpacing: -0.3 }
    readonly property TextStyle displaySmall: TextStyle { size: 24; weight: 700 }
    readonly property TextStyle headlineLarge: TextStyle { size: 20; weight: 800 }
    readonly property TextStyle headlineMedium: TextStyle { size: 17; weight: 700 }
    readonly property TextStyle headlineSmall: TextStyle { size: 15; weight: 700 }
    readonly property TextStyle titleLarge: TextStyle { size: 16; weight: 700 }
    readonly property TextStyle titleMedium: TextStyle { size: 14; weight: 600 }
    readonly property TextStyle titleSmall: TextStyle { size: 13; weight: 600 }
    readonly property TextStyle bodyLarge: TextStyle { size: 14.5; lineHeight: 1.55 }
    readonly property TextStyle bodyMedium: TextStyle { size: 13; lineHeight: 1.5 }
    readonly property TextStyle bodySmall: TextStyle { size: 11.5; lineHeight: 1.4; color: "#64748B" }
    readonly property TextStyle labelLarge: TextStyle { size: 13; weight: 700 }
    readonly property TextStyle labelMedium: TextStyle { size: 11; weight: 600 }
    readonly property TextStyle labelSmall: TextStyle { size: 9.5; weight: 700; letterSpacing: 0.5; color: "#64748B" }

    // Gaps between the rows of separated lists
    readonly property real smallListGap: 8
    readonly property real listGap: 10
    readonly property real listGapWide: 12

    // Font sizes are given in px; Qt's pixel sizes are whole numbers, so a
    // style is applied through the point size (96 logical dpi), which keeps
    // the halves (13.5, 14.5, ...).
    function pointSize(px) { return px * 0.75 }
}
