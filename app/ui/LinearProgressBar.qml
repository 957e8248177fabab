import QtQuick
import QtQuick.Controls
import app.ui

// An indeterminate linear progress bar.
ProgressBar {
    indeterminate: true
}
