// A bare window that draws the program's splash (SplashReplica.qml) with the
// program's fonts, style and scene-graph settings and nothing else of the
// program: the floor the start-up benchmark holds the program's first frame
// and memory against.
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>

namespace {
// Loads every font file of `folder`; the family of the first.
QString loadFonts(const QString &folder)
{
    QString family;
    const QDir fonts(folder);
    for (const QString &file : fonts.entryList({QStringLiteral("*.ttf")}, QDir::Files, QDir::Name)) {
        const QStringList families =
            QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFont(fonts.filePath(file)));
        if (family.isEmpty() && !families.isEmpty())
            family = families.first();
    }
    return family;
}
}

int main(int argc, char **argv)
{
    // The program's texture atlas, sized for the images it draws.
    if (!qEnvironmentVariableIsSet("QSG_ATLAS_WIDTH") && !qEnvironmentVariableIsSet("QSG_ATLAS_HEIGHT")) {
        qputenv("QSG_ATLAS_WIDTH", "512");
        qputenv("QSG_ATLAS_HEIGHT", "256");
    }
    QGuiApplication application(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    const QString data = QStringLiteral(ORVANE_DATA_DIR);
    QFont font;
    font.setFamilies({loadFonts(data + QStringLiteral("/fonts")), QStringLiteral("Plus Jakarta Sans"),
                      QStringLiteral("Inter"), QStringLiteral("Cairo"), QStringLiteral("Segoe UI"),
                      QStringLiteral("sans-serif"), QStringLiteral("Noto Color Emoji")});
    font.setPixelSize(14);
    font.setCapitalization(QFont::MixedCase);
    QGuiApplication::setFont(font);
    const QString iconFamily = loadFonts(data + QStringLiteral("/fonts/icons"));

    QQmlApplicationEngine engine;
    engine.setInitialProperties({{QStringLiteral("dataFolder"), data}, {QStringLiteral("iconFamily"), iconFamily}});
    engine.load(QUrl(QStringLiteral("qrc:/SplashReplica/SplashReplica.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    return application.exec();
}
