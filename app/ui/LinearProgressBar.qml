import QtQuick
import QtQuick.Controls
import app

// An indeterminate linear progress bar.
ProgressBar {
    indeterminate: true
}
