import QtQuick

Item {
    ToothChart { anchors.fill: parent }
}
