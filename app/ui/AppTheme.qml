pragma Singleton
import QtQuick
import app.ui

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

    // Named colours of the screens, by meaning. A screen names one of these
    // instead of writing a literal colour (a test refuses literal colours in
    // QML outside this file).

    // White ink: text, icons and rings drawn on a coloured fill.
    readonly property color onColor: "#FFFFFF"
    readonly property color black: "#000000"
    readonly property color nearBlack: "#111827"

    // Sky blue, the primary colour, and its tints: pressed and selected
    // fills, hover tints, light borders.
    readonly property color primaryLight: "#0EA5E9"
    readonly property color primaryDeep: "#0369A1"
    readonly property color primaryDarkest: "#075985"
    readonly property color primarySoft: "#E0F2FE"
    readonly property color primaryFaint: "#F0F9FF"
    readonly property color primaryBorder: "#BAE6FD"
    readonly property color primaryBright: "#7DD3FC"

    // Slate greys: borders and text weaker than textColor.
    readonly property color borderStrong: "#CBD5E1"
    readonly property color textStrong: "#334155"
    readonly property color textSecondary: "#475569"
    readonly property color textFaint: "#94A3B8"

    // Dark backgrounds: the brand's navy, the video call and the waiting-room display.
    readonly property color navyLight: "#0B3B6E"
    readonly property color videoBackground: "#0B1A33"
    readonly property color tvBackground: "#0B1426"

    // Success (emerald green, the secondary colour) and its shades.
    readonly property color success: secondary
    readonly property color successStrong: "#059669"
    readonly property color successDeep: "#047857"
    readonly property color successDarkest: "#065F46"
    readonly property color successBright: "#34D399"
    readonly property color successBackground: "#ECFDF5"
    readonly property color successTint: "#D1FAE5"
    readonly property color successBorder: "#A7F3D0"
    readonly property color successBorderStrong: "#6EE7B7"

    // Positive actions and states in plain green: check-in, received, taken.
    readonly property color positive: "#16A34A"
    readonly property color positiveDeep: "#15803D"
    readonly property color positiveTint: "#DCFCE7"
    readonly property color positiveSoft: "#86EFAC"
    readonly property color whatsApp: "#1DA851"

    // Danger (red, the error colour) and its shades.
    readonly property color danger: error
    readonly property color dangerStrong: "#DC2626"
    readonly property color dangerDeep: "#B91C1C"
    readonly property color dangerDarkest: "#991B1B"
    readonly property color dangerSoft: "#F87171"
    readonly property color dangerBorder: "#FCA5A5"
    readonly property color dangerBorderLight: "#FECACA"
    readonly property color dangerTint: "#FEE2E2"
    readonly property color dangerBackground: "#FEF2F2"
    readonly property color alertRed: "#F44336"
    readonly property color errorAccent: "#FF5252"

    // Warning (amber) and its shades.
    readonly property color warning: "#F59E0B"
    readonly property color warningStrong: "#D97706"
    readonly property color warningDeep: "#B45309"
    readonly property color warningBright: "#FBBF24"
    readonly property color warningTint: "#FEF3C7"
    readonly property color warningBackground: "#FFFBEB"
    readonly property color warningBorder: "#FCD34D"
    readonly property color warningSoft: "#FDE68A"

    // Accents of tiles, badges and actions that carry no state.
    readonly property color accentAmber: "#FFC107"
    readonly property color accentDeepAmber: "#FF6F00"
    readonly property color accentOrange: "#EA580C"
    readonly property color accentOrangeDeep: "#C2410C"
    readonly property color accentOrangeDarkest: "#9A3412"
    readonly property color accentOrangeTint: "#FFEDD5"
    readonly property color accentOrangeBackground: "#FFF7ED"
    readonly property color accentOrangeBorder: "#FDBA74"
    readonly property color accentViolet: "#7C3AED"
    readonly property color accentVioletLight: "#8B5CF6"
    readonly property color accentVioletDarkest: "#4C1D95"
    readonly property color accentVioletBackground: "#F5F3FF"
    readonly property color accentVioletFaint: "#FAFAFF"
    readonly property color accentVioletBorder: "#C4B5FD"
    readonly property color accentTeal: "#0D9488"
    readonly property color accentGreenTeal: "#009688"
    readonly property color accentBlue: "#2563EB"
    readonly property color accentBlueDeep: "#1D4ED8"
    readonly property color accentBlueTint: "#DBEAFE"
    readonly property color accentBlueBackground: "#EFF6FF"
    readonly property color accentBlueBorder: "#BFDBFE"
    readonly property color accentPurple: "#9C27B0"
    readonly property color accentRose: "#E11D48"

    // The doctor's day queue: a patient in the chair, one waiting.
    readonly property color statusWithDoctor: primary
    readonly property color statusWaiting: warning
    // The front desk's queue rows: in the chair, a VIP.
    readonly property color queueInChair: positive
    readonly property color queueVip: warning
    // Stock items: in stock, low, expired.
    readonly property color statusInStock: successStrong
    readonly property color statusLowStock: accentDeepAmber
    readonly property color statusExpired: "#C62828"

    // Tooth conditions of the chart, its legend and its quick control.
    readonly property color toothCaries: danger
    readonly property color toothFilled: primary
    readonly property color toothRct: accentVioletLight
    readonly property color toothCrown: warning
    readonly property color toothImplant: success
    readonly property color toothMissing: textFaint
    readonly property color toothSound: "#607D8B"

    // The accents of the clinical pathways.
    readonly property color pathwayRestorative: primary
    readonly property color pathwayRct: accentPurple
    readonly property color pathwayImplant: accentGreenTeal
    readonly property color pathwayOrtho: alertRed
    readonly property color pathwayOralSurgery: "#607D8B"
    readonly property color pathwayProstho: "#E65100"
    readonly property color pathwayPerio: accentDeepAmber
    readonly property color pathwayPediatric: "#00838F"
    readonly property color pathwayBleaching: "#FF4081"

    // Font: Cairo, then the fallbacks, the colour emoji last. Every text
    // inherits the chain: it is the application font.
    readonly property string fontFamily: AppFonts.family
    readonly property var fontFallbacks: AppFonts.fallbacks

    // App bar
    readonly property color appBarBackground: "#072347"
    readonly property color appBarForeground: onColor
    readonly property TextStyle appBarTitle: TextStyle { size: 17; weight: 900; color: onColor }

    // Cards
    readonly property color cardColor: surface
    readonly property real cardElevation: 1.5
    readonly property color cardShadow: Qt.rgba(7 / 255, 35 / 255, 71 / 255, 0.08)
    readonly property real cardRadius: 16
    readonly property color cardBorder: border

    // Filled (elevated) buttons
    readonly property color filledButtonBackground: primary
    readonly property TextStyle filledButtonText: TextStyle { size: 13.5; weight: 800; color: onColor }
    // Outlined buttons
    readonly property TextStyle outlinedButtonText: TextStyle { size: 13; weight: 700; color: primary }
    readonly property color outlinedButtonBorder: border
    readonly property real buttonRadius: 12
    readonly property real buttonMinHeight: 44

    // Input fields
    readonly property color inputFill: surface
    readonly property real inputRadius: 12
    readonly property color inputBorder: border
    readonly property color inputFocusedBorder: primary
    readonly property TextStyle inputLabel: TextStyle { size: 13; color: mutedText }
    readonly property TextStyle inputHint: TextStyle { size: 13; color: hintText }

    // Chips
    readonly property color chipBackground: surface
    readonly property color chipSelected: primarySoft
    readonly property color chipBorder: border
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
    readonly property TextStyle bodySmall: TextStyle { size: 11.5; lineHeight: 1.4; color: mutedText }
    readonly property TextStyle labelLarge: TextStyle { size: 13; weight: 700 }
    readonly property TextStyle labelMedium: TextStyle { size: 11; weight: 600 }
    readonly property TextStyle labelSmall: TextStyle { size: 9.5; weight: 700; letterSpacing: 0.5; color: mutedText }

    // Gaps between the rows of separated lists
    readonly property real smallListGap: 8
    readonly property real listGap: 10
    readonly property real listGapWide: 12

    // Font sizes are given in px; Qt's pixel sizes are whole numbers, so a
    // style is applied through the point size (96 logical dpi), which keeps
    // the halves (13.5, 14.5, ...).
    function pointSize(px) { return px * 0.75 }
}
