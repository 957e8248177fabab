import QtQuick
import app.ui

// The 10 px gap between the rows of a separated list.
Item {
    implicitWidth: 0
    implicitHeight: AppTheme.listGap
}
