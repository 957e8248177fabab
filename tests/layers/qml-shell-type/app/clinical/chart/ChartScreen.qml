import QtQuick

// The shell's RouterView {} shows this screen; naming it here is no use.
Item {
    readonly property string hint: "RouterView.qml draws it"
    Component.onCompleted: AppRouter.go("/home")
}
