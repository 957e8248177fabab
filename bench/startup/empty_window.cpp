// The floor the start-up benchmark compares the program with: an empty Qt
// Quick window in the Material style, of the program's window size, whose only
// content is one label (so that the first frame with content can be seen).
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QQmlApplicationEngine engine;
    engine.loadData(R"(import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
ApplicationWindow {
    visible: true
    width: 1366
    height: 768
    Material.theme: Material.Light
    Label {
        anchors.centerIn: parent
        text: "Empty window"
        font.pixelSize: 32
    }
}
)");
    if (engine.rootObjects().isEmpty())
        return 1;
    return application.exec();
}
