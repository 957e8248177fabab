import QtQuick
import app.ui

// The few icons the shell draws itself, on a 24 x 24 grid scaled to the
// item: "back" (the rounded back arrow, pointing to the start side, so it
// turns round in right-to-left layouts) and "healthAndSafety" (a rounded
// shield with a cross).
GridIcon {
    id: icon
    property string name
    color: AppTheme.onColor
    mirrored: name === "back" && LayoutMirroring.enabled
    stroke: name === "back" ? "M19 12 L5 12 M11 6 L5 12 L11 18" : ""
    fill: name === "healthAndSafety" ? "M12 2 L20 5 Q20.5 17.5 12 22 Q3.5 17.5 4 5 L12 2" : ""
    // The shield's cross.
    overlayColor: AppTheme.onColor
    overlay: name === "healthAndSafety"
             ? "M10.75 7.5 L13.25 7.5 L13.25 10.75 L16.5 10.75 L16.5 13.25 L13.25 13.25 L13.25 16.5"
               + " L10.75 16.5 L10.75 13.25 L7.5 13.25 L7.5 10.75 L10.75 10.75 L10.75 7.5" : ""
}
