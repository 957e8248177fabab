import QtQuick
import app.ui

// The 8 px gap between the rows of a separated list.
Item {
    implicitWidth: 0
    implicitHeight: AppTheme.smallListGap
}
