import QtQuick
import app.ui

// The 12 px gap between the rows of a separated list.
Item {
    implicitWidth: 0
    implicitHeight: AppTheme.listGapWide
}
