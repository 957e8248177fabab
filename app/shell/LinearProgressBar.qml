import QtQuick
import QtQuick.Controls

// An indeterminate linear progress bar.
ProgressBar {
    indeterminate: true
}
